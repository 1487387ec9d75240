/*
 * Reads the gazetteer CSV into GazetteerFeature values. splitCsv first cuts the whole text into
 * records of raw string fields, tracking quotes and line numbers. parseGazetteer then requires the
 * exact header and checks each later record's field count and value ranges. On the first problem
 * it returns an error with no features.
 */
#include "gazetteer_table.h"

#include <charconv>
#include <fmt/format.h>

namespace {

// Splits CSV text into records of fields; quoted fields may hold commas, quotes ("") and line breaks.
std::vector<std::vector<std::string>> splitCsv(const std::string& text, std::string& error) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    // fieldStarted marks a record that has begun even when its current field is still empty, for
    // example after a comma or an opening quote.
    bool quoted = false, fieldStarted = false;
    std::size_t line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c == '"') {
                // Inside quotes a doubled quote stands for one literal quote; a single quote
                // closes the field.
                if (i + 1 < text.size() && text[i + 1] == '"') { field += '"'; ++i; }
                else quoted = false;
            } else {
                if (c == '\n') ++line;
                field += c;
            }
            continue;
        }
        switch (c) {
        case '"':
            // A quote is accepted only at the start of a field, so text such as ab"c is rejected.
            if (!field.empty()) { error = fmt::format("line {}: quote inside an unquoted field", line); return {}; }
            quoted = fieldStarted = true;
            break;
        case ',':
            record.push_back(std::move(field)); field.clear(); fieldStarted = true;
            break;
        // Carriage returns outside quotes are dropped, so CRLF and LF line endings read the same.
        case '\r':
            break;
        case '\n':
            // Each newline closes a record, so a blank line becomes a record with one empty field,
            // which the header or field-count checks then reject.
            record.push_back(std::move(field)); field.clear();
            records.push_back(std::move(record)); record.clear();
            fieldStarted = false; ++line;
            break;
        default:
            field += c; fieldStarted = true;
        }
    }
    if (quoted) { error = fmt::format("line {}: unterminated quoted field", line); return {}; }
    // Keeps a final record that lacks a trailing newline, such as "a,b" or "a,".
    if (fieldStarted || !field.empty() || !record.empty()) {
        record.push_back(std::move(field));
        records.push_back(std::move(record));
    }
    return records;
}

template <typename T>
bool parseNumber(const std::string& s, T& out) {
    // The whole string must be consumed: "12x", " 12" and "+12" all fail.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

GazetteerReadResult parseGazetteer(const std::string& csvText) {
    GazetteerReadResult result;
    auto records = splitCsv(csvText, result.error);
    if (!result.error.empty()) return result;
    const std::vector<std::string> header{"name", "descriptor", "code", "latitude", "longitude_east",
                                          "diameter_km", "approval_year", "origin"};
    // The header must match field for field, so a byte-order mark before "name" also fails here.
    if (records.empty() || records.front() != header) {
        result.error = "line 1: the header is not " + fmt::format("{}", fmt::join(header, ","));
        return result;
    }
    for (std::size_t r = 1; r < records.size(); ++r) {
        const auto& f = records[r];
        // The number is the record's position with the header as record 1, not a text line, since
        // quoted fields can span lines. Clearing the features means a failure never returns a
        // partial list.
        auto fail = [&](const std::string& what) {
            result.error = fmt::format("record {}: {}", r + 1, what);
            result.features.clear();
            return result;
        };
        if (f.size() != header.size()) return fail(fmt::format("{} fields instead of {}", f.size(), header.size()));
        GazetteerFeature feature;
        feature.name = f[0];
        feature.descriptor = f[1];
        feature.code = f[2];
        if (feature.name.empty() || feature.descriptor.empty()) return fail("empty name or descriptor");
        if (!parseNumber(f[3], feature.latitude) || feature.latitude < -90 || feature.latitude > 90)
            return fail("latitude '" + f[3] + "' is not a number in [-90, 90]");
        if (!parseNumber(f[4], feature.longitudeEast) || feature.longitudeEast < 0 || feature.longitudeEast >= 360)
            return fail("longitude '" + f[4] + "' is not a number in [0, 360)");
        if (!f[5].empty()) {
            double d = 0;
            if (!parseNumber(f[5], d) || d <= 0) return fail("diameter '" + f[5] + "' is not a positive number");
            feature.diameterKm = d;
        }
        if (!f[6].empty()) {
            int y = 0;
            if (!parseNumber(f[6], y)) return fail("approval year '" + f[6] + "' is not a year");
            feature.approvalYear = y;
        }
        feature.origin = f[7];
        result.features.push_back(std::move(feature));
    }
    return result;
}

#include "gazetteer.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace assets {

std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
            if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (ch == '"') {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == '"') {
            quoted = true;
            any = true;
        } else if (ch == ',') {
            record.push_back(std::move(field));
            field.clear();
            any = true;
        } else if (ch == '\r' || ch == '\n') {
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (any || !field.empty()) {
                record.push_back(std::move(field));
                records.push_back(std::move(record));
            }
            record.clear();
            field.clear();
            any = false;
        } else {
            field += ch;
            any = true;
        }
    }
    if (any || !field.empty()) {
        record.push_back(std::move(field));
        records.push_back(std::move(record));
    }
    return records;
}

Loaded<std::vector<GazetteerFeature>> readGazetteer(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fmt::format("cannot open gazetteer {}", file.string());
    std::stringstream text;
    text << in.rdbuf();
    const auto records = parseCsv(text.str());
    if (records.empty() || records[0].size() < 6 || records[0][0] != "name" || records[0][2] != "code")
        return fmt::format("{}: not the mars-features table (header)", file.string());
    std::vector<GazetteerFeature> features;
    for (std::size_t i = 1; i < records.size(); ++i) {
        const auto& r = records[i];
        GazetteerFeature f;
        try {
            if (r.size() < 6) throw std::invalid_argument("short record");
            f.name = r[0];
            f.code = r[2];
            f.latitudeDeg = std::stod(r[3]);
            f.longitudeDeg = std::stod(r[4]);
            f.diameterKm = r[5].empty() ? 0.0 : std::stod(r[5]);
        } catch (const std::exception&) {
            return fmt::format("{}: malformed record {}", file.string(), i + 1);
        }
        if (f.name.empty() || f.latitudeDeg < -90 || f.latitudeDeg > 90 || f.longitudeDeg < 0 ||
            f.longitudeDeg >= 360 || f.diameterKm < 0)
            return fmt::format("{}: record {} out of range", file.string(), i + 1);
        features.push_back(std::move(f));
    }
    return features;
}

}  // namespace assets

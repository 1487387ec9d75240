/*
 * Readers for three source formats, each returning a Loaded variant. Every check returns an error
 * text naming the file, and a line number where it applies. The CSV helpers trim the fields and
 * parse numbers strictly, so a stray character fails the record instead of being ignored.
 */
#include "source_data.h"

#include <fmt/format.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <vector>

namespace assets {

namespace {

// The MOLA raster dimensions are fixed, and readMolaTopography accepts only a file of exactly this
// size.
constexpr int kMolaWidth = 1440;
constexpr int kMolaHeight = 720;

// The comma-separated fields of one line, blanks trimmed.
std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, ',')) {
        // A field that is all blanks becomes an empty string, which the parsers then reject.
        const auto first = field.find_first_not_of(" \t\r");
        const auto last = field.find_last_not_of(" \t\r");
        fields.push_back(first == std::string::npos ? "" : field.substr(first, last - first + 1));
    }
    return fields;
}

bool parseDouble(const std::string& text, double& value) {
    try {
        std::size_t used = 0;
        value = std::stod(text, &used);
        // Requiring that every character was consumed rejects input like "1.5x". Empty or
        // out-of-range text makes stod throw, and that becomes false.
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

bool parseInt(const std::string& text, int& value) {
    try {
        std::size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

Loaded<Grid> readMolaTopography(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fmt::format("cannot open MOLA topography {}", file.string());
    // This is 1440 × 720 × 2 = 2,073,600 bytes.
    std::vector<unsigned char> bytes(std::size_t(kMolaWidth) * kMolaHeight * 2);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    // Rejects files that are too short and files with bytes left over.
    if (in.gcount() != std::streamsize(bytes.size()) || in.peek() != std::char_traits<char>::eof())
        return fmt::format("{} is not a {}x{} int16 raster ({} bytes expected)", file.string(),
                           kMolaWidth, kMolaHeight, bytes.size());
    Grid grid(kMolaWidth, kMolaHeight);
    for (std::size_t i = 0; i < grid.values.size(); ++i)
        grid.values[i] = float(std::int16_t(std::uint16_t(bytes[2 * i] << 8 | bytes[2 * i + 1])));
    return grid;
}

Loaded<GravityModel> readShadrGravity(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fmt::format("cannot open gravity model {}", file.string());
    std::string line;
    if (!std::getline(in, line)) return fmt::format("{}: empty file", file.string());
    const auto header = splitFields(line);
    GravityModel model;
    double radiusKm = 0, gmKm3 = 0;
    int degree = 0, normalised = 0;
    // Uses header fields 0 (radius, km), 1 (GM, km³/s²), 3 (degree) and 5 (normalisation flag).
    // Fields 2 and 4 are not read.
    if (header.size() < 6 || !parseDouble(header[0], radiusKm) || !parseDouble(header[1], gmKm3) ||
        !parseInt(header[3], degree) || !parseInt(header[5], normalised) || degree < 2 ||
        degree > 2000 || radiusKm <= 0 || gmKm3 <= 0)
        return fmt::format("{}: malformed SHADR header", file.string());
    if (normalised != 1) return fmt::format("{}: coefficients are not normalised", file.string());
    // Converts km to m (×1000) and km³/s² to m³/s² (×1e9).
    model.referenceRadiusM = radiusKm * 1000.0;
    model.gmM3PerS2 = gmKm3 * 1e9;
    model.coefficients = ShCoefficients(degree);
    // C00 is set before the records are read, so a (0, 0) record in the file replaces it.
    model.coefficients.c(0, 0) = 1.0;
    int lineNumber = 1, read = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const auto fields = splitFields(line);
        // Blank lines are skipped but still counted, so error messages give the true line.
        if (fields.empty() || (fields.size() == 1 && fields[0].empty())) continue;
        int l = 0, m = 0;
        double c = 0, s = 0;
        if (fields.size() < 4 || !parseInt(fields[0], l) || !parseInt(fields[1], m) ||
            !parseDouble(fields[2], c) || !parseDouble(fields[3], s) || l < 0 || m < 0 || m > l ||
            l > degree)
            return fmt::format("{}:{}: malformed coefficient record", file.string(), lineNumber);
        // Any (l, m) with no record stays zero, and a repeated record overwrites the earlier one.
        model.coefficients.c(l, m) = c;
        model.coefficients.s(l, m) = s;
        ++read;
    }
    if (read == 0) return fmt::format("{}: no coefficients", file.string());
    return model;
}

Loaded<MagneticModel> readSchmidtMagnetic(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return fmt::format("cannot open magnetic model {}", file.string());
    std::string title, line;
    MagneticModel model;
    // The first line is read only to skip it. The reference radius is the first token of the
    // second line.
    if (!std::getline(in, title) || !std::getline(in, line))
        return fmt::format("{}: missing header lines", file.string());
    {
        std::istringstream header(line);
        if (!(header >> model.referenceRadiusKm) || model.referenceRadiusKm <= 0)
            return fmt::format("{}: malformed reference radius", file.string());
    }
    struct Row { int l, m; double g, h; };
    std::vector<Row> rows;
    int lineNumber = 2, maxDegree = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::istringstream fields(line);
        Row row{0, 0, 0.0, 0.0};
        // Any line that does not begin with an integer is skipped, not only blank ones.
        if (!(fields >> row.l)) continue;  // the blank tail of the file
        if (!(fields >> row.m >> row.g) || row.l < 1 || row.l > 2000 || row.m < 0 || row.m > row.l)
            return fmt::format("{}:{}: malformed coefficient row", file.string(), lineNumber);
        // Rows with m = 0 carry no h, so their h stays 0.
        if (row.m > 0 && !(fields >> row.h))
            return fmt::format("{}:{}: missing h coefficient", file.string(), lineNumber);
        // The rows are buffered because the degree, and hence the storage size, is known only
        // after the last row.
        maxDegree = std::max(maxDegree, row.l);
        rows.push_back(row);
    }
    if (rows.empty()) return fmt::format("{}: no coefficients", file.string());
    model.coefficients = ShCoefficients(maxDegree);
    for (const auto& row : rows) {
        // The g coefficients go into c and the h coefficients into s.
        model.coefficients.c(row.l, row.m) = row.g;
        model.coefficients.s(row.l, row.m) = row.h;
    }
    return model;
}

}  // namespace assets

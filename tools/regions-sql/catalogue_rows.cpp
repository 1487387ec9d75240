#include "catalogue_rows.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <fmt/format.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace {

struct DescriptorInfo {
    const char* plural;      // Latin or English plural, title case
    const char* definition;  // the IAU's definition of the descriptor term
};

// IAU descriptor terms: plural and meaning (Gazetteer of Planetary Nomenclature, "Descriptor Terms").
const std::map<std::string, DescriptorInfo>& descriptors() {
    static const std::map<std::string, DescriptorInfo> table{
        {"Albedo Feature", {"Albedo Features", "a geographic area distinguished by the amount of light it reflects"}},
        {"Catena", {"Catenae", "a chain of craters"}},
        {"Cavus", {"Cavi", "a hollow: an irregular, steep-sided depression, usually in arrays or clusters"}},
        {"Chaos", {"Chaoses", "a distinctive area of broken terrain"}},
        {"Chasma", {"Chasmata", "a deep, elongated, steep-sided depression"}},
        {"Collis", {"Colles", "a small hill or knob"}},
        {"Crater", {"Craters", "a circular depression"}},
        {"Dorsum", {"Dorsa", "a ridge"}},
        {"Fluctus", {"Fluctus", "a flow terrain"}},
        {"Fossa", {"Fossae", "a long, narrow depression"}},
        {"Labes", {"Labes", "a landslide"}},
        {"Labyrinthus", {"Labyrinthi", "a complex of intersecting valleys or ridges"}},
        {"Lingula", {"Lingulae", "an extension of a plateau with rounded, lobate or tongue-like boundaries"}},
        {"Macula", {"Maculae", "a dark spot, possibly irregular"}},
        {"Mensa", {"Mensae", "a flat-topped prominence with cliff-like edges"}},
        {"Mons", {"Montes", "a mountain"}},
        {"Palus", {"Paludes", "a small plain"}},
        {"Patera", {"Paterae", "an irregular crater, or a complex one with scalloped edges"}},
        {"Planitia", {"Planitiae", "a low plain"}},
        {"Planum", {"Plana", "a plateau or high plain"}},
        {"Rupes", {"Rupes", "a scarp"}},
        {"Scopulus", {"Scopuli", "a lobate or irregular scarp"}},
        {"Serpens", {"Serpentes", "a sinuous feature with segments of positive and negative relief along its length"}},
        {"Sulcus", {"Sulci", "a set of subparallel furrows and ridges"}},
        {"Terra", {"Terrae", "an extensive land mass"}},
        {"Tholus", {"Tholi", "a small domical mountain or hill"}},
        {"Unda", {"Undae", "a field of dunes"}},
        {"Vallis", {"Valles", "a valley"}},
        {"Vastitas", {"Vastitates", "an extensive plain"}},
    };
    return table;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string latitudeText(double lat) { return fmt::format("{:.2f}{}", std::fabs(lat), lat < 0 ? 'S' : 'N'); }

std::string positionText(const GazetteerFeature& f) {
    // Both hemisphere letters always: a text without them would land 90 degrees off on the globe.
    double lon = std::round(f.longitudeEast * 100) / 100;
    if (lon >= 360) lon -= 360;
    return fmt::format("{}, {:.2f}E", latitudeText(f.latitude), lon);
}

std::string readablePosition(const GazetteerFeature& f) {
    double lon = std::round(f.longitudeEast * 100) / 100;
    if (lon >= 360) lon -= 360;
    return fmt::format("{:.2f}° {}, {:.2f}° E", std::fabs(f.latitude), f.latitude < 0 ? 'S' : 'N', lon);
}

std::string sizeText(double km) { return fmt::format("{:.1f} km", km); }

std::string describe(const GazetteerFeature& f, const DescriptorInfo& info) {
    std::string text;
    std::string kind = lower(f.descriptor);
    if (f.descriptor == "Crater") {
        text = f.diameterKm ? fmt::format("{} is a crater on Mars, {} in diameter, centred at {}.", f.name,
                                          sizeText(*f.diameterKm), readablePosition(f))
                            : fmt::format("{} is a crater on Mars, centred at {}.", f.name, readablePosition(f));
    } else {
        text = fmt::format("{} is a named surface feature of Mars of the type {}: {}.", f.name, kind, info.definition);
        text += f.diameterKm ? fmt::format(" It extends about {} and is centred at {}.", sizeText(*f.diameterKm),
                                           readablePosition(f))
                             : fmt::format(" It is centred at {}.", readablePosition(f));
    }
    if (f.approvalYear) text += fmt::format(" The International Astronomical Union approved the name in {}.", *f.approvalYear);
    else text += " The name is approved by the International Astronomical Union.";
    if (!f.origin.empty()) {
        std::string origin = f.origin;
        if (origin.back() != '.') origin += '.';
        text += " Origin of the name: " + origin;
    }
    return text;
}

bool getsPicture(const GazetteerFeature& f) {
    return f.descriptor != "Crater" || (f.diameterKm && *f.diameterKm >= 20);
}

std::string sqlText(const std::optional<std::string>& s) { return s ? ::sqlText(*s) : "NULL"; }

}  // namespace

std::string sqlText(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += "''";
        else out += c;
    }
    return out + "'";
}

std::string slugOf(const std::string& utf8Name) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> fold(
        icu::Transliterator::createInstance("Any-Latin; Latin-ASCII; Lower", UTRANS_FORWARD, status));
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(utf8Name);
    if (U_SUCCESS(status)) fold->transliterate(u);
    std::string ascii;
    u.toUTF8String(ascii);
    std::string slug;
    for (char c : ascii) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) slug += c;
        else if (c >= 'A' && c <= 'Z') slug += static_cast<char>(c - 'A' + 'a');
        else if (!slug.empty() && slug.back() != '-') slug += '-';
    }
    while (!slug.empty() && slug.back() == '-') slug.pop_back();
    return slug.empty() ? "feature" : slug;
}

std::optional<std::string> buildCatalogueRows(const std::vector<GazetteerFeature>& input, CatalogueRows& rows) {
    rows = {};
    std::vector<GazetteerFeature> features = input;
    // Numbers follow name order so that they stay put when the table is regenerated.
    std::vector<std::pair<std::string, std::size_t>> keys;
    for (std::size_t i = 0; i < features.size(); ++i) keys.emplace_back(slugOf(features[i].name), i);
    std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return features[a.second].name < features[b.second].name;
    });

    std::map<std::string, int> counts;
    for (const auto& f : features) {
        if (!descriptors().count(f.descriptor)) return "unknown descriptor '" + f.descriptor + "' of " + f.name;
        ++counts[f.descriptor];
    }
    // Craters first (the app opens on them), then by number of features, most first.
    std::vector<std::string> order;
    for (const auto& [d, n] : counts) order.push_back(d);
    std::sort(order.begin(), order.end(), [&](const std::string& a, const std::string& b) {
        if ((a == "Crater") != (b == "Crater")) return a == "Crater";
        if (counts[a] != counts[b]) return counts[a] > counts[b];
        return a < b;
    });
    for (const std::string& d : order) {
        const DescriptorInfo& info = descriptors().at(d);
        rows.categories.push_back({static_cast<int>(rows.categories.size()) + 1, lower(info.plural), info.plural});
    }

    rows.maps = {
        {1, "elevation", "MOLA Elevation", "mola_elevation"},
        {2, "relief", "Shaded Relief", "shaded_relief"},
        {3, "free-air gravity", "Free-Air Gravity", "free_air_gravity"},
        {4, "bouguer gravity", "Bouguer Gravity", "bouguer_gravity"},
        {5, "magnetic field", "Crustal Magnetic Field", "crustal_field"},
    };

    std::set<std::string> imageNames;
    for (const auto& [slug, i] : keys) {
        const GazetteerFeature& f = features[i];
        const DescriptorInfo& info = descriptors().at(f.descriptor);
        LocationRow row;
        row.indx = static_cast<int>(rows.locations.size()) + 1;
        row.category = lower(info.plural);
        row.location = positionText(f);
        if (f.diameterKm) row.size = sizeText(*f.diameterKm);
        if (!f.origin.empty()) row.namedFor = f.origin;
        row.type = f.descriptor;
        if (f.approvalYear) row.namedIn = std::to_string(*f.approvalYear);
        row.feature = f.name;
        row.longDescription = describe(f, info);
        if (getsPicture(f)) {
            std::string name = slug;
            for (int n = 2; imageNames.count(name + ".jpg"); ++n) name = fmt::format("{}-{}", slug, n);
            row.imageName = name + ".jpg";
            imageNames.insert(*row.imageName);
        }
        rows.locations.push_back(std::move(row));
    }
    return std::nullopt;
}

std::string catalogueSql(const CatalogueRows& rows) {
    std::string sql =
        "-- The Areolux catalogue, generated by tools/regions-sql from the IAU gazetteer of Mars.\n"
        "-- Do not edit by hand: regenerate it (see README.md).\n"
        "PRAGMA foreign_keys = OFF;\n"
        "BEGIN TRANSACTION;\n"
        "CREATE TABLE Category (indx INTEGER PRIMARY KEY, type TEXT, display_type TEXT);\n"
        "CREATE TABLE Map (indx INTEGER PRIMARY KEY, type TEXT, display_type TEXT, file_name TEXT);\n"
        "CREATE TABLE Location (indx INTEGER PRIMARY KEY, category TEXT, location TEXT, size TEXT, "
        "named_for TEXT, type TEXT, named_in TEXT, feature TEXT, long_description TEXT, image_name TEXT);\n";
    for (const auto& c : rows.categories)
        sql += fmt::format("INSERT INTO Category VALUES ({}, {}, {});\n", c.indx, sqlText(c.type), sqlText(c.displayType));
    for (const auto& m : rows.maps)
        sql += fmt::format("INSERT INTO Map VALUES ({}, {}, {}, {});\n", m.indx, sqlText(m.type), sqlText(m.displayType),
                           sqlText(m.fileName));
    for (const auto& l : rows.locations)
        sql += fmt::format("INSERT INTO Location VALUES ({}, {}, {}, {}, {}, {}, {}, {}, {}, {});\n", l.indx,
                           sqlText(l.category), sqlText(l.location), sqlText(l.size), sqlText(l.namedFor),
                           sqlText(l.type), sqlText(l.namedIn), sqlText(l.feature), sqlText(l.longDescription),
                           sqlText(l.imageName));
    sql += "COMMIT;\n";
    return sql;
}

// The catalogue generator: the gazetteer table in, catalogue rows and SQL out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "catalogue_rows.h"
#include "gazetteer_table.h"

namespace {

const char* kHeader = "name,descriptor,code,latitude,longitude_east,diameter_km,approval_year,origin\r\n";

TEST(GazetteerTable, ReadsQuotedFieldsAndEmptyValues) {
    // The second record has a quoted field with doubled quotes and an embedded comma. The third
    // record ends in empty fields, which must read as absent values rather than zero.
    auto table = parseGazetteer(std::string(kHeader) +
                                "Gale,Crater,AA,-5.3672,137.811,154.084,1991,Walter F.; Australian astronomer.\r\n"
                                "Ma'adim Vallis,Vallis,VA,-21.9808,177.5021,913.113,1973,\"Word for \"\"Mars\"\", Hebrew.\"\r\n"
                                "Candor Chaos,Chaos,CH,-6.5,288,,,\r\n");
    ASSERT_EQ(table.error, "");
    ASSERT_EQ(table.features.size(), 3u);
    EXPECT_EQ(table.features[1].origin, "Word for \"Mars\", Hebrew.");
    EXPECT_FALSE(table.features[2].diameterKm);
    EXPECT_FALSE(table.features[2].approvalYear);
    // Exact equality: the longitude text reaches the feature without any shift or wrap.
    EXPECT_EQ(table.features[0].longitudeEast, 137.811);
}

TEST(GazetteerTable, RejectsBrokenTablesWithTheRecordNamed) {
    struct Case { std::string csv; const char* error; };
    for (const Case& c : {Case{"a,b\r\n", "line 1: the header"},
                          Case{std::string(kHeader) + "Gale,Crater,AA,x,1,2,1991,o\r\n", "record 2: latitude 'x'"},
                          Case{std::string(kHeader) + "Gale,Crater,AA,1,360,2,1991,o\r\n", "record 2: longitude"},
                          Case{std::string(kHeader) + "Gale,Crater,AA,1,2\r\n", "record 2: 5 fields"},
                          Case{std::string(kHeader) + "\"Gale,Crater\r\n", "unterminated"}}) {
        auto table = parseGazetteer(c.csv);
        EXPECT_NE(table.error.find(c.error), std::string::npos) << table.error;
        // On any error the whole table is dropped, never a partial list of features.
        EXPECT_TRUE(table.features.empty());
    }
}

TEST(CatalogueRows, CratersFirstThenByCountAndNumbersInNameOrder) {
    // Fields in order are name, descriptor, code, north-positive latitude, east longitude,
    // diameter in km, approval year and origin.
    std::vector<GazetteerFeature> features{
        {"Zeta", "Vallis", "VA", 1, 2, 100.0, 1976, "o"},
        {"Ares Vallis", "Vallis", "VA", 10.3, 334.4, 1700.0, 1973, "Mars in Greek."},
        {"Éos Chasma", "Chasma", "CM", -11, 318, 950.0, std::nullopt, ""},
        {"Gale", "Crater", "AA", -5.3672, 137.811, 154.084, 1991, "Walter F."},
        {"Tiny", "Crater", "AA", 0.004, 359.999, 3.0, 2006, "Town."},
    };
    CatalogueRows rows;
    // An empty optional means success, and a returned value is an error message, as the
    // unknown-descriptor test shows.
    ASSERT_EQ(buildCatalogueRows(features, rows), std::nullopt);
    // Craters come first. The other categories follow by feature count: valles has two features
    // and chasmata one. Types are plural forms of the descriptor.
    ASSERT_EQ(rows.categories.size(), 3u);
    EXPECT_EQ(rows.categories[0].type, "craters");
    EXPECT_EQ(rows.categories[0].displayType, "Craters");
    EXPECT_EQ(rows.categories[1].type, "valles");
    EXPECT_EQ(rows.categories[2].type, "chasmata");
    // All five maps are present even though no feature refers to them.
    ASSERT_EQ(rows.maps.size(), 5u);
    EXPECT_EQ(rows.maps[4].fileName, "crustal_field");

    std::vector<std::string> order;
    for (const auto& l : rows.locations) order.push_back(l.feature);
    // Locations are in name order. "Éos" lands between "Ares" and "Gale", so the comparison is not
    // plain byte order, where É would follow Z.
    EXPECT_EQ(order, (std::vector<std::string>{"Ares Vallis", "Éos Chasma", "Gale", "Tiny", "Zeta"}));
    const LocationRow& gale = rows.locations[2];
    // indx is 1-based and follows the sorted order, so Gale, third, gets 3.
    EXPECT_EQ(gale.indx, 3);
    // The gazetteer latitude -5.3672 is north-positive, and it comes out as "5.37S". The diameter
    // 154.084 is shown to one decimal.
    EXPECT_EQ(gale.location, "5.37S, 137.81E");
    EXPECT_EQ(gale.size, "154.1 km");
    EXPECT_EQ(gale.imageName, "gale.jpg");
    EXPECT_NE(gale.longDescription.find("154.1 km in diameter"), std::string::npos);
    EXPECT_NE(gale.longDescription.find("approved the name in 1991"), std::string::npos);
    EXPECT_EQ(rows.locations[3].location, "0.00N, 0.00E") << "359.999 rounds to 0, not 360";
    // "Tiny" is a 3 km crater and gets no image, while the 154 km Gale and the 950 km Éos Chasma
    // do.
    EXPECT_FALSE(rows.locations[3].imageName) << "small craters get no picture";
    EXPECT_EQ(rows.locations[1].imageName, "eos-chasma.jpg");
    // With no approval year, namedIn is absent. With an empty origin, namedFor is absent rather
    // than an empty text.
    EXPECT_FALSE(rows.locations[1].namedIn);
    EXPECT_FALSE(rows.locations[1].namedFor);
}

TEST(CatalogueRows, UnknownDescriptorIsAnError) {
    CatalogueRows rows;
    EXPECT_TRUE(buildCatalogueRows({{"X", "Widget", "WI", 0, 0, std::nullopt, std::nullopt, ""}}, rows));
}

TEST(CatalogueRows, SlugsAreSafeAsciiFileNames) {
    // Slugs are lowercase, and each run of other characters becomes one hyphen. Accents and
    // combining marks are dropped. A name that leaves no letters falls back to "feature", so
    // "../.." cannot reach a path.
    EXPECT_EQ(slugOf("Valles Marineris"), "valles-marineris");
    EXPECT_EQ(slugOf("Ma'adim Vallis"), "ma-adim-vallis");
    EXPECT_EQ(slugOf("Puńsk"), "punsk");
    EXPECT_EQ(slugOf("Harad\u0326"), "harad");
    EXPECT_EQ(slugOf("../.."), "feature");
}

TEST(CatalogueRows, SqlQuotesTexts) {
    CatalogueRows rows;
    // The feature name and the descriptive text both carry single quotes, one of them shaped as an
    // SQL injection.
    rows.locations.push_back({1, "craters", "1N, 2E", std::nullopt, "O'Brien", "Crater", std::nullopt, "X'); DROP TABLE Map; --",
                              "d", std::nullopt});
    std::string sql = catalogueSql(rows);
    // Each single quote is doubled inside the literal, so the text stays one value instead of
    // ending the statement.
    EXPECT_NE(sql.find("'X''); DROP TABLE Map; --'"), std::string::npos);
    EXPECT_NE(sql.find("'O''Brien'"), std::string::npos);
}

TEST(CatalogueRows, CommittedCatalogueIsWhatTheGeneratorMakes) {
    // Both files are read in binary so line endings compare byte for byte. The test skips when the
    // shared gazetteer is not next to the source tree.
    std::filesystem::path csv = std::filesystem::path(AREOLUX_SOURCE_DIR) / "../shared/data/nomenclature/mars-features.csv";
    if (!std::filesystem::exists(csv)) GTEST_SKIP() << "the gazetteer source is not beside the checkout";
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    auto table = parseGazetteer(read(csv));
    ASSERT_EQ(table.error, "");
    CatalogueRows rows;
    ASSERT_EQ(buildCatalogueRows(table.features, rows), std::nullopt);
    // Any difference between the generated SQL and the committed file fails the test.
    EXPECT_TRUE(catalogueSql(rows) == read(std::filesystem::path(AREOLUX_SOURCE_DIR) / "data/regions.sql"))
        << "data/regions.sql is stale: regenerate it with regions-sql";
}

}  // namespace

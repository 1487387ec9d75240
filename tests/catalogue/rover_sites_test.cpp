// The rover landing sites: the table the catalogue build makes from missions/rover-sites.csv,
// what the catalogue reads back (checked row by row), and the shipped catalogue's four sites.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "catalogue/mars_data_manager.h"
#include "catalogue/rover_site.h"
#include "catalogue_fixture.h"
#include "platform/resources/resource_directory.h"
#include "rover_sites_table.h"

namespace {

constexpr const char* kHeader = "rover,site_name,latitude,longitude_east,landing_utc,source\n";

// Binary mode keeps line endings as they are, so the committed SQL compares byte for byte.
std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(RoverSitesTable, ReadsTheSitesAndWritesTheirTable) {
    const auto read = parseRoverSites(std::string(kHeader) +
                                      "Curiosity,Bradbury Landing,-4.5895,137.4417,2012-08-06T05:17:57Z,NASA\n"
                                      "Spirit,Columbia Memorial Station,-14.5684,175.4726,2004-01-04T04:35Z,JPL's\n");
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.sites.size(), 2u);
    EXPECT_EQ(read.sites[0].siteName, "Bradbury Landing");
    EXPECT_DOUBLE_EQ(read.sites[0].latitude, -4.5895);
    EXPECT_DOUBLE_EQ(read.sites[1].longitudeEast, 175.4726);
    // The output creates the RoverSite table and inserts one row per site. Texts are quoted, and
    // numbers are written exactly as read.
    const std::string sql = roverSitesSql(read.sites);
    EXPECT_NE(sql.find("CREATE TABLE RoverSite ("), std::string::npos);
    EXPECT_NE(sql.find("'Curiosity', 'Bradbury Landing', -4.5895, 137.4417, '2012-08-06T05:17:57Z', 'NASA'"),
              std::string::npos);
    EXPECT_NE(sql.find("'JPL''s'"), std::string::npos) << "quotes are doubled";
    // The catalogue's own three tables are not touched.
    for (const char* other : {"Category", "Map", "Location"}) EXPECT_EQ(sql.find(other), std::string::npos) << other;
}

TEST(RoverSitesTable, RefusesBrokenTablesWithTheLineNamed) {
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"", "line 0: the table is empty"},
        {"rover,site,lat,lon,utc,source\n", "line 1: the header"},
        {std::string(kHeader) + "Curiosity,Bradbury Landing,-4.5,137.4,2012-08-06T05:17:57Z\n", "line 2: 5 fields"},
        {std::string(kHeader) + "Sojourner,Sagan,19.1,326.7,1997-07-04T16:56Z,NASA\n", "line 2: \"Sojourner\" is not"},
        {std::string(kHeader) + "Spirit,A,1,2,2004-01-04T04:35Z,x\nSpirit,B,1,2,2004-01-04T04:35Z,x\n",
         "line 3: Spirit is listed twice"},
        {std::string(kHeader) + "Spirit,A,95,2,2004-01-04T04:35Z,x\n", "line 2: latitude \"95\""},
        {std::string(kHeader) + "Spirit,A,1,360,2004-01-04T04:35Z,x\n", "line 2: longitude \"360\""},
        {std::string(kHeader) + "Spirit,A,1,nan,2004-01-04T04:35Z,x\n", "line 2: longitude \"nan\""},
        {std::string(kHeader) + "Spirit,A,1,2,4 January 2004,x\n", "line 2: landing time"},
        {std::string(kHeader) + "Spirit,,1,2,2004-01-04T04:35Z,x\n", "line 2: the site has no name"},
    };
    for (const auto& c : cases) {
        const auto read = parseRoverSites(c.text);
        EXPECT_TRUE(read.sites.empty()) << c.text;
        // rfind at position 0 checks that the error begins with the expected text, whatever detail
        // follows.
        EXPECT_EQ(read.error.rfind(c.error, 0), 0u) << read.error;
    }
}

TEST(RoverSitesTable, CommittedTableIsWhatTheGeneratorMakes) {
    const std::filesystem::path csv =
        std::filesystem::path(AREOLUX_SOURCE_DIR) / "../shared/data/missions/rover-sites.csv";
    if (!std::filesystem::exists(csv)) GTEST_SKIP() << "the rover sites are not beside the checkout";
    const auto read = parseRoverSites(readText(csv));
    ASSERT_EQ(read.error, "");
    // A mismatch means data/rover_sites.sql no longer matches the CSV.
    EXPECT_TRUE(roverSitesSql(read.sites) == readText(std::filesystem::path(AREOLUX_SOURCE_DIR) / "data/rover_sites.sql"))
        << "data/rover_sites.sql is stale: regenerate it with regions-sql --rover-sites";
}

TEST(RoverSiteRecords, LandingTimesAreCheckedCalendarTimes) {
    // The result is seconds since the Unix epoch as an optional double. "2012-08-06T05:17:57Z"
    // gives 1344230277, and a time with no seconds counts them as zero.
    EXPECT_EQ(roverLandingInstant("1970-01-01T00:00Z"), 0.0);
    EXPECT_EQ(roverLandingInstant("2012-08-06T05:17:57Z"), 1344230277.0);
    EXPECT_EQ(roverLandingInstant("2004-02-29T00:00Z"), 1078012800.0);  // a leap day
    // Refused are an impossible date or clock value, a space instead of T, a missing Z, one-digit
    // seconds, an empty text and a non-digit year.
    for (const char* bad : {"2005-02-29T00:00Z", "2012-13-06T05:17Z", "2012-08-06T24:00Z", "2012-08-06T05:60Z",
                            "2012-08-06 05:17Z", "2012-08-06T05:17", "2012-08-06T05:17:5Z", "", "x012-08-06T05:17Z"})
        EXPECT_FALSE(roverLandingInstant(bad)) << bad;
}

TEST(RoverSiteRecords, RowsThatDoNotCheckOutAreLeftOut) {
    TemporaryDirectory dir;
    const auto file = dir.path() / "rovers.db";
    // Two rows are valid. The others have a text latitude, an unparsable landing time or a NULL
    // rover. NULL in source is allowed.
    writeDatabase(file, std::string(kSmallCatalogueSql) +
                            "CREATE TABLE RoverSite (rover TEXT, site_name TEXT, latitude REAL, longitude_east REAL,"
                            " landing_utc TEXT, source TEXT);"
                            "INSERT INTO RoverSite VALUES ('Perseverance', 'Octavia E. Butler Landing', 18.4447, 77.4508,"
                            " '2021-02-18T20:55Z', 'NASA');"
                            "INSERT INTO RoverSite VALUES ('Spirit', 'Columbia Memorial Station', -14.5684, 175.4726,"
                            " '2004-01-04T04:35Z', NULL);"
                            "INSERT INTO RoverSite VALUES ('Bad', 'Nowhere', 'north', 10, '2004-01-04T04:35Z', NULL);"
                            "INSERT INTO RoverSite VALUES ('Late', 'Never', 0, 10, 'soon', NULL);"
                            "INSERT INTO RoverSite VALUES (NULL, 'Nobody', 0, 10, '2004-01-04T04:35Z', NULL);");
    // The loader takes a callable that returns the database path as an optional.
    MarsDataManager loader([file] { return std::optional(file); });
    testing::internal::CaptureStdout();
    // Rejected rows are reported on stdout and left out, so stdout is captured to check what was
    // said.
    const std::vector<RoverSite> sites = loader.roverSites();
    const std::string said = testing::internal::GetCapturedStdout();
    ASSERT_EQ(sites.size(), 2u);
    // Spirit was inserted after Perseverance but landed earlier, so the result is sorted by
    // landing time, not table order.
    EXPECT_EQ(sites[0].rover, "Spirit") << "in landing order";
    // A NULL source reads as an empty string, not a refusal.
    EXPECT_EQ(sites[0].source, "");
    EXPECT_EQ(sites[1].siteName, "Octavia E. Butler Landing");
    EXPECT_DOUBLE_EQ(sites[1].latitudeDeg, 18.4447);
    // The message names the refused rover in parentheses.
    EXPECT_NE(said.find("(Bad)"), std::string::npos) << said;

    // A catalogue without the table has no sites (and says why).
    TemporaryDirectory plain;
    writeDatabase(plain.path() / "plain.db", kSmallCatalogueSql);
    MarsDataManager older([&] { return std::optional(plain.path() / "plain.db"); });
    testing::internal::CaptureStdout();
    EXPECT_TRUE(older.roverSites().empty());
    // The reason printed for an empty result names the missing RoverSite table.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("RoverSite"), std::string::npos);
}

TEST(ShippedCatalogue, HasTheFourRoverSitesBesideTheLandmarks) {
    MarsDataManager shipped([] { return platform::ResourceDirectory(AREOLUX_TEST_RESOURCE_DIR).find("regions", "db"); });
    const std::vector<RoverSite> sites = shipped.roverSites();
    ASSERT_EQ(sites.size(), 4u);
    const char* rovers[] = {"Spirit", "Opportunity", "Curiosity", "Perseverance"};
    // Landing order of the four shipped sites.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(sites[i].rover, rovers[i]);
    EXPECT_EQ(sites[2].siteName, "Bradbury Landing");
    EXPECT_NEAR(sites[2].latitudeDeg, -4.5895, 1e-9);
    EXPECT_NEAR(sites[2].eastLongitudeDeg, 137.4417, 1e-9);
    // The shipped file also holds the 1979 landmarks the other catalogue tests rely on.
    EXPECT_EQ(shipped.allLandmarks().size(), 1979u);
}

}  // namespace

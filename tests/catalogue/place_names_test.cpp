// Names typed for a place, found in the catalogue that ships.
#include "catalogue/place_names.h"

#include <gtest/gtest.h>

#include <cmath>

#include "catalogue/mars_data_manager.h"
#include "platform/resources/resource_directory.h"

namespace {

const PlaceNames& shippedPlaces() {
    static MarsDataManager loader([] { return platform::ResourceDirectory(AREOLUX_TEST_RESOURCE_DIR).find("regions", "db"); });
    static const PlaceNames places(loader);
    return places;
}

TEST(PlaceNames, FindsRoverSitesAndLandmarksByTheirNames) {
    const struct {
        const char* typed;
        const char* name;
        double latitude, eastLongitude;
    } cases[] = {
        {"Gale", "Gale", -5.37, 137.81},                                     // a crater, south and east
        {"olympas mons", "Olympus Mons", 18.65, 226.2},                      // a typo forgiven
        {"Curiosity", "Bradbury Landing (Curiosity)", -4.5895, 137.4417},   // a rover: its landing site
        {"octavia e butler landing", "Octavia E. Butler Landing (Perseverance)", 18.4447, 77.4508},
        {"Bradbury", "Bradbury", 2.58, 85.80},       // the crater named exactly beats the site's first word
        {"bradbury land", "Bradbury Landing (Curiosity)", -4.5895, 137.4417},
        {"Airy-0", "Airy-0", -5.07, 0},
    };
    for (const auto& c : cases) {
        const auto found = shippedPlaces().find(c.typed);
        ASSERT_TRUE(found) << c.typed;
        EXPECT_EQ(found->name, c.name) << c.typed;
        EXPECT_NEAR(found->latitude, c.latitude, 0.06) << c.typed;
        EXPECT_NEAR(std::remainder(found->eastLongitude - c.eastLongitude, 360), 0, 0.06) << c.typed;
    }
    EXPECT_FALSE(shippedPlaces().find("xyzzy qwerty"));
    EXPECT_FALSE(shippedPlaces().find("  "));
}

TEST(PlaceNames, ServeTheTypedPositionReader) {
    const auto read = marstime::readTypedPosition("gale", shippedPlaces().lookup());
    ASSERT_TRUE(std::holds_alternative<marstime::TypedPosition>(read));
    EXPECT_EQ(std::get<marstime::TypedPosition>(read).placeName, "Gale");
    // Exactly as the catalogue writes it, not through 32-bit floats.
    EXPECT_EQ(std::get<marstime::TypedPosition>(read).latitude, -5.37);
    EXPECT_EQ(std::get<marstime::TypedPosition>(read).eastLongitude, 137.81);
}

}  // namespace

// The catalogue that ships: the invariants the app relies on, checked on the real file.
#include "catalogue/mars_data_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/resources/resource_directory.h"

namespace {

// A single static loader is built on the first call and then shared by every test in this file.
// Tests only read through it.
MarsDataManager& shipped() {
    static MarsDataManager loader([] {
        return platform::ResourceDirectory(AREOLUX_TEST_RESOURCE_DIR).find("regions", "db");
    });
    return loader;
}

TEST(ShippedCatalogue, StartsOnCratersAndEveryCategoryHasLandmarks) {
    // The categories must number at least 20, with craters first.
    auto categories = shipped().fetchCategories(MarsDataManager::categoriesStatement);
    ASSERT_GE(categories.size(), 20u);
    EXPECT_EQ(categories[0]._type, "craters");
    EXPECT_EQ(categories[0]._displayType, "Craters");
    std::size_t total = 0;
    for (std::size_t i = 0; i < categories.size(); ++i) {
        // Categories are addressed by their position in the fetchCategories order.
        auto landmarks = shipped().landmarksInCategory(static_cast<int>(i));
        EXPECT_FALSE(landmarks.empty()) << *categories[i]._type;
        total += landmarks.size();
    }
    // The per-category counts must add up to the full list, so no landmark is counted twice or
    // left without a category.
    EXPECT_EQ(total, shipped().allLandmarks().size()) << "every landmark belongs to one category";
}

TEST(ShippedCatalogue, LandmarksHaveDistinctNumbersAndParsablePositions) {
    const auto& all = shipped().allLandmarks();
    ASSERT_EQ(all.size(), 1979u);
    std::set<int> numbers;
    for (const auto& l : all) {
        numbers.insert(l._index());
        ASSERT_TRUE(l._location() && l._feature() && l._longDescription()) << l._index();
        auto parsed = parseLocationText(*l._location());
        ASSERT_TRUE(parsed) << *l._location();
        EXPECT_LE(std::abs(l._latitude()), 90.0);
        // Longitudes are stored as east + 90, so valid values lie in [90, 450).
        EXPECT_GE(l._longitude(), 90.0) << "east longitudes land in [90, 450)";
        EXPECT_LT(l._longitude(), 450.0);
        if (l._imageName()) {
            // An image name must be a single safe path component before it is used to look up a
            // resource.
            EXPECT_TRUE(platform::ResourceDirectory::isSafeComponent(*l._imageName()));
        }
    }
    // The set drops duplicates, so equal sizes mean every indx is distinct.
    EXPECT_EQ(numbers.size(), all.size());
}

TEST(ShippedCatalogue, KnowsFamousPlaces) {
    const auto& all = shipped().allLandmarks();
    auto find = [&](const char* name) {
        auto it = std::find_if(all.begin(), all.end(), [&](const auto& l) { return l._feature() == name; });
        // A default landmark stands for "not found", so the checks below fail instead of
        // dereferencing end().
        return it == all.end() ? MarsLandmark() : *it;
    };
    MarsLandmark gale = find("Gale");
    EXPECT_EQ(gale._category(), "craters");
    EXPECT_NEAR(gale._latitude(), 5.37, 1e-5);
    // The stored longitude includes the +90 shift.
    EXPECT_NEAR(gale._longitude(), 137.81 + 90, 1e-4);
    EXPECT_EQ(gale._imageName(), "gale.jpg");
    MarsLandmark olympus = find("Olympus Mons");
    EXPECT_NEAR(olympus._latitude(), -18.65, 1e-5);
    EXPECT_EQ(olympus._category(), "montes");
    auto maps = shipped().fetchMaps(MarsDataManager::mapsStatement);
    ASSERT_EQ(maps.size(), 5u);
    // Maps are expected in the order mapsStatement returns them.
    const char* files[] = {"mola_elevation", "shaded_relief", "free_air_gravity", "bouguer_gravity", "crustal_field"};
    for (std::size_t i = 0; i < maps.size(); ++i) EXPECT_EQ(maps[i]._fileName, files[i]);
}

}  // namespace

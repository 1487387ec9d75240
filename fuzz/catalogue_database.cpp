// Fuzz target: the catalogue loader on arbitrary database bytes. The bytes become a file, the
// loader opens it read-only, as it opens regions.db, and runs every query it has.
// Links: catalogue

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "catalogue/mars_data_manager.h"
#include "support/fuzz_check.h"
#include "support/scratch_directory.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A journal left beside the file by an earlier input would change how this one reads.
    for (const char* journal : {"regions.db-journal", "regions.db-wal", "regions.db-shm"})
        fs::remove(scratchDirectory() / journal);
    const fs::path file = writeScratchFile("regions.db", {reinterpret_cast<const char*>(data), size});

    MarsDataManager loader([&] { return std::optional<fs::path>(file); });
    const std::vector<MarsLandmark>& all = loader.allLandmarks();
    const auto categories = loader.fetchCategories(MarsDataManager::categoriesStatement);
    loader.fetchMaps(MarsDataManager::mapsStatement);

    // Every position the views may ask for, and the ones just outside the list. A huge list
    // is sampled: each call reads the whole category table again.
    const int count = static_cast<int>(categories.size());
    for (int position = -1; position <= count; ++position) {
        if (position > 8 && position < count - 8) position = count - 8;
        for (const MarsLandmark& landmark : loader.landmarksInCategory(position)) {
            FUZZ_CHECK(landmark._category().has_value(), "a member without a category");
            bool listed = false;
            for (const MarsLandmark& other : all) listed = listed || other.id() == landmark.id();
            FUZZ_CHECK(listed, "a member of category %d is not among all landmarks", position);
        }
    }

    // The handle closed by a departing window is reopened by the next query; the landmark list
    // stays the one read first.
    if (auto database = loader.openedDatabase()) database->close();
    loader.fetchMaps(MarsDataManager::mapsStatement);
    FUZZ_CHECK(&loader.allLandmarks() == &all, "the landmark list was read again");
    return 0;
}

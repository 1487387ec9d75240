#pragma once
// A small catalogue database for the globe's tests: three categories, two maps (the first names
// an image that does not exist, which keeps scenes quick to build; the second has no file name)
// and a handful of landmarks at known places.
//
// Category "craters" (position 0): Equator Zero (index 0) at 0°N 90°W, i.e. globe coordinates
// (0, 0); South Pole Crater (index 1) at 90°S; Front Crater (index 2) at 20°S 80°W (globe 20, 10);
// Nameless (index 3) with no feature name at 10°N 40°E.
// Category "valles" (position 1): Far Vallis (index 10) at 0°N 90°E (globe 0, 180).
// Category "empty" (position 2): no landmarks.

#include <filesystem>
#include <memory>
#include <string>

#include "catalogue/mars_data_manager.h"
#include "catalogue/mars_records.h"

namespace globe::testing {

class FixtureCatalogue {
public:
    FixtureCatalogue();
    // The same three tables filled by `rowsSql` (INSERT statements) instead of the rows above.
    explicit FixtureCatalogue(const std::string& rowsSql);
    ~FixtureCatalogue();

    MarsDataManager& catalogue() { return *catalogue_; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::unique_ptr<MarsDataManager> catalogue_;
};

// A landmark record made in the test, not read from a database.
MarsLandmark makeLandmark(int index, double latitude, double longitude, std::optional<std::string> feature = {});

}  // namespace globe::testing

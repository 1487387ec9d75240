#pragma once
// The catalogue's answer to a place's name typed where a position is asked for (see
// marstime/typed_position.h): a rover's landing site by the rover's or the site's name, or a
// landmark by its name as Find ranks them (typos and accents forgiven).

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue/landmark_search_index.h"
#include "catalogue/rover_site.h"
#include "marstime/typed_position.h"

class MarsDataManager;

class PlaceNames {
public:
    // The named landmarks and the rover sites of the catalogue.
    explicit PlaceNames(MarsDataManager& catalogue);
    PlaceNames(const std::vector<MarsLandmark>& landmarks, const std::vector<MarsCategory>& categories,
               std::vector<RoverSite> roverSites);

    // The best match, in this order: a rover or site named exactly so ("curiosity", "bradbury
    // landing"), a landmark named exactly so ("Gale"), a rover or site whose name starts so, then
    // the landmark Find ranks first. Rover sites read "Bradbury Landing (Curiosity)".
    std::optional<marstime::NamedPlace> find(std::string_view typed) const;

    // find() as the reader's lookup; the PlaceNames must outlive it.
    marstime::PlaceLookup lookup() const;

private:
    struct Site {
        std::u32string rover, siteName;  // folded
        marstime::NamedPlace place;
    };
    LandmarkSearchIndex index_;
    std::unordered_map<std::int32_t, marstime::NamedPlace> landmarks_;  // by the landmark's _index
    std::vector<Site> sites_;
};

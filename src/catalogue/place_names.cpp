/*
 * Resolves a typed place name to a named position from two sources built once in the constructor:
 * landmarks that have a feature name, keyed by their catalogue index and ranked by a fuzzy search
 * index, and rover landing sites whose rover and site names are folded for comparison. find tries
 * exact site names first, then an exact landmark match, then site-name prefixes, then the landmark
 * the index ranks first. lookup wraps find in a callable that captures this, so the object must
 * outlive that callable.
 */
#include "catalogue/place_names.h"

#include <cmath>

#include "catalogue/globe_convention.h"
#include "catalogue/mars_data_manager.h"
#include "catalogue/search_folding.h"

// Delegates to the vector constructor with every landmark, the categories read through the
// manager's categories statement, and the rover sites.
PlaceNames::PlaceNames(MarsDataManager& catalogue)
    : PlaceNames(catalogue.allLandmarks(), catalogue.fetchCategories(MarsDataManager::categoriesStatement),
                 catalogue.roverSites())
{
}

PlaceNames::PlaceNames(const std::vector<MarsLandmark>& landmarks, const std::vector<MarsCategory>& categories,
                       std::vector<RoverSite> roverSites)
    : index_(landmarks, categories)
{
    for (const MarsLandmark& l : landmarks) {
        // A landmark without a feature name is still in index_ but not in landmarks_, so a search
        // hit on it yields no place.
        if (!l._feature()) continue;
        // The position as the catalogue writes it ("5.37S, 137.81E") is exact; the globe
        // coordinates went through 32-bit floats.
        marstime::NamedPlace place{*l._feature(), northLatitudeFromGlobe(l._latitude()),
                                   eastLongitudeFromGlobe(l._longitude())};
        // The written location replaces the globe-derived values only when it reads as a typed
        // position; any other result keeps the converted globe coordinates.
        if (l._location()) {
            const auto written = marstime::readTypedPosition(*l._location());
            if (const auto* p = std::get_if<marstime::TypedPosition>(&written)) {
                place.latitude = p->latitude;
                place.eastLongitude = p->eastLongitude;
            }
        }
        // emplace keeps the first entry when two landmarks share an _index.
        landmarks_.emplace(l._index(), std::move(place));
    }
    for (RoverSite& site : roverSites) {
        // The display name reads like "Bradbury Landing (Curiosity)", while the rover and site
        // names are folded separately, so either one alone can match.
        std::string name = site.siteName + " (" + site.rover + ")";
        sites_.push_back({foldForSearch(site.rover), foldForSearch(site.siteName),
                          marstime::NamedPlace{std::move(name), site.latitudeDeg, site.eastLongitudeDeg}});
    }
}

std::optional<marstime::NamedPlace> PlaceNames::find(std::string_view typed) const
{
    const std::u32string folded = foldForSearch(typed);
    // Text that folds to nothing matches nothing; otherwise the empty string would be a prefix of
    // every site name below.
    if (folded.empty()) return std::nullopt;
    for (const Site& site : sites_) {
        // Sites are tried in catalogue order, so the first site with a given rover name wins.
        if (site.rover == folded || site.siteName == folded) return site.place;
    }
    const std::optional<LandmarkSearchResult> best = index_.bestMatch(typed);
    // Turns the index result into a place only when needed; nothing when there is no result or the
    // landmark was skipped in the constructor.
    const auto landmark = [&]() -> std::optional<marstime::NamedPlace> {
        const auto found = best ? landmarks_.find(best->index) : landmarks_.end();
        if (found == landmarks_.end()) return std::nullopt;
        return found->second;
    };
    // An exact landmark name outranks a site-name prefix, but a non-exact landmark result waits
    // until no site name starts with the text.
    if (best && best->kind == LandmarkMatchKind::exact) return landmark();
    for (const Site& site : sites_) {
        if (site.rover.starts_with(folded) || site.siteName.starts_with(folded)) return site.place;
    }
    return landmark();
}

marstime::PlaceLookup PlaceNames::lookup() const
{
    return [this](std::string_view typed) { return find(typed); };
}

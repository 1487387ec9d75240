#pragma once
// The place mars-time's --solar-at reads: a position as the catalogue writes it, text to value
// and nothing else.

#include <optional>
#include <string_view>

namespace marstime::cli {

// A place on Mars in the catalogue's terms.
struct SurfacePosition {
    double latitude = 0;       // planetocentric, degrees north, −90 … 90
    double eastLongitude = 0;  // degrees east, −360 … 360

    friend bool operator==(const SurfacePosition&, const SurfacePosition&) = default;
};

// "LAT,LON" in decimal degrees, latitude north and longitude east ("4.59,137.44",
// "-4.59,-222.56"), or with hemisphere letters as the catalogue prints positions
// ("4.59S, 137.44E", "18.65N,226.2W"; letters in either case, the number then unsigned).
// Spaces are allowed around each part. std::nullopt for anything else and for values out of
// range.
std::optional<SurfacePosition> parsePositionText(std::string_view text);

}  // namespace marstime::cli

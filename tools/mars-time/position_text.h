#pragma once
// The place mars-time's --solar-at reads: a position as the catalogue writes it, text to value
// and nothing else.

#include <optional>
#include <string_view>

namespace marstime::cli {

// A place on Mars in the catalogue's terms.
struct SurfacePosition {
    double latitude = 0;       // planetocentric, degrees north, −90 … 90
    double eastLongitude = 0;  // degrees east, 0 … 360

    friend bool operator==(const SurfacePosition&, const SurfacePosition&) = default;
};

// A position as every typed position reads (marstime/typed_position.h): "LAT,LON" in decimal
// degrees, latitude north and longitude east ("4.59,137.44", "-4.59,-222.56"; the comma may be
// a space), or with hemisphere letters ("4.59S, 137.44E", "18.65N 226.2W"; letters in either
// case, the number then unsigned). The longitude comes out reduced to 0 … 360 east.
// std::nullopt for anything else and for values out of range.
std::optional<SurfacePosition> parsePositionText(std::string_view text);

}  // namespace marstime::cli

#pragma once
// The one reader of every position a person types (Go to, --goto, mars-time --solar-at,
// mars-measure): planetocentric latitude north and east longitude, in degrees.
//
//   -4.59, 137.44        signed decimals: latitude first, then longitude ("-4.59" is 4.59° S)
//   -4.59 137.44         the comma is optional
//   4.59S 137.44E        hemisphere letters after the numbers (either case; degree signs allowed:
//   4.59° S, 137.44° E   "4.59°S"), the numbers then unsigned
//   S 4.59, E 137.44     or letters before both numbers
//   137.44E 4.59S        with a letter on both, the letters say which is which
//   Gale, Curiosity      where a place is asked for: a name, looked up by the caller's lookup
//
// Longitudes run from −360 to 360 (east, or west with W) and come out reduced to 0 … 360.
// Latitudes run from −90 to 90. Only "." is a decimal point; minutes and seconds are not read.
// A text is taken for a name when it holds anything but numbers, hemisphere letters, degree
// signs, one comma and spaces ("Airy-0" is a name, "18.4N 77.5E" a position).
//
// This reader is not the catalogue's parser, which keeps the catalogue's own convention for
// its rows (catalogue/location_parser.h).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace marstime {

// A named place as a lookup finds it.
struct NamedPlace {
    std::string name;        // as the place is called ("Gale", "Bradbury Landing (Curiosity)")
    double latitude = 0;     // planetocentric, degrees north, −90 … 90
    double eastLongitude = 0;  // degrees east, any value (reduced on the way out)
};

// The best match for a typed name, or none. The reader calls it only with a text that is not
// a position; it must not throw.
using PlaceLookup = std::function<std::optional<NamedPlace>(std::string_view typed)>;

struct TypedPosition {
    double latitude = 0;       // planetocentric, degrees north, −90 … 90
    double eastLongitude = 0;  // degrees east, 0 ≤ λ < 360
    std::string placeName;     // the place's name when the text named one; empty otherwise

    friend bool operator==(const TypedPosition&, const TypedPosition&) = default;
};

// What the text says, or one sentence on what is wrong with it (no trailing period; the text is
// quoted in it). Without a lookup, names are refused as "not a position".
std::variant<TypedPosition, std::string> readTypedPosition(std::string_view utf8, const PlaceLookup& lookup = {});

// "4.59° S, 137.44° E": how a position reads back to a person (two decimals, the equator north).
std::string typedPositionText(double latitude, double eastLongitude);

}  // namespace marstime

#pragma once
// Positions as people read and type them, in the catalogue's own format: "4.59S, 137.44E"
// (latitude with N or S, then east longitude 0–360, two decimals). The coordinates are those of
// the globe convention (see location_parser.h: latitude positive to the south, longitude = east
// longitude + 90, degrees).

#include <optional>
#include <string>
#include <string_view>

#include "catalogue/location_parser.h"

// The position as the catalogue writes it: "5.37S, 137.81E", "0.00N, 15.00E" (the equator reads
// north; longitudes wrap into 0.00–359.99 east).
std::string formatPositionText(const GlobeCoordinates& position);

// A position a user typed: a latitude with N or S, a comma, a longitude with E or W ("18.4N,
// 77.5E", "4.59 s , 222.56 w", degree signs allowed), read by parseLocationText. std::nullopt for
// anything else, including bare numbers (whose meaning the letters fix), a latitude beyond 90° or
// a longitude beyond 360°.
std::optional<GlobeCoordinates> parsePositionText(std::string_view utf8);

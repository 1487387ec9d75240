#pragma once
// Position texts such as "5.37S, 137.81E" turned into the globe convention of the catalogue:
// latitude positive to the south, longitude = east longitude + 90, in degrees.

#include <optional>
#include <string_view>

struct GlobeCoordinates {
    double latitude = 0;
    double longitude = 0;
    friend bool operator==(const GlobeCoordinates&, const GlobeCoordinates&) = default;
};

// The text is upper-cased, stripped of white space, and split at commas twice: once with the
// digits and dots removed (direction parts), once with the letters removed (number parts).
// Numbers pass through 32-bit float precision. A north letter negates the latitude; a west
// letter gives 90 − w, an east letter (e − 90) + 180; anything else leaves a number unchanged.
// std::nullopt when the text is malformed: fewer than two number or direction parts.
std::optional<GlobeCoordinates> parseLocationText(std::string_view utf8);

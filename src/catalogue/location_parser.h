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

// The two ways parseLocationText takes, open to tests and the differential fuzzer, which hold
// them to the same answer: ASCII text goes the byte path, any other text the Unicode path.
// Each accepts any text; on ASCII text both must agree bit for bit.
std::optional<GlobeCoordinates> parseAsciiLocationText(std::string_view text);
std::optional<GlobeCoordinates> parseUnicodeLocationText(std::string_view utf8);

// The value of one number part: leading white space, an optional sign, digits with an optional
// point and exponent, read as a 32-bit float and widened; 0 when the text does not start with
// a number. For such decimals it equals C's strtof in the C locale, underflow and overflow
// included (hexadecimal, "inf" and "nan" are not numbers here and read as 0).
double leadingDecimalValue(std::string_view text);

#pragma once
// The numbers and instants mars-time reads from its command line: text to value and nothing
// else, so that they serve however the options themselves are parsed, and the fuzzer.

#include <optional>
#include <string_view>

namespace marstime::cli {

// A decimal number: optional sign, digits, optional fraction and exponent. No spaces, no
// hexadecimal, no infinities.
std::optional<double> parseReal(std::string_view text);

// Seconds since 1970-01-01T00:00:00Z of "YYYY-MM-DDThh:mm[:ss[.fff]]Z" (T and Z in either
// case; a leap second :60 folds onto the next second) or of "@SECONDS" (a decimal number);
// std::nullopt for any other text and for dates the calendar does not have.
std::optional<double> parseInstantText(std::string_view text);

// Whether mars-time shows the instant: from 1800-01-01T00:00:00Z up to, not including,
// 3001-01-01T00:00:00Z.
bool inSupportedYears(double date);

}  // namespace marstime::cli

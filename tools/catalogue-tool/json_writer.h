#pragma once
// Just enough JSON for the catalogue tool's one-line answers.

#include <optional>
#include <string>
#include <string_view>

// A JSON string literal, escaping quotes, backslashes and control characters.
std::string jsonString(std::string_view utf8);
// A string literal, or null when absent.
std::string jsonText(const std::optional<std::string>& text);
// A number with full double precision (%.17g); null for infinities and NaN, which JSON lacks.
std::string jsonNumber(double value);

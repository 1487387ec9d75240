/*
 * Hand-built JSON pieces: strings quoted and escaped, an absent optional string as null, and
 * doubles as numbers or null.
 */
#include "json_writer.h"

#include <cmath>
#include <cstdio>
#include <fmt/format.h>

std::string jsonString(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) out += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
            else out += c;
        }
    }
    return out + "\"";
}

std::string jsonText(const std::optional<std::string>& text) { return text ? jsonString(*text) : "null"; }

std::string jsonNumber(double value) {
    if (!std::isfinite(value)) return "null";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

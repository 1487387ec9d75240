#include "catalogue/position_text.h"

#include <cmath>
#include <cstdio>

#include "catalogue/globe_convention.h"

namespace {

// One typed part: digits with at most one point (a leading + allowed), then one of two letters.
bool isNumberWithLetter(std::string_view part, char a, char b)
{
    if (part.size() < 2) return false;
    const char letter = part.back();
    if (letter != a && letter != b) return false;
    std::string_view number = part.substr(0, part.size() - 1);
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    int digits = 0, points = 0;
    for (char c : number) {
        if (c >= '0' && c <= '9') ++digits;
        else if (c == '.') ++points;
        else return false;
    }
    return digits > 0 && points <= 1;
}

}  // namespace

std::string formatPositionText(const GlobeCoordinates& position)
{
    // Rounded first, so that a latitude that rounds to zero reads "0.00N", never "0.00S" or "-0.00".
    const double north = northLatitudeFromGlobe(std::round(position.latitude * 100) / 100);
    double east = std::fmod(eastLongitudeFromGlobe(position.longitude), 360);
    if (east < 0) east += 360;
    east = std::round(east * 100) / 100;
    if (east >= 360) east -= 360;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f%c, %.2fE", std::fabs(north), north < 0 ? 'S' : 'N', east);
    return text;
}

std::optional<GlobeCoordinates> parsePositionText(std::string_view utf8)
{
    // Compact upper-case ASCII without white space or degree signs; anything else is refused.
    std::string compact;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == ' ' || c == '\t') continue;
        if (utf8.substr(i, 2) == "\xC2\xB0") {  // °
            ++i;
            continue;
        }
        if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
        compact += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    const std::size_t comma = compact.find(',');
    if (comma == std::string::npos || compact.find(',', comma + 1) != std::string::npos) return std::nullopt;
    const std::string_view text(compact);
    if (!isNumberWithLetter(text.substr(0, comma), 'N', 'S') || !isNumberWithLetter(text.substr(comma + 1), 'E', 'W')) {
        return std::nullopt;
    }
    const std::optional<GlobeCoordinates> position = parseLocationText(compact);
    if (!position || std::fabs(position->latitude) > 90) return std::nullopt;
    // Within 360° of the zero meridian, east or west.
    const double east = eastLongitudeFromGlobe(position->longitude);
    if (east < -360 || east > 360) return std::nullopt;
    return position;
}

#include "position_text.h"

#include "instant_text.h"

namespace marstime::cli {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// One coordinate: a signed decimal, or an unsigned one followed by `positive` or `negative`
// (upper case; lower case accepted too).
std::optional<double> coordinate(std::string_view text, char positive, char negative) {
    text = trimmed(text);
    if (text.empty()) return std::nullopt;
    const char last = static_cast<char>(text.back() & ~0x20);  // upper case of a letter
    if (last == positive || last == negative) {
        const std::string_view number = trimmed(text.substr(0, text.size() - 1));
        if (number.empty() || number.front() == '-' || number.front() == '+') return std::nullopt;
        const auto value = parseReal(number);
        if (!value) return std::nullopt;
        return last == positive ? *value : -*value;
    }
    return parseReal(text);
}

}  // namespace

std::optional<SurfacePosition> parsePositionText(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto latitude = coordinate(text.substr(0, comma), 'N', 'S');
    const auto longitude = coordinate(text.substr(comma + 1), 'E', 'W');
    if (!latitude || !longitude || *latitude < -90 || *latitude > 90 || *longitude < -360 ||
        *longitude > 360)
        return std::nullopt;
    return SurfacePosition{*latitude, *longitude};
}

}  // namespace marstime::cli

#include "catalogue/location_parser.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "catalogue/globe_convention.h"

namespace {

std::vector<icu::UnicodeString> splitAtCommas(const icu::UnicodeString& text) {
    std::vector<icu::UnicodeString> parts;
    int32_t start = 0;
    for (int32_t i = 0; i <= text.length(); ++i) {
        if (i == text.length() || text.charAt(i) == u',') {
            parts.emplace_back(text, start, i - start);
            start = i + 1;
        }
    }
    return parts;
}

template <typename Keep>
icu::UnicodeString filtered(const icu::UnicodeString& text, Keep keep) {
    icu::UnicodeString out;
    for (int32_t i = 0; i < text.length();) {
        UChar32 c = text.char32At(i);
        if (keep(c)) out.append(c);
        i += U16_LENGTH(c);
    }
    return out;
}

bool isLetter(UChar32 c) {
    // Letters and marks, the Unicode categories L* and M*.
    return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK)) != 0;
}

// Reads a leading decimal number the way C's strtof does for plain decimals: leading white
// space, an optional sign, digits with an optional point, an optional exponent; stops at the
// first character that cannot continue the number; 0 when the part does not start with one.
double numericValue(std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size() && (utf8[i] == ' ' || (utf8[i] >= '\t' && utf8[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < utf8.size() && (utf8[i] == '+' || utf8[i] == '-')) negative = utf8[i++] == '-';
    std::size_t start = i, digits = 0;
    while (i < utf8.size() && utf8[i] >= '0' && utf8[i] <= '9') ++i, ++digits;
    if (i < utf8.size() && utf8[i] == '.') {
        ++i;
        while (i < utf8.size() && utf8[i] >= '0' && utf8[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < utf8.size() && (utf8[i] == 'e' || utf8[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < utf8.size() && (utf8[j] == '+' || utf8[j] == '-')) ++j;
        if (j < utf8.size() && utf8[j] >= '0' && utf8[j] <= '9') {
            while (j < utf8.size() && utf8[j] >= '0' && utf8[j] <= '9') ++j;
            i = j;
        }
    }
    std::string number(utf8.substr(start, i - start));
    if (number.front() == '.') number.insert(number.begin(), '0');
    float value = 0;
    if (std::from_chars(number.data(), number.data() + number.size(), value).ec == std::errc::result_out_of_range) {
        // Out of range either way: strtof itself decides, so a value below the smallest float
        // reads as 0 (or the nearest subnormal) and only one above the largest as infinity.
        // The C locale keeps the decimal point a point whatever locale the program runs in.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
        value = strtof_l(number.c_str(), nullptr, cLocale);
    }
    return static_cast<double>(negative ? -value : value);
}

double numericValue(const icu::UnicodeString& part) {
    std::string utf8;
    part.toUTF8String(utf8);
    return numericValue(utf8);
}

std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ',') {
            parts.emplace_back(text, start, i - start);
            start = i + 1;
        }
    }
    return parts;
}

GlobeCoordinates applyDirections(GlobeCoordinates c, bool north, bool west, bool east) {
    if (north) c.latitude = globeLatitudeFromNorth(c.latitude);
    if (west) c.longitude = globeLongitudeFromWest(c.longitude);
    else if (east) c.longitude = globeLongitudeFromTypedEast(c.longitude);
    return c;
}

bool isAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

// The same procedure on bytes: for ASCII text the Unicode classes reduce to these.
std::optional<GlobeCoordinates> parseAsciiLocationText(std::string_view text) {
    std::string compact, directionText, numberText;
    for (char c : text) {
        if (c == ' ' || (c >= '\t' && c <= '\r')) continue;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        compact += c;
    }
    for (char c : compact) {
        bool digit = c >= '0' && c <= '9';
        if (!digit && c != '.') directionText += c;
        if (!(c >= 'A' && c <= 'Z')) numberText += c;
    }
    const auto directions = splitAtCommas(directionText);
    const auto numbers = splitAtCommas(numberText);
    if (numbers.size() < 2 || directions.size() < 2) return std::nullopt;
    return applyDirections({numericValue(numbers[0]), numericValue(numbers[1])}, directions[0] == "N",
                           directions[1] == "W", directions[1] == "E");
}

std::optional<GlobeCoordinates> parseLocationText(std::string_view utf8) {
    return isAscii(utf8) ? parseAsciiLocationText(utf8) : parseUnicodeLocationText(utf8);
}

double leadingDecimalValue(std::string_view text) { return numericValue(text); }

std::optional<GlobeCoordinates> parseUnicodeLocationText(std::string_view utf8) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    text.toUpper(icu::Locale::getRoot());
    const icu::UnicodeString compact = filtered(text, [](UChar32 c) { return !u_isUWhiteSpace(c); });

    const auto directions =
        splitAtCommas(filtered(compact, [](UChar32 c) { return u_charType(c) != U_DECIMAL_DIGIT_NUMBER && c != u'.'; }));
    const auto numbers = splitAtCommas(filtered(compact, [](UChar32 c) { return !isLetter(c); }));
    if (numbers.size() < 2) return std::nullopt;

    if (directions.size() < 2) return std::nullopt;
    return applyDirections({numericValue(numbers[0]), numericValue(numbers[1])}, directions[0] == u"N",
                           directions[1] == u"W", directions[1] == u"E");
}

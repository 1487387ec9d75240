// Fuzz target: position texts ("5.37S, 137.81E"), differentially. The ASCII fast path and the
// full Unicode path must give the same answer bit for bit on every ASCII text, and the number
// reader must agree with C's strtof on every plain decimal.
// Links: catalogue

#include <bit>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/location_parser.h"
#include "support/fuzz_check.h"

namespace {

bool isAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool same(const std::optional<GlobeCoordinates>& a, const std::optional<GlobeCoordinates>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (sameBits(a->latitude, b->latitude) && sameBits(a->longitude, b->longitude));
}

std::string describe(const std::optional<GlobeCoordinates>& c) {
    if (!c) return "malformed";
    char text[96];
    std::snprintf(text, sizeof text, "(%.17g, %.17g)", c->latitude, c->longitude);
    return text;
}

// strtof's reading of the text when it is a plain decimal; std::nullopt for the forms strtof
// reads and position texts do not (hexadecimal, infinities, NaN).
std::optional<double> strtofReading(const std::string& text) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    char* end = nullptr;
    const float value = strtof_l(text.c_str(), &end, cLocale);
    const std::string_view read(text.c_str(), static_cast<std::size_t>(end - text.c_str()));
    if (read.find_first_of("xXiInN") != std::string_view::npos) return std::nullopt;
    return static_cast<double>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto parsed = parseLocationText(text);
    const auto unicode = parseUnicodeLocationText(text);
    if (isAscii(text)) {
        const auto ascii = parseAsciiLocationText(text);
        FUZZ_CHECK(same(ascii, unicode), "ASCII path %s, Unicode path %s", describe(ascii).c_str(),
                   describe(unicode).c_str());
        FUZZ_CHECK(same(parsed, ascii), "parseLocationText %s, ASCII path %s", describe(parsed).c_str(),
                   describe(ascii).c_str());
    } else {
        FUZZ_CHECK(same(parsed, unicode), "parseLocationText %s, Unicode path %s", describe(parsed).c_str(),
                   describe(unicode).c_str());
    }

    // The number reader against the C library, on the whole input as one number part (strtof
    // stops at a NUL byte, so the comparison does too).
    const std::string number(text.substr(0, text.find('\0')));
    if (const auto expected = strtofReading(number)) {
        const double value = leadingDecimalValue(number);
        FUZZ_CHECK(sameBits(value, *expected), "reads %.9g where strtof reads %.9g", value, *expected);
    }
    return 0;
}

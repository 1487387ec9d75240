// Fuzz target: positions as people type them into Go to Position and --goto ("4.59S, 137.44E",
// read by the catalogue's parsePositionText). An accepted position lies on the globe, and the
// catalogue's own text for it reads back to itself.
// Links: catalogue

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/position_text.h"
#include "support/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto position = parsePositionText(text);
    if (!position) return 0;
    // Globe coordinates: latitude positive to the south, longitude = east longitude + 90.
    FUZZ_CHECK(std::isfinite(position->latitude) && std::fabs(position->latitude) <= 90.0001,
               "latitude %g off the globe", position->latitude);
    FUZZ_CHECK(std::isfinite(position->longitude) && position->longitude >= -270.0001 && position->longitude <= 450.0001,
               "longitude %g off the globe", position->longitude);
    const std::string written = formatPositionText(*position);
    const auto again = parsePositionText(written);
    FUZZ_CHECK(again.has_value(), "its own text \"%s\" does not read back", written.c_str());
    FUZZ_CHECK(formatPositionText(*again) == written, "\"%s\" reads back as \"%s\"", written.c_str(),
               formatPositionText(*again).c_str());
    return 0;
}

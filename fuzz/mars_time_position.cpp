// Fuzz target: the place mars-time's --solar-at reads ("4.59,137.44", "4.59S, 137.44E"). An
// accepted place lies within the ranges the option promises and goes through the solar angles
// the program computes next.
// Links: mars_time_cli

#include <cmath>
#include <cstdint>
#include <string_view>

#include "marstime/mars_time_conversion.h"
#include "marstime/mars_ellipsoid.h"
#include "marstime/solar_angles.h"
#include "marstime/sun_position.h"
#include "position_text.h"
#include "support/fuzz_check.h"

using namespace marstime;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto place = cli::parsePositionText(text);
    if (!place) return 0;
    FUZZ_CHECK(std::isfinite(place->latitude) && place->latitude >= -90 && place->latitude <= 90, "latitude %g",
               place->latitude);
    FUZZ_CHECK(std::isfinite(place->eastLongitude) && place->eastLongitude >= -360 && place->eastLongitude <= 360,
               "east longitude %g", place->eastLongitude);
    const MarsTime t = MarsTimeConversion::getMarsTime(1.7e9, 0);
    const SolarAngles angles = solarAngles(sunPosition(t), planetographicLatitude(place->latitude), -place->eastLongitude);
    FUZZ_CHECK(std::isfinite(angles.elevation) && std::fabs(angles.elevation) <= 90.0001, "elevation %g", angles.elevation);
    FUZZ_CHECK(std::isfinite(angles.azimuth), "azimuth %g", angles.azimuth);
    return 0;
}

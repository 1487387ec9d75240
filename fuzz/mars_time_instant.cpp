// Fuzz target: the instants mars-time reads (ISO 8601 UTC or @SECONDS). An accepted instant in
// the years a four-digit ISO 8601 date can name reads back from its own ISO 8601 form, and one
// inside the supported years goes through the Mars time computations the program runs next.
// Links: mars_time_cli

#include <cmath>
#include <cstdint>
#include <string_view>

#include "instant_text.h"
#include "marstime/mars_time_conversion.h"
#include "marstime/rover_labels.h"
#include "marstime/utc_calendar.h"
#include "support/fuzz_check.h"

using namespace marstime;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto instant = cli::parseInstantText(text);
    if (!instant) return 0;
    FUZZ_CHECK(std::isfinite(*instant), "a non-finite instant");

    if (const auto fields = utcFields(*instant); fields && fields->year >= 0 && fields->year <= 9999) {
        const std::string iso = formatIso8601(*instant);
        const auto again = cli::parseInstantText(iso);
        FUZZ_CHECK(again && *again == std::floor(*instant), "%.17g is written %s, which reads %.17g", *instant,
                   iso.c_str(), again ? *again : NAN);
    }
    if (cli::inSupportedYears(*instant)) {
        MarsTimeConversion::getMarsTime(*instant, 0);
        opportunityLabel(*instant);
        curiosityLabel(*instant);
        perseveranceLabel(*instant);
    }
    return 0;
}

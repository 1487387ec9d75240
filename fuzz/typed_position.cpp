// Fuzz target: the one reader of typed positions (marstime/typed_position.h), with a lookup that
// knows one name. An accepted position lies on the planet and its text reads back to within
// the text's rounding; a refusal is one line of printable text; the lookup sees only trimmed,
// bounded texts.
// Links: marstime

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "marstime/typed_position.h"
#include "support/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const marstime::PlaceLookup lookup = [](std::string_view name) -> std::optional<marstime::NamedPlace> {
        FUZZ_CHECK(!name.empty() && name.size() <= 200, "the lookup got %zu bytes", name.size());
        FUZZ_CHECK(name.front() != ' ' && name.back() != ' ', "the lookup got untrimmed text");
        if (name == "Gale") return marstime::NamedPlace{"Gale", -5.37, 137.81};
        return std::nullopt;
    };
    const auto read = marstime::readTypedPosition(text, lookup);
    if (const auto* error = std::get_if<std::string>(&read)) {
        FUZZ_CHECK(!error->empty(), "an empty refusal");
        for (const char c : *error) {
            const auto byte = static_cast<unsigned char>(c);
            FUZZ_CHECK(byte >= 0x20 && byte != 0x7F, "a control byte 0x%02x in the refusal", byte);
        }
        return 0;
    }
    const auto& p = std::get<marstime::TypedPosition>(read);
    FUZZ_CHECK(std::isfinite(p.latitude) && std::fabs(p.latitude) <= 90, "latitude %g", p.latitude);
    FUZZ_CHECK(std::isfinite(p.eastLongitude) && p.eastLongitude >= 0 && p.eastLongitude < 360, "longitude %g",
               p.eastLongitude);
    const std::string written = marstime::typedPositionText(p.latitude, p.eastLongitude);
    const auto again = marstime::readTypedPosition(written);
    FUZZ_CHECK(std::holds_alternative<marstime::TypedPosition>(again), "its own text \"%s\" does not read back",
               written.c_str());
    const auto& back = std::get<marstime::TypedPosition>(again);
    FUZZ_CHECK(std::fabs(back.latitude - p.latitude) <= 0.0051 &&
                   std::fabs(std::remainder(back.eastLongitude - p.eastLongitude, 360)) <= 0.0051,
               "\"%s\" reads back as %g, %g", written.c_str(), back.latitude, back.eastLongitude);
    return 0;
}

#include "position_text.h"

#include "marstime/typed_position.h"

namespace marstime::cli {

// The one reader of typed positions (no names here: mars-time has no catalogue to look them up).
std::optional<SurfacePosition> parsePositionText(std::string_view text) {
    const auto read = readTypedPosition(text);
    const auto* position = std::get_if<TypedPosition>(&read);
    if (!position) return std::nullopt;
    return SurfacePosition{position->latitude, position->eastLongitude};
}

}  // namespace marstime::cli

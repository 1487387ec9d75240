#pragma once
// Day and night on a planet's surface: a material option that lights the surface by the Sun
// alone, from a direction fixed in the world, with a dark night side, a soft twilight band and
// a faint line along the terminator. Off by default; a material without it is shaded exactly as
// before.

#include "platform/scene/color.h"
#include "platform/scene/math_types.h"

namespace scene {

struct Daylight {
    bool enabled = false;
    // World space, unit length: from the planet toward the Sun. With `enabled` the scene's own
    // lights do not shine on the material (the ambient light still does).
    Vector3 towardSun{0, 0, 1};
    // The Sun's strength, counted as a light's intensity / 1000 (1 is full strength).
    float sunStrength = 1.1f;
    // Half the width of the twilight band, in the sine of the Sun's elevation over the sphere
    // (the mesh normal, not the normal map): 0.1 is about ±6° around the terminator.
    float twilightWidth = 0.1f;
    // Sunlight scattered into the twilight band and across the day side, as a fraction of the
    // Sun's strength.
    float twilightGlow = 0.1f;
    // The light left on the night side, as a fraction of full strength, so its shape still shows.
    float nightLevel = 0.02f;
    // The terminator's line, about a pixel and a half wide at any zoom; its alpha is its strength
    // (0 leaves no line).
    Color terminatorColor{1.0f, 0.78f, 0.55f, 0.25f};

    friend bool operator==(const Daylight&, const Daylight&) = default;
};

}  // namespace scene

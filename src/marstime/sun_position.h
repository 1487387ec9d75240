#pragma once

#include "marstime/mars_time.h"

namespace marstime {

// Where the Sun stands for the whole of Mars at one instant: the next steps of Mars24
// (Allison and McEwen, 2000) after the Mars time of that instant.
struct SunPosition {
    // Λs: the longitude of the subsolar point, degrees west, in [0, 360).
    double subsolarLongitudeWest = 0;
    // δs: the solar declination, degrees north; the planetographic latitude of the subsolar
    // point, so also the angle of the Sun's direction above Mars's equatorial plane.
    double declination = 0;
    // r: the distance from the Sun to Mars, astronomical units.
    double heliocentricDistance = 0;

    friend bool operator==(const SunPosition&, const SunPosition&) = default;
};

// The Sun's position of `time` (any MarsTime; its longitude-dependent fields are not used):
//   Λs = MTC × 15 + EOT + 180, reduced to [0, 360)
//   δs = asin(0.42565 sin Ls) + 0.25 sin Ls
//   r  = 1.52367934 × (1.00436 − 0.09309 cos M − 0.004336 cos 2M − 0.00031 cos 3M − 0.00003 cos 4M)
// Pure and thread-safe.
SunPosition sunPosition(const MarsTime& time);

}  // namespace marstime

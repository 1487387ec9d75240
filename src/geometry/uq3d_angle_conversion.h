#pragma once
// Degrees and radians, rounded the kit's way (the globe's angles depend on these exact values).

// (x / 180 in float) × π in double, rounded to float.
float UQ3DDegreesToRadians(float degrees);
// a / π × 180 in double, rounded to float.
float UQ3DRadiansToDegrees(float radians);

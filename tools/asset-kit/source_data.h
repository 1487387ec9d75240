#pragma once
// Readers for the public source data in ../shared/data (formats in its README). Each returns
// an error text instead of a value when the file is missing or malformed.

#include <filesystem>
#include <string>
#include <variant>

#include "grid.h"
#include "spherical_harmonics.h"

namespace assets {

template <typename T>
using Loaded = std::variant<T, std::string>;  // the value, or why it could not be read

// MOLA MEGDR topography: 1440 x 720 big-endian int16, metres above the areoid.
Loaded<Grid> readMolaTopography(const std::filesystem::path& file);

struct GravityModel {
    double referenceRadiusM = 0.0;
    double gmM3PerS2 = 0.0;
    ShCoefficients coefficients;  // fully normalised, C_00 = 1, degree 1 zero
};
// PDS SHADR gravity coefficients (GMM-3).
Loaded<GravityModel> readShadrGravity(const std::filesystem::path& file);

struct MagneticModel {
    double referenceRadiusKm = 0.0;
    ShCoefficients coefficients;  // Schmidt semi-normalised g (c) and h (s), nT
};
// The degree-90 crustal field model, Schmidt semi-normalised Gauss coefficients.
Loaded<MagneticModel> readSchmidtMagnetic(const std::filesystem::path& file);

}  // namespace assets

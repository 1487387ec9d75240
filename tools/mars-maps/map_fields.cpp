/*
 * Loads MOLA topography, the GMM-3 gravity model and the crustal magnetic model, returning the
 * first read error as the result. It then builds each map field: gravity and magnetic coefficients
 * are synthesized on the requested grid, and the Bouguer field subtracts the topography's
 * attraction from the free-air coefficients before synthesis.
 */
#include "map_fields.h"

#include "asset-kit/mars_fields.h"

namespace assets {

Loaded<MapFields> computeMapFields(const std::filesystem::path& dataDir, int width, int height)
{
    Loaded<Grid> mola = readMolaTopography(dataDir / "mola/megt90n000cb.img");
    if (auto* error = std::get_if<std::string>(&mola)) return *error;
    Loaded<GravityModel> gravity = readShadrGravity(dataDir / "gravity/gmm3_120_sha.tab");
    if (auto* error = std::get_if<std::string>(&gravity)) return *error;
    Loaded<MagneticModel> magnetic = readSchmidtMagnetic(dataDir / "magnetic/FSU_mars90.sh");
    if (auto* error = std::get_if<std::string>(&magnetic)) return *error;
    const Grid& topography = std::get<Grid>(mola);
    const MagneticModel& field = std::get<MagneticModel>(magnetic);

    MapFields fields;
    // At the same size the MOLA heights are copied untouched; any other size is resampled.
    fields.topographyM = topography.width == width && topography.height == height
                             ? topography
                             : resampleCubic(topography, width, height);
    const ShCoefficients freeAir = freeAirGravityMGal(std::get<GravityModel>(gravity), kMaxGravityDegree);
    fields.freeAirMGal = synthesize(freeAir, width, height);
    // The spherical-harmonic analysis runs on the MOLA grid as read, not on the resampled one, so
    // the Bouguer field does not depend on width and height.
    const ShCoefficients topographyCoefficients = analyze(topography, kMaxGravityDegree);
    fields.bouguerMGal = synthesize(
        difference(freeAir, bouguerCorrectionMGal(topographyCoefficients, kCrustDensityKgM3, kMaxGravityDegree)),
        width, height);
    fields.crustalFieldNT = synthesize(radialMagneticFieldNT(field, field.referenceRadiusKm), width, height);
    return fields;
}

}  // namespace assets

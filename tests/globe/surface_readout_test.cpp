// The surface grids file and the readout's sampler: a round trip through the file format, the
// refusal of damaged files, bilinear values between known cells, the wrap at 0°/360°, the
// clamp at the poles, and the shipped grids at two well-known places.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "globe/surface_grids.h"
#include "globe/surface_readout.h"

namespace globe {
namespace {

// A width × height grid whose layers are simple functions of the cell.
SurfaceGrids makeGrids(int width, int height, const std::function<float(int layer, int row, int col)>& value)
{
    std::array<std::vector<float>, SurfaceGrids::layerCount> layers;
    for (int l = 0; l < SurfaceGrids::layerCount; ++l) {
        layers[std::size_t(l)].resize(std::size_t(width) * std::size_t(height));
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c)
                layers[std::size_t(l)][std::size_t(r) * std::size_t(width) + std::size_t(c)] = value(l, r, c);
    }
    return SurfaceGrids::quantized(width, height, {layers[0], layers[1], layers[2], layers[3]});
}

float ramp(int layer, int row, int col) { return float((layer + 1) * (100 * row + 10 * col) - 500 * layer); }

TEST(SurfaceGridsFile, RoundTripKeepsEveryCellToHalfAStep)
{
    const SurfaceGrids grids = makeGrids(16, 8, ramp);
    const std::vector<std::uint8_t> bytes = grids.encode();
    ASSERT_EQ(bytes.size(), SurfaceGrids::headerSize + 4u * 16 * 8 * 2);
    auto decoded = SurfaceGrids::decode(bytes);
    ASSERT_TRUE(std::holds_alternative<SurfaceGrids>(decoded)) << std::get<std::string>(decoded);
    const SurfaceGrids& back = std::get<SurfaceGrids>(decoded);
    ASSERT_EQ(back.width(), 16);
    ASSERT_EQ(back.height(), 8);
    for (int l = 0; l < SurfaceGrids::layerCount; ++l) {
        const auto which = SurfaceLayer(l);
        EXPECT_EQ(back.layer(which).scale, grids.layer(which).scale);
        EXPECT_EQ(back.layer(which).offset, grids.layer(which).offset);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 16; ++c)
                EXPECT_NEAR(back.value(which, r, c), ramp(l, r, c), grids.layer(which).scale * 0.51)
                    << "layer " << l << " cell " << r << "," << c;
    }
    // The range's ends use the whole 16 bits.
    const auto& elevation = back.layer(SurfaceLayer::elevation).samples;
    EXPECT_EQ(*std::min_element(elevation.begin(), elevation.end()), -32767);
    EXPECT_EQ(*std::max_element(elevation.begin(), elevation.end()), 32767);
}

TEST(SurfaceGridsFile, RefusesDamagedFilesWithTheReason)
{
    const std::vector<std::uint8_t> good = makeGrids(4, 2, ramp).encode();
    const auto patched = [&](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
        std::vector<std::uint8_t> out = good;
        std::size_t i = at;
        for (const std::uint8_t b : bytes) out[i++] = b;
        return out;
    };
    const auto withFloat = [&](std::size_t at, float value) {
        std::vector<std::uint8_t> out = good;
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        for (int k = 0; k < 4; ++k) out[at + std::size_t(k)] = std::uint8_t(bits >> (8 * k));
        return out;
    };
    const std::size_t firstScale = 20 + 16 + 8;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"empty", {}, "shorter than the 148-byte header"},
        {"header cut short", {good.begin(), good.begin() + 100}, "shorter than"},
        {"other magic", patched(0, {'A', 'R', 'E', 'O', 'M', 'A', 'P', 'S'}), "AREOGRID"},
        {"newer version", patched(8, {2, 0}), "version 2"},
        {"three layers", patched(10, {3, 0}), "3 layers"},
        {"zero width", patched(12, {0, 0, 0, 0}), "outside"},
        {"huge height", patched(16, {0xff, 0xff, 0xff, 0x7f}), "outside"},
        {"samples truncated", {good.begin(), good.end() - 1}, "truncated"},
        {"trailing bytes", [&] { auto b = good; b.push_back(0); return b; }(), "trailing"},
        {"layers swapped", patched(20, {'b', 'o', 'u', 'g', 'u', 'e', 'r', 0, 0}), "\"elevation\""},
        {"unit unterminated", patched(20 + 16, {'m', 'm', 'm', 'm', 'm', 'm', 'm', 'm'}), "NUL-padded"},
        {"control character", patched(20, {'e', '\n'}), "NUL-padded"},
        {"scale not a number", withFloat(firstScale, std::numeric_limits<float>::quiet_NaN()), "scale or offset"},
        {"scale zero", withFloat(firstScale, 0.0f), "scale or offset"},
        {"scale negative", withFloat(firstScale, -1.0f), "scale or offset"},
        {"offset infinite", withFloat(firstScale + 4, std::numeric_limits<float>::infinity()), "scale or offset"},
    };
    for (const Case& c : cases) {
        auto decoded = SurfaceGrids::decode(c.bytes);
        ASSERT_TRUE(std::holds_alternative<std::string>(decoded)) << c.what << " was accepted";
        EXPECT_NE(std::get<std::string>(decoded).find(c.reason), std::string::npos)
            << c.what << ": " << std::get<std::string>(decoded);
    }
}

TEST(SurfaceGridsFile, LoadNamesTheFileItRefuses)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "areolux-surface-grids-test";
    std::filesystem::create_directories(dir);
    const std::vector<std::uint8_t> good = makeGrids(4, 2, ramp).encode();
    const std::filesystem::path whole = dir / "whole.bin", cut = dir / "cut.bin";
    std::ofstream(whole, std::ios::binary).write(reinterpret_cast<const char*>(good.data()), std::streamsize(good.size()));
    std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(good.data()), std::streamsize(good.size() - 5));

    EXPECT_TRUE(std::holds_alternative<SurfaceGrids>(SurfaceGrids::load(whole)));
    for (const auto& [file, reason] : {std::pair{cut, "truncated"}, std::pair{dir / "missing.bin", "cannot read"},
                                       std::pair{dir, "cannot read"}}) {
        auto loaded = SurfaceGrids::load(file);
        ASSERT_TRUE(std::holds_alternative<std::string>(loaded)) << file;
        const std::string& error = std::get<std::string>(loaded);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}

// Readings of a 36 × 18 grid (10° cells): elevation 1000·row + 10·col, the other layers
// multiples of it, so bilinear blends are exact up to quantisation.
class SurfaceReadoutSampling : public ::testing::Test {
protected:
    static float cell(int layer, int row, int col) { return float((layer + 1) * (1000 * row + 10 * col)); }
    SurfaceReadout readout{makeGrids(36, 18, cell)};
    double step = readout.grids().layer(SurfaceLayer::bouguerGravity).scale;  // the coarsest
};

TEST_F(SurfaceReadoutSampling, BlendsBilinearlyBetweenCellCentres)
{
    struct Case {
        double latitude, longitude;
        double elevation;  // expected
    };
    // Row r's centre is at 90 − 10r − 5, column c's at 10c + 5.
    const Case cases[] = {
        {85, 5, 0},                                  // cell (0, 0) itself
        {-85, 355, 1000 * 17 + 10 * 35},             // cell (17, 35) itself
        {45, 105, 1000 * 4 + 10 * 10},               // cell (4, 10)
        {45, 110, 1000 * 4 + 10 * 10.5},             // halfway east to (4, 11)
        {40, 105, 1000 * 4.5 + 10 * 10},             // halfway south to (5, 10)
        {42.5, 107.5, 1000 * 4.25 + 10 * 10.25},     // a quarter of the way in both
        {-12.5, 201, 1000 * 9.75 + 10 * 19.6},       // south of the equator
    };
    for (const Case& c : cases) {
        const std::optional<SurfaceReading> r = readout.sample(c.latitude, c.longitude);
        ASSERT_TRUE(r);
        EXPECT_NEAR(r->elevationM, c.elevation, 2 * step) << c.latitude << ", " << c.longitude;
        EXPECT_NEAR(r->freeAirMGal, 2 * c.elevation, 2 * step);
        EXPECT_NEAR(r->bouguerMGal, 3 * c.elevation, 2 * step);
        EXPECT_NEAR(r->radialFieldNT, 4 * c.elevation, 2 * step);
        EXPECT_DOUBLE_EQ(r->latitudeDeg, c.latitude);
        EXPECT_DOUBLE_EQ(r->eastLongitudeDeg, c.longitude);
    }
}

TEST_F(SurfaceReadoutSampling, WrapsAtZeroAndClampsAtThePoles)
{
    // 0°E lies halfway between the last column (355°E) and the first (5°E) of row 4.
    const double across = 1000 * 4 + 10 * (35 + 0) / 2.0;
    for (const double longitude : {0.0, 360.0, -360.0, 720.0}) {
        const auto r = readout.sample(45, longitude);
        ASSERT_TRUE(r);
        EXPECT_NEAR(r->elevationM, across, 2 * step) << longitude;
        EXPECT_DOUBLE_EQ(r->eastLongitudeDeg, 0.0) << longitude;
    }
    // West longitudes given as negative east ones are the same place.
    EXPECT_NEAR(readout.sample(45, -90)->elevationM, readout.sample(45, 270)->elevationM, 1e-9);
    EXPECT_DOUBLE_EQ(readout.sample(45, -90)->eastLongitudeDeg, 270.0);
    // Beyond the outermost centres the outermost row holds; past ±90 the latitude is clamped.
    EXPECT_NEAR(readout.sample(90, 105)->elevationM, 10 * 10, 2 * step);
    EXPECT_NEAR(readout.sample(88, 105)->elevationM, 10 * 10, 2 * step);
    EXPECT_NEAR(readout.sample(-90, 105)->elevationM, 1000 * 17 + 10 * 10, 2 * step);
    EXPECT_DOUBLE_EQ(readout.sample(95, 105)->latitudeDeg, 90.0);
    EXPECT_FALSE(readout.sample(std::nan(""), 10));
    EXPECT_FALSE(readout.sample(10, std::numeric_limits<double>::infinity()));
}

TEST(SurfaceReadoutText, ReadsAsTheStatusLineShowsIt)
{
    SurfaceReading r;
    r.latitudeDeg = -42.4;
    r.eastLongitudeDeg = 70.5;
    r.elevationM = -6151.4;
    r.freeAirMGal = 12.34;
    r.bouguerMGal = -0.04;  // rounds to zero: no minus sign
    r.radialFieldNT = -3.25;
    EXPECT_EQ(readoutText(r), "42.40° S, 70.50° E · Elevation −6151 m · Free-air 12.3 mGal · Bouguer 0.0 mGal · "
                              "Radial field −3.2 nT");
    EXPECT_EQ(positionText(18.65, 226.2), "18.65° N, 226.20° E");
}

// The grids the build ships: the heights the MOLA data gives at two famous places.
TEST(ShippedSurfaceGrids, OlympusMonsStandsHighAndHellasLiesDeep)
{
    auto loaded = SurfaceGrids::load(std::filesystem::path(AREOLUX_TEST_RESOURCE_DIR) / "surface_grids.bin");
    ASSERT_TRUE(std::holds_alternative<SurfaceGrids>(loaded)) << std::get<std::string>(loaded);
    const SurfaceReadout readout(std::move(std::get<SurfaceGrids>(loaded)));
    EXPECT_EQ(readout.grids().width(), 1440);
    EXPECT_EQ(readout.grids().height(), 720);
    const SurfaceReading olympus = *readout.sample(18.65, 226.2);
    const SurfaceReading hellas = *readout.sample(-42.43, 70.50);
    EXPECT_GT(olympus.elevationM, 18000);
    EXPECT_LT(hellas.elevationM, -6000);
    // Olympus Mons is the strongest free-air high on Mars; the crust beneath Hellas is thin, so
    // its Bouguer anomaly is strongly positive.
    EXPECT_GT(olympus.freeAirMGal, 1000);
    EXPECT_GT(hellas.bouguerMGal, 200);
    // The crust of Terra Sirenum and Terra Cimmeria is the most magnetised on Mars: thousands of nT
    // at the surface somewhere in 30°S–70°S, 150°E–220°E.
    double strongest = 0;
    for (double lat = -70; lat <= -30; lat += 0.5)
        for (double lon = 150; lon <= 220; lon += 0.5)
            strongest = std::max(strongest, std::abs(readout.sample(lat, lon)->radialFieldNT));
    EXPECT_GT(strongest, 1000);
}

}  // namespace
}  // namespace globe

/*
 * Tests the source file readers: readMolaTopography decodes a fixed-size big-endian 16-bit grid,
 * readShadrGravity parses a comma-separated header and coefficient rows, and readSchmidtMagnetic
 * reads a title, a header and degree-order rows. Each returns a Loaded<T> holding either the
 * result or an error string; files are written to the test's temporary directory first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "asset-kit/source_data.h"

using namespace assets;
namespace fs = std::filesystem;

namespace {

fs::path writeFile(const std::string& name, const std::string& content) {
    const fs::path path = fs::path(::testing::TempDir()) / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

template <typename T>
bool failed(const Loaded<T>& loaded) { return std::holds_alternative<std::string>(loaded); }

}  // namespace

TEST(MolaReader, DecodesBigEndianAndRefusesWrongSizes) {
    std::string bytes(1440 * 720 * 2, '\0');
    // Olympus summit pixel (line 291, sample 908): 0x528E = 21134 m; a negative one next to it.
    const std::size_t offset = ((291 - 1) * 1440 + (908 - 1)) * 2;
    bytes[offset] = char(0x52);
    bytes[offset + 1] = char(0x8E);
    bytes[offset + 2] = char(0xE0);
    // Read big-endian as signed, 0xE07C is 57468 − 65536 = −8068.
    bytes[offset + 3] = char(0x7C);
    const auto grid = std::get<Grid>(readMolaTopography(writeFile("mola.img", bytes)));
    EXPECT_EQ(grid.at(290, 907), 21134.0f);
    EXPECT_EQ(grid.at(290, 908), -8068.0f);

    // A file shorter or longer than 1440 × 720 × 2 bytes is refused, as is a missing one.
    EXPECT_TRUE(failed(readMolaTopography(writeFile("short.img", bytes.substr(10)))));
    EXPECT_TRUE(failed(readMolaTopography(writeFile("long.img", bytes + "x"))));
    EXPECT_TRUE(failed(readMolaTopography("/nonexistent/mola.img")));
}

TEST(ShadrReader, ReadsHeaderAndCoefficientsAndRejectsGarbage) {
    const std::string header =
        "3.3960000000000000E+03, 0.4282837285418775E+05, 0.2380000000000000E+04,    2,    2,    1, "
        "0.0000000000000000E+00, 0.0000000000000000E+00\r\n";
    const std::string good = header +
        "    2,    0,-8.7502113235452894E-04, 0.0000000000000000E+00, 1.25E-11, 0.0E+00\r\n"
        "    2,    2,-8.4635903869414677E-05, 4.8934625860229178E-05, 1.0E-11, 1.0E-11\r\n";
    const auto model = std::get<GravityModel>(readShadrGravity(writeFile("good.tab", good)));
    EXPECT_DOUBLE_EQ(model.referenceRadiusM, 3396000.0);
    EXPECT_DOUBLE_EQ(model.coefficients.c(2, 0), -8.7502113235452894e-4);
    EXPECT_DOUBLE_EQ(model.coefficients.s(2, 2), 4.8934625860229178e-5);
    // c(0,0) is in no row yet comes back as 1.0.
    EXPECT_DOUBLE_EQ(model.coefficients.c(0, 0), 1.0);

    EXPECT_TRUE(failed(readShadrGravity(writeFile("bad-header.tab", "hello\r\n"))));
    // A row of degree 5 is refused against this header.
    EXPECT_TRUE(failed(readShadrGravity(writeFile("bad-degree.tab", header + "    5,    0, 1.0, 0.0\r\n"))));
    EXPECT_TRUE(failed(readShadrGravity(writeFile("bad-number.tab", header + "    2,    0, x1.0, 0.0\r\n"))));
}

TEST(MagneticReader, ReadsSchmidtRowsAndRequiresH) {
    const std::string head = "n*=90 title\n 3390.0 1998.0 1998.0 1999.6493\n";
    const auto model = std::get<MagneticModel>(readSchmidtMagnetic(
        writeFile("good.sh", head + "  1  0     -1.89681733\n  1  1      0.5       -0.25\n ")));
    EXPECT_DOUBLE_EQ(model.referenceRadiusKm, 3390.0);
    EXPECT_EQ(model.coefficients.maxDegree(), 1);
    EXPECT_DOUBLE_EQ(model.coefficients.c(1, 0), -1.89681733);
    EXPECT_DOUBLE_EQ(model.coefficients.s(1, 1), -0.25);

    // A row with m > 0 must carry both terms; here only one follows.
    EXPECT_TRUE(failed(readSchmidtMagnetic(writeFile("no-h.sh", head + "  1  1      0.5\n"))));
    // An order above its degree is refused.
    EXPECT_TRUE(failed(readSchmidtMagnetic(writeFile("bad-m.sh", head + "  1  2      0.5  0.1\n"))));
    // A header with no coefficient rows is an error too.
    EXPECT_TRUE(failed(readSchmidtMagnetic(writeFile("empty.sh", head))));
}

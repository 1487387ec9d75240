// The kit's further primitives: counts, the vertices the edge cases pin down, and the shapes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/uq3d_arrow.h"
#include "geometry/uq3d_color_dot.h"
#include "geometry/uq3d_cube.h"
#include "geometry/uq3d_cube_sphere.h"
#include "geometry/uq3d_ellipsoid.h"
#include "geometry/uq3d_goursat_surface.h"
#include "geometry/uq3d_ovoid.h"
#include "geometry/uq3d_sphere.h"
#include "geometry/uq3d_torus.h"
#include "log_capture.h"
#include "mesh_reading.h"

using ::testing::ElementsAre;

// Sizes of 2 give half-extents of 1, and one subdivision gives one quad of 4 vertices per face;
// the first face written is +z at z = 1, with y varying fastest inside x.
TEST(Cube, FirstFaceAndItsLogLines) {
    LogCapture log;
    auto box = UQ3DCube::meshWithGeometry(2, 2, 2, 1, 1);
    const auto v = allVertices(*box);
    const float expected[4][3] = {{-1, -1, 1}, {-1, 1, 1}, {1, -1, 1}, {1, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].x, expected[i][0]);
        EXPECT_EQ(v[i].y, expected[i][1]);
        EXPECT_EQ(v[i].z, expected[i][2]);
        EXPECT_EQ(v[i].nz, 1.0f);
    }
    // u falls as x rises, 1 at x = −1 and 0 at x = 1, while v rises with y.
    EXPECT_EQ(v[0].u, 1.0f);
    EXPECT_EQ(v[2].u, 0.0f);
    EXPECT_EQ(v[1].v, 1.0f);
    const auto indices = allIndices(*box);
    // Each quad splits into (0, 2, 1) and (1, 2, 3); the next face repeats the pattern offset by
    // its first vertex, 4.
    EXPECT_THAT(std::vector<std::uint16_t>(indices.begin(), indices.begin() + 12),
                ElementsAre(0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6));
    // The first two logged lines are compared verbatim, trailing space included; the ASSERT stops
    // the test before it indexes a shorter vector.
    ASSERT_GE(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "=== indice: 4 ");
    EXPECT_EQ(log.lines[1], "=== vertices: 32 ");
}

TEST(Cube, EveryFaceLiesOnTheBoxAndFacesOutForUnequalSubdivisions) {
    LogCapture quiet;
    // Half-extents 1, 2, 3, with unequal subdivision counts 3 and 2.
    auto box = UQ3DCube::meshWithGeometry(2, 4, 6, 3, 2);
    const auto v = allVertices(*box);
    for (const Vertex& p : v) {
        // On the face its normal names, and inside the box.
        if (p.nx != 0) {
            // A nonzero normal component times the half-extent gives that face's plane, e.g. nx =
            // −1 requires x = −1.
            EXPECT_EQ(p.x, p.nx * 1);
        }
        if (p.ny != 0) {
            EXPECT_EQ(p.y, p.ny * 2);
        }
        if (p.nz != 0) {
            EXPECT_EQ(p.z, p.nz * 3);
        }
        EXPECT_LE(std::fabs(p.x), 1.0f);
        EXPECT_LE(std::fabs(p.y), 2.0f);
        EXPECT_LE(std::fabs(p.z), 3.0f);
    }
    const auto indices = allIndices(*box);
    // (b − a) × (c − a) must point the way the stored normal does, so the corners wind
    // counter-clockwise when seen from outside.
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        const Vertex &a = v[indices[t]], &b = v[indices[t + 1]], &c = v[indices[t + 2]];
        const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, wx = c.x - a.x, wy = c.y - a.y, wz = c.z - a.z;
        const float nx = uy * wz - uz * wy, ny = uz * wx - ux * wz, nz = ux * wy - uy * wx;
        EXPECT_GT(nx * a.nx + ny * a.ny + nz * a.nz, 0) << "triangle " << t / 3;
        // All three corners on the same face.
        EXPECT_TRUE(a.nx == b.nx && b.nx == c.nx && a.ny == c.ny && a.nz == c.nz) << "triangle " << t / 3;
    }
}

TEST(Torus, FirstVertex) {
    LogCapture quiet;
    // Ring radius 2, tube radius 0.5; vertex 0 is the tube's lowest point on the +z side of the
    // ring, with its normal straight down.
    auto torus = UQ3DTorus::meshWithGeometry(2, 0.5f, 4, 4);
    const Vertex v = vertexAt(*torus, 0);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, -0.5f);
    EXPECT_EQ(v.z, 2.0f);
    EXPECT_EQ(v.nx, 0.0f);
    EXPECT_EQ(v.ny, -1.0f);
    EXPECT_EQ(v.nz, 0.0f);
    EXPECT_EQ(v.u, 0.0f);
    EXPECT_EQ(v.v, 1.0f);
    const auto indices = allIndices(*torus);
    // The first quad links 0 with 5 and 6, so rows hold 5 vertices for 4 segments.
    EXPECT_THAT(std::vector<std::uint16_t>(indices.begin(), indices.begin() + 6), ElementsAre(0, 5, 1, 5, 6, 1));
    // Every vertex lies on the tube: distance from the ring circle equals r.
    for (const Vertex& p : allVertices(*torus))
        EXPECT_NEAR(std::hypot(std::hypot(p.x, p.z) - 2, p.y), 0.5, 1e-6);
}

TEST(Arrow, RowsFromBottomCentreToTip) {
    LogCapture quiet;
    // The arrow spans y = −1 to 1, so a head of length 0.5 starts at y = 0.5; 4 slices with nt = 1
    // give rows of 5 vertices.
    const float bigH = 2, r = 0.1f, h = 0.5f, bigR = 0.3f;
    auto arrow = UQ3DArrow::meshWithGeometry(bigH, r, h, bigR, 4, 1);
    const int row = 5;
    EXPECT_EQ(vertexAt(*arrow, 0).y, -1.0f);
    EXPECT_EQ(vertexAt(*arrow, 0).ny, -1.0f);
    EXPECT_EQ(vertexAt(*arrow, 0).v, 1.0f);
    const Vertex shaftBottom = vertexAt(*arrow, row), shaftTop = vertexAt(*arrow, 2 * row);
    EXPECT_EQ(shaftBottom.y, -1.0f);
    EXPECT_FLOAT_EQ(shaftTop.y, 0.5f);  // the last shaft row lies at the head base
    EXPECT_FLOAT_EQ(shaftBottom.z, r);
    // Worked: 1 − 0.1 / 2.3 ≈ 0.957.
    EXPECT_FLOAT_EQ(shaftBottom.v, 1 - r / (bigH + bigR));
    const Vertex headBase = vertexAt(*arrow, 3 * row);
    EXPECT_FLOAT_EQ(headBase.y, 0.5f);
    EXPECT_FLOAT_EQ(headBase.z, bigR);
    EXPECT_EQ(headBase.v, 0.0f);
    const Vertex tip = vertexAt(*arrow, 4 * row);
    EXPECT_EQ(tip.y, 1.0f);
    EXPECT_EQ(tip.ny, 1.0f);
    // Worked: 1 − (1.5 + 0.3 / 2.3) ≈ −0.63, below the head base's 0.
    EXPECT_FLOAT_EQ(tip.v, 1 - (1.5f + bigR / (bigH + bigR)));
}

TEST(CubeSphere, VerticesLieOnTheTurnedBox) {
    LogCapture quiet;
    auto cubeSphere = UQ3DCubeSphere::meshWithGeometry(2, 10, 6);
    for (const Vertex& p : allVertices(*cubeSphere)) {
        // Top and bottom caps at |y| = 2; sides on |x ± z| = 2√2 with y inside the box.
        if (p.ny != 0) {
            EXPECT_FLOAT_EQ(p.y, 2 * p.ny);
        } else {
            // For side vertices, x·nx + z·nz projects the position onto the normal and must equal
            // the radius 2.
            EXPECT_NEAR((p.x * p.nx + p.z * p.nz), 2.0f, 1e-5);
            EXPECT_LE(std::fabs(p.y), 2.0f);
        }
    }
    const auto pole = vertexAt(*cubeSphere, 0);
    EXPECT_EQ(pole.ny, 1.0f);
    EXPECT_NEAR(pole.y, 2, 1e-6);
    // The plane (0, 1, 0, −1) is y = 1; the ray along (0.6, 0.8, 0) meets it at t = 1 / 0.8 =
    // 1.25, giving (0.75, 1, 0).
    const scene::Vector3 hit = UQ3DCubeSphere::intersectionOfVector({0.6f, 0.8f, 0}, {0, 1, 0, -1});
    EXPECT_FLOAT_EQ(hit.x, 0.75f);
    EXPECT_FLOAT_EQ(hit.y, 1.0f);
}

TEST(SphereFamily, ColourDotIsTheSphereAndEllipsoidOvoidAgree) {
    LogCapture quiet;
    auto dot = UQ3DColorDot::meshWithGeometry(0.3f, 12, 7);
    auto sphere = UQ3DSphere::meshWithGeometry(0.3f, 12, 7);
    ASSERT_EQ(dot->vertexDataSize(), sphere->vertexDataSize());
    // Byte-for-byte equality, not a tolerance: the colour dot's mesh is the sphere's.
    EXPECT_EQ(std::memcmp(dot->vertexData(), sphere->vertexData(), dot->vertexDataSize()), 0);
    EXPECT_EQ(allIndices(*dot), allIndices(*sphere));
    EXPECT_EQ(dot->hue(), 0.0f);
    dot->hlsPosition(0.5f, 0.25f, 0.75f);
    EXPECT_EQ(dot->saturation(), 0.75f);

    // With k = 0 the ovoid must match an ellipsoid whose first and third radii are both 1.5;
    // positions agree within rounding and nx exactly.
    auto ovoid = UQ3DOvoid::meshWithGeometry(1.5f, 2, 0, 12, 7);
    auto ellipsoid = UQ3DEllipsoid::meshWithGeometry(1.5f, 2, 1.5f, 12, 7);
    const auto o = allVertices(*ovoid), e = allVertices(*ellipsoid);
    ASSERT_EQ(o.size(), e.size());
    for (std::size_t i = 0; i < o.size(); ++i) {
        EXPECT_NEAR(o[i].x, e[i].x, 1e-5) << i;
        EXPECT_NEAR(o[i].y, e[i].y, 1e-6) << i;
        EXPECT_NEAR(o[i].z, e[i].z, 1e-5) << i;
        EXPECT_EQ(o[i].nx, e[i].nx);
    }
    // The ellipsoid's normals stay the unit-sphere directions.
    EXPECT_NEAR(std::hypot(e[20].nx, e[20].ny, e[20].nz), 1, 1e-6);
}

TEST(SphereFamily, OvoidIsFullerAtOneEnd) {
    LogCapture quiet;
    // k > 0 widens the rings above the equator (y > 0) and narrows those below.
    auto egg = UQ3DOvoid::meshWithGeometry(1, 1, 0.3f, 8, 8);
    // 8 slices give rings of 9 vertices; rows 2 and 6 of 8 mirror each other about the equator.
    const Vertex above = vertexAt(*egg, 2 * 9), below = vertexAt(*egg, 6 * 9);
    EXPECT_NEAR(above.y, -below.y, 1e-6);
    EXPECT_GT(std::hypot(above.x, above.z), std::hypot(below.x, below.z));
}

TEST(SphereFamily, GoursatVerticesSatisfyTheQuartic) {
    LogCapture quiet;
    // The radius is taken as (√(b² − 4Ac) − b) / 4A, half the quartic's root in r², so the
    // unscaled surface is the true one shrunk by 1/√2: scaled back, every vertex satisfies it.
    const float a = 0, b = -1, c = 0.2f;
    auto surface = UQ3DGoursatSurface::meshWithGeometry(a, b, c, 1, 1, 1, 16, 8);
    for (const Vertex& p : allVertices(*surface)) {
        // Doubling each square scales the point by √2, and double arithmetic keeps the residual
        // within 1e-5.
        const double x2 = 2.0 * p.x * p.x, y2 = 2.0 * p.y * p.y, z2 = 2.0 * p.z * p.z, s = x2 + y2 + z2;
        // With a = 0 this is x⁴ + y⁴ + z⁴ − s + 0.2.
        const double value = x2 * x2 + y2 * y2 + z2 * z2 + a * s * s + b * s + c;
        EXPECT_NEAR(value, 0, 1e-5);
    }
}

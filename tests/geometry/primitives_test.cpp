// The globe's primitives: counts, vertex order and the exact vertex values the scene relies on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "geometry/uq3d_arrow.h"
#include "geometry/uq3d_color_dot.h"
#include "geometry/uq3d_cone.h"
#include "geometry/uq3d_cone_segment.h"
#include "geometry/uq3d_cube.h"
#include "geometry/uq3d_cube_sphere.h"
#include "geometry/uq3d_disc.h"
#include "geometry/uq3d_ellipsoid.h"
#include "geometry/uq3d_goursat_surface.h"
#include "geometry/uq3d_ovoid.h"
#include "geometry/uq3d_sphere.h"
#include "geometry/uq3d_torus.h"
#include "log_capture.h"
#include "mesh_reading.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

constexpr float tolerance = 1e-6f;

void expectNear(float x, float y, float z, const Vertex& v, float tol = tolerance) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

// Every triangle faces away from the centre: its right-hand normal points outward.
void expectOutwardWinding(const UQ3DGLMesh& mesh) {
    const auto vertices = allVertices(mesh);
    const auto indices = allIndices(mesh);
    int checked = 0;
    // The loop steps by whole triangles, so a trailing partial triangle is ignored.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vertex &a = vertices[indices[t]], &b = vertices[indices[t + 1]], &c = vertices[indices[t + 2]];
        const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const double area2 = std::sqrt(nx * nx + ny * ny + nz * nz);
        // Twice the area is compared with the squared edge lengths, a ratio independent of scale,
        // so slivers such as sphere pole triangles with two coincident corners are skipped.
        if (area2 < 1e-5 * (ux * ux + uy * uy + uz * uz + vx * vx + vy * vy + vz * vz)) continue;  // degenerate
        const double cx = (a.x + b.x + c.x) / 3, cy = (a.y + b.y + c.y) / 3, cz = (a.z + b.z + c.z) / 3;
        // The centroid stands in for the outward direction, which assumes a convex mesh around the
        // origin.
        EXPECT_GT(nx * cx + ny * cy + nz * cz, 0) << "triangle " << t / 3;
        ++checked;
    }
    // At least one triangle must be checked, so a mesh that is all degenerate cannot pass
    // silently.
    EXPECT_GT(checked, 0);
}

}  // namespace

TEST(Primitives, CountsOfEveryPrimitiveAndForm) {
    LogCapture quiet;
    struct Case {
        const char* name;
        std::function<std::shared_ptr<UQ3DPrimitive>()> make;
        std::uint32_t vertices, indices;
    };
    // Grid meshes have (segments + 1)(rows + 1) vertices and 6 indices per quad: sphere 4 × 2
    // gives 5 × 3 = 15 and 48. Closing a disc or cone adds two centre rows (disc 27 × 25 versus 25
    // × 25; cone 6 × 9 versus 4 × 9). A 3 × 2 box face has 4 × 3 = 12 vertices, 72 in all. Arrows
    // have 5 rows of slices + 1 at nt = 1 (5 × 17 = 85) and 7 at nt = 3 (7 × 7). The cube sphere
    // builds a 10 × 6 request as 12 × 8 (13 × 9 = 117) but keeps 8 × 4.
    const Case cases[] = {
        {"sphere 4x2", [] { return UQ3DSphere::meshWithGeometry(1, 4, 2); }, 15, 48},
        {"planet", [] { return UQ3DSphere::meshWithGeometry(8, 100, 100); }, 10201, 60000},
        {"closed disc", [] { return UQ3DDisc::meshWithGeometry(0.01f, 0.05f, 0.05f, 24, 24, false); }, 675, 3744},
        {"open disc", [] { return UQ3DDisc::meshWithGeometry(0.01f, 0.05f, 0.05f, 24, 24, true); }, 625, 3456},
        {"closed cone", [] { return UQ3DCone::meshWithGeometry(2, 0.5f, 1, 8, 3, false); }, 54, 240},
        {"open cone", [] { return UQ3DCone::meshWithGeometry(2, 0.5f, 1, 8, 3, true); }, 36, 144},
        {"open cylinder", [] { return UQ3DCylinder::meshWithGeometry(0.02f, 1, 128, 2, true); }, 387, 1536},
        {"closed segment", [] { return UQ3DConeSegment::meshWithGeometry(1, 2, 3, 128, 1, false); }, 516, 2304},
        {"open cylinder segment", [] { return UQ3DCylinderSegment::meshWithGeometry(1, 2, 128, 1, true); }, 258, 768},
        {"one quad", [] { return UQ3DCone::meshWithGeometry(1, 1, 1, 1, 1, true); }, 4, 6},
        {"box 1x1", [] { return UQ3DCube::meshWithGeometry(2, 2, 2, 1, 1); }, 24, 36},
        {"box 3x2", [] { return UQ3DCube::meshWithGeometry(1, 2, 3, 3, 2); }, 72, 216},
        {"torus", [] { return UQ3DTorus::meshWithGeometry(2, 0.5f, 12, 8); }, 117, 576},
        {"arrow nt 1", [] { return UQ3DArrow::meshWithGeometry(2, 0.1f, 0.5f, 0.3f, 16, 1); }, 85, 384},
        {"arrow nt 3", [] { return UQ3DArrow::meshWithGeometry(2, 0.1f, 0.5f, 0.3f, 6, 3); }, 49, 216},
        {"cube sphere rounds up", [] { return UQ3DCubeSphere::meshWithGeometry(1, 10, 6); }, 117, 576},
        {"cube sphere exact", [] { return UQ3DCubeSphere::meshWithGeometry(1, 8, 4); }, 45, 192},
        {"ellipsoid", [] { return UQ3DEllipsoid::meshWithGeometry(1, 2, 3, 10, 5); }, 66, 300},
        {"ovoid", [] { return UQ3DOvoid::meshWithGeometry(1, 1.5f, 0.2f, 10, 5); }, 66, 300},
        {"goursat", [] { return UQ3DGoursatSurface::meshWithGeometry(0, -1, 0.2f, 1, 1, 1, 10, 5); }, 66, 300},
        {"colour dot", [] { return UQ3DColorDot::meshWithGeometry(0.1f, 6, 4); }, 35, 144},
    };
    for (const Case& c : cases) {
        auto mesh = c.make();
        EXPECT_EQ(mesh->numberOfVertices(), c.vertices) << c.name;
        EXPECT_EQ(mesh->numberOfElements(), c.indices) << c.name;
        // Each vertex takes 32 bytes, and primitiveCount is the index count divided by three.
        EXPECT_EQ(mesh->vertexDataSize(), c.vertices * 32) << c.name;
        EXPECT_EQ(mesh->geometry()->element().primitiveCount, c.indices / 3) << c.name;
        // Estimates are upper bounds, so the arrays were allocated once.
        EXPECT_GE(mesh->estimatedVertexSize(), c.vertices * 8) << c.name;
        EXPECT_GE(mesh->estimatedIndicesSize(), c.indices) << c.name;
    }
}

TEST(Sphere, PolesSeamAndFirstTriangle) {
    LogCapture quiet;
    // Row 0 is the north pole repeated 5 times and row 1 is the equator starting at +x; longitude
    // runs from +x toward +z while u falls from 1 by 1/4 per step.
    auto sphere = UQ3DSphere::meshWithGeometry(1, 4, 2);
    const Vertex v0 = vertexAt(*sphere, 0);
    expectNear(0, 1, 0, v0);
    EXPECT_EQ(v0.ny, 1.0f);
    EXPECT_EQ(v0.u, 1.0f);
    EXPECT_EQ(v0.v, 0.0f);
    const Vertex v5 = vertexAt(*sphere, 5);
    expectNear(1, 0, 0, v5);
    EXPECT_EQ(v5.u, 1.0f);
    EXPECT_EQ(v5.v, 0.5f);
    const Vertex v6 = vertexAt(*sphere, 6);
    expectNear(0, 0, 1, v6);
    EXPECT_EQ(v6.u, 0.75f);
    const Vertex last = vertexAt(*sphere, 14);
    expectNear(0, -1, 0, last);
    // The last vertex is the south pole, with texture (0, 1).
    EXPECT_EQ(last.u, 0.0f);
    EXPECT_EQ(last.v, 1.0f);
    const auto indices = allIndices(*sphere);
    // The first triangle (0, 1, 5) has two corners at the pole, so the winding check skips it.
    EXPECT_THAT(std::vector<std::uint16_t>(indices.begin(), indices.begin() + 6), ElementsAre(0, 1, 5, 5, 1, 6));
    EXPECT_EQ(sphere->radius(), 1.0f);
    EXPECT_EQ(sphere->longs(), 4);
    EXPECT_EQ(sphere->lats(), 2);
    expectOutwardWinding(*sphere);
}

TEST(Sphere, FollowsTheFloatRoundingRules) {
    LogCapture quiet;
    auto planet = UQ3DSphere::meshWithGeometry(8, 100, 100);
    // Vertex (i = 37, j = 61): angles rounded to float before sinf/cosf, texture in double.
    const int i = 37, j = 61;
    const float theta = static_cast<float>(i * M_PI / 100), phi = static_cast<float>(2 * j * M_PI / 100);
    // Rows hold 101 vertices, so (37, 61) is vertex 37 · 101 + 61 = 3798.
    const Vertex v = vertexAt(*planet, i * 101 + j);
    EXPECT_EQ(v.nx, std::cos(phi) * std::sin(theta));
    EXPECT_EQ(v.ny, std::cos(theta));
    EXPECT_EQ(v.nz, std::sin(phi) * std::sin(theta));
    // The position is exactly the radius times the normal.
    EXPECT_EQ(v.x, 8 * v.nx);
    // u = 1 − j/100 and v = i/100 come from double division followed by a single narrowing to
    // float.
    EXPECT_EQ(v.u, static_cast<float>(1.0 - 61.0 / 100));
    EXPECT_EQ(v.v, static_cast<float>(37.0 / 100));
}

TEST(Disc, ClosedDiscStartsWithItsBottomCentreRow) {
    LogCapture quiet;
    // Thickness 0.01 puts the faces at z = ±0.005 with radius 0.05; row 0 repeats the bottom
    // centre once per slice plus one, with u = j / 24.
    auto disc = UQ3DDisc::meshWithGeometry(0.01f, 0.05f, 0.05f, 24, 24, false);
    for (int j = 0; j < 25; ++j) {
        const Vertex v = vertexAt(*disc, j);
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_EQ(v.y, 0.0f);
        EXPECT_EQ(v.z, -0.005f);
        EXPECT_EQ(v.nz, -1.0f);
        EXPECT_EQ(v.v, 1.0f);
        EXPECT_EQ(v.u, static_cast<float>(j / 24.0));
    }
    // Side vertex (i = 0, j = 6): angle 90° from +X toward +Y.
    const Vertex side = vertexAt(*disc, 25 + 6);
    expectNear(0, 0.05f, -0.005f, side);
    EXPECT_NEAR(side.ny, 1.0f, tolerance);
    // Vertex 674, the last of 675, is the top centre.
    const Vertex top = vertexAt(*disc, 674);
    EXPECT_EQ(top.z, 0.005f);
    EXPECT_EQ(top.nz, 1.0f);
    EXPECT_EQ(top.v, 0.0f);
    expectOutwardWinding(*disc);
}

TEST(Cone, ClosedTextureVRunsThroughTheCapsInProportion) {
    LogCapture quiet;
    const float h = 2, rt = 0.5f, rb = 1;
    auto cone = UQ3DCone::meshWithGeometry(h, rt, rb, 8, 3, false);
    const int row = 9;  // ns + 1 vertices per row
    // Rows run bottom centre (0), four side rows for 3 stacks (1–4), then top centre (5); the
    // bottom rim's v is 1 − 1/3.5 ≈ 0.714 and the top rim's 0.5/3.5 ≈ 0.143.
    EXPECT_EQ(vertexAt(*cone, 0).v, 1.0f);
    EXPECT_FLOAT_EQ(vertexAt(*cone, row).v, 1 - rb / (rb + h + rt));       // bottom rim
    EXPECT_FLOAT_EQ(vertexAt(*cone, 4 * row).v, rt / (rb + h + rt));      // top rim
    EXPECT_EQ(vertexAt(*cone, 5 * row).v, 0.0f);                          // top centre
    // Rim vertices carry the slanted side normal: (sin α h/e, g/e, cos α h/e), e = √(h² + g²).
    const Vertex rim = vertexAt(*cone, row);
    // 0.25 is g² for g = rb − rt = 0.5, so e = √4.25 ≈ 2.06.
    const float e = std::sqrt(h * h + 0.25f);
    EXPECT_FLOAT_EQ(rim.nz, h / e);
    EXPECT_FLOAT_EQ(rim.ny, 0.5f / e);
    // The rim's first vertex is at angle 0, on +z, at the bottom y = −h/2.
    expectNear(0, -1, 1, rim);
    expectOutwardWinding(*cone);
}

TEST(Cone, EqualRadiiGiveExactlyTheCylinder) {
    LogCapture quiet;
    // With equal radii the cone must produce the cylinder's bytes and indices exactly.
    auto cone = UQ3DCone::meshWithGeometry(3, 1.5f, 1.5f, 16, 4, false);
    auto cylinder = UQ3DCylinder::meshWithGeometry(3, 1.5f, 16, 4, false);
    ASSERT_EQ(cone->vertexDataSize(), cylinder->vertexDataSize());
    EXPECT_EQ(std::memcmp(cone->vertexData(), cylinder->vertexData(), cone->vertexDataSize()), 0);
    EXPECT_EQ(allIndices(*cone), allIndices(*cylinder));
}

TEST(Cylinder, OpenRingHasHorizontalNormalsAndThreeTextureRows) {
    LogCapture quiet;
    // Height 0.02, radius 1, 128 slices and 2 stacks give three rows of 129; open ends add no
    // centre rows, so row i has v = 1 − i/2.
    auto ring = UQ3DCylinder::meshWithGeometry(0.02f, 1, 128, 2, true);
    for (int i = 0; i <= 2; ++i) {
        for (int j = 0; j <= 128; ++j) {
            const Vertex v = vertexAt(*ring, i * 129 + j);
            const float alpha = static_cast<float>(2 * j * M_PI / 128);
            // sin α · h / e with e = sqrtf(h²): equal to sin α up to the rounding of e.
            EXPECT_FLOAT_EQ(v.nx, std::sin(alpha));
            EXPECT_EQ(v.ny, 0.0f);
            EXPECT_FLOAT_EQ(v.nz, std::cos(alpha));
            EXPECT_EQ(v.v, 1.0f - 0.5f * i);
        }
    }
}

TEST(ConeSegment, EachRowSpansTheSliceFrom2Point83Radians) {
    LogCapture quiet;
    // Height 0.5 and radius 8.08; each row spans 0.2π starting from the float nearest 2.83, and u
    // runs from 0 to 1 across it.
    auto segment = UQ3DCylinderSegment::meshWithGeometry(0.5f, 8.08f, 128, 2, true);
    const double start = 2.8299999237060547, end = start + 0.2 * M_PI;
    for (int i = 0; i <= 2; ++i) {
        const Vertex first = vertexAt(*segment, i * 129);
        const Vertex last = vertexAt(*segment, i * 129 + 128);
        EXPECT_NEAR(std::atan2(first.x, first.z), start, 1e-6);
        // atan2(x, z) measures from +z toward +x; the end, at about 3.458, exceeds π, so atan2
        // wraps it negative, hence the added 2π.
        EXPECT_NEAR(std::atan2(last.x, last.z) + 2 * M_PI, end, 1e-6);
        EXPECT_EQ(first.u, 0.0f);
        EXPECT_EQ(last.u, 1.0f);
        EXPECT_NEAR(std::hypot(first.x, first.z), 8.08, 1e-5);
    }
}

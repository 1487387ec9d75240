// Parameters no mesh can be made from give an empty mesh and one ERROR line that says why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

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

using ::testing::HasSubstr;

namespace {

// One row of a refusal table: a name shown in the failure trace, a factory that builds the mesh
// under test, and a fragment that the single ERROR line must contain.
struct Refusal {
    const char* name;
    std::function<std::shared_ptr<UQ3DPrimitive>()> make;
    const char* reason;  // part of the one ERROR line
};

// A NaN radius leaves every count valid, so the refusal can only come from the non-finite check on
// the first vertex.
const float notANumber = std::numeric_limits<float>::quiet_NaN();

// Checks the whole refused state: no vertices, no elements, no vertex data, and a geometry with no
// source entries and no primitives. It also checks that exactly one ERROR line was logged,
// containing both the case's reason and the shared "the mesh is empty" suffix.
void expectRefused(const Refusal& c) {
    SCOPED_TRACE(c.name);
    // The capture must exist before the factory runs, or the error line would be logged before
    // anything listens.
    LogCapture log;
    auto mesh = c.make();
    EXPECT_EQ(mesh->numberOfVertices(), 0u);
    EXPECT_EQ(mesh->numberOfElements(), 0u);
    EXPECT_EQ(mesh->vertexData(), nullptr);
    // ASSERT rather than EXPECT, so that with no lines logged the checks below do not index an
    // empty vector.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.levels[0], UQ3DLogLevelError);
    EXPECT_THAT(log.lines[0], HasSubstr(c.reason));
    EXPECT_THAT(log.lines[0], HasSubstr("the mesh is empty"));
    auto geometry = mesh->geometry();
    EXPECT_EQ(geometry->sources()[0].count(), 0u);
    EXPECT_EQ(geometry->element().primitiveCount, 0u);
}

}  // namespace

TEST(Refusals, GlobePrimitives) {
    // Sizes are checked against what 16-bit indices can address. A 256 × 256 sphere is expected to
    // report 66049 vertices, which is 257 × 257 and one more than 65536. The cone segment with
    // 65535 slices and 1 stack reports 131072, which is 65536 × 2.
    const Refusal cases[] = {
        {"sphere without longitudes", [] { return UQ3DSphere::meshWithGeometry(1, 0, 10); }, "UQ3DSphere: longs must be at least 1 (got 0)"},
        {"sphere with negative lats", [] { return UQ3DSphere::meshWithGeometry(1, 8, -3); }, "lats must be at least 1 (got -3)"},
        {"sphere beyond 16-bit indices", [] { return UQ3DSphere::meshWithGeometry(1, 256, 256); }, "66049 vertices"},
        {"sphere of huge counts", [] { return UQ3DSphere::meshWithGeometry(1, INT32_MAX, INT32_MAX); }, "more than 16-bit indices"},
        {"sphere of NaN radius", [] { return UQ3DSphere::meshWithGeometry(notANumber, 4, 4); }, "non-finite value at vertex 0"},
        {"cone without slices", [] { return UQ3DCone::meshWithGeometry(1, 1, 1, 0, 1, false); }, "UQ3DCone: ns must be at least 1"},
        {"disc without stacks", [] { return UQ3DDisc::meshWithGeometry(1, 1, 1, 8, 0, true); }, "UQ3DDisc: nt must be at least 1"},
        {"flat cylinder", [] { return UQ3DCylinder::meshWithGeometry(0, 1, 8, 1, false); }, "non-finite value"},
        {"segment beyond 16-bit indices", [] { return UQ3DConeSegment::meshWithGeometry(1, 1, 1, 65535, 1, true); }, "UQ3DConeSegment: the mesh would have 131072 vertices"},
    };
    // Each case gets its own expectRefused call, so one failing row does not hide the others and
    // its SCOPED_TRACE names it.
    for (const Refusal& c : cases) expectRefused(c);
}

TEST(Refusals, FurtherPrimitives) {
    // The box case expects 66150, which is 6 × 105 × 105. The cube sphere asked for 255 by 253
    // still expects 66049, which is 257 × 257. The ovoid and Goursat rows pin the wording of their
    // mathematical refusals, not only the class name.
    const Refusal cases[] = {
        {"box without columns", [] { return UQ3DCube::meshWithGeometry(1, 1, 1, 0, 3); }, "UQ3DCube: nx must be at least 1"},
        {"box beyond 16-bit indices", [] { return UQ3DCube::meshWithGeometry(1, 1, 1, 104, 104); }, "66150 vertices"},
        {"torus without tube slices", [] { return UQ3DTorus::meshWithGeometry(2, 1, 8, -1); }, "UQ3DTorus: nt must be at least 1"},
        {"arrow without slices", [] { return UQ3DArrow::meshWithGeometry(2, 0.1f, 0.5f, 0.3f, 0, 2); }, "UQ3DArrow: ns must be"},
        {"cube sphere without rows", [] { return UQ3DCubeSphere::meshWithGeometry(1, 4, 0); }, "UQ3DCubeSphere: lats must be"},
        {"cube sphere rounding past the limit", [] { return UQ3DCubeSphere::meshWithGeometry(1, 255, 253); }, "66049 vertices"},
        {"ellipsoid without longitudes", [] { return UQ3DEllipsoid::meshWithGeometry(1, 1, 1, 0, 3); }, "UQ3DEllipsoid: longs"},
        {"colour dot without rows", [] { return UQ3DColorDot::meshWithGeometry(1, 3, 0); }, "UQ3DColorDot: lats"},
        {"ovoid pole singularity", [] { return UQ3DOvoid::meshWithGeometry(1, 2, 0.5f, 8, 8); }, "UQ3DOvoid: k * b * cos(theta) reaches +-1"},
        {"ovoid beyond the singularity", [] { return UQ3DOvoid::meshWithGeometry(1, 2, 3, 8, 8); }, "reaches +-1 or beyond (row 0)"},
        {"goursat negative discriminant", [] { return UQ3DGoursatSurface::meshWithGeometry(0, -1, 0.5f, 1, 1, 1, 8, 4); }, "UQ3DGoursatSurface: the discriminant"},
        {"goursat without a positive root", [] { return UQ3DGoursatSurface::meshWithGeometry(0, 1, 0.1f, 1, 1, 1, 8, 4); }, "no real radius"},
        {"goursat zero coefficient", [] { return UQ3DGoursatSurface::meshWithGeometry(-1, -1, 0, 1, 1, 1, 8, 4); }, "no real radius"},
    };
    for (const Refusal& c : cases) expectRefused(c);
}

TEST(Refusals, TheLargestAddressableMeshIsBuilt) {
    LogCapture log;
    // 65536 is one past the largest 16-bit index, the same as the count that indices 0 through
    // 65535 can reach, so this is the boundary case the refusals above stop just beyond.
    auto ring = UQ3DCylinder::meshWithGeometry(1, 1, 32767, 1, true);  // exactly 65,536 vertices
    EXPECT_EQ(ring->numberOfVertices(), 65536u);
    // The limit case must log only its two informational lines, with no error or warning.
    EXPECT_EQ(log.levels, (std::vector<int>{UQ3DLogLevelInfo, UQ3DLogLevelInfo}));
}

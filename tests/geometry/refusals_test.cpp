// Parameters no mesh can be made from give an empty mesh and one ERROR line that says why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "geometry/uq3d_cone.h"
#include "geometry/uq3d_cone_segment.h"
#include "geometry/uq3d_disc.h"
#include "geometry/uq3d_sphere.h"
#include "log_capture.h"

using ::testing::HasSubstr;

namespace {

struct Refusal {
    const char* name;
    std::function<std::shared_ptr<UQ3DPrimitive>()> make;
    const char* reason;  // part of the one ERROR line
};

const float notANumber = std::numeric_limits<float>::quiet_NaN();

void expectRefused(const Refusal& c) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    auto mesh = c.make();
    EXPECT_EQ(mesh->numberOfVertices(), 0u);
    EXPECT_EQ(mesh->numberOfElements(), 0u);
    EXPECT_EQ(mesh->vertexData(), nullptr);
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
    for (const Refusal& c : cases) expectRefused(c);
}

TEST(Refusals, TheLargestAddressableMeshIsBuilt) {
    LogCapture log;
    auto ring = UQ3DCylinder::meshWithGeometry(1, 1, 32767, 1, true);  // exactly 65,536 vertices
    EXPECT_EQ(ring->numberOfVertices(), 65536u);
    EXPECT_EQ(log.levels, (std::vector<int>{UQ3DLogLevelInfo, UQ3DLogLevelInfo}));
}

// Scene math as tables of inputs and outputs, including the wrap-arounds the camera relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "geometry/uq3d_angle_conversion.h"
#include "geometry/uq3d_glu.h"
#include "geometry/uq3d_scene_util.h"
#include "geometry/uq_math.h"
#include "platform/scene/camera.h"
#include "platform/scene/node.h"

using scene::Matrix4;
using scene::Point;
using scene::Vector3;
using scene::Vector4;

namespace {

// Compares component by component against an absolute tolerance, 1e-4 unless the caller passes
// another.
void expectVector(Vector3 expected, Vector3 actual, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Stands for "no intersection" in the line-intersection table, where exact equality still holds
// because infinity equals infinity.
constexpr double inf = std::numeric_limits<double>::infinity();

}  // namespace

TEST(SceneUtil, OrbitVectors) {
    struct Case { double theta, phi, r; Vector3 expected; };
    // The table fits x = r·cos φ·sin θ, y = −r·sin φ, z = r·cos φ·cos θ. For θ 30, φ 60, r 10 that
    // gives x = 10·0.5·0.5 = 2.5, y = −8.660 and z = 10·0.5·0.866 = 4.330. A positive phi
    // therefore points down −y.
    for (const Case& c : {Case{90, 0, 10, {10, 0, 0}}, Case{0, 90, 10, {0, -10, 0}}, Case{30, 60, 10, {2.5f, -8.660254f, 4.330127f}},
                          Case{0, 0, 30, {0, 0, 30}}, Case{180, 0, 1, {0, 0, -1}}, Case{-90, -45, 2, {-1.4142135f, 1.4142135f, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.theta << ", " << c.phi);
        expectVector(c.expected, UQ3DSceneUtil::vectorFromTheta(c.theta, c.phi, c.r));
    }
    // With phi −30 and radius 8.03, y is −8.03·sin(−30°) = 4.015 and z is 8.03·cos 30° = 6.954,
    // while x stays 0.
    expectVector({0, 4.015f, 6.954184f}, UQ3DSceneUtil::vectorFromPhi(-30, 8.03));
}

TEST(SceneUtil, AngleFromPointInvertsTheOrbitAngle) {
    struct Case { Point p; float degrees; };
    // The point is read as (x, z) seen from above: +x is 90, −z is 180, −x is 270, and +z or the
    // origin is 0. Results always lie in [0, 360).
    for (const Case& c : {Case{{0, 0}, 0}, Case{{1, 0}, 90}, Case{{-1, 0}, 270}, Case{{0, -1}, 180}, Case{{0, 1}, 0},
                          Case{{1, 1}, 45}, Case{{-1, 1}, 315}}) {
        EXPECT_NEAR(UQ3DSceneUtil::angleFromPoint(c.p), c.degrees, 1e-4) << c.p.x << ", " << c.p.y;
    }
    // At phi 0 the orbit vector is (sin θ, 0, cos θ), so feeding its x and z back must return the
    // same theta.
    for (double theta : {12.5, 100.0, 200.0, 359.0}) {
        const Vector3 v = UQ3DSceneUtil::vectorFromTheta(theta, 0, 1);
        EXPECT_NEAR(UQ3DSceneUtil::angleFromPoint({v.x, v.z}), theta, 1e-3);
    }
}

TEST(SceneUtil, WrapArounds) {
    struct Pair { double a, b, expected; };
    // Every pair has an exact expected value, so any change to how the difference is wrapped shows
    // up here.
    for (const Pair& c : {Pair{350, 10, 20}, Pair{10, 350, -340}, Pair{180, 0, 180}, Pair{0, 0, 0}, Pair{90, 0, 90},
                          Pair{0, 90, -90}, Pair{720, 10, 10}}) {
        EXPECT_DOUBLE_EQ(UQ3DSceneUtil::shortestAngleBetween(c.a, c.b), c.expected) << c.a << ", " << c.b;
    }
    struct Single { double x, expected; };
    // The double version wraps into [0, 360) and keeps fractions: −30 becomes 330, 725 becomes 5,
    // and both 360 and −360 become 0.
    for (const Single& c : {Single{-30, 330}, Single{725, 5}, Single{360, 0}, Single{-360, 0}, Single{0, 0}, Single{359.5, 359.5}}) {
        EXPECT_DOUBLE_EQ(UQ3DSceneUtil::modAngle(c.x), c.expected) << c.x;
    }
    struct Whole { float x; std::int32_t expected; };
    // The float-to-integer version drops the fraction before wrapping, so −30.7 gives 330 and −0.5
    // gives 0. A huge input and NaN have fixed results that must stay as they are.
    for (const Whole& c : {Whole{-30.7f, 330}, Whole{370.9f, 10}, Whole{360, 0}, Whole{-0.5f, 0}, Whole{1e20f, 272},
                           Whole{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        EXPECT_EQ(UQMath::modAngle(c.x), c.expected) << c.x;
    }
}

TEST(SceneUtil, AngleBetweenVectors) {
    struct Case { Vector3 a, b; float degrees; };
    // Only direction counts, so (0, 1, 0) against (0, 5, 0) is 0. A zero-length vector gives 0
    // rather than NaN.
    for (const Case& c : {Case{{0, 1, 0}, {0, 5, 0}, 0}, Case{{0, 1, 0}, {1, 0, 0}, 90}, Case{{1, 0, 0}, {-3, 0, 0}, 180},
                          Case{{1, 1, 0}, {1, 0, 0}, 45}, Case{{0, 0, 0}, {1, 0, 0}, 0}}) {
        EXPECT_NEAR(UQ3DSceneUtil::angleBetweenVectorA(c.a, c.b), c.degrees, 1e-3);
    }
    // Nearly opposite vectors whose normalised dot product can round just past −1 must still give
    // a number.
    EXPECT_FALSE(std::isnan(UQ3DSceneUtil::angleBetweenVectorA({0.1f, 0.7f, 0.3f}, {-0.1f, -0.7f, -0.3f})));
}

TEST(SceneUtil, RotationsAndOffsets) {
    // Turning (1, 2, 0) by π/2 about y gives (0, 2, −1) with y unchanged. The point in front is
    // the start plus direction × distance: (1, 2, 3) + (0.5, 0, 0).
    expectVector({0, 2, -1}, UQ3DSceneUtil::vectorRotatedY({1, 2, 0}, static_cast<float>(M_PI / 2)));
    expectVector({1.5f, 2, 3}, UQ3DSceneUtil::pointInFrontOfPoint({1, 2, 3}, {1, 0, 0}, 0.5));
    struct Case { Vector4 rotation; Vector3 direction; };
    // The rotation is read as axis x, y, z with the angle in w. A zero angle leaves the default
    // view direction −z, even with a zero axis.
    for (const Case& c : {Case{{0, 0, 0, 0}, {0, 0, -1}}, Case{{0, 1, 0, 0}, {0, 0, -1}},
                          // The turn is about the negated axis.
                          Case{{0, 1, 0, static_cast<float>(M_PI / 2)}, {1, 0, 0}},
                          Case{{1, 0, 0, static_cast<float>(M_PI / 2)}, {0, -1, 0}}}) {
        expectVector(c.direction, UQ3DSceneUtil::calculateCameraDirection(c.rotation));
    }
}

TEST(SceneUtil, CameraDirectionOfANodeAndTheDefaultCamera) {
    scene::Node node;
    // A default node has no rotation, so its direction matches the zero-angle case above. The node
    // overload must agree with the Vector4 overload for the same rotation.
    expectVector({0, 0, -1}, UQ3DSceneUtil::calculateCameraDirection(node));
    node.setRotation({1, 0, 0, static_cast<float>(M_PI / 2)});
    expectVector({0, -1, 0}, UQ3DSceneUtil::calculateCameraDirection(node));

    const auto camera = UQ3DSceneUtil::defaultCamera();
    ASSERT_NE(camera, nullptr);
    // The two results are compared as pointers, so each call must return a separate camera object.
    EXPECT_NE(camera, UQ3DSceneUtil::defaultCamera());  // a new one each time
    EXPECT_FALSE(camera->usesOrthographicProjection);
    // The default projection and ambient-occlusion settings are compared exactly. A changed
    // default fails here even when the change is tiny.
    EXPECT_EQ(camera->fieldOfView, 60);
    EXPECT_EQ(camera->screenSpaceAmbientOcclusionIntensity, 1);
    EXPECT_EQ(camera->screenSpaceAmbientOcclusionRadius, 5);
    EXPECT_EQ(camera->screenSpaceAmbientOcclusionBias, 0.03f);
    EXPECT_EQ(camera->screenSpaceAmbientOcclusionDepthThreshold, 0.2f);
    EXPECT_EQ(camera->screenSpaceAmbientOcclusionNormalThreshold, 0.3f);
}

TEST(SceneUtil, LineSphereIntersection) {
    Vector3 i1{9, 9, 9}, i2{9, 9, 9};
    // The return value is the number of hits. For a line from −5 to 5 through a sphere of radius
    // 2, the first output is the hit at +2, nearer the line's end, and the second is the hit at
    // −2.
    EXPECT_EQ(UQ3DSceneUtil::sphereLineIntersectionLineFrom({-5, 0, 0}, {5, 0, 0}, {0, 0, 0}, 2, i1, i2), 2u);
    expectVector({2, 0, 0}, i1);
    expectVector({-2, 0, 0}, i2);

    // A tangent touches once; the second output is the line's start point.
    EXPECT_EQ(UQ3DSceneUtil::sphereLineIntersectionLineFrom({-4, 1, 0}, {4, 1, 0}, {0, 0, 0}, 1, i1, i2), 1u);
    expectVector({0, 1, 0}, i1);
    expectVector({-4, 1, 0}, i2);

    // The outputs are set to sentinel values so that the misses, including a line whose start and
    // end coincide, can be shown to leave them untouched.
    i1 = i2 = {7, 7, 7};
    EXPECT_EQ(UQ3DSceneUtil::sphereLineIntersectionLineFrom({-5, 3, 0}, {5, 3, 0}, {0, 0, 0}, 2, i1, i2), 0u);
    EXPECT_EQ(UQ3DSceneUtil::sphereLineIntersectionLineFrom({1, 1, 1}, {1, 1, 1}, {0, 0, 0}, 2, i1, i2), 0u);
    EXPECT_EQ(i1, (Vector3{7, 7, 7}));
    EXPECT_EQ(i2, (Vector3{7, 7, 7}));
}

TEST(SceneUtil, MatrixVectorProductAndUnprojection) {
    Matrix4 m;
    // Storage is filled with 1 to 16 in index order. Multiplying by (1, 0, 0, 1) sums storage
    // elements 4i and 4i+3: 1 + 4 = 5, 5 + 8 = 13, 9 + 12 = 21 and 13 + 16 = 29.
    for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(i + 1);
    const Vector4 r = UQ3DSceneUtil::SCNMatrix4MultMatrix(m, {1, 0, 0, 1});
    EXPECT_EQ(r, (Vector4{5, 13, 21, 29}));  // rows m11 + m14, m21 + m24, …

    // With identity matrices the window maps linearly onto [−1, 1].
    float x = 0, y = 0, z = 0;
    // With viewport x 100, width 100 and height 100, window x 150 maps to 2·(150 − 100)/100 − 1 =
    // 0. Window y 50 maps to 2·50/100 − 1 = 0, and window z 1 maps to 2·1 − 1 = 1.
    ASSERT_TRUE(UQ3DSceneUtil::gluUnProject(150, 50, 1, Matrix4::identity(), Matrix4::identity(), {100, 0, 100, 100}, x, y, z));
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FLOAT_EQ(y, 0);
    EXPECT_FLOAT_EQ(z, 1);
    // An all-zero matrix cannot be inverted, so the call fails and must leave its outputs as they
    // were, here 5.
    Matrix4 singular;
    singular.m.fill(0);
    x = y = z = 5;
    EXPECT_FALSE(UQ3DSceneUtil::gluUnProject(1, 1, 1, singular, Matrix4::identity(), {0, 0, 10, 10}, x, y, z));
    EXPECT_EQ(x, 5);
}

TEST(SceneUtil, SharedInstanceIsOneAndKeepsItsFlag) {
    UQ3DSceneUtil* seen[2] = {};
    // Two threads race to the first call of the singleton, and both must get the same object.
    std::thread a([&] { seen[0] = &UQ3DSceneUtil::sharedInstance(); });
    std::thread b([&] { seen[1] = &UQ3DSceneUtil::sharedInstance(); });
    a.join();
    b.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_FALSE(seen[0]->gamePadPressed());
    seen[0]->setGamePadPressed(true);
    EXPECT_TRUE(UQ3DSceneUtil::sharedInstance().gamePadPressed());
    // The flag lives in the process-wide instance, so it is cleared again before other tests run.
    seen[0]->setGamePadPressed(false);
}

TEST(AngleConversion, RoundsTheKitsWay) {
    // The degree conversion divides in float, then widens to double before multiplying by π and
    // narrows the result. Exact equality holds only with that order of steps, and the radian
    // conversion mirrors it.
    EXPECT_EQ(UQ3DDegreesToRadians(180), static_cast<float>(M_PI));
    EXPECT_EQ(UQ3DDegreesToRadians(30), static_cast<float>(static_cast<double>(30.0f / 180.0f) * M_PI));
    EXPECT_EQ(UQ3DRadiansToDegrees(static_cast<float>(M_PI)), static_cast<float>(static_cast<double>(static_cast<float>(M_PI)) / M_PI * 180));
    EXPECT_NEAR(UQ3DRadiansToDegrees(UQ3DDegreesToRadians(57)), 57, 1e-5);
}

TEST(PlaneMath, PointsAndLines) {
    const Point p = UQMath::rotateVectorWithRadius(1, M_PI / 2);
    EXPECT_NEAR(p.x, -1, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);
    EXPECT_NEAR(UQMath::rotationAngleRadFromPoint({0, 1}), M_PI / 4, 1e-12);
    EXPECT_NEAR(UQMath::rotationAngleRadFromPoint({1, 0}), -M_PI / 4, 1e-12);
    // The points form a 3-4-5 right triangle, so the distance is exactly 5.
    EXPECT_DOUBLE_EQ(UQMath::distanceBetween({1, 1}, {4, 5}), 5);
    // Turning (2, 1) by 90 degrees about (1, 1) gives (1, 2), a counter-clockwise turn with the
    // angle in degrees.
    const Point turned = UQMath::rotatePoint({2, 1}, {1, 1}, 90);
    EXPECT_NEAR(turned.x, 1, 1e-7);
    EXPECT_NEAR(turned.y, 2, 1e-7);

    struct Case { Point a, b, c, d, expected; };
    for (const Case& c : {Case{{0, 0}, {2, 2}, {0, 2}, {2, 0}, {1, 1}},
                          Case{{0, 0}, {2, 0}, {0, 1}, {2, 1}, {inf, inf}},      // parallel
                          Case{{0, 0}, {1, 1}, {3, 0}, {0, 3}, {inf, inf}},      // lines meet past the segments
                          Case{{0, 0}, {2, 0}, {1, 0}, {3, 0}, {1, 0}}}) {       // coincident: midpoint of AB
        // Exact comparison is used because the infinite results compare equal only as exact
        // values. The crossing (1, 1) and the midpoint (1, 0) are exact in floating point.
        const Point r = UQMath::intersectLinesPointA(c.a, c.b, c.c, c.d);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
    }
}

TEST(GLU, LookAtPutsTheEyeAtTheOrigin) {
    // Looking from (0, 0, 5) at the origin with y up needs no rotation, so only the translation −5
    // appears, in element 14.
    const Matrix4 m = UQ3DGLU::lookAt(0, 0, 5, 0, 0, 0, 0, 1, 0);
    const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1};
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m[i], expected[i]) << i;
    // From (3, 0, 0) the view axis n is the eye minus the centre, normalised to (1, 0, 0). Element
    // 2 holds n.x, and element 14 holds −n·E = −3.
    const Matrix4 side = UQ3DGLU::lookAt(3, 0, 0, 0, 0, 0, 0, 1, 0);
    EXPECT_FLOAT_EQ(side[2], 1);    // n.x: the view axis is +X
    EXPECT_FLOAT_EQ(side[14], -3);  // −n·E
}

TEST(GLU, PerspectiveWithZoomAndOrientation) {
    // Here t is tan(30°) divided by the zoom of 2. The table follows from it: p[0] is
    // 1/(aspect·t), p[5] is 1/t, p[10] is −(101 + 1)/(101 − 1) and p[14] is −2·101·1/100.
    const float t = static_cast<float>(std::tan(60 * M_PI / 360) * 1 / 2);
    const Matrix4 p = UQ3DGLU::perspective(60, 2, 1, 101, 2, 0u);
    EXPECT_FLOAT_EQ(p[0], 2 / (4 * t));
    EXPECT_FLOAT_EQ(p[5], 1 / t);
    EXPECT_FLOAT_EQ(p[10], -102.0f / 100);
    EXPECT_EQ(p[11], -1);
    EXPECT_FLOAT_EQ(p[14], -202.0f / 100);
    EXPECT_EQ(p[15], 0);
    // Orientation 4 and the boolean false both give the same matrix as orientation 0.
    EXPECT_EQ(UQ3DGLU::perspective(60, 2, 1, 101, 2, 4u), p);
    EXPECT_EQ(UQ3DGLU::perspective(60, 2, 1, 101, 2, false), p);

    // Orientation 3 (landscape) swaps the aspect and turns by −90°: column 0 becomes (0, −p5', …).
    const Matrix4 l = UQ3DGLU::perspective(60, 2, 1, 101, 2, true);
    EXPECT_EQ(l, UQ3DGLU::perspective(60, 2, 1, 101, 2, 3u));
    const Matrix4 upright = UQ3DGLU::perspective(60, 0.5f, 1, 101, 2, 0u);
    EXPECT_FLOAT_EQ(l[1], -upright[0]);
    EXPECT_FLOAT_EQ(l[4], upright[5]);
    EXPECT_EQ(l[0], 0);
    // Orientation 2 is a half turn, so the two scale terms change sign.
    const Matrix4 flipped = UQ3DGLU::perspective(60, 2, 1, 101, 2, 2u);
    EXPECT_FLOAT_EQ(flipped[0], -p[0]);
    EXPECT_FLOAT_EQ(flipped[5], -p[5]);
}

TEST(GLU, OrthoTableAndZeroBeyondOrientation3) {
    const float l = -2, r = 4, b = -1, t = 3, n = 1, f = 11, zoom = 2;
    // The translation terms are divided by the zoom while the scales are not. With these bounds,
    // sx = 1/3, sy = 1/2, tx = 1/6 and ty = 1/4.
    const float sx = 2 / (r - l), sy = 2 / (t - b), tx = (l + r) / ((r - l) * zoom), ty = (b + t) / ((t - b) * zoom);
    struct Case { unsigned o; float e0, e1, e4, e5, e12, e13; };
    for (const Case& c : {Case{0, sx, 0, 0, sy, -tx, -ty}, Case{1, 0, sy, -sx, 0, tx, -ty}, Case{2, -sx, 0, 0, -sy, tx, ty},
                          Case{3, 0, -sy, sx, 0, -tx, ty}}) {
        const Matrix4 m = UQ3DGLU::ortho(l, r, b, t, n, f, zoom, c.o);
        EXPECT_EQ(m[0], c.e0) << c.o;
        EXPECT_EQ(m[1], c.e1) << c.o;
        EXPECT_EQ(m[4], c.e4) << c.o;
        EXPECT_EQ(m[5], c.e5) << c.o;
        EXPECT_EQ(m[12], c.e12) << c.o;
        EXPECT_EQ(m[13], c.e13) << c.o;
        // The depth terms do not depend on orientation: −2/(11 − 1) = −0.2 and −(11 + 1)/(11 − 1)
        // = −1.2.
        EXPECT_FLOAT_EQ(m[10], -0.2f);
        EXPECT_FLOAT_EQ(m[14], -1.2f);
        EXPECT_EQ(m[15], 1);
    }
    EXPECT_EQ(UQ3DGLU::ortho(l, r, b, t, n, f, zoom, true), UQ3DGLU::ortho(l, r, b, t, n, f, zoom, 3u));
    Matrix4 zero;
    zero.m.fill(0);
    // Any orientation above 3 gives an all-zero matrix.
    EXPECT_EQ(UQ3DGLU::ortho(l, r, b, t, n, f, zoom, 4u), zero);
}

// Transforms, position conversion and constraints of the scene graph.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/hit_test.h"
#include "platform/scene/presentation.h"
#include "platform/scene/scene.h"
#include "platform/scene/vector_math.h"

using namespace scene;

namespace {

// Float pi, so angles match the float quaternions compared to 1e-5 below.
constexpr float pi = 3.14159265f;

void expectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Reads the first three entries of row i of the 16-float matrix, laid out four per row. The tests
// use rows 0 and 2 of a world transform as the node's scaled x and z axes.
Vector3 row(const Matrix4& m, int i) { return {m[4 * i], m[4 * i + 1], m[4 * i + 2]}; }

}  // namespace

// Worked: the child at (1,0,0) is scaled by 2 to (2,0,0), turned a quarter about y to (0,0,−2),
// then moved by (10,0,0) to (10,0,−2).
TEST(SceneGraph, ChildTransformsComposeScaleRotateTranslate) {
    auto parent = std::make_shared<Node>();
    parent->setPosition({10, 0, 0});
    parent->setRotation({0, 1, 0, pi / 2});  // +X turns to −Z
    parent->setScale({2, 2, 2});
    auto child = std::make_shared<Node>();
    child->setPosition({1, 0, 0});
    parent->addChildNode(child);

    expectNear(child->worldPosition(), {10, 0, -2});
    // The point (0,1,0) is (1,1,0) in the parent's space, becomes (2,2,0) after scaling and
    // (0,2,−2) after turning, and lands at (10,2,−2). The next line inverts this.
    expectNear(child->convertPosition({0, 1, 0}, nullptr), {10, 2, -2});
    expectNear(child->convertPositionFrom({10, 2, -2}, nullptr), {0, 1, 0});
    // Converting into a sibling's space goes through the root.
    auto sibling = std::make_shared<Node>();
    sibling->setPosition({0, 5, 0});
    Scene s;
    s.rootNode()->addChildNode(parent);
    s.rootNode()->addChildNode(sibling);
    // The child's origin is at (10,0,−2) in the world. Relative to the sibling at (0,5,0) it is
    // (10,−5,−2).
    expectNear(child->convertPosition({0, 0, 0}, sibling.get()), {10, -5, -2});
}

TEST(SceneGraph, SetTransformRoundTripsThroughPositionRotationScale) {
    auto node = std::make_shared<Node>();
    // The rotation axis is not a coordinate axis, so setTransform must separate the unequal scale
    // from the rotation before the matrix can be rebuilt entry by entry.
    Matrix4 m = scaleMatrix({1, 2, 3}) * rotationMatrix(Vector3{1, 1, 0}, 0.7f) * translationMatrix({4, 5, 6});
    node->setTransform(m);
    expectNear(node->position(), {4, 5, 6});
    expectNear(node->scale(), {1, 2, 3});
    Matrix4 back = node->transform();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(back[i], m[i], 1e-4f) << i;
}

TEST(SceneGraph, RotateAroundOwnPositionKeepsThePosition) {
    auto node = std::make_shared<Node>();
    node->setPosition({0, 3, 0});
    node->rotate(quaternionFromAxisAngle(Vector3{0, 1, 0}, pi / 4), {0, 3, 0});
    expectNear(node->position(), {0, 3, 0});
    // The rotation is stored as an axis with the angle in w, as in setRotation above, so w holds
    // the quarter-pi angle.
    EXPECT_NEAR(node->rotation().w, pi / 4, 1e-5f);
    // About another point the node swings round it.
    node->rotate(quaternionFromAxisAngle(Vector3{0, 0, 1}, pi / 2), {0, 0, 0});
    expectNear(node->position(), {-3, 0, 0});
}

TEST(SceneGraph, ReparentingMovesTheChildAndRefusesCycles) {
    auto a = std::make_shared<Node>(), b = std::make_shared<Node>(), c = std::make_shared<Node>();
    a->addChildNode(c);
    // Adding c to b detaches it from a first, so c has only one parent.
    b->addChildNode(c);
    EXPECT_TRUE(a->childNodes().empty());
    ASSERT_EQ(b->childNodes().size(), 1u);
    EXPECT_EQ(c->parent(), b.get());
    // b is c's parent here, so making b a child of c would close a loop. The call leaves b
    // unparented.
    c->addChildNode(b);  // b is c's parent: refused
    EXPECT_EQ(b->parent(), nullptr);
    c->removeFromParentNode();
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_TRUE(b->childNodes().empty());
}

TEST(Constraints, LookAtCameraSeesTheOriginAtTheImageCentre) {
    Scene s;
    auto target = std::make_shared<Node>();
    s.rootNode()->addChildNode(target);
    // The third position sits almost straight below the target, where gimbal lock must still keep
    // the x axis level.
    for (Vector3 position : {Vector3{0, 0, 20}, Vector3{14.49f, 7.76f, 25.09f}, Vector3{-3, -30, 0.5f}}) {
        auto camera = std::make_shared<Node>();
        camera->camera = std::make_shared<Camera>();
        camera->setPosition(position);
        auto lookAt = std::make_shared<LookAtConstraint>(target);
        lookAt->gimbalLockEnabled = true;
        camera->constraints = {lookAt};
        s.rootNode()->addChildNode(camera);
        Matrix4 world = presentedWorldTransform(*camera, camera.get());
        Vector3 p = projectPoint(*camera->camera, world, {1280, 800}, {0, 0, 0});
        EXPECT_NEAR(p.x, 640, 1e-2);
        EXPECT_NEAR(p.y, 400, 1e-2);
        // Gimbal lock: the camera's x axis stays horizontal, its up leans to the world's up.
        EXPECT_NEAR(row(world, 0).y, 0, 1e-5f);
        EXPECT_GE(row(world, 1).y, 0);
        // The model transform is left as it was set.
        EXPECT_EQ(camera->orientation(), (Vector4{0, 0, 0, 1}));
    }
}

TEST(Constraints, BillboardTurnsPlusZTowardTheCamera) {
    auto g = std::make_shared<Scene>();
    auto camera = std::make_shared<Node>();
    camera->camera = std::make_shared<Camera>();
    camera->setPosition({5, 12, 30});
    g->rootNode()->addChildNode(camera);
    auto parent = std::make_shared<Node>();
    // The parent is turned 1.1 rad about x, so the billboard's world z can only face the camera if
    // the constraint cancels this turn.
    parent->setRotation({1, 0, 0, 1.1f});  // the billboard must undo its parent's turn
    g->rootNode()->addChildNode(parent);
    auto marker = std::make_shared<Node>();
    marker->setPosition({3, -2, 8});
    marker->setScale({5.5f, 5.5f, 5.5f});
    marker->constraints = {std::make_shared<BillboardConstraint>()};
    parent->addChildNode(marker);

    Presentation p = present(*g, camera.get());
    const PresentedNode* presented = nullptr;
    for (const auto& pn : p.nodes)
        if (pn.node == marker.get()) presented = &pn;
    ASSERT_NE(presented, nullptr);
    Vector3 z = normalize(row(presented->world, 2));
    Vector3 toCamera = normalize(camera->position() - translationOf(presented->world));
    EXPECT_GT(dot(z, toCamera), 0.9999f);
    EXPECT_NEAR(length(row(presented->world, 2)), 5.5f, 1e-4f);  // scale kept
    expectNear(translationOf(presented->world), marker->worldPosition());
}

TEST(Constraints, ScreenSizeShrinksOnlyNearerThanItsDistanceAndKeepsThePixelSize) {
    auto g = std::make_shared<Scene>();
    auto camera = std::make_shared<Node>();
    camera->camera = std::make_shared<Camera>();
    g->rootNode()->addChildNode(camera);
    auto marker = std::make_shared<Node>();
    marker->setPosition({0, 0, 8.1f});
    marker->setScale({5.5f, 5.5f, 5.5f});
    marker->constraints = {std::make_shared<ScreenSizeConstraint>(21.9f), std::make_shared<BillboardConstraint>()};
    g->rootNode()->addChildNode(marker);

    // Half distance: with the camera at z = 8.1 + 10.95 it stands 10.95 from the marker, half of
    // 21.9, so the scale halves to 2.75.
    const struct {
        float cameraZ, scale;
    } cases[] = {
        {40, 5.5f},                    // far: as set
        {30, 5.5f},                    // at the reference distance (21.9): as set
        {8.1f + 10.95f, 5.5f * 0.5f},  // half the distance: half the scale
        {10, 5.5f * 1.9f / 21.9f},     // the globe's closest orbit
    };
    for (const auto& c : cases) {
        camera->setPosition({0.5f, 0.2f, c.cameraZ});
        Presentation p = present(*g, camera.get());
        // The marker is taken as the last presented node, the last one added to the scene.
        const Matrix4& world = p.nodes.back().world;
        const float distance = length(camera->position() - marker->position());
        // Below the 21.9 reference the scale shrinks in proportion to the distance. Beyond it the
        // set scale holds.
        const float expected = distance < 21.9f ? 5.5f * distance / 21.9f : 5.5f;
        EXPECT_NEAR(length(row(world, 0)), expected, 1e-3f) << c.cameraZ;
        EXPECT_NEAR(length(row(world, 2)), expected, 1e-3f) << c.cameraZ;
        // At z = 10 the offset camera is √3.9 ≈ 1.975 away rather than 1.9, giving about 0.496
        // against 0.477, within 0.03.
        EXPECT_NEAR(expected, c.scale, 0.03f) << c.cameraZ;  // the camera stands a little off the axis
        // Still facing the camera, where it was set.
        EXPECT_GT(dot(normalize(row(world, 2)), normalize(camera->position() - marker->position())), 0.9999f);
        expectNear(translationOf(world), marker->position());
        // Scale over distance, the size in pixels, never above what it is at the reference.
        EXPECT_LE(length(row(world, 0)) / distance, 5.5f / 21.9f + 1e-5f);
    }
}

// Worked: the first 2 × 2 block has red 0, 4, 1, 2 with a mean of 1.75, which rounds to 2. Blue
// averages 127.5, which rounds to 128. Alpha 255, 255, 255, 0 averages 191.25, which gives 191.
TEST(Images, HalvedAveragesEachTwoByTwoBlockAndRefusesWhatItCannotHalve) {
    // 3 × 2: the odd last column is left out; each channel the rounded mean of its block.
    const ImagePtr image = Image::fromRgba8(3, 2, {0, 10, 255, 255, 4, 10, 255, 255, 9, 9, 9, 9,
                                                   1, 10, 0, 255, 2, 11, 0, 0, 9, 9, 9, 9});
    ASSERT_TRUE(image);
    const ImagePtr half = image->halved();
    ASSERT_TRUE(half);
    EXPECT_EQ(half->width(), 1);
    EXPECT_EQ(half->height(), 1);
    EXPECT_EQ(half->rgba8(), (std::vector<std::uint8_t>{2, 10, 128, 191}));
    // A width of 1 cannot be halved, so the result is null.
    EXPECT_EQ(Image::fromRgba8(1, 4, std::vector<std::uint8_t>(16, 7))->halved(), nullptr);
    // An image made from floats is refused, even at 2 × 2.
    EXPECT_EQ(Image::fromRgbaFloat(2, 2, std::vector<float>(16, 0.5f))->halved(), nullptr);
}

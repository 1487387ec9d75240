// Hit testing on the CPU against a globe-shaped scene.
#include <gtest/gtest.h>

#include "platform/scene/hit_test.h"
#include "platform/scene/presentation.h"
#include "platform/scene/vector_math.h"
#include "tests/scene/test_meshes.h"

using namespace scene;
using scene::fixtures::makeGlobeScene;

namespace {

const Size view{1280, 800};

// A dot placed exactly on the camera's line of sight, at the front or the back of the globe.
NodePtr dotAt(fixtures::GlobeScene& g, Vector3 position) {
    auto dot = std::make_shared<Node>(g.dotGeometry);
    dot->setPosition(position);
    dot->setScale({5.5f, 5.5f, 5.5f});
    dot->constraints = {std::make_shared<BillboardConstraint>()};
    g.planet->addChildNode(dot);
    return dot;
}

}  // namespace

TEST(HitTest, NearestFirstWithTheDotBeforeThePlanet) {
    auto g = makeGlobeScene(0, false);
    auto front = dotAt(g, {0, 0, 8.1f});
    auto results = hitTest(*g.scene, g.camera.get(), view, {640, 400});
    ASSERT_GE(results.size(), 2u);
    EXPECT_EQ(results[0].node, front);
    EXPECT_NEAR(results[0].worldCoordinates.z, 8.1f + 0.0275f, 1e-3f);  // the disc's top face
    // Then the equator and meridian rings at 8.03, then the planet's surface (not its far side).
    EXPECT_EQ(results.back().node, g.planet);
    EXPECT_NEAR(results.back().worldCoordinates.z, 8.0f, 0.01f);
    EXPECT_NEAR(results.back().worldNormal.z, 1.0f, 0.01f);
    for (std::size_t i = 1; i < results.size(); ++i) EXPECT_LE(results[i - 1].distance, results[i].distance);
}

TEST(HitTest, DotBehindThePlanetIsNotTheFirstHit) {
    auto g = makeGlobeScene(0, false);
    auto back = dotAt(g, {0, 0, -8.1f});
    auto results = hitTest(*g.scene, g.camera.get(), view, {640, 400});
    ASSERT_FALSE(results.empty());
    EXPECT_NE(results[0].node, back);
    auto planet = std::find_if(results.begin(), results.end(), [&](const HitTestResult& r) { return r.node == g.planet; });
    auto dot = std::find_if(results.begin(), results.end(), [&](const HitTestResult& r) { return r.node == back; });
    EXPECT_NE(planet, results.end());
    EXPECT_LT(planet, dot);  // the dot comes after the planet, if at all
}

TEST(HitTest, EmptySpaceAndMissingCameraReturnNothing) {
    auto g = makeGlobeScene(50, true);
    EXPECT_TRUE(hitTest(*g.scene, g.camera.get(), view, {5, 5}).empty());
    EXPECT_TRUE(hitTest(*g.scene, nullptr, view, {640, 400}).empty());
    EXPECT_TRUE(hitTest(*g.scene, g.planet.get(), view, {640, 400}).empty());  // no camera on it
    EXPECT_TRUE(hitTest(*g.scene, g.camera.get(), {0, 0}, {0, 0}).empty());
}

TEST(HitTest, HiddenNodesComeAfterVisibleOnesOrNotAtAll) {
    auto g = makeGlobeScene(0, false);
    auto front = dotAt(g, {0, 0, 8.1f});
    front->hidden = true;
    auto results = hitTest(*g.scene, g.camera.get(), view, {640, 400});
    ASSERT_GE(results.size(), 2u);
    EXPECT_FALSE(results.front().hidden);
    EXPECT_EQ(results.back().node, front);
    EXPECT_TRUE(results.back().hidden);
    HitTestOptions ignore;
    ignore.hiddenNodes = HiddenNodes::ignore;
    for (const auto& r : hitTest(*g.scene, g.camera.get(), view, {640, 400}, ignore)) EXPECT_NE(r.node, front);
}

TEST(HitTest, CategoryMaskFiltersNodes) {
    auto g = makeGlobeScene(0, false);
    dotAt(g, {0, 0, 8.1f})->categoryBitMask = 8;
    HitTestOptions onlyPlanet;
    onlyPlanet.categoryBitMask = 1;
    auto results = hitTest(*g.scene, g.camera.get(), view, {640, 400}, onlyPlanet);
    ASSERT_FALSE(results.empty());
    for (const auto& r : results) EXPECT_EQ(r.node->categoryBitMask & 1u, 1u);
}

TEST(HitTest, FindsADotOffCentreWhereItIsDrawn) {
    auto g = makeGlobeScene(0, false);
    auto dot = dotAt(g, normalize(Vector3{0.3f, 0.2f, 1}) * 8.1f);
    Vector3 p = projectPoint(*g.camera->camera, presentedWorldTransform(*g.camera, g.camera.get()), view, dot->worldPosition());
    auto results = hitTest(*g.scene, g.camera.get(), view, {p.x, p.y});
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results[0].node, dot);
}

TEST(HitTest, WhatIsDrawnLaterComesFirstInFrontOfThePlanetOnly) {
    auto g = makeGlobeScene(0, false);
    // Two overlapping dots on the line of sight: the nearer one is drawn first (order 1), the
    // farther later (order 2), so the farther lies on top where they overlap.
    auto below = dotAt(g, {0, 0, 8.3f});
    below->renderingOrder = 1;
    auto onTop = dotAt(g, {0, 0, 8.1f});
    onTop->renderingOrder = 2;
    // A dot of a high order behind the planet stays hidden behind it.
    auto behind = dotAt(g, {0, 0, -8.1f});
    behind->renderingOrder = 5;
    auto results = hitTest(*g.scene, g.camera.get(), view, {640, 400});
    ASSERT_GE(results.size(), 3u);
    EXPECT_EQ(results[0].node, onTop);
    EXPECT_EQ(results[1].node, below);
    auto planet = std::find_if(results.begin(), results.end(), [&](const HitTestResult& r) { return r.node == g.planet; });
    auto hidden = std::find_if(results.begin(), results.end(), [&](const HitTestResult& r) { return r.node == behind; });
    ASSERT_NE(planet, results.end());
    EXPECT_LT(planet, hidden);
    // Equal orders: nearest first, as without orders.
    onTop->renderingOrder = 1;
    results = hitTest(*g.scene, g.camera.get(), view, {640, 400});
    ASSERT_GE(results.size(), 2u);
    EXPECT_EQ(results[0].node, below);
    EXPECT_EQ(results[1].node, onTop);
}

TEST(HitTest, FindsADotThatKeepsItsSizeOnTheScreenWhereItIsDrawn) {
    auto g = makeGlobeScene(0, false, 20);
    auto dot = dotAt(g, Vector3{0, 8.1f * std::sin(0.698f), 8.1f * std::cos(0.698f)});
    dot->constraints.insert(dot->constraints.begin(), std::make_shared<ScreenSizeConstraint>(21.9f));
    Vector3 p = projectPoint(*g.camera->camera, presentedWorldTransform(*g.camera, g.camera.get()), view, dot->worldPosition());
    for (const Point offset : {Point{0, 0}, Point{2, 0}, Point{0, -2}}) {
        auto results = hitTest(*g.scene, g.camera.get(), view, {p.x + offset.x, p.y + offset.y});
        ASSERT_FALSE(results.empty());
        EXPECT_EQ(results[0].node, dot) << offset.x << "," << offset.y;
    }
}

// The OpenGL renderer, drawn offscreen (under xvfb-run with Mesa's llvmpipe).
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cmath>

#include "platform/scene/gl/gl_frame_plan.h"
#include "platform/scene/gl/offscreen.h"
#include "platform/scene/gl/qt_image.h"
#include "platform/scene/vector_math.h"
#include "tests/scene/picture_comparison.h"
#include "tests/scene/test_meshes.h"

using namespace scene;
using scene::fixtures::makeGlobeScene;

namespace {

OffscreenRenderer* offscreen = nullptr;

int brightness(const QImage& image, int x, int y) {
    QRgb p = image.pixel(x, y);
    return qRed(p) + qGreen(p) + qBlue(p);
}


class GLRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!offscreen) GTEST_SKIP() << "no OpenGL 3.3";
        r().forceMultisampling = false;
        setOptimisations(true);
        r().antialiasingMode = AntialiasingMode::multisampling4X;
        r().delegate = nullptr;
    }
    GLRenderer& r() { return offscreen->renderer(); }
    void setOptimisations(bool on) {
        r().cullingEnabled = r().levelOfDetailEnabled = r().batchingEnabled = on;
        r().geometryCachingEnabled = r().particlePointsEnabled = on;
    }
    QImage draw(const fixtures::GlobeScene& g, int w = 320, int h = 200) {
        r().scene = g.scene;
        r().pointOfView = g.camera;
        return offscreen->render(w, h, 0);
    }
};

}  // namespace

TEST_F(GLRendererTest, LitTexturedSphereIsLitAtTheCentreAndBlackAtTheCorners) {
    auto g = makeGlobeScene(0, false, 20);
    QImage image = draw(g);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(brightness(image, 160, 100), 150);
    for (auto [x, y] : {std::pair{1, 1}, {318, 1}, {1, 198}, {318, 198}}) EXPECT_EQ(brightness(image, x, y), 0) << x << "," << y;
    // Lit from the viewer's side: the centre is brighter than a point near the limb.
    EXPECT_GT(brightness(image, 160, 100), brightness(image, 160 + 62, 100));
}

TEST_F(GLRendererTest, FirstFrameWithNewTexturesShowsTheDiffuseMapNotTheNormalMap) {
    // Both images are uploaded during this very frame; each must land on its own unit.
    auto g = makeGlobeScene(0, false, 20);
    auto material = g.planet->geometry->materials.at(0);
    material->diffuse.setImage(Image::filled(64, 32, Color{0.9f, 0.1f, 0.1f, 1}));
    material->normal.setImage(Image::filled(64, 32, Color{0.5f, 0.5f, 1.0f, 1}));
    QImage image = draw(g);
    ASSERT_FALSE(image.isNull());
    QRgb centre = image.pixel(160, 100);
    EXPECT_GT(qRed(centre), 2 * qBlue(centre)) << qRed(centre) << "," << qGreen(centre) << "," << qBlue(centre);
}

TEST_F(GLRendererTest, ConstantMaterialIgnoresTheLight) {
    auto scene = std::make_shared<Scene>();
    auto camera = std::make_shared<Node>();
    camera->camera = std::make_shared<Camera>();
    camera->setPosition({0, 0, 10});
    scene->rootNode()->addChildNode(camera);
    auto left = std::make_shared<Node>(fixtures::sphere(1, 24, 24)), right = std::make_shared<Node>(fixtures::sphere(1, 24, 24));
    left->geometry->materials = {fixtures::colorMaterial(Color{0, 1, 0, 1}, LightingModel::constant)};
    right->geometry->materials = {fixtures::colorMaterial(Color{0, 1, 0, 1}, LightingModel::blinn)};
    left->setPosition({-2, 0, 0});
    right->setPosition({2, 0, 0});
    scene->rootNode()->addChildNode(left);
    scene->rootNode()->addChildNode(right);
    r().scene = scene;
    r().pointOfView = camera;
    // No light at all: the constant sphere shows its colour, the lit one stays black.
    QImage image = offscreen->render(200, 100, 0);
    int lx = 100 - 17, rx = 100 + 17;  // ±2 units at distance 10 with a 60° field of view
    EXPECT_EQ(QColor(image.pixel(lx, 50)), QColor(0, 255, 0));
    EXPECT_EQ(brightness(image, rx, 50), 0);
    // Light from the back: still the same for the constant one.
    auto light = std::make_shared<Node>();
    light->light = std::make_shared<Light>();
    light->setRotation({0, 1, 0, 3.14159265f});  // shines toward +Z, at the camera
    scene->rootNode()->addChildNode(light);
    image = offscreen->render(200, 100, 0);
    EXPECT_EQ(QColor(image.pixel(lx, 50)), QColor(0, 255, 0));
    EXPECT_EQ(brightness(image, rx, 50), 0);
}

TEST_F(GLRendererTest, AThousandInstancedNodesAppearInOneDrawCall) {
    auto scene = std::make_shared<Scene>();
    auto camera = std::make_shared<Node>();
    camera->camera = std::make_shared<Camera>();
    camera->camera->usesOrthographicProjection = true;
    camera->camera->orthographicScale = 20;
    camera->setPosition({0, 0, 50});
    scene->rootNode()->addChildNode(camera);
    auto quad = fixtures::disc(0.01f, 0.3f, 0.3f, 4, 1, true);
    quad->materials = {fixtures::colorMaterial(Color{1, 0, 0, 1}, LightingModel::constant)};
    for (int i = 0; i < 1000; ++i) {
        auto n = std::make_shared<Node>(quad);
        n->setPosition({-39 + 2.0f * float(i % 40), -19 + 1.6f * float(i / 40), 0});
        scene->rootNode()->addChildNode(n);
    }
    r().scene = scene;
    r().pointOfView = camera;
    QImage image = offscreen->render(400, 200, 0);
    const FrameStatistics& s = r().lastFrameStatistics();
    EXPECT_EQ(s.instancesDrawn, 1000);
    EXPECT_EQ(s.drawCalls, 1);
    // Every node shows as a red spot at its place on the 400×200 image (5 pixels per unit).
    int found = 0;
    for (int i = 0; i < 1000; ++i) {
        int x = int(std::lround(200 + 5 * (-39 + 2.0 * (i % 40)))), y = int(std::lround(100 - 5 * (-19 + 1.6 * (i / 40))));
        if (qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 50) ++found;
    }
    EXPECT_EQ(found, 1000);
}

TEST_F(GLRendererTest, CullingSimplifiedMeshesSpritesAndBatchesDrawTheSamePicture) {
    // At the window's size and at half of it, where the dots are sprites a few pixels wide.
    auto g = makeGlobeScene(1200, true);
    for (auto [w, h] : {std::pair{1280, 800}, {640, 400}}) {
        setOptimisations(false);
        QImage naive = draw(g, w, h);
        const FrameStatistics naiveStats = r().lastFrameStatistics();
        setOptimisations(true);
        QImage fast = draw(g, w, h);
        const FrameStatistics s = r().lastFrameStatistics();
        EXPECT_GT(s.instancesCulled, 400) << w;      // about half the dots are behind the planet
        EXPECT_GT(s.instancesSimplified, 400) << w;  // the rest are sprites
        EXPECT_LT(s.triangles * 20, naiveStats.triangles) << w;
        EXPECT_LT(s.drawCalls, 15) << w;  // the 56 label bands in one call
        EXPECT_GT(naiveStats.drawCalls, 56) << w;
        const auto d = fixtures::comparePictures(naive, fast);
        fixtures::writePictures(QStringLiteral("scene-optimised-%1").arg(w), naive, fast);
        EXPECT_TRUE(fixtures::lookTheSame(d)) << w << ": " << d.differingNearby << " of " << d.pixels << " differ, mean " << d.mean;
    }
}

TEST_F(GLRendererTest, FramesWithOnlyParticlesMovingReuseTheGeometryAndLookTheSame) {
    // Two copies of one scene with the same dust (one seed); one is drawn with the cached picture
    // of its geometry, the other in full every frame.
    auto dustyGlobe = [] {
        auto g = makeGlobeScene(300, false);
        g.scene->addParticleSystem(ParticleSystem::fromJson(
            R"({"birthRate": 3000, "warmupDuration": 2, "lifeSpan": 4, "speed": 2, "size": 0.25, "color": [1, 0.9, 0.8, 0.9],
                "emitter": {"radius": 20, "birthLocation": "volume"}})"));
        return g;
    };
    auto cached = dustyGlobe(), full = dustyGlobe();
    auto frames = [&](const fixtures::GlobeScene& g) {
        r().scene = g.scene;
        r().pointOfView = g.camera;
        QImage last;
        for (double t : {0.0, 0.1, 0.2}) last = offscreen->render(320, 200, t);  // the dust moves on
        return last;
    };
    r().geometryCachingEnabled = false;
    QImage reference = frames(full);
    EXPECT_FALSE(r().lastFrameStatistics().geometryReused);
    r().geometryCachingEnabled = true;
    QImage composed = frames(cached);  // the second frame keeps a copy, the third uses it
    EXPECT_TRUE(r().lastFrameStatistics().geometryReused);
    auto d = fixtures::comparePictures(reference, composed);
    fixtures::writePictures(QStringLiteral("scene-dust-cached"), reference, composed);
    EXPECT_EQ(d.differing, 0) << "the same frame, composed over the cached geometry";

    // A particle refresh: the particles alone move on, over the last frame's geometry.
    r().scene = cached.scene;
    r().pointOfView = cached.camera;
    r().beginFrame({320, 200}, 0);
    FramePlanPtr plan = r().prepareFrame(320, 200);
    offscreen->draw(*plan);
    FramePlanPtr refresh = r().prepareParticleFrame(0.1);
    ASSERT_TRUE(refresh);
    QImage refreshed = offscreen->draw(*refresh);
    EXPECT_TRUE(r().lastFrameStatistics().geometryReused);
    r().scene = full.scene;
    r().pointOfView = full.camera;
    r().geometryCachingEnabled = false;
    r().beginFrame({320, 200}, 0);
    offscreen->draw(*r().prepareFrame(320, 200));
    r().beginFrame({320, 200}, 0.1);
    QImage redrawn = offscreen->draw(*r().prepareFrame(320, 200));
    d = fixtures::comparePictures(redrawn, refreshed);
    fixtures::writePictures(QStringLiteral("scene-dust-refresh"), redrawn, refreshed);
    EXPECT_TRUE(fixtures::lookTheSame(d)) << d.differingNearby << " differ, mean " << d.mean;
}

TEST_F(GLRendererTest, ParticlesAsPointsLookLikeQuads) {
    auto dust = [] {
        auto g = makeGlobeScene(0, false, 12);
        g.scene->addParticleSystem(ParticleSystem::fromJson(
            R"({"birthRate": 4000, "warmupDuration": 1, "lifeSpan": 4, "size": 0.3, "sizeVariation": 0.25, "color": [1, 1, 1, 1],
                "emitter": {"radius": 14, "birthLocation": "volume"}})"));
        return g;
    };
    auto a = dust(), b = dust();
    r().particlePointsEnabled = false;
    QImage quads = draw(a, 640, 400);
    r().particlePointsEnabled = true;
    QImage points = draw(b, 640, 400);
    auto d = fixtures::comparePictures(quads, points);
    fixtures::writePictures(QStringLiteral("scene-particle-points"), quads, points);
    EXPECT_TRUE(fixtures::lookTheSame(d)) << d.differingNearby << " differ, mean " << d.mean;
    EXPECT_GT(d.pixels - d.differing, 0);
}

TEST_F(GLRendererTest, PicksSeeTheFrameEvaluatedLast) {
    auto g = makeGlobeScene(0, false, 20);
    draw(g);
    ASSERT_FALSE(r().hitTest({160, 100}).empty());
    g.planet->setPosition({100, 0, 0});  // out of sight, but not drawn yet
    auto hits = r().hitTest({160, 100});
    ASSERT_FALSE(hits.empty()) << "picks see what is on screen";
    EXPECT_EQ(hits.back().node, g.planet);
    const Vector3 centre = r().projectPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 160, 0.5);
    draw(g);
    EXPECT_TRUE(r().hitTest({160, 100}).empty());
}

TEST_F(GLRendererTest, DelegateRunsBeforeEachFrameAndCanMoveTheCamera) {
    struct Mover : RendererDelegate {
        NodePtr camera;
        int calls = 0;
        void updateAtTime(Renderer& renderer, double time) override {
            ++calls;
            EXPECT_EQ(renderer.pointOfView, camera);
            camera->setPosition({0, 0, 200});  // so far away the planet is a speck
        }
    } mover;
    auto g = makeGlobeScene(0, false, 20);
    mover.camera = g.camera;
    r().delegate = &mover;
    QImage image = draw(g);
    EXPECT_EQ(mover.calls, 1);
    EXPECT_EQ(brightness(image, 160, 60), 0);  // would be planet at orbit 20
}

TEST_F(GLRendererTest, TransparentGeometryBlendsOverOpaque) {
    auto scene = std::make_shared<Scene>();
    auto camera = std::make_shared<Node>();
    camera->camera = std::make_shared<Camera>();
    camera->setPosition({0, 0, 10});
    scene->rootNode()->addChildNode(camera);
    auto back = std::make_shared<Node>(fixtures::sphere(2, 24, 24));
    back->geometry->materials = {fixtures::colorMaterial(Color{0, 0, 1, 1}, LightingModel::constant)};
    auto front = std::make_shared<Node>(fixtures::sphere(1, 24, 24));
    auto glass = fixtures::colorMaterial(Color{1, 0, 0, 1}, LightingModel::constant);
    glass->transparency = 0.5f;
    front->geometry->materials = {glass};
    front->setPosition({0, 0, 4});
    // Added first, drawn last: transparency is sorted after the opaque.
    scene->rootNode()->addChildNode(front);
    scene->rootNode()->addChildNode(back);
    r().scene = scene;
    r().pointOfView = camera;
    QImage image = offscreen->render(100, 100, 0);
    QRgb centre = image.pixel(50, 50);
    EXPECT_NEAR(qRed(centre), 128, 20);  // half red over blue
    EXPECT_NEAR(qBlue(centre), 128, 20);
    EXPECT_EQ(qGreen(centre), 0);
}

TEST_F(GLRendererTest, MultisamplingIsSkippedOnSoftwareUnlessForced) {
    auto g = makeGlobeScene(0, false);
    if (r().isSoftwareRasterizer()) EXPECT_EQ(r().effectiveSamples(), 1);
    else EXPECT_EQ(r().effectiveSamples(), 4);
    r().forceMultisampling = true;
    EXPECT_GE(r().effectiveSamples(), 2);
    QImage image = draw(g);
    EXPECT_GT(brightness(image, 160, 100), 100);
}

TEST_F(GLRendererTest, StarDustIsDrawnAsSprites) {
    auto scene = std::make_shared<Scene>();
    auto camera = std::make_shared<Node>();
    camera->camera = std::make_shared<Camera>();
    scene->rootNode()->addChildNode(camera);
    auto dust = ParticleSystem::fromJson(
        R"({"birthRate": 2000, "warmupDuration": 1, "lifeSpan": 10, "size": 0.5, "color": [1, 1, 1, 1],
            "emitter": {"radius": 30, "birthLocation": "surface"}})");
    ASSERT_TRUE(dust);
    scene->addParticleSystem(dust);
    r().scene = scene;
    r().pointOfView = camera;
    QImage image = offscreen->render(200, 200, 0);
    int lit = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) lit += brightness(image, x, y) > 60;
    EXPECT_GT(lit, 20);
}

TEST_F(GLRendererTest, DaylightLightsTheHalfFacingTheSunWithATerminatorAndLeavesOtherMaterialsAsTheyWere) {
    auto g = makeGlobeScene(0, false, 20);
    auto material = g.planet->geometry->materials.at(0);
    const QImage reference = draw(g);
    ASSERT_FALSE(reference.isNull());

    // The Sun to the right (+X): the camera's light no longer counts for the planet.
    material->daylight.enabled = true;
    material->daylight.towardSun = {1, 0, 0};
    const QImage day = draw(g);
    fixtures::writePictures(QStringLiteral("scene-daylight"), reference, day);
    EXPECT_GT(brightness(day, 160 + 50, 100), 150);
    EXPECT_LT(brightness(day, 160 - 50, 100), 60);
    EXPECT_LT(brightness(day, 160 - 50, 100), brightness(reference, 160 - 50, 100) / 4);
    // The terminator runs down the middle: a faint warm line, brighter than the night beside it.
    int lineRed = 0, lineBlue = 0;
    for (int x = 156; x <= 164; ++x) {
        if (qRed(day.pixel(x, 100)) > lineRed) lineRed = qRed(day.pixel(x, 100)), lineBlue = qBlue(day.pixel(x, 100));
    }
    EXPECT_GT(lineRed, qRed(day.pixel(160 - 15, 100)) + 30);
    EXPECT_GT(lineRed, lineBlue);
    // Night is never quite black: the disc still shows against space.
    EXPECT_GT(brightness(day, 160 - 50, 100), brightness(day, 1, 1));

    // The Sun behind the planet: the visible side is night.
    material->daylight.towardSun = {0, 0, -1};
    const QImage night = draw(g);
    EXPECT_LT(brightness(night, 160, 100), 60);

    // Off again: exactly the picture without it.
    material->daylight.enabled = false;
    EXPECT_EQ(draw(g), reference);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    OffscreenRenderer renderer;
    std::string error;
    if (renderer.initialize(&error)) offscreen = &renderer;
    else std::cerr << "OpenGL unavailable: " << error << "\n";
    int result = RUN_ALL_TESTS();
    offscreen = nullptr;
    return result;
}

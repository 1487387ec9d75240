// SceneCoordinator: construction, the frame step, selection, the labels switch, categories,
// zoom, observation and the closing of the catalogue.

#include "globe/scene_coordinator.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "fake_renderer.h"
#include "fixture_catalogue.h"

namespace globe {
namespace {

using testing::FakeRenderer;
using testing::FixtureCatalogue;

// Compares each axis separately against the same tolerance, so a position passes when every
// coordinate is within eps of the expected one, by default a hundredth of a scene unit.
void expectNear(const scene::Vector3& actual, const scene::Vector3& expected, float eps = 1e-2f)
{
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Rescales v to the given length while keeping its direction, e.g. (3, 0, 4) with length 10 gives
// f = 10 / 5 = 2 and so (6, 0, 8); v must not be the zero vector.
scene::Vector3 scaled(scene::Vector3 v, float length)
{
    const float f = length / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x * f, v.y * f, v.z * f};
}

// Members are built in declaration order, so the fixture's catalogue exists before the coordinator
// is made from it, and the constructor body runs only after the renderer exists too.
class SceneCoordinatorTest : public ::testing::Test {
protected:
    SceneCoordinatorTest()
    {
        // The fake renderer draws the coordinator's own scene from its camera node, so frame steps
        // and hit tests look through the camera the coordinator moves.
        renderer.scene = coordinator->scene();
        renderer.pointOfView = coordinator->scene()->cameraNode;
    }

    // Times restart at zero on each call and advance by a sixtieth of a second, one frame step per
    // iteration.
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            coordinator->updateAtTime(renderer, i / 60.0);
        }
    }

    // Returns a pointer into the scene's dot list, which stays valid only until the dots are
    // rebuilt, for instance by a category switch; nullptr when no dot carries that index.
    const std::shared_ptr<LandmarkSCNNode>* dotOf(long index) const
    {
        for (const auto& dot : coordinator->scene()->dotsArr) {
            if (dot->index == index) return &dot;
        }
        return nullptr;
    }

    // On a miss this records a non-fatal failure and returns a default landmark, so the calling
    // test keeps running and fails on its later expectations.
    MarsLandmark landmark(int category, long index)
    {
        for (const MarsLandmark& l : fixture.catalogue().landmarksInCategory(category)) {
            if (l._index() == index) return l;
        }
        ADD_FAILURE() << "no landmark " << index;
        return {};
    }

    FixtureCatalogue fixture;
    // Held by unique_ptr so a test can destroy the coordinator early and observe what its release
    // does to the catalogue.
    std::unique_ptr<SceneCoordinator> coordinator = std::make_unique<SceneCoordinator>(fixture.catalogue());
    FakeRenderer renderer;
};

TEST_F(SceneCoordinatorTest, StartsWithTheFirstCategoryAndNoSelection)
{
    // The fixture's first category holds four landmarks, one dot each; labels stay empty until
    // they are switched on.
    EXPECT_EQ(coordinator->scene()->dotsArr.size(), 4u);
    EXPECT_TRUE(coordinator->scene()->tagsArr.empty());
    EXPECT_FALSE(coordinator->sceneSelectedTag());
    EXPECT_EQ(coordinator->categorySelection(), 0);
    EXPECT_EQ(coordinator->selectedCategoryName(), std::optional<std::string>("craters"));
    EXPECT_EQ(coordinator->categories().size(), 3u);
    EXPECT_EQ(coordinator->selectedMap(), 0);

    const SceneCameraParameters camera = coordinator->cameraParameters();
    EXPECT_EQ(camera.orbit, 30);
    EXPECT_EQ(camera.theta, 30);
    EXPECT_EQ(camera.phi, 15);
    EXPECT_EQ(camera.vTheta, 0);
    EXPECT_FALSE(coordinator->target().initialized);
    EXPECT_EQ(coordinator->target().maxSteps, 20);
    EXPECT_FALSE(coordinator->previousTouchLocation().initialized);
    EXPECT_FALSE(coordinator->gamePadPressed());

    EXPECT_EQ(coordinator->selectedLandmarkIndex(), -1);
    EXPECT_FALSE(coordinator->selectedLandmarkFlag());
    EXPECT_FALSE(coordinator->hasSelectedLandmark());
    EXPECT_EQ(coordinator->selectedFeature(), "");
    EXPECT_EQ(coordinator->selectedType(), "");
    EXPECT_EQ(coordinator->selectedLocation(), "");
    EXPECT_EQ(coordinator->selectedLongDescription(), "");

    EXPECT_FALSE(coordinator->renderingEnabled());
    EXPECT_EQ(coordinator->lastRenderer(), nullptr);
    EXPECT_EQ(coordinator->phiMax(), 89.9f);
    EXPECT_EQ(coordinator->phiMin(), -89.9f);
    EXPECT_EQ(coordinator->cameraMinZ(), 10);
    EXPECT_EQ(coordinator->cameraDefaultZ(), 32);
    EXPECT_EQ(coordinator->cameraMaxZ(), 40);
}

TEST_F(SceneCoordinatorTest, FrameStepRemembersTheRendererAndMovesOnlyWhileEnabled)
{
    renderer.showsStatistics = true;
    frames(1);
    EXPECT_EQ(coordinator->lastRenderer(), renderer.handle());
    EXPECT_FALSE(renderer.showsStatistics) << "the coordinator's display options are copied every frame";
    // While rendering is disabled the frame step leaves the camera where it started, at distance
    // 20 on +Z, not on its orbit.
    expectNear(coordinator->scene()->cameraNode->position(), {0, 0, 20});

    coordinator->setRenderingEnabled(true);
    frames(1);
    // Orbit 30, theta 30, phi 15: the horizontal radius is 30·cos 15 ≈ 28.98, so x = 28.98·sin 30
    // ≈ 14.49, y = 30·sin 15 ≈ 7.765 and z = 28.98·cos 30 ≈ 25.09.
    expectNear(coordinator->scene()->cameraNode->position(), {14.49f, 7.765f, 25.09f});

    // A renderer that goes away is forgotten without being released: picks find nothing.
    {
        // This renderer is destroyed at the end of the block, after the coordinator has remembered
        // it.
        testing::FakeRenderer other;
        other.scene = renderer.scene;
        other.pointOfView = renderer.pointOfView;
        coordinator->updateAtTime(other, 0);
        EXPECT_EQ(coordinator->lastRenderer(), other.handle());
    }
    // Once the remembered renderer is gone the handle reads as null, and both kinds of pick return
    // nothing instead of using it.
    EXPECT_EQ(coordinator->lastRenderer(), nullptr);
    EXPECT_EQ(coordinator->hitTestLastFrame(400, 300).size(), 0u);
    EXPECT_FALSE(coordinator->surfacePointAt(400, 300).has_value());
}

TEST_F(SceneCoordinatorTest, TurnToASelectedLandmarkEndsAboveItsDotAndMarksIt)
{
    coordinator->setRenderingEnabled(true);
    frames(1);
    const MarsLandmark front = landmark(0, 2);
    coordinator->selectLandmark(front);
    EXPECT_TRUE(coordinator->target().initialized);
    EXPECT_EQ(coordinator->target().index, 2);
    EXPECT_EQ(coordinator->selectedLandmarkIndex(), 2);
    EXPECT_TRUE(coordinator->hasSelectedLandmark());
    EXPECT_EQ(coordinator->selectedFeature(), "Front Crater");
    EXPECT_EQ(coordinator->selectedLocation(), "20.0S, 80.0W");
    EXPECT_EQ(coordinator->scene()->selectedIndex, -1) << "the dot is marked when the turn ends";

    // The turn lasts maxSteps, 20 frames, counted from the selection: after 19 it is still
    // running, and the twentieth ends it and marks the dot.
    frames(19);
    EXPECT_TRUE(coordinator->target().initialized);
    EXPECT_EQ(coordinator->scene()->selectedIndex, -1);
    frames(1);
    EXPECT_FALSE(coordinator->target().initialized);
    EXPECT_EQ(coordinator->scene()->selectedIndex, 2);
    const auto* dot = dotOf(2);
    ASSERT_TRUE(dot);
    EXPECT_EQ((*dot)->geometry, coordinator->scene()->selectedGeom);
    // The camera ends on the line from the centre through the dot, at the orbit distance 30, and
    // phi settles at the landmark's latitude, 20°S giving −20.
    expectNear(coordinator->scene()->cameraNode->position(), scaled((*dot)->position(), 30));
    EXPECT_NEAR(coordinator->cameraParameters().phi, -20, 1e-3);
}

TEST_F(SceneCoordinatorTest, TurnFreezesWhileRenderingIsDisabled)
{
    coordinator->selectLandmark(landmark(0, 2));
    const scene::Vector3 before = coordinator->scene()->cameraNode->position();
    // With rendering disabled the frames still reach the coordinator, and it still remembers the
    // renderer, but the turn's counter stays at zero and the camera does not move.
    frames(30);
    EXPECT_TRUE(coordinator->target().initialized);
    EXPECT_EQ(coordinator->target().counter, 0);
    EXPECT_EQ(coordinator->scene()->cameraNode->position(), before);
    EXPECT_EQ(coordinator->lastRenderer(), renderer.handle());

    coordinator->setRenderingEnabled(true);
    frames(1);
    // After enabling, the counter advances one step per frame, so 1 + 19 frames complete the
    // 20-step turn.
    EXPECT_EQ(coordinator->target().counter, 1);
    frames(19);
    EXPECT_FALSE(coordinator->target().initialized);
    EXPECT_EQ(coordinator->scene()->selectedIndex, 2);
}

TEST_F(SceneCoordinatorTest, LandmarkOfAnotherCategoryIsSelectedWithoutATurn)
{
    // Landmark 10 lives in category 1 while category 0 is shown, so it has no dot to turn to; it
    // is still recorded as the selection with its text.
    const MarsLandmark far = landmark(1, 10);
    coordinator->selectLandmark(far);
    EXPECT_EQ(coordinator->selectedLandmark(), std::optional<MarsLandmark>(far));
    EXPECT_EQ(coordinator->selectedLandmarkIndex(), 10);
    EXPECT_FALSE(coordinator->target().initialized);
    EXPECT_EQ(coordinator->selectedLongDescription(), "Far away.");
}

TEST_F(SceneCoordinatorTest, SelectionByNumberKeepsOnlyShownLandmarksAndAlwaysFlips)
{
    // An index counts only if a dot for it is shown: 10 belongs to another category and 77 to
    // none, so both give −1, like −1 itself. The flag toggles on every call, even when 2 is
    // selected twice.
    struct Case {
        long index;
        long expected;
    };
    bool flag = coordinator->selectedLandmarkFlag();
    for (const Case c : {Case{3, 3}, Case{-1, -1}, Case{10, -1}, Case{2, 2}, Case{2, 2}, Case{77, -1}}) {
        coordinator->selectLandmarkIndex(c.index);
        EXPECT_EQ(coordinator->selectedLandmarkIndex(), c.expected) << c.index;
        EXPECT_NE(coordinator->selectedLandmarkFlag(), flag) << c.index;
        flag = coordinator->selectedLandmarkFlag();
    }
    EXPECT_FALSE(coordinator->hasSelectedLandmark()) << "no list selection yet";
}

TEST_F(SceneCoordinatorTest, HitTestFindsTheDotInFrontOnly)
{
    // Before any frame there is no renderer to pick through, so every pick gives −1.
    EXPECT_EQ(coordinator->landmarkIndexAt(400, 300), -1) << "before the first frame";

    // With theta and phi at zero the camera sits on +Z, looking straight at the landmark the
    // message names.
    coordinator->editCameraParameters([](SceneCameraParameters& c) {
        c.theta = 0;
        c.phi = 0;
    });
    coordinator->setRenderingEnabled(true);
    frames(1);
    expectNear(coordinator->scene()->cameraNode->position(), {0, 0, 30});
    EXPECT_EQ(coordinator->landmarkIndexAt(400, 300), 0) << "Equator Zero faces the camera";
    EXPECT_EQ(coordinator->landmarkIndexAt(460, 220), -1) << "bare planet";
    EXPECT_EQ(coordinator->landmarkIndexAt(5, 5), -1) << "empty space";
}

TEST_F(SceneCoordinatorTest, CategorySwitchRebuildsTheDotsEvenForTheSameCategory)
{
    // Holding the shared_ptr keeps the old node alive, so comparing pointers shows that new dot
    // nodes were made even though the category did not change.
    const auto firstDot = coordinator->scene()->dotsArr.front();
    coordinator->setCategorySelection(0);
    ASSERT_EQ(coordinator->scene()->dotsArr.size(), 4u);
    EXPECT_NE(coordinator->scene()->dotsArr.front(), firstDot);

    coordinator->selectLandmarkIndex(2);
    // Labels are switched on before the change to check that a category switch leaves the 56 tags
    // in place.
    coordinator->setSceneSelectedTag(true);
    coordinator->setCategorySelection(1);
    EXPECT_EQ(coordinator->selectedCategoryName(), std::optional<std::string>("valles"));
    ASSERT_EQ(coordinator->scene()->dotsArr.size(), 1u);
    EXPECT_EQ(coordinator->scene()->dotsArr.front()->index, 10);
    EXPECT_EQ(coordinator->selectedLandmarkIndex(), 2) << "the selection is left as it is";
    EXPECT_EQ(coordinator->scene()->tagsArr.size(), 56u) << "labels survive a category change";

    coordinator->setCategorySelection(2);
    // The third category has no landmarks, so no dots are built.
    EXPECT_TRUE(coordinator->scene()->dotsArr.empty());

    // A position outside the list changes nothing but the stored value.
    coordinator->setCategorySelection(9);
    EXPECT_EQ(coordinator->categorySelection(), 9);
    EXPECT_EQ(coordinator->selectedCategoryName(), std::optional<std::string>("empty"));
}

TEST_F(SceneCoordinatorTest, LabelsSwitch)
{
    // Switching labels on twice still gives 56 tags, not twice as many, and switching off twice
    // leaves none.
    coordinator->setSceneSelectedTag(true);
    coordinator->setSceneSelectedTag(true);
    EXPECT_EQ(coordinator->scene()->tagsArr.size(), 56u);
    coordinator->setSceneSelectedTag(false);
    coordinator->setSceneSelectedTag(false);
    EXPECT_TRUE(coordinator->scene()->tagsArr.empty());
}

TEST_F(SceneCoordinatorTest, ZoomStaysWithinTheOrbitLimits)
{
    struct Case {
        float start;
        void (*zoom)(SceneCoordinator&);
        float expected;
    };
    // zoomIn and zoomOut step the orbit by one unit but clamp to [10, 40], so 10.5 gives 10, not
    // 9.5; zoomBy adds its delta under the same clamp, e.g. 30 − 0.82 = 29.18.
    const Case cases[] = {
        {10.5f, [](SceneCoordinator& c) { c.zoomIn(); }, 10},
        {10, [](SceneCoordinator& c) { c.zoomIn(); }, 10},
        {30, [](SceneCoordinator& c) { c.zoomIn(); }, 29},
        {39.5f, [](SceneCoordinator& c) { c.zoomOut(); }, 40},
        {40, [](SceneCoordinator& c) { c.zoomOut(); }, 40},
        {30, [](SceneCoordinator& c) { c.zoomBy(-100); }, 10},
        {30, [](SceneCoordinator& c) { c.zoomBy(-0.82f); }, 29.18f},
        {30, [](SceneCoordinator& c) { c.zoomBy(100); }, 40},
    };
    for (const Case& c : cases) {
        coordinator->editCameraParameters([&](SceneCameraParameters& camera) { camera.orbit = c.start; });
        c.zoom(*coordinator);
        EXPECT_FLOAT_EQ(coordinator->cameraParameters().orbit, c.expected) << c.start;
    }
}

TEST_F(SceneCoordinatorTest, DragFeedsTheOrbitVelocities)
{
    coordinator->editCameraParameters([](SceneCameraParameters& c) { c.orbit = 40; });
    // With the game pad not pressed the touch is ignored, so no starting sample is stored.
    coordinator->trackTouch(true, 5, 5);
    EXPECT_FALSE(coordinator->previousTouchLocation().initialized) << "no start sample yet";

    coordinator->setGamePadPressed(true);
    // The first call starts a drag at (100, 100); the next three each move 10 pixels right, which
    // at orbit 40 leaves vTheta at 1.5 after three iterations.
    for (int i = 0; i < 4; ++i) {
        coordinator->trackTouch(i > 0, 100 + 10 * i, 100);
    }
    EXPECT_FLOAT_EQ(coordinator->cameraParameters().vTheta, 1.5f);
    EXPECT_EQ(coordinator->touchIteration(), 3);

    coordinator->setRenderingEnabled(true);
    // One frame applies the velocity, 30 − 1.5 = 28.5, and then damps it by a factor of 0.7.
    frames(1);
    EXPECT_NEAR(coordinator->cameraParameters().theta, 28.5f, 1e-3) << "dragging right lowers theta";
    EXPECT_FLOAT_EQ(coordinator->cameraParameters().vTheta, 1.5f * 0.7f);
}

TEST_F(SceneCoordinatorTest, EveryAssignmentNotifiesEvenWithoutChange)
{
    // Each counter tallies one signal, to show that every setter notifies even when the value
    // stays the same.
    int maps = 0, tags = 0, categories = 0, names = 0, rendering = 0, pads = 0, renderers = 0;
    QObject::connect(coordinator.get(), &SceneCoordinator::selectedMapChanged, [&] { ++maps; });
    QObject::connect(coordinator.get(), &SceneCoordinator::sceneSelectedTagChanged, [&] { ++tags; });
    QObject::connect(coordinator.get(), &SceneCoordinator::categorySelectionChanged, [&] { ++categories; });
    QObject::connect(coordinator.get(), &SceneCoordinator::selectedCategoryNameChanged, [&] { ++names; });
    QObject::connect(coordinator.get(), &SceneCoordinator::renderingEnabledChanged, [&] { ++rendering; });
    QObject::connect(coordinator.get(), &SceneCoordinator::gamePadPressedChanged, [&] { ++pads; });
    QObject::connect(coordinator.get(), &SceneCoordinator::lastRendererChanged, [&] { ++renderers; });

    coordinator->setSelectedMap(0);
    coordinator->setSelectedMap(0);
    coordinator->setSceneSelectedTag(false);
    coordinator->setCategorySelection(0);
    coordinator->setCategorySelection(0);
    coordinator->setRenderingEnabled(false);
    coordinator->setGamePadPressed(false);
    frames(3);
    EXPECT_EQ(maps, 2);
    // Only one labels call was made, so one notification; the three frame steps each set the last
    // renderer again, giving 3.
    EXPECT_EQ(tags, 1);
    EXPECT_EQ(categories, 2);
    EXPECT_EQ(names, 2);
    EXPECT_EQ(rendering, 1);
    EXPECT_EQ(pads, 1);
    EXPECT_EQ(renderers, 3);
}

TEST_F(SceneCoordinatorTest, ReleasingTheCoordinatorClosesTheCatalogue)
{
    // The shared database handle outlives the coordinator, so its state can be checked after the
    // release.
    const std::shared_ptr<SQLiteDatabase> database = fixture.catalogue().openedDatabase();
    ASSERT_TRUE(database && database->isOpen());
    coordinator.reset();
    EXPECT_FALSE(database->isOpen());
    // Fetching from the catalogue after the close opens the database again and still finds the
    // three categories.
    EXPECT_EQ(fixture.catalogue().fetchCategories(MarsDataManager::categoriesStatement).size(), 3u)
        << "the catalogue reopens on its next use";
}

}  // namespace
}  // namespace globe

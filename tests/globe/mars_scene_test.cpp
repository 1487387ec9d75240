// MarsScene: construction, the dots and their looks, the label bands and the map texture rule.

#include "globe/mars_scene.h"

#include <cmath>
#include <set>

#include <gtest/gtest.h>
#include <vips/vips8>

#include "fixture_catalogue.h"
#include "globe/label_placement.h"
#include "platform/scene/constraint.h"
#include "platform/scene/fingerprint.h"
#include "platform/scene/light.h"

namespace globe {
namespace {

using testing::FixtureCatalogue;
using testing::makeLandmark;

// One degree in radians, in float precision, for the expected ring and dot positions.
constexpr float degree = 3.14159265358979f / 180;

// Compares each component separately within eps, so a mismatch reports which axis is off.
void expectNear(const scene::Vector3& actual, const scene::Vector3& expected, float eps = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Reads a ring's radius as its geometry's +x bound and its thickness as its extent along Y.
float ringRadius(const scene::Node& ring) { return ring.geometry->boundsMax().x; }
float ringHeight(const scene::Node& ring) { return ring.geometry->boundsMax().y - ring.geometry->boundsMin().y; }

// Each test gets a fresh database. The fixture is declared before the scene, so the catalogue
// exists while the scene is built and is destroyed after it.
class MarsSceneTest : public ::testing::Test {
protected:
    FixtureCatalogue fixture;
    MarsScene scene{fixture.catalogue()};
};

TEST_F(MarsSceneTest, StartsWithoutMarkersAndTheCameraAtTwenty)
{
    EXPECT_EQ(scene.selectedIndex, -1);
    EXPECT_EQ(scene.highlightedIndex, -1);
    EXPECT_TRUE(scene.dotsArr.empty());
    EXPECT_TRUE(scene.tagsArr.empty());
    EXPECT_EQ(scene.background, scene::Color::black());

    expectNear(scene.cameraNode->position(), {0, 0, 20});
    ASSERT_TRUE(scene.cameraNode->camera);
    EXPECT_FALSE(scene.cameraNode->camera->usesOrthographicProjection);
    EXPECT_EQ(scene.cameraNode->camera->fieldOfView, 60);
    EXPECT_FLOAT_EQ(scene.cameraNode->camera->screenSpaceAmbientOcclusionIntensity, 1.0f);
    ASSERT_EQ(scene.cameraNode->childNodes().size(), 1u);
    const scene::Node& light = *scene.cameraNode->childNodes().front();
    // This position is relative to the camera node, so the light sits 30 units behind the camera
    // and moves with it.
    expectNear(light.position(), {0, 0, 30});
    EXPECT_EQ(light.categoryBitMask, 2u);
    ASSERT_TRUE(light.light);
    EXPECT_EQ(light.light->type, scene::LightType::directional);
    EXPECT_FLOAT_EQ(light.light->intensity, 1100);

    // Camera and light share one look-at constraint on the centre.
    ASSERT_EQ(scene.cameraNode->constraints.size(), 1u);
    ASSERT_EQ(light.constraints.size(), 1u);
    EXPECT_EQ(scene.cameraNode->constraints.front(), light.constraints.front());
    // dynamic_cast returns null for any other constraint type, and the ASSERT then stops the test
    // before the null is dereferenced.
    const auto* lookAt = dynamic_cast<const scene::LookAtConstraint*>(light.constraints.front().get());
    ASSERT_TRUE(lookAt);
    EXPECT_TRUE(lookAt->gimbalLockEnabled);
    ASSERT_TRUE(lookAt->target());
    expectNear(lookAt->target()->worldPosition(), {0, 0, 0});
}

TEST_F(MarsSceneTest, PlanetCarriesFiveParallelsThenSixMeridians)
{
    ASSERT_TRUE(scene.planetNode);
    EXPECT_EQ(scene.planetNode->categoryBitMask, 1u);
    EXPECT_FALSE(scene.planetNode->castsShadow);
    ASSERT_EQ(scene.planetNode->geometry->materials.size(), 1u);
    EXPECT_EQ(scene.planetNode->geometry->materials.front(), scene.planetMaterial);

    const auto& rings = scene.planetNode->childNodes();
    // Five parallels and six meridians give 11 children; no dots or labels exist yet.
    ASSERT_EQ(rings.size(), 11u);
    struct Parallel {
        float radius, y, height, transparency;
    };
    const float a = 8.03f;
    const Parallel parallels[] = {
        {a * std::sin(30 * degree), a * std::cos(30 * degree), 0.03f, 0.3f},
        {a * std::sin(60 * degree), a * std::cos(60 * degree), 0.03f, 0.25f},
        {a, 0, 0.04f, 0.3f},
        {a * std::sin(60 * degree), -a * std::cos(60 * degree), 0.03f, 0.25f},
        {a * std::sin(30 * degree), -a * std::cos(30 * degree), 0.03f, 0.3f},
    };
    for (std::size_t i = 0; i < 5; ++i) {
        const scene::Node& ring = *rings[i];
        EXPECT_NEAR(ringRadius(ring), parallels[i].radius, 1e-3) << "parallel " << i + 1;
        EXPECT_NEAR(ring.position().y, parallels[i].y, 1e-3) << "parallel " << i + 1;
        EXPECT_NEAR(ringHeight(ring), parallels[i].height, 1e-5) << "parallel " << i + 1;
        ASSERT_EQ(ring.geometry->materials.size(), 1u);
        EXPECT_FLOAT_EQ(ring.geometry->materials.front()->transparency, parallels[i].transparency);
        EXPECT_TRUE(ring.geometry->materials.front()->doubleSided);
    }
    EXPECT_NEAR(ringRadius(*rings[0]), 4.015f, 1e-3);
    EXPECT_NEAR(rings[0]->position().y, 6.954f, 1e-3);

    // Meridians share one geometry; each is a full circle through both poles, 30° apart.
    for (std::size_t i = 5; i < 11; ++i) {
        // All six meridians point to one geometry object, not merely equal ones.
        EXPECT_EQ(rings[i]->geometry, rings[5]->geometry);
        // The ring's own axis (Y) ends up horizontal: the circle stands upright.
        const scene::Matrix4 t = rings[i]->transform();
        EXPECT_NEAR(t[5], 0, 1e-5) << "meridian " << i - 5;  // Y axis has no Y component
    }
    EXPECT_NEAR(ringRadius(*rings[5]), a, 1e-3);
    EXPECT_FLOAT_EQ(rings[5]->geometry->materials.front()->transparency, 0.5f);
}

TEST_F(MarsSceneTest, DotGeometriesAreSeparateWithOneMaterialEach)
{
    ASSERT_TRUE(scene.normalGeom);
    ASSERT_TRUE(scene.selectedGeom);
    ASSERT_TRUE(scene.highlightedGeom);
    EXPECT_NE(scene.selectedGeom, scene.highlightedGeom);
    // Each dot geometry holds exactly its own material. Normal dots have radius 0.05 and selected
    // dots 0.15.
    EXPECT_EQ(scene.normalGeom->materials, (std::vector{scene.normalMaterial}));
    EXPECT_EQ(scene.selectedGeom->materials, (std::vector{scene.selectedMaterial}));
    EXPECT_EQ(scene.highlightedGeom->materials, (std::vector{scene.highlightedMaterial}));
    EXPECT_NEAR(scene.normalGeom->boundsMax().x, 0.05f, 1e-4);
    EXPECT_NEAR(scene.selectedGeom->boundsMax().x, 0.15f, 1e-4);
}

TEST_F(MarsSceneTest, DotsStandOnTheSurfaceFromLatitudeAndLongitude)
{
    // Latitude is south-positive and longitude is shifted by 90. (0, 0) lands on +z, latitude 90
    // lands at the south pole (−y), and (−30, 90) lands at 30° north on +x, giving (8.1·cos30,
    // 8.1·sin30, 0).
    scene.showLandmarks({makeLandmark(4, 0, 0, "Zero"), makeLandmark(9, 90, 0), makeLandmark(12, -30, 90, "North")});
    ASSERT_EQ(scene.dotsArr.size(), 3u);
    expectNear(scene.dotsArr[0]->position(), {0, 0, 8.1f});
    expectNear(scene.dotsArr[1]->position(), {0, -8.1f, 0});
    expectNear(scene.dotsArr[2]->position(), {8.1f * std::cos(30 * degree), 8.1f * std::sin(30 * degree), 0});
    EXPECT_EQ(scene.dotsArr[0]->index, 4);
    EXPECT_EQ(scene.dotsArr[0]->feature, "Zero");
    // A landmark without a feature name gets an empty string.
    EXPECT_EQ(scene.dotsArr[1]->feature, "");
    for (const auto& dot : scene.dotsArr) {
        EXPECT_EQ(dot->parentNode(), scene.planetNode);
        EXPECT_EQ(dot->geometry, scene.normalGeom);
        EXPECT_EQ(dot->scale(), scene.normalScale);
        EXPECT_FALSE(dot->castsShadow);
        EXPECT_EQ(dot->renderingOrder, MarsScene::normalDotOrder);
        // The size kept closer than orbit 30, then the disc turned to the camera.
        ASSERT_EQ(dot->constraints.size(), 2u);
        const auto* size = dynamic_cast<const scene::ScreenSizeConstraint*>(dot->constraints.front().get());
        ASSERT_TRUE(size);
        // 30 − 8.1 = 21.9 is the camera's distance to a dot facing it from orbit 30.
        EXPECT_NEAR(size->referenceDistance, 30 - 8.1f, 1e-4);
        const auto* billboard = dynamic_cast<const scene::BillboardConstraint*>(dot->constraints.back().get());
        ASSERT_TRUE(billboard);
        EXPECT_EQ(billboard->freeAxes, scene::BillboardAxis::all);
    }

    // A new list replaces the old dots; an empty list leaves none.
    const std::size_t childrenWithDots = scene.planetNode->childNodes().size();
    scene.showLandmarks({});
    EXPECT_TRUE(scene.dotsArr.empty());
    EXPECT_EQ(scene.planetNode->childNodes().size(), childrenWithDots - 3);
}

TEST_F(MarsSceneTest, DaylightComesFromTheSunsPointOnTheGlobeAndLeavesEverythingAsItWasWhenHidden)
{
    // The Sun's direction lands where a dot at the same place stands: catalogue latitude is
    // stored south-positive and longitude as east + 90, so 30° N 45° W is (-30, 45).
    const struct {
        double latitude, westLongitude;
    } places[] = {{0, 0}, {0, 90}, {25, 270}, {-25.2, 174.7}, {30, 45}, {-89, 10}};
    for (const auto& p : places) {
        // A west longitude w becomes east −w, then globe longitude −w + 90. For example, 30° N 45°
        // W becomes makeLandmark(1, −30, 45).
        const double east = -p.westLongitude;
        scene.showLandmarks({makeLandmark(1, -p.latitude, east + 90)});
        ASSERT_EQ(scene.dotsArr.size(), 1u);
        const scene::Vector3 dot = scene.dotsArr[0]->position();
        // Dividing the dot's position by the dot radius 8.1 gives its unit direction, which must
        // match the Sun's direction for the same place.
        expectNear(MarsScene::surfaceDirection(p.latitude, p.westLongitude), {dot.x / 8.1f, dot.y / 8.1f, dot.z / 8.1f});
    }

    // Copies the whole material by value so the state after hideDaylight can be compared against
    // it.
    const scene::Material before = *scene.planetMaterial;
    scene.showDaylight(25, 270);  // 25° N 90° E
    EXPECT_TRUE(scene.showsDaylight());
    EXPECT_TRUE(scene.planetMaterial->daylight.enabled);
    expectNear(scene.planetMaterial->daylight.towardSun, MarsScene::surfaceDirection(25, 270));
    // The camera's light still travels with it for the dots, graticule and labels.
    ASSERT_EQ(scene.cameraNode->childNodes().size(), 1u);
    EXPECT_TRUE(scene.cameraNode->childNodes().front()->light);

    scene.hideDaylight();
    EXPECT_FALSE(scene.showsDaylight());
    // The fingerprints cover every material field, so any field left changed by daylight fails the
    // comparison.
    scene::Fingerprint a, b;
    a.add(before);
    b.add(*scene.planetMaterial);
    EXPECT_EQ(a.value(), b.value());
}

TEST_F(MarsSceneTest, HighlightAndSelectionLooks)
{
    scene.showLandmarks({makeLandmark(1, 0, 0, "One"), makeLandmark(2, 10, 10, "Two"), makeLandmark(3, 20, 20)});
    // Classifies a dot only when its geometry, scale and rendering order all agree with one look;
    // any mixture yields '?'. A highlighted dot uses selectedScale, not a scale of its own.
    auto lookOf = [&](std::size_t i) {
        const auto& dot = *scene.dotsArr[i];
        if (dot.geometry == scene.selectedGeom && dot.scale() == scene.selectedScale &&
            dot.renderingOrder == MarsScene::selectedDotOrder)
            return 's';
        if (dot.geometry == scene.highlightedGeom && dot.scale() == scene.selectedScale &&
            dot.renderingOrder == MarsScene::highlightedDotOrder)
            return 'h';
        if (dot.geometry == scene.normalGeom && dot.scale() == scene.normalScale &&
            dot.renderingOrder == MarsScene::normalDotOrder)
            return 'n';
        return '?';
    };
    auto looks = [&] { return std::string{lookOf(0), lookOf(1), lookOf(2)}; };

    // highlightLandmark returns the hovered dot's feature name.
    EXPECT_EQ(scene.highlightLandmark(2), "Two");
    EXPECT_EQ(looks(), "nhn");
    EXPECT_EQ(scene.highlightedIndex, 2);

    EXPECT_EQ(scene.highlightLandmark(3), "") << "a dot without a feature name";
    EXPECT_EQ(looks(), "nnh");

    // Selecting a dot clears the highlight index.
    scene.markSelectedLandmark(1);
    EXPECT_EQ(looks(), "snn");
    EXPECT_EQ(scene.selectedIndex, 1);
    EXPECT_EQ(scene.highlightedIndex, -1);

    // Hovering the selected dot keeps it selected and names nothing.
    EXPECT_EQ(scene.highlightLandmark(1), "");
    EXPECT_EQ(scene.highlightedIndex, -1);
    EXPECT_EQ(looks(), "snn");

    EXPECT_EQ(scene.highlightLandmark(2), "Two");
    EXPECT_EQ(looks(), "shn");
    // −1 clears the highlight and returns an empty name.
    EXPECT_EQ(scene.highlightLandmark(-1), "");
    EXPECT_EQ(looks(), "snn");

    // An index no dot has leaves every dot normal.
    scene.markSelectedLandmark(99);
    EXPECT_EQ(looks(), "nnn");
    EXPECT_EQ(scene.selectedIndex, -1);

    // The selection survives a new dot list and shows again on the next look change.
    scene.markSelectedLandmark(2);
    scene.showLandmarks({makeLandmark(2, 10, 10, "Two")});
    EXPECT_EQ(scene.selectedIndex, 2);
    // A new list draws every dot normal even though selectedIndex is still 2.
    EXPECT_EQ(lookOf(0), 'n');
    scene.highlightLandmark(-1);
    // The next look change reapplies the kept selection to the new dot.
    EXPECT_EQ(lookOf(0), 's');
}

TEST_F(MarsSceneTest, LabelsAreAddedOnceAndRemoved)
{
    // Counts the rings alone, since no dots or labels have been added.
    const std::size_t bare = scene.planetNode->childNodes().size();
    scene.showLabels(false);
    EXPECT_TRUE(scene.tagsArr.empty());

    scene.showLabels(true);
    // 56 bands are added, and a second showLabels(true) adds none.
    ASSERT_EQ(scene.tagsArr.size(), 56u);
    scene.showLabels(true);
    EXPECT_EQ(scene.tagsArr.size(), 56u);
    EXPECT_EQ(scene.planetNode->childNodes().size(), bare + 56);

    std::set<std::string> images;
    for (const auto& band : scene.tagsArr) {
        // Each band's name is its label image, so repeated images collapse in the set.
        images.insert(band->name);
        EXPECT_EQ(band->categoryBitMask, 4u);
        EXPECT_FALSE(band->castsShadow);
        ASSERT_EQ(band->geometry->materials.size(), 1u);
        const scene::Material& material = *band->geometry->materials.front();
        EXPECT_EQ(material.lightingModel, scene::LightingModel::constant);
        EXPECT_FLOAT_EQ(material.transparency, 0.9f);
        EXPECT_FLOAT_EQ(material.shininess, 0.8f);
        EXPECT_EQ(material.diffuse.wrapS, scene::WrapMode::clamp);
    }
    EXPECT_EQ(images.size(), 55u) << "label35 is placed twice";

    scene.showLabels(false);
    EXPECT_TRUE(scene.tagsArr.empty());
    EXPECT_EQ(scene.planetNode->childNodes().size(), bare);
}

TEST_F(MarsSceneTest, LabelBandFollowsItsCircleOfLatitude)
{
    const float r = 8.08f;
    // A latitude argument of −90 puts the band 90° from the north pole, on the equator. The band
    // is then turned by 166° about Y.
    const scene::NodePtr equator = scene.addLabel(scene.planetNode, "label18", 0.9f, r, -90, 166);
    ASSERT_TRUE(equator);
    EXPECT_NEAR(equator->position().y, 0, 1e-5);
    // The turn about Y changes the orientation only.
    EXPECT_NEAR(equator->position().x, 0, 1e-5);
    EXPECT_NEAR(equator->position().z, 0, 1e-5);
    // The rotation is an axis and angle, with the axis in xyz and the angle in radians in w: 166°
    // ≈ 2.897.
    const scene::Vector4 turn = equator->rotation();
    EXPECT_NEAR(std::fabs(turn.y), 1, 1e-5);
    EXPECT_NEAR(turn.w, 166 * degree, 1e-4);

    // Top edge 4° nearer the north pole, bottom edge 5° nearer the south pole.
    const auto* positions = equator->geometry->source(scene::SourceSemantic::vertex);
    ASSERT_TRUE(positions);
    // The first vertex lies on the bottom edge and the last on the top edge. Their distance from
    // the Y axis is r times the sine of the angle from the north pole: 8.08·sin95 ≈ 8.049 and
    // 8.08·sin86 ≈ 8.060.
    const scene::Vector3 bottomFirst = positions->vectors.front();
    const scene::Vector3 topLast = positions->vectors.back();
    EXPECT_NEAR(std::hypot(bottomFirst.x, bottomFirst.z), r * std::sin(95 * degree), 1e-3);
    EXPECT_NEAR(std::hypot(topLast.x, topLast.z), r * std::sin(86 * degree), 1e-3);

    const scene::NodePtr north = scene.addLabel(scene.planetNode, "label9", 0.9f, r, -35, 55);
    ASSERT_TRUE(north);
    // −35 puts the band 35° from the north pole, so y = 8.08·cos35 ≈ 6.62.
    EXPECT_NEAR(north->position().y, r * std::cos(35 * degree), 1e-3);
    // Without a parent, no band is made.
    EXPECT_FALSE(scene.addLabel(nullptr, "label9", 0.9f, r, -35, 55));
}

TEST(MapTextureRule, LargeImagesShrinkToFitWithinTwoThousandPixels)
{
    const imaging::Image big(vips::VImage::black(4096, 2048, vips::VImage::option()->set("bands", 3)));
    // 4096 is over the first limit of 4000, and the result is 2048×1024, halving both sides so the
    // 2:1 aspect is kept.
    const imaging::Image fitted = MarsScene::fitToImageLimits(big, {4000, 4000}, {16384, 16384});
    EXPECT_EQ(fitted.extent(), (imaging::Rect{0, 0, 2048, 1024}));

    // The image fits both limits exactly (its height equals the output limit of 2048), so it is
    // returned unchanged.
    const imaging::Image within = MarsScene::fitToImageLimits(big, {4096, 4096}, {8192, 2048});
    EXPECT_EQ(within.extent(), (imaging::Rect{0, 0, 4096, 2048}));

    // The output limit counts as well.
    EXPECT_EQ(MarsScene::fitToImageLimits(big, {16384, 16384}, {4096, 1024}).extent(),
              (imaging::Rect{0, 0, 2048, 1024}));
}

TEST_F(MarsSceneTest, MapWithoutImageOrFileNameOrOutsideTheListGivesAPlainPlanet)
{
    // Map 0 names a file that does not exist, map 1 has no file name, and indices 2 and −1 lie
    // outside the two maps. None of them gives a texture.
    EXPECT_EQ(scene.mapTexture(0), nullptr);
    // With no map, the planet's material has no diffuse image.
    EXPECT_TRUE(scene.planetMaterial->diffuse.isEmpty());
    EXPECT_EQ(scene.mapTexture(1), nullptr);
    EXPECT_EQ(scene.mapTexture(2), nullptr);
    EXPECT_EQ(scene.mapTexture(-1), nullptr);
}

}  // namespace
}  // namespace globe

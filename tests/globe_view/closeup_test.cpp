// The globe up close in a real window: dots that keep their size on the screen, the selected
// look on top of its neighbours, the names placed over the globe, and the hover tag. Positions
// come from projecting the scene; pictures for review go to the build tree.

#include <QApplication>
#include <QDialog>
#include <QLineF>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/mars_data_manager.h"
#include "globe/mars_scene.h"
#include "globe_view_fixture.h"
#include "platform/scene/constraint.h"
#include "platform/scene/gl/scene_view.h"
#include "platform/ui/layout_metrics.h"
#include "view_test_support.h"

namespace globe {
namespace {

using viewtest::waitUntil;

class GlobeCloseUpTest : public GlobeViewTest {
protected:
    MarsLandmark craterNamed(const std::string& name)
    {
        for (const MarsLandmark& l : MarsDataManager::shared().landmarksInCategory(0))
            if (l._feature() == name) return l;
        ADD_FAILURE() << "no crater " << name;
        return {};
    }
    float closest() { return coordinator().limits().cameraMinZ; }
    scene::GLRenderer& renderer() { return mars().sceneView().renderer(); }
    // Pictures shown by the view so far.
    int swaps()
    {
        if (!counting_) {
            counting_ = true;
            QObject::connect(&mars().sceneView(), &scene::SceneView::frameSwapped, &mars(), [this] { ++swaps_; });
        }
        return swaps_;
    }
    // Drawn, and no name still fading; with `since` (the count of pictures shown before a
    // change), also a picture shown after it.
    void settle(int since = -1)
    {
        if (since >= 0) ASSERT_TRUE(waitUntil([&] { return swaps() > since; }));
        ASSERT_TRUE(host->waitUntilDrawn());
        const bool faded = waitUntil([&] { return !renderer().screenTextAnimating(); });
        if (!faded) {
            for (const scene::ScreenText& t : renderer().lastScreenTexts())
                ADD_FAILURE() << "still fading: " << t.text << " " << t.kind << " " << t.opacity;
        }
        ASSERT_TRUE(faded);
        ASSERT_TRUE(host->waitUntilDrawn());
    }
    QImage picture() { return mars().sceneView().grabFramebuffer(); }
    void select(const MarsLandmark& landmark)
    {
        host->selection.set(landmark);
        ASSERT_TRUE(waitUntil([&] { return coordinator().scene()->selectedIndex == landmark._index(); }));
    }
    int swaps_ = 0;
    bool counting_ = false;

    void showMap(int map)
    {
        coordinator().scene()->planetMaterial->diffuse.setImage(coordinator().scene()->mapTexture(map));
        coordinator().setSelectedMap(map);
    }
};

// Pixels within `radius` of `centre` that are clearly red (the selected look's rings).
int redPixelsAround(const QImage& image, QPointF centre, double radius)
{
    int count = 0;
    for (int y = int(centre.y() - radius); y <= int(centre.y() + radius); ++y) {
        for (int x = int(centre.x() - radius); x <= int(centre.x() + radius); ++x) {
            if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
            if (std::hypot(x - centre.x(), y - centre.y()) > radius) continue;
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 140 && c.red() > 2 * c.green() && c.red() > 2 * c.blue()) ++count;
        }
    }
    return count;
}

// Pixels that differ between two pictures of the same size.
int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++count;
    return count;
}

TEST_F(GlobeCloseUpTest, AtTheClosestOrbitJezerosSelectedLookLiesOverItsNeighbours)
{
    open();
    const MarsLandmark jezero = craterNamed("Jezero");
    select(jezero);
    host->face(jezero, closest());
    settle();
    const std::optional<QPointF> dot = host->dotOnScreen(jezero._index());
    ASSERT_TRUE(dot.has_value());
    const QImage selected = picture();
    viewtest::savePicture(host->window(), "closeup-jezero-selected");

    // Hartwell's dot, 7 km away, lies under the selected look: the pick finds Jezero.
    EXPECT_EQ(coordinator().landmarkIndexAt(dot->x(), dot->y()), jezero._index());
    // Without the selection the same place shows (almost) no red.
    const int before = swaps();
    coordinator().scene()->markSelectedLandmark(-1);
    settle(before);
    const QImage plain = picture();
    const int withLook = redPixelsAround(selected, *dot, 24), without = redPixelsAround(plain, *dot, 24);
    EXPECT_GE(withLook, 40) << "the selected look's red rings show around Jezero";
    EXPECT_GT(withLook, 4 * without + 20);
}

TEST_F(GlobeCloseUpTest, DotsKeepTheirSizeOnTheScreenAsTheCameraComesCloserAndPicksFollow)
{
    open();
    const MarsLandmark gale = host->landmark(galeIndex);
    // Gale's dot alone, so that no neighbour covers it, and no names that change with it.
    coordinator().scene()->screenTextLayout = nullptr;
    for (const auto& dot : coordinator().scene()->dotsArr) dot->hidden = dot->index != galeIndex;
    std::vector<double> drawn;
    for (const float orbit : {30.0f, 20.0f, 14.0f, closest()}) {
        host->face(gale, orbit);
        settle();
        const QImage with = picture();
        const std::optional<QPointF> centre = host->dotOnScreen(galeIndex);
        ASSERT_TRUE(centre.has_value());
        // The pick's reach, in four directions.
        double reach = 0;
        for (const QPointF direction : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)}) {
            double r = 0;
            while (r < 300 && coordinator().landmarkIndexAt(centre->x() + direction.x() * r, centre->y() + direction.y() * r) ==
                                  galeIndex)
                r += 0.5;
            reach += r / 4;
        }
        const int before = swaps();
        for (auto& dot : coordinator().scene()->dotsArr) dot->hidden = true;
        settle(before);
        const QImage without = picture();
        for (const auto& dot : coordinator().scene()->dotsArr) dot->hidden = dot->index != galeIndex;
        // The drawn disc: the pixels it changes, as the radius of a disc of that area.
        const double radius = std::sqrt(differingPixels(with, without) / M_PI);
        drawn.push_back(radius);
        EXPECT_NEAR(reach, radius, 2.0) << "orbit " << orbit << ": picks reach as far as the dot is drawn";
        EXPECT_GT(radius, 4.0) << "orbit " << orbit;
    }
    for (std::size_t i = 1; i < drawn.size(); ++i)
        EXPECT_NEAR(drawn[i], drawn[0], 1.5) << "zooming in does not grow the dot on the screen";
}

TEST_F(GlobeCloseUpTest, AtTheStartOrbitTheDotsAreDrawnAsTheyWere)
{
    open();
    coordinator().scene()->removeAllParticleSystems();  // the star dust moves between pictures
    settle();
    ASSERT_NEAR(coordinator().cameraParameters().orbit, 30.0f, 1e-3f);
    const QImage kept = picture();
    viewtest::savePicture(host->window(), "closeup-start-orbit");
    // The same dots without the size they keep up close: only the billboard.
    const int before = swaps();
    for (const auto& dot : coordinator().scene()->dotsArr) dot->constraints = {dot->constraints.back()};
    settle(before);
    EXPECT_EQ(differingPixels(kept, picture()), 0);
}

TEST_F(GlobeCloseUpTest, PlacedNamesNeverOverlapEachOtherTheBandsOrTheLegend)
{
    open();
    coordinator().setSceneSelectedTag(true);  // the bands
    const MarsLandmark jezero = craterNamed("Jezero");
    select(jezero);
    ASSERT_TRUE(mars().shownLegend().has_value());
    const QRect legend(platform::ui::defaultPadding,
                       mars().height() - platform::ui::defaultPadding - MarsView::legendLift - MarsView::legendHeight,
                       MarsView::legendWidth, MarsView::legendHeight);
    struct View {
        const char* name;
        float theta, phi, orbit;
        bool jezeroInView;
    };
    const View views[] = {
        {"jezero-closest", float(jezero._longitude()), float(-jezero._latitude()), closest(), true},
        {"jezero-near", float(jezero._longitude()) + 4, float(-jezero._latitude()) - 3, 16, true},
        {"noachis", 120, -20, 12, false},
        {"tharsis", 340, 0, 18, false},
        {"start", 0, 0, 30, false},
        {"far", 250, 30, 40, false},
    };
    int placesSeen = 0;
    for (const View& v : views) {
        coordinator().editCameraParameters([&](SceneCameraParameters& c) {
            c.theta = v.theta, c.phi = v.phi, c.orbit = v.orbit, c.vTheta = 0, c.vPhi = 0;
        });
        settle();
        viewtest::savePicture(host->window(), std::string("closeup-names-") + v.name);
        const std::vector<scene::ScreenText> texts = renderer().lastScreenTexts();
        std::vector<std::pair<QRectF, std::string>> boxes;
        bool jezeroNamed = false;
        for (const scene::ScreenText& t : texts) {
            if (t.opacity <= 0) continue;
            const QRectF r(t.origin.x, t.origin.y, t.size.width, t.size.height);
            if (t.kind == "place") {
                ++placesSeen;
                if (t.text == "Jezero") jezeroNamed = true;
                EXPECT_FALSE(r.intersects(QRectF(legend))) << v.name << ": " << t.text << " over the legend";
                EXPECT_TRUE(QRectF(0, 0, mars().width(), mars().height()).contains(r)) << v.name << ": " << t.text;
            }
            for (const auto& [other, name] : boxes)
                EXPECT_FALSE(r.intersects(other)) << v.name << ": " << t.text << " overlaps " << name;
            boxes.emplace_back(r, t.text);
        }
        if (v.jezeroInView) EXPECT_TRUE(jezeroNamed) << v.name << ": the selected name is always shown";
    }
    EXPECT_GT(placesSeen, 10) << "names appear up close";
}

TEST_F(GlobeCloseUpTest, TheHoverTagFollowsThePointerAndClearsWhenItLeavesOrADialogOpens)
{
    open();
    const MarsLandmark gale = host->landmark(galeIndex);
    host->face(gale, 20);
    const std::optional<QPointF> dot = host->dotOnScreen(galeIndex);
    ASSERT_TRUE(dot.has_value());
    QApplication::setActiveWindow(&host->window());
    ASSERT_TRUE(waitUntil([&] { return host->window().isActiveWindow(); }));
    viewtest::mouseMove(mars(), QPointF(2, 2));  // from elsewhere: the pointer may be on the dot already
    viewtest::mouseMove(mars(), *dot);
    EXPECT_EQ(mars().hoverTagText(), "Gale");
    const QRect tag = mars().hoverTagGeometry();
    EXPECT_LT(QLineF(QPointF(tag.topLeft()), *dot).length(), 40) << "next to the pointer";
    EXPECT_FALSE(tag.contains(dot->toPoint())) << "not under it";
    ASSERT_TRUE(host->waitUntilDrawn());
    viewtest::savePicture(host->window(), "closeup-hover-tag");

    // Over bare planet: no tag. Back on the dot, then the pointer leaves the globe.
    const std::optional<QPointF> bare = host->barePlanetPoint();
    ASSERT_TRUE(bare.has_value());
    viewtest::mouseMove(mars(), *bare);
    EXPECT_EQ(mars().hoverTagText(), "");
    viewtest::mouseMove(mars(), *dot);
    EXPECT_EQ(mars().hoverTagText(), "Gale");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&mars(), &leave);
    EXPECT_EQ(mars().hoverTagText(), "");
    EXPECT_EQ(mars().bottomLabelString(), "Gale") << "the bottom label keeps its text";

    // A dialog opening over the window takes the tag away.
    viewtest::mouseMove(mars(), *bare);
    viewtest::mouseMove(mars(), *dot);
    ASSERT_EQ(mars().hoverTagText(), "Gale");
    QDialog dialog(&host->window());
    dialog.setModal(true);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    EXPECT_TRUE(waitUntil([&] { return mars().hoverTagText().isEmpty(); }));
    dialog.close();

    // Over the selected dot the tag would repeat the name drawn beside it: no tag there.
    select(gale);
    QApplication::setActiveWindow(&host->window());
    ASSERT_TRUE(waitUntil([&] { return host->window().isActiveWindow(); }));
    const std::optional<QPointF> selected = host->dotOnScreen(galeIndex);
    ASSERT_TRUE(selected.has_value());
    viewtest::mouseMove(mars(), *bare);
    viewtest::mouseMove(mars(), *selected);
    EXPECT_EQ(coordinator().landmarkIndexAt(selected->x(), selected->y()), galeIndex);
    EXPECT_EQ(mars().hoverTagText(), "");
}

TEST_F(GlobeCloseUpTest, PicturesOfEachMapAtTheStartAndClosestOrbits)
{
    open();
    const MarsLandmark jezero = craterNamed("Jezero");
    select(jezero);
    const int maps = int(MarsDataManager::shared().fetchMaps(MarsDataManager::mapsStatement).size());
    ASSERT_EQ(maps, 5);
    for (int map = 0; map < maps; ++map) {
        showMap(map);
        for (const float orbit : {30.0f, closest()}) {
            host->face(jezero, orbit);
            settle();
            viewtest::savePicture(host->window(), "closeup-map" + std::to_string(map) + "-orbit" +
                                                      std::to_string(int(orbit)));
        }
    }
}

// Review pictures of the sharper surface: Gale's mound and the walls of Valles Marineris at the
// closest orbit, shaded as before (the normal map at half the size, trilinear filtering only)
// and as now; the two pictures must differ.
TEST_F(GlobeCloseUpTest, PicturesOfTheSurfaceUpCloseAsBeforeAndNow)
{
    open();
    coordinator().scene()->removeAllParticleSystems();
    for (const auto& dot : coordinator().scene()->dotsArr) dot->hidden = true;
    scene::Material& planet = *coordinator().scene()->planetMaterial;
    const scene::ImagePtr sharp = planet.normal.image();
    ASSERT_TRUE(sharp);
    const float anisotropy = planet.normal.maxAnisotropy;
    const auto shade = [&](bool now) {
        planet.normal.setImage(now ? sharp : sharp->halved());
        planet.diffuse.maxAnisotropy = planet.normal.maxAnisotropy = now ? anisotropy : 1;
    };
    std::vector<std::pair<std::string, MarsLandmark>> places;
    const auto categories = MarsDataManager::shared().fetchCategories(MarsDataManager::categoriesStatement);
    for (int c = 0; c < int(categories.size()); ++c)
        for (const MarsLandmark& l : MarsDataManager::shared().landmarksInCategory(c))
            if (l._feature() == "Gale" || l._feature() == "Valles Marineris") places.emplace_back(*l._feature(), l);
    ASSERT_EQ(places.size(), 2u);
    for (const auto& [name, landmark] : places) {
        std::string slug = name == "Gale" ? "gale" : "valles-marineris";
        QImage pictures[2];
        for (const bool now : {false, true}) {
            shade(now);
            host->face(landmark, closest());
            settle();
            pictures[now] = picture();
            viewtest::savePicture(host->window(), "closeup-surface-" + slug + (now ? "-now" : "-before"));
        }
        EXPECT_GT(differingPixels(pictures[0], pictures[1]), 1000) << name;
    }
    shade(true);
}

}  // namespace
}  // namespace globe

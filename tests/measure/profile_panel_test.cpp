// The profile panel in a real window: the plot follows the pointer, the layer choice follows the
// keyboard, the figures follow the layer, both palettes draw; pictures go to the build tree.

#include "measure/view/profile_panel.h"
#include "measure/view/profile_plot.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

#include "view_test_support.h"

namespace measure {
namespace {

PathProfile shippedProfile() {
    auto grids = globe::SurfaceGrids::load(std::filesystem::path(AREOLUX_TEST_RESOURCE_DIR) / "surface_grids.bin");
    EXPECT_TRUE(std::holds_alternative<globe::SurfaceGrids>(grids));
    const globe::SurfaceReadout readout(std::move(std::get<globe::SurfaceGrids>(grids)));
    // Bradbury Landing, Olympus Mons' summit, Hellas' floor.
    const std::vector<SurfacePoint> path{{-4.5895, 137.4417}, {18.65, 226.2}, {-42.4, 70.5}};
    return profileAlongPath(path, false, readout);
}

class ProfilePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        viewtest::applyTheme(viewtest::Theme::light);
        panel_.resize(820, 260);
        panel_.setProfile(profile_);
        panel_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel_));
        panel_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&panel_));
    }

    PathProfile profile_ = shippedProfile();
    ProfilePanel panel_;
};

TEST_F(ProfilePanelTest, HoveringTheCurveMarksTheSampleUnderThePointer) {
    ProfilePlot& plot = panel_.plot();
    QSignalSpy hovered(&plot, &ProfilePlot::sampleHovered);
    QSignalSpy left(&plot, &ProfilePlot::hoverLeft);
    // The pointer over the first segment's end: Olympus Mons' summit.
    const double summitKm = profile_.segmentEndsKm[0];
    viewtest::mouseMove(plot, QPointF(plot.xOfDistance(summitKm), plot.height() / 2.0));
    ASSERT_TRUE(viewtest::waitUntil([&] { return !hovered.isEmpty(); }, 10000));
    const auto index = hovered.last().at(0).value<std::size_t>();
    ASSERT_LT(index, profile_.samples.size());
    // Within one pixel of distance of the summit, and marked there.
    const double kmPerPixel = profile_.totalKm / (plot.width() - 86.0);
    EXPECT_NEAR(profile_.samples[index].distanceKm, summitKm, kmPerPixel);
    ASSERT_TRUE(plot.markedDistance());
    EXPECT_EQ(*plot.markedDistance(), profile_.samples[index].distanceKm);
    EXPECT_GT(profile_.samples[index].value(globe::SurfaceLayer::elevation), 15000);
    EXPECT_TRUE(std::filesystem::exists(viewtest::savePicture(panel_, "profile-panel-hover-light")));
    // Out of the plot: the mark goes.
    viewtest::mouseMove(panel_, QPointF(4, 4));
    ASSERT_TRUE(viewtest::waitUntil([&] { return !plot.markedDistance(); }, 10000));
    EXPECT_FALSE(left.isEmpty());
    // The globe's hover marks the plot from outside.
    plot.markDistance(1000);
    EXPECT_EQ(plot.markedDistance(), 1000);
}

TEST_F(ProfilePanelTest, TheLayerChoiceChangesTheCurveAndTheFigures) {
    EXPECT_EQ(panel_.summary().text(), ProfilePanel::summaryText(profile_, globe::SurfaceLayer::elevation));
    EXPECT_TRUE(panel_.summary().text().startsWith(QStringLiteral("Min \u2212"))) << panel_.summary().text().toStdString();
    EXPECT_TRUE(panel_.summary().text().contains(QStringLiteral(" m · Max "))) << panel_.summary().text().toStdString();
    EXPECT_TRUE(panel_.summary().text().endsWith(QString::number(profile_.totalKm, 'f', 1) + QStringLiteral(" km")));
    const QImage before = panel_.plot().grab().toImage();
    // The keyboard picks the next layer, as a user would.
    panel_.layerChoice().setFocus();
    ASSERT_TRUE(viewtest::waitUntil([&] { return panel_.layerChoice().hasFocus(); }, 10000));
    QTest::keyClick(&panel_.layerChoice(), Qt::Key_Down);
    ASSERT_TRUE(viewtest::waitUntil([&] { return panel_.plot().layer() == globe::SurfaceLayer::freeAirGravity; }, 10000));
    EXPECT_TRUE(panel_.summary().text().contains(QStringLiteral("mGal"))) << panel_.summary().text().toStdString();
    ASSERT_TRUE(viewtest::waitUntil([&] { return panel_.plot().grab().toImage() != before; }, 10000));
    EXPECT_TRUE(std::filesystem::exists(viewtest::savePicture(panel_, "profile-panel-free-air-light")));
}

TEST_F(ProfilePanelTest, DrawsInTheLightAndTheDarkPalette) {
    for (const viewtest::Theme theme : {viewtest::Theme::light, viewtest::Theme::dark}) {
        viewtest::applyTheme(theme);
        const QPalette palette = viewtest::palette(theme);
        ASSERT_TRUE(viewtest::waitUntil(
            [&] {
                const QImage picture = panel_.plot().grab().toImage();
                // The plot's ground in the theme's base colour, the curve in its highlight.
                return viewtest::pixelsNear(picture, palette.color(QPalette::Base), 12) > picture.width() * picture.height() / 2 &&
                       viewtest::pixelsNear(picture, palette.color(QPalette::Highlight), 40) > 300;
            },
            10000))
            << viewtest::themeName(theme);
        EXPECT_TRUE(std::filesystem::exists(
            viewtest::savePicture(panel_, std::string("profile-panel-") + viewtest::themeName(theme))));
    }
}

TEST(ProfilePlotEmpty, SaysThereIsNoPath) {
    ProfilePanel panel;
    panel.resize(400, 200);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_TRUE(panel.summary().text().isEmpty());
    viewtest::mouseMove(panel.plot(), QPointF(200, 100));  // nothing to hover, nothing breaks
    EXPECT_FALSE(panel.plot().markedDistance());
}

}  // namespace
}  // namespace measure

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

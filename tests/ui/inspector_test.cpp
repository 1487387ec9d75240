// The landmark inspector, side panel and popover, in real windows: the empty state, the details
// and their picture rules, "Copy", and the picture preview.

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "fixture_catalogue.h"
#include "globe/scene_coordinator.h"
#include "imaging/display_image.h"
#include "platform/ui/content_unavailable_view.h"
#include "ui/custom_scroll_view.h"
#include "ui/inspector_parts.h"
#include "ui/inspector_view.h"
#include "ui/inspector_view_popover.h"
#include "ui/landmark_picture.h"
#include "ui/rover_site_page.h"
#include "view_test_support.h"

namespace ui {
namespace {

// A landmark record as the catalogue makes it.
MarsLandmark landmark(int index, std::optional<std::string> feature, std::optional<std::string> imageName,
                      std::optional<std::string> description, std::optional<std::string> type = "Crater",
                      std::optional<std::string> location = "5.37S, 137.81E")
{
    // Only feature, image name, description, type and location vary between callers; the category
    // and the two coordinates are the same for every landmark made here.
    MarsLandmarkTexts texts;
    texts.category = "craters";
    texts.feature = std::move(feature);
    texts.imageName = std::move(imageName);
    texts.longDescription = std::move(description);
    texts.type = std::move(type);
    texts.location = std::move(location);
    // Each call gets a new random id, even when two calls pass the same texts.
    return MarsLandmark(platform::Uuid::random(), index, std::move(texts), 5.37, 227.81);
}

// Shared by most tests: "gale.jpg" should give the picture name "gale" and the file
// "pictures/gale.jpg", and its description is what Copy must put on the clipboard.
const MarsLandmark gale = landmark(634, "Gale", "gale.jpg", "Gale is a crater on Mars, 154.1 km in diameter.");

class InspectorTest : public ::testing::Test {
protected:
    // A new coordinator over the fixture catalogue for each test, so no selection carries over
    // from one test to the next.
    void SetUp() override { coordinator = std::make_unique<globe::SceneCoordinator>(catalogue.catalogue()); }

    // Shows `widget` in its own window of `size` and waits until it is drawn.
    void showInWindow(QWidget& widget, QSize size)
    {
        widget.resize(size);
        widget.show();
        // ASSERT in a void helper returns only from the helper, so the calling test goes on even
        // when the window never appears.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        // A short pump lets layout and the first paint, which loads pictures, settle before the
        // test reads geometry.
        viewtest::pump(20);
    }

    // The list selects `chosen` and the window passes it on to the coordinator.
    void select(const MarsLandmark& chosen)
    {
        // Sets both sources the window keeps in step: the side panel is given `selection`'s
        // binding, while the popover and inspectorPictureName read only the coordinator.
        selection.set(chosen);
        coordinator->selectLandmark(chosen);
        viewtest::pump(20);
    }

    // The picture as the window shows it (its first paint loads it).
    static bool pictureLoaded(const LandmarkPicture& picture) { return !picture.shownImage().isNull(); }

    // Right-clicks the description and chooses "Copy" in its menu.
    static void copyThroughTheMenu(DescriptionText& description)
    {
        viewtest::mouseClick(description, QPointF(5, 5), Qt::RightButton);
        // The menu is created by the right-click, so the helper polls until it exists instead of
        // reading it at once.
        ASSERT_TRUE(viewtest::waitUntil([&] { return description.contextMenu() != nullptr; }));
        // The cast relies on the context menu being a QMenu.
        auto* menu = static_cast<QMenu*>(description.contextMenu());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        // Exactly one action is expected, so any new menu item breaks every Copy test that uses
        // this helper.
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions().front()->text(), "Copy");
        // The menu is its own popup window, so the click goes to its window handle at the centre
        // of the action's geometry.
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {},
                          menu->actionGeometry(menu->actions().front()).center());
        viewtest::pump(20);
    }

    globe::testing::FixtureCatalogue catalogue;
    std::unique_ptr<globe::SceneCoordinator> coordinator;
    // The side panel starts open.
    platform::ui::ObservableValue<bool> inspectorOpened{true};
    // Starts empty, which means no landmark is selected.
    platform::ui::ObservableValue<std::optional<MarsLandmark>> selection;
};

TEST(InspectorPictureName, DropsEveryJpgAndNeedsAnImageName)
{
    globe::testing::FixtureCatalogue catalogue;
    globe::SceneCoordinator coordinator(catalogue.catalogue());
    // With no landmark selected, there is no picture name.
    EXPECT_EQ(inspectorPictureName(coordinator), std::nullopt) << "no selected landmark";
    // Traced through the cases: "gale.jpg.jpg" loses both ".jpg" and gives "gale", and
    // "a.jpgb.jpg" loses the inner one too and gives "ab", so every lowercase ".jpg" anywhere is
    // removed. "gale.JPG" is kept as it is because the match is case-sensitive, and no image name
    // gives no picture name.
    const struct {
        std::optional<std::string> imageName;
        std::optional<std::string> expected;
    } cases[] = {
        {"gale.jpg", "gale"}, {"gale.jpg.jpg", "gale"}, {"a.jpgb.jpg", "ab"}, {"gale", "gale"},
        {"gale.JPG", "gale.JPG"}, {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // Each case replaces the previous selection on the same coordinator.
        coordinator.selectLandmark(landmark(1, "X", c.imageName, std::nullopt));
        EXPECT_EQ(inspectorPictureName(coordinator), c.expected) << c.imageName.value_or("(none)");
    }
}

TEST_F(InspectorTest, WithoutASelectionTheSidePanelShowsOnlyThePlaceholder)
{
    // Built before any selection, so the placeholder must show from the start.
    InspectorView view(*coordinator, inspectorOpened.binding(), selection.binding());
    showInWindow(view, QSize(300, 600));
    EXPECT_TRUE(view.showsEmptyState());
    ASSERT_TRUE(view.emptyState()->isVisible());
    EXPECT_EQ(view.emptyState()->title(), "Empty selection");
    EXPECT_EQ(view.emptyState()->description(), "Item is not defined");
    EXPECT_EQ(view.emptyState()->symbol().name(), "bookmark");
    EXPECT_FALSE(view.picture()->isVisible());
    EXPECT_FALSE(view.feature()->isVisible());
    EXPECT_FALSE(view.description()->isVisible());
}

TEST_F(InspectorTest, TheSidePanelShowsTheSelectedLandmark)
{
    InspectorView view(*coordinator, inspectorOpened.binding(), selection.binding());
    showInWindow(view, QSize(300, 700));
    // Selecting after the window is shown checks that the view follows the selection, not just
    // what it held when built.
    select(gale);
    EXPECT_FALSE(view.emptyState()->isVisible());
    ASSERT_TRUE(view.picture()->isVisible());
    EXPECT_EQ(view.picture()->pictureName(), std::optional<std::string>("gale"));
    // The picture loads during the first paint, so the test waits for it before reading its frame.
    EXPECT_TRUE(viewtest::waitUntil([&] { return pictureLoaded(*view.picture()); }));
    const QRect frame = view.picture()->pictureRect();
    EXPECT_LE(frame.width(), 250);
    EXPECT_LE(frame.height(), 120);
    // 300 points of window less 25 points of padding on each side leaves 250, so the frame must be
    // between 230 and 250 wide and at most 120 high.
    EXPECT_GE(frame.width(), 230) << "the panel's width less its padding";
    EXPECT_EQ(view.typeLocation()->type(), "Crater");
    EXPECT_EQ(view.typeLocation()->location(), "5.37S, 137.81E");
    EXPECT_EQ(view.feature()->text(), "Gale");
    EXPECT_EQ(view.description()->text(), QString::fromStdString(*gale._longDescription()));
    EXPECT_TRUE(view.scrollView()->isVisible());
    // The side panel scrolls without ever showing a vertical scroll bar.
    EXPECT_EQ(view.scrollView()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Padding of 25 points: the picture's frame starts 25 points in.
    EXPECT_EQ(view.picture()->mapTo(&view, view.picture()->pictureRect().topLeft()).y(), 25);
}

TEST_F(InspectorTest, ALandmarkWithoutAPictureKeepsItsTextsInBothVariants)
{
    const MarsLandmark bare = landmark(7, "Bare", std::nullopt, "No picture here.");
    // Here the selection comes before the views are built, so both must pick it up when they are
    // created.
    select(bare);
    InspectorView side(*coordinator, inspectorOpened.binding(), selection.binding());
    showInWindow(side, QSize(300, 600));
    EXPECT_FALSE(side.picture()->isVisible());
    EXPECT_TRUE(side.typeLocation()->isVisible());
    EXPECT_EQ(side.feature()->text(), "Bare");
    EXPECT_EQ(side.description()->text(), "No picture here.");

    // The popover reads the same selection from the coordinator. With no image name, neither its
    // header disc nor its scrolled picture shows.
    InspectorViewPopover popover(*coordinator);
    showInWindow(popover, QSize(420, 560));
    EXPECT_FALSE(popover.headerPicture()->isVisible());
    EXPECT_FALSE(popover.picture()->isVisible());
    EXPECT_TRUE(popover.typeLocation()->isVisible());
    EXPECT_EQ(popover.feature()->text(), "Bare");
    EXPECT_EQ(popover.description()->text(), "No picture here.");
}

TEST_F(InspectorTest, CopyPutsTheDescriptionOnTheClipboardAndTheEmptyTextWhenThereIsNone)
{
    InspectorView view(*coordinator, inspectorOpened.binding(), selection.binding());
    showInWindow(view, QSize(300, 600));
    select(gale);
    copyThroughTheMenu(*view.description());
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromStdString(*gale._longDescription()));

    // Keeps a picture but has no description.
    const MarsLandmark silent = landmark(8, "Silent", "gale.jpg", std::nullopt);
    select(silent);
    // The clipboard is set to "stale" first, so the check below proves that Copy wrote an empty
    // text rather than leaving the old one.
    QApplication::clipboard()->setText(QStringLiteral("stale"));
    copyThroughTheMenu(*view.description());
    EXPECT_EQ(QApplication::clipboard()->text(), QString());
}

TEST_F(InspectorTest, ThePictureOpensInThePreviewUntilThePreviewCloses)
{
    InspectorView view(*coordinator, inspectorOpened.binding(), selection.binding());
    showInWindow(view, QSize(300, 600));
    select(gale);
    // Nothing is open before the picture is clicked.
    EXPECT_EQ(view.documentUrl(), std::nullopt);
    viewtest::mouseClick(*view.picture(), view.picture()->rect().center());
    ASSERT_TRUE(view.documentUrl().has_value());
    // The URL is the image name under a "pictures" directory.
    EXPECT_TRUE(view.documentUrl()->endsWith(QStringLiteral("pictures/gale.jpg"))) << view.documentUrl()->toStdString();
    QWidget* preview = view.previewLink().preview().window();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    preview->close();  // as the window manager's close button does
    // documentUrl clears only after the close has been handled, so the test waits for it.
    EXPECT_TRUE(viewtest::waitUntil([&] { return !view.documentUrl().has_value(); }));
}

TEST_F(InspectorTest, AMissingPictureShowsTheQuestionmarkAndOpensNothing)
{
    // The image name points at no file.
    const MarsLandmark lost = landmark(9, "Lost", "no-such-picture.jpg", "Lost picture.");
    select(lost);
    InspectorView view(*coordinator, inspectorOpened.binding(), selection.binding());
    showInWindow(view, QSize(300, 600));
    // A missing file still counts as loaded, because the question-mark image is shown in its
    // place.
    ASSERT_TRUE(viewtest::waitUntil([&] { return pictureLoaded(*view.picture()); }));
    // Compared by size only.
    EXPECT_EQ(view.picture()->shownImage().size(), imaging::questionmarkImage().size());
    viewtest::mouseClick(*view.picture(), view.picture()->rect().center());
    viewtest::pump(20);
    EXPECT_EQ(view.documentUrl(), std::nullopt);
    // The click opens neither a document nor a preview window.
    EXPECT_EQ(view.previewLink().preview().window(), nullptr);
}

TEST_F(InspectorTest, ThePopoverIsEmptyWhileNoLandmarkIndexIsSelected)
{
    coordinator->selectLandmark(gale);
    // The landmark stays selected on the coordinator, yet with index -1 the popover must show its
    // empty state.
    coordinator->selectLandmarkIndex(-1);  // a tap on bare planet
    InspectorViewPopover popover(*coordinator);
    showInWindow(popover, QSize(420, 560));
    EXPECT_TRUE(popover.showsEmptyState());
    EXPECT_TRUE(popover.emptyState()->isVisible());
    EXPECT_EQ(popover.emptyState()->title(), "Empty selection");
    EXPECT_FALSE(popover.feature()->isVisible());
}

TEST_F(InspectorTest, ThePopoversHeaderClosesItAndItsScrolledPictureOpensThePreview)
{
    coordinator->selectLandmark(gale);
    ASSERT_TRUE(coordinator->hasSelectedLandmark());
    InspectorViewPopover popover(*coordinator);
    int dismissals = 0;
    // Counts how often the popover asks to be closed.
    popover.setDismissAction([&] { ++dismissals; });
    showInWindow(popover, QSize(420, 620));
    ASSERT_FALSE(popover.showsEmptyState());
    EXPECT_EQ(popover.feature()->text(), "Gale");

    // The header disc: 70 points, embossed and fully grey.
    ASSERT_TRUE(viewtest::waitUntil([&] { return pictureLoaded(*popover.headerPicture()); }));
    // The disc is drawn at 70 × 70 points.
    EXPECT_EQ(popover.headerPicture()->pictureRect().size(), QSize(70, 70));
    // Converted to RGB32 so that pixelColor reads plain red, green and blue values.
    const QImage disc = popover.headerPicture()->shownImage().convertToFormat(QImage::Format_RGB32);
    for (const QPoint p : {QPoint(10, 10), QPoint(disc.width() / 2, disc.height() / 2), QPoint(disc.width() - 5, 7)}) {
        const QColor c = disc.pixelColor(p);
        // Grey means the channels are nearly equal: (120, 121, 120) gives 1 + 1 = 2 and passes.
        EXPECT_LE(std::abs(c.red() - c.green()) + std::abs(c.green() - c.blue()), 2) << "desaturated";
    }

    // Both the header disc and the feature title call the dismiss action, once per click.
    viewtest::mouseClick(*popover.headerPicture(), popover.headerPicture()->rect().center());
    EXPECT_EQ(dismissals, 1);
    viewtest::mouseClick(*popover.feature(), popover.feature()->rect().center());
    EXPECT_EQ(dismissals, 2);

    // The picture in the scroll area opens the preview instead, and it is asked at its shown size.
    ASSERT_TRUE(viewtest::waitUntil([&] { return pictureLoaded(*popover.picture()); }));
    EXPECT_LE(popover.picture()->pictureRect().height(), 300);
    // The picture's bottom edge in popover coordinates.
    const int pictureBottom = popover.picture()->mapTo(&popover, QPoint(0, popover.picture()->height())).y();
    // The top of the description must be at least 50 points below the bottom of the picture.
    EXPECT_GE(popover.description()->mapTo(&popover, QPoint(0, 0)).y() - pictureBottom, 50)
        << "the description 50 points below the picture";
    // The scrolled picture is fetched at its own shown width, which is wider than 250.
    EXPECT_GT(popover.picture()->shownImage().width(), 250) << "sharp at its own size, not stretched from 250";
    viewtest::mouseClick(*popover.picture(), popover.picture()->rect().center());
    // Clicking the scrolled picture does not dismiss, so the count stays at 2.
    EXPECT_EQ(dismissals, 2);
    ASSERT_TRUE(popover.documentUrl().has_value());
    EXPECT_TRUE(popover.documentUrl()->endsWith(QStringLiteral("pictures/gale.jpg")));
    popover.previewLink().preview().window()->close();
    EXPECT_TRUE(viewtest::waitUntil([&] { return !popover.documentUrl().has_value(); }));

    // Copy works here too.
    copyThroughTheMenu(*popover.description());
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromStdString(*gale._longDescription()));
}

TEST_F(InspectorTest, PicturesAreAskedInDevicePixels)
{
    // Run once at scale 1 and once with QT_SCALE_FACTOR=2 (a HiDPI screen).
    InspectorView view(*coordinator, inspectorOpened.binding(), selection.binding());
    // Selected before the window is shown, so the very first paint already loads the picture.
    select(gale);
    showInWindow(view, QSize(300, 600));
    ASSERT_TRUE(viewtest::waitUntil([&] { return pictureLoaded(*view.picture()); }));
    // The device pixel ratio becomes 2 when the run sets QT_SCALE_FACTOR=2.
    const qreal ratio = view.devicePixelRatioF();
    // The 640 × 320 picture reduced to fill 250 × 120 points at the screen's ratio.
    EXPECT_EQ(view.picture()->shownImage().width(), qRound(250 * ratio)) << "ratio " << ratio;
    // The name depends on the ratio, so the run at each scale keeps its own picture.
    viewtest::savePicture(view, ratio > 1 ? "inspector-side-hidpi" : "inspector-side");
}

TEST(RoverSitePageText, EndedMissionsSayWhenAndTheSolCountsFromLanding)
{
    struct Case {
        const char* rover;
        // Passed to the page as the landing instant.
        double landing;        // seconds since 1970
        // An empty text means the page must hide the mission-end label.
        const char* missionEnd;  // empty: still at work
    };
    const Case cases[] = {
        {"Spirit", 1073194500, "Mission ended 25 May 2011 (last contact 22 March 2010)."},
        {"Opportunity", 1075007100, "Mission ended 13 February 2019 (last contact 10 June 2018)."},
        {"Curiosity", 1344230277, ""},
        {"Perseverance", 1613681700, ""},
    };
    // One page is reused for every case, so each setSite must replace what the one before it
    // showed.
    RoverSitePage page;
    page.resize(300, 400);
    page.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rover);
        page.setSite(RoverSite{c.rover, "Some Landing", -4.5, 137.4, "", c.landing, ""});
        // A fixed instant, so the sol count does not depend on when the test runs.
        page.showClockAt(1765000000);  // December 2025
        EXPECT_EQ(page.missionEnd()->text(), QString::fromUtf8(c.missionEnd));
        // Checks the first character, so the label is visible exactly when the expected text is
        // not empty; the page is shown, so isVisible means something here.
        EXPECT_EQ(page.missionEnd()->isVisible(), *c.missionEnd != 0);
        // Only the prefix and a fragment are checked, since the sol number depends on the landing.
        EXPECT_TRUE(page.clock()->text().startsWith("Today: Sol ")) << page.clock()->text().toStdString();
        EXPECT_TRUE(page.clock()->text().contains(" since landing, ")) << page.clock()->text().toStdString();
    }
    // Clearing the site also clears the mission-end text.
    page.setSite(std::nullopt);
    EXPECT_TRUE(page.missionEnd()->text().isEmpty());
}

}  // namespace
}  // namespace ui

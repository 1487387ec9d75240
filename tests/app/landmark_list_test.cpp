// The landmark list: its model, the row's rules, thumbnails prepared off the UI thread, and
// what a row looks like when painted.

#include "app/landmark_list_model.h"
#include "app/landmark_list_view.h"
#include "app/landmark_row_delegate.h"
#include "app/landmark_thumbnails.h"
#include "app/mars_landmark_row.h"
#include "ui/shared_colors.h"

#include "imaging/cached_memory_image.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ui {
namespace {

MarsLandmark landmark(int index, std::optional<std::string> feature, std::optional<std::string> namedIn,
                      std::optional<std::string> imageName)
{
    MarsLandmarkTexts texts;
    texts.category = "craters";
    texts.feature = std::move(feature);
    texts.namedIn = std::move(namedIn);
    texts.imageName = std::move(imageName);
    return MarsLandmark(platform::Uuid::random(), index, std::move(texts), 0, 0);
}

TEST(MarsLandmarkRow, ThePictureNameDropsEveryDotJpg)
{
    const struct {
        std::optional<std::string> imageName;
        std::optional<std::string> expected;
    } cases[] = {
        {"gale.jpg", "gale"},
        {"gale.jpg.jpg", "gale"},        // both occurrences go
        {"a.jpgb.jpg", "ab"},            // a plain substring, wherever it stands
        {"gale.JPG", "gale.JPG"},        // case-sensitive
        {"gale", "gale"},
        {"", ""},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MarsLandmarkRow::pictureName(landmark(1, "x", {}, c.imageName)), c.expected)
            << c.imageName.value_or("(absent)");
    }
}

TEST(MarsLandmarkRow, LayoutLeavesOutWhatIsMissingAndStartsAtTheLeadingEdge)
{
    const QFont base = QApplication::font();
    const QRectF content(10, 5, 280, 52);
    const struct {
        const char* name;
        MarsLandmark row;
        bool thumbnail, texts;
        QString second;
    } cases[] = {
        {"everything", landmark(1, "Gale", "1991", "gale.jpg"), true, true, "1991"},
        {"no picture", landmark(1, "Gale", "1991", std::nullopt), false, true, "1991"},
        {"no named-in", landmark(1, "Gale", std::nullopt, "gale.jpg"), true, true, ""},
        {"no feature", landmark(1, std::nullopt, "1991", "gale.jpg"), true, false, ""},
        {"nothing", landmark(1, std::nullopt, std::nullopt, std::nullopt), false, false, ""},
    };
    for (const auto& c : cases) {
        const MarsLandmarkRow row(c.row, false);
        const MarsLandmarkRow::Layout layout = row.layout(content, base);
        EXPECT_EQ(layout.thumbnail.has_value(), c.thumbnail) << c.name;
        EXPECT_EQ(layout.feature.has_value(), c.texts) << c.name;
        EXPECT_EQ(layout.namedIn.has_value(), c.texts) << c.name;
        if (layout.thumbnail) {
            EXPECT_EQ(layout.thumbnail->size(), QSizeF(50, 50)) << c.name;
            EXPECT_EQ(layout.thumbnail->left(), content.left()) << c.name;
            // Centred in the space above the 2-point bottom padding.
            EXPECT_DOUBLE_EQ(layout.thumbnail->center().y(), content.center().y() - 1) << c.name;
        }
        if (layout.feature) {
            const double left = c.thumbnail ? content.left() + 50 + MarsLandmarkRow::spacing : content.left();
            EXPECT_DOUBLE_EQ(layout.feature->left(), left) << c.name;
            EXPECT_LT(layout.feature->bottom(), layout.namedIn->top() + 0.01) << c.name;
            EXPECT_EQ(row.namedInText(), c.second) << c.name;
        }
    }
}

TEST(MarsLandmarkRow, SelectionSwitchesWeightColourShadowAndStyleTogether)
{
    const MarsLandmark gale = landmark(1, "Gale", "1991", "gale.jpg");
    const QPalette palette = QApplication::palette();
    const MarsLandmarkRow plain(gale, false);
    const MarsLandmarkRow selected(gale, true);
    EXPECT_FALSE(plain.textFont(QApplication::font()).bold());
    EXPECT_TRUE(selected.textFont(QApplication::font()).bold());
    EXPECT_EQ(plain.textColor(palette), sharedColor(SharedColor::label, palette));
    EXPECT_EQ(selected.textColor(palette), QColor(Qt::white));
    EXPECT_EQ(plain.shadowRadius(), 4);
    EXPECT_EQ(selected.shadowRadius(), 6);
    EXPECT_EQ(plain.pictureStyle(), imaging::PictureStyle::grayscale);
    EXPECT_EQ(selected.pictureStyle(), imaging::PictureStyle::simple);
    // Subheadline: 0.9 of the body size.
    EXPECT_NEAR(plain.textFont(QApplication::font()).pointSizeF(), 0.9 * QApplication::font().pointSizeF(), 0.05);
}

TEST(LandmarkListModel, PassesTheModelTesterThroughResetsAndSelection)
{
    LandmarkListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setLandmarks({landmark(4, "Gale", "1991", "gale.jpg"), landmark(9, "Front", std::nullopt, std::nullopt)});
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0).data().toString(), "Gale");
    EXPECT_EQ(model.index(0).data(LandmarkListModel::PictureNameRole).toString(), "gale");
    EXPECT_FALSE(model.index(1).data(LandmarkListModel::PictureNameRole).isValid());
    EXPECT_EQ(model.index(1).data(LandmarkListModel::LandmarkIndexRole).toInt(), 9);
    EXPECT_EQ(model.index(0).data(Qt::AccessibleTextRole).toString(), "Gale, 1991");

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setSelectedIndex(9);
    EXPECT_TRUE(model.index(1).data(LandmarkListModel::SelectedRole).toBool());
    EXPECT_FALSE(model.index(0).data(LandmarkListModel::SelectedRole).toBool());
    model.setSelectedIndex(4);
    EXPECT_EQ(changed.count(), 3);  // the new row, then the old and the new
    EXPECT_EQ(model.rowOfIndex(4), 0);
    EXPECT_EQ(model.rowOfIndex(77), -1);
    model.setLandmarks({});
    EXPECT_EQ(model.rowCount(), 0);
    model.setLandmarks({landmark(1, std::nullopt, std::nullopt, std::nullopt)});
    EXPECT_EQ(model.index(0).data().toString(), "");
}

// A resource directory with one picture: left half red, right half blue, 640 × 320.
class PictureDirectory {
public:
    PictureDirectory()
    {
        QImage picture(640, 320, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QPainter(&picture).fillRect(320, 0, 320, 320, Qt::blue);
        picture.save(QDir(dir_.path()).filePath("halves.jpg"), "JPG", 95);
    }
    platform::ResourceDirectory resources() const { return platform::ResourceDirectory(dir_.path().toStdString()); }

private:
    QTemporaryDir dir_;
};

TEST(LandmarkThumbnails, ArePreparedOffTheUiThreadAtTheRowsDevicePixelRatio)
{
    PictureDirectory directory;
    imaging::CachedMemoryImage pictures(directory.resources());
    LandmarkThumbnails thumbnails(pictures);
    QSignalSpy ready(&thumbnails, &LandmarkThumbnails::ready);

    for (const double ratio : {1.0, 2.0}) {
        // The first request answers at once with nothing; the row paints its placeholder.
        EXPECT_TRUE(thumbnails.thumbnail("halves", imaging::PictureStyle::grayscale, ratio).isNull());
        ASSERT_TRUE(QTest::qWaitFor([&] { return thumbnails.pending() == 0 && ready.count() > 0; }, 10000));
        ready.clear();
        const QImage gray = thumbnails.thumbnail("halves", imaging::PictureStyle::grayscale, ratio);
        const QImage colour = thumbnails.thumbnail("halves", imaging::PictureStyle::simple, ratio);
        ASSERT_FALSE(gray.isNull());
        const int side = static_cast<int>(50 * ratio);
        EXPECT_EQ(gray.size(), QSize(side, side)) << ratio;
        EXPECT_DOUBLE_EQ(gray.devicePixelRatio(), ratio);
        // Scaled to fill and cropped to the middle: both halves show, red left, blue right.
        const QColor left = colour.pixelColor(side / 8, side / 2);
        const QColor right = colour.pixelColor(side - side / 8, side / 2);
        EXPECT_GT(left.red(), 200) << ratio;
        EXPECT_GT(right.blue(), 200) << ratio;
        const QColor grey = gray.pixelColor(side / 8, side / 2);
        EXPECT_NEAR(grey.red(), grey.green(), 2);
        EXPECT_NEAR(grey.green(), grey.blue(), 2);
    }
    // One picture per ratio from the cache, at 250 × 120 points in device pixels.
    EXPECT_EQ(pictures.count(), 2u);
    EXPECT_EQ(pictures.loadCount(), 2u);
    // A missing picture gives the cache's placeholder, cropped like any other.
    thumbnails.thumbnail("missing", imaging::PictureStyle::simple, 1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return thumbnails.pending() == 0; }, 10000));
    QTest::qWait(10);
    EXPECT_FALSE(thumbnails.thumbnail("missing", imaging::PictureStyle::simple, 1.0).isNull());
}

TEST(LandmarkRowDelegate, PaintsTheSelectedRowOnTheAccentAndAPlaceholderUntilThePictureIsReady)
{
    PictureDirectory directory;
    imaging::CachedMemoryImage pictures(directory.resources());
    LandmarkThumbnails thumbnails(pictures);
    LandmarkListModel model;
    model.setLandmarks({landmark(1, "Halves", "2001", "halves.jpg"), landmark(2, "Plain", std::nullopt, std::nullopt)});
    LandmarkListView view(model, thumbnails);
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.showSelection(1);

    const QPalette palette = view.palette();
    const auto rowPicture = [&] {
        QImage image(view.viewport()->size(), QImage::Format_ARGB32);
        view.viewport()->render(&image);
        return image;
    };
    // The first paint asks for the picture and draws the placeholder in its place.
    QImage first = rowPicture();
    const QPoint thumbCentre(5 + 10 + 25, 5 + 26 - 1);
    EXPECT_EQ(first.pixelColor(thumbCentre), sharedColor(SharedColor::systemGray2, palette));
    // The selected row lies on the accent colour (inside its 5-point inset, clear of the round corners).
    EXPECT_EQ(first.pixelColor(view.viewport()->width() - 12, 31), sharedColor(SharedColor::accent, palette));
    // The second row, without a picture, starts its text at the leading edge: no placeholder.
    EXPECT_NE(first.pixelColor(thumbCentre + QPoint(0, LandmarkRowDelegate::rowHeight)),
              sharedColor(SharedColor::systemGray2, palette));

    ASSERT_TRUE(QTest::qWaitFor([&] { return thumbnails.pending() == 0; }, 10000));
    QTest::qWait(20);
    const QImage later = rowPicture();
    EXPECT_GT(later.pixelColor(thumbCentre - QPoint(15, 0)).red(), 150);  // the picture, in its colours
    later.save(QStringLiteral(AREOLUX_BINARY_DIR "/tests/app/landmark-rows.png"));
}

// A row selected from elsewhere is brought to the middle of the list; a row already in full
// view is left where it is (it may be the one just clicked).
TEST(LandmarkListView, BringsASelectionFromElsewhereToTheMiddleAndLeavesAVisibleOneInPlace)
{
    PictureDirectory directory;
    imaging::CachedMemoryImage pictures(directory.resources());
    LandmarkThumbnails thumbnails(pictures);
    LandmarkListModel model;
    std::vector<MarsLandmark> many;
    for (int i = 1; i <= 60; ++i) many.push_back(landmark(i, "Crater " + std::to_string(i), std::nullopt, std::nullopt));
    model.setLandmarks(many);
    LandmarkListView view(model, thumbnails);
    view.resize(300, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    view.showSelection(40);
    const QRect far = view.visualRect(model.index(model.rowOfIndex(40)));
    EXPECT_TRUE(view.viewport()->rect().contains(far));
    EXPECT_NEAR(far.center().y(), view.viewport()->rect().center().y(), LandmarkRowDelegate::rowHeight / 2 + 1);

    const int scrolled = view.verticalScrollBar()->value();
    view.showSelection(39);  // in full view just above the middle
    EXPECT_EQ(view.verticalScrollBar()->value(), scrolled);
}

}  // namespace
}  // namespace ui

// The picture cache and the picture styles.
#include <gtest/gtest.h>

#include <thread>

#include "fixture_images.h"
#include "imaging/cached_memory_image.h"
#include "imaging/display_image.h"
#include "imaging/picture_style.h"

namespace imaging {
namespace {

class PictureCache : public ::testing::Test {
protected:
    PictureCache() {
        testing::writeJpeg(dir.path() / "gale.jpg", 1000, 600);
        testing::writeJpeg(dir.path() / "small.jpg", 200, 100);
    }
    testing::TemporaryDirectory dir;
    CachedMemoryImage cache{platform::ResourceDirectory(dir.path())};
};

TEST_F(PictureCache, KeyFormat) {
    // The key is the name, then the extension between two underscores, then width and height, each
    // followed by an underscore. An empty extension leaves three underscores in a row, and a
    // negative size keeps its minus sign.
    EXPECT_EQ(CachedMemoryImage::key("Gale", 250, 120, "jpg"), "Gale__jpg_250_120_");
    EXPECT_EQ(CachedMemoryImage::key("valles-marineris", 0, -1, ""), "valles-marineris___0_-1_");
}

TEST_F(PictureCache, ReducesToTheFillScaleAndNeverEnlarges) {
    // g = max(250/1000, 120/600) = 0.25 → 250 × 150.
    EXPECT_EQ(cache.image("gale", 250, 120, "jpg").size(), QSize(250, 150));
    // g = 1.25 ≥ 1: kept at 200 × 100.
    EXPECT_EQ(cache.image("small", 250, 120, "jpg").size(), QSize(200, 100));
}

TEST_F(PictureCache, SameKeyIsLoadedOnceAndAnotherSizeIsANewEntry) {
    const QImage first = cache.image("gale", 250, 120, "jpg");
    const QImage second = cache.image("gale", 250, 120, "jpg");
    EXPECT_EQ(cache.loadCount(), 1u);
    EXPECT_EQ(first.cacheKey(), second.cacheKey()) << "the very same image";
    // A different size is a different key, so this is a second load. The fill scale is
    // max(100/1000, 100/600) ≈ 0.1667, so 1000 × 0.1667 ≈ 167 and 600 → 100.
    EXPECT_EQ(cache.image("gale", 100, 100, "jpg").size(), QSize(167, 100));
    EXPECT_EQ(cache.loadCount(), 2u);
    EXPECT_EQ(cache.count(), 2u);
}

TEST_F(PictureCache, MissingOrBrokenPictureGivesTheCachedQuestionmark) {
    // Eight bytes with no picture data after them, so this file exists but cannot decode.
    testing::writeBytes(dir.path() / "broken.jpg", {0xff, 0xd8, 0xff, 0xe0, 0, 0x10, 'J', 'F'});
    // The three names cover three failures: no such file, a file that will not decode, and a name
    // that leads out of the resource directory. Each must yield the placeholder.
    for (const char* name : {"olympus-mons", "broken", "../gale"}) {
        SCOPED_TRACE(name);
        const QImage shown = cache.image(name, 250, 120, "jpg");
        EXPECT_EQ(shown, questionmarkImage());
        // The load count is taken after the first request, so the repeat request can be shown to
        // add no load.
        const std::size_t loads = cache.loadCount();
        EXPECT_EQ(cache.image(name, 250, 120, "jpg").cacheKey(), shown.cacheKey());
        EXPECT_EQ(cache.loadCount(), loads) << "the placeholder is cached too";
    }
}

TEST_F(PictureCache, ConcurrentRequestsShareOneLoad) {
    std::vector<std::thread> threads;
    std::vector<QImage> results(6);
    // Each thread writes only its own element, and the vector is sized before any thread starts,
    // so the captured references stay valid and no lock is needed.
    for (auto& result : results) threads.emplace_back([&] { result = cache.image("gale", 250, 120, "jpg"); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(cache.loadCount(), 1u);
    // Equal cacheKey values in all six results show that they share one image, not just equal
    // pixels.
    for (const QImage& result : results) EXPECT_EQ(result.cacheKey(), results[0].cacheKey());
}

TEST(PictureStyle, NamesRoundTrip) {
    for (PictureStyle style : {PictureStyle::simple, PictureStyle::grayscale, PictureStyle::emboss}) {
        EXPECT_EQ(pictureStyleNamed(pictureStyleName(style)), style);
    }
    // An unknown name gives an empty result instead of a default style.
    EXPECT_FALSE(pictureStyleNamed("sepia"));
}

TEST(PictureStyle, SimpleKeepsGrayscaleDesaturatesEmbossFlattensToMidGrey) {
    QImage picture(8, 8, QImage::Format_RGBA8888);
    picture.fill(QColor(200, 40, 90, 180));
    // One opaque white pixel in the otherwise flat fill gives the emboss an edge to show.
    picture.setPixelColor(0, 0, QColor(255, 255, 255, 255));

    EXPECT_EQ(applyPictureStyle(picture, PictureStyle::simple), picture);

    const QImage grey = applyPictureStyle(picture, PictureStyle::grayscale);
    const QColor g = grey.pixelColor(4, 4);
    EXPECT_EQ(g.red(), g.green());
    EXPECT_EQ(g.green(), g.blue());
    // These are the Rec. 709 luminance weights: 0.2126 × 200 + 0.7152 × 40 + 0.0722 × 90 ≈ 42.5 +
    // 28.6 + 6.5 ≈ 77.6, within 1.
    EXPECT_NEAR(g.red(), 0.2126 * 200 + 0.7152 * 40 + 0.0722 * 90, 1);
    // The grayscale style changes only colour and leaves alpha as it was.
    EXPECT_EQ(g.alpha(), 180);

    // A flat area has no relief: half picture, half mid grey at the argument 0.5.
    const QImage relief = applyPictureStyle(picture, PictureStyle::emboss, 0.5f);
    const QColor e = relief.pixelColor(5, 5);
    // With the argument 0.5, a flat pixel is the mean of picture and mid grey: red (200 + 128) / 2
    // = 164 and green (40 + 128) / 2 = 84.
    EXPECT_NEAR(e.red(), (200 + 128) / 2, 1);
    EXPECT_NEAR(e.green(), (40 + 128) / 2, 1);
    // (1, 1) is the diagonal neighbour of the white corner, so it must differ from the flat
    // result.
    EXPECT_EQ(relief.pixelColor(1, 1) == e, false) << "the bright corner leaves a relief next to it";
    // A null input gives a null output rather than an error.
    EXPECT_TRUE(applyPictureStyle(QImage(), PictureStyle::emboss).isNull());
}

}  // namespace
}  // namespace imaging

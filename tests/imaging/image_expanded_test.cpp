// The image category: orientation tables, sizes, transforms, encoders, thumbnails, adjustments.
#include <gtest/gtest.h>

#include <numeric>

#include "fixture_images.h"
#include "imaging/float_rounding.h"
#include "imaging/image_context.h"
#include "imaging/image_expanded.h"
#include "imaging/image_loading.h"
#include "imaging/gpu/uq_image_util.h"

namespace imaging {
namespace {

using namespace expanded;

// Renders through the shared context and reads the four bytes at (x, y). A failed render returns
// -1 in every channel, so a comparison fails instead of dereferencing an empty result.
std::array<int, 4> rgbaAt(const Image& image, int x, int y) {
    auto bitmap = sharedImageContext().render(image);
    if (!bitmap) return {-1, -1, -1, -1};
    const std::uint8_t* p = bitmap->pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

TEST(Orientation, TablesBetweenTiffAndDisplayOrientations) {
    // TIFF values 1–8 map to display orientation numbers. Out-of-range values 0, 9 and -1 give 0,
    // the same result as TIFF 1.
    const int tiffToDisplay[][2] = {{1, 0}, {2, 4}, {3, 1}, {4, 5}, {5, 6}, {6, 3}, {7, 7}, {8, 2}, {0, 0}, {9, 0}, {-1, 0}};
    for (auto [tiff, display] : tiffToDisplay) {
        EXPECT_EQ(static_cast<int>(tiffOrientationToImageOrientation(tiff)), display) << tiff;
    }
    // This is the reverse mapping. Out-of-range display values 8 and -1 give TIFF 1, and the
    // CGImagePropertyOrientation conversion must agree with imageOrientationToTiffOrientation for
    // every entry.
    const int displayToTiff[][2] = {{0, 1}, {1, 3}, {2, 8}, {3, 6}, {4, 2}, {5, 4}, {6, 5}, {7, 7}, {8, 1}, {-1, 1}};
    for (auto [display, tiff] : displayToTiff) {
        EXPECT_EQ(imageOrientationToTiffOrientation(display), tiff) << display;
        EXPECT_EQ(CGImagePropertyOrientation(display), tiff) << display;
    }
}

TEST(Orientation, StateTransformsKeepTheImageInThePositiveQuadrant) {
    const Size size{40, 20};
    // Entry 0 is never read because the loop starts at 1. States 1 and 2 are quarter turns that
    // swap 40 × 20 to 20 × 40, and states 3–5 keep 40 × 20; every result must sit at the origin.
    const Rect expected[] = {{}, {0, 0, 20, 40}, {0, 0, 20, 40}, {0, 0, 40, 20}, {0, 0, 40, 20}, {0, 0, 40, 20}};
    for (int state = 1; state <= 5; ++state) {
        const Rect r = transformForState(state, size, true).apply(Rect{0, 0, 40, 20});
        EXPECT_NEAR(r.x, expected[state].x, 1e-9) << state;
        EXPECT_NEAR(r.y, expected[state].y, 1e-9) << state;
        EXPECT_NEAR(r.width, expected[state].width, 1e-9) << state;
        EXPECT_NEAR(r.height, expected[state].height, 1e-9) << state;
    }
    // State 1 turns counter-clockwise: the bottom-right corner (40, 0) goes to the top-right (20, 40).
    const Point p = transformForState(1, size, true).apply(Point{40, 0});
    EXPECT_NEAR(p.x, 20, 1e-9);
    EXPECT_NEAR(p.y, 40, 1e-9);
    // State 6 is outside the handled range and gives identity, as does a zero width. With the last
    // argument false, state 1 still yields a transform.
    EXPECT_TRUE(transformForState(6, size, true).isIdentity());
    EXPECT_TRUE(transformForState(1, {0, 20}, true).isIdentity());
    EXPECT_FALSE(transformForState(1, size, false).isIdentity());
}

TEST(Orientation, ReorientingForRightTurnsClockwise) {
    const Image source(testing::gradient(40, 20));
    // Turning right swaps the sides, so the 40 × 20 source becomes 20 × 40.
    const Image turned = image(source, ImageOrientation::right);
    EXPECT_EQ(turned.extent(), (Rect{0, 0, 20, 40}));
    // The source's top-left (red 0, green 0) ends at the top-right.
    EXPECT_EQ(rgbaAt(turned, 19, 0)[0], 0);
    EXPECT_EQ(rgbaAt(turned, 19, 0)[1], 0);
    // The up orientation leaves the extent unchanged.
    EXPECT_EQ(image(source, ImageOrientation::up).extent(), source.extent());
}

TEST(Sizes, FitsAndFills) {
    // The second size is scaled into the first. Fitting uses the smaller ratio: 200 × 100 at 0.5 →
    // 100 × 50, and 100 × 300 at 1/3 → 33 × 100, with the fraction dropped. Filling uses the
    // larger ratio, here 1 in both cases.
    EXPECT_EQ(sizeThatFits({100, 100}, {200, 100}, false), (Size{100, 50}));
    EXPECT_EQ(sizeThatFits({100, 100}, {200, 100}, true), (Size{200, 100}));
    EXPECT_EQ(sizeThatFits({100, 100}, {100, 300}, false), (Size{33, 100}));
    EXPECT_EQ(sizeThatFits({100, 100}, {100, 300}, true), (Size{100, 300}));
    // The fill scale is max(250/1000, 120/600) = max(0.25, 0.2) = 0.25, so 1000 × 600 becomes 250
    // × 150.
    EXPECT_DOUBLE_EQ(scaleThatFill({250, 120}, {1000, 600}), 0.25);
    EXPECT_EQ(sizeThatFill({250, 120}, {1000, 600}), (Size{250, 150}));
}

TEST(Transforms, RotationIsClockwiseAndStartsAtTheOrigin) {
    const Image source(testing::gradient(40, 20));
    // A positive angle turns clockwise. The top row (green 0) becomes the right column, and the
    // bottom-left (green 255) lands at the top-left.
    const Image quarter = rotatedWithAngle(source, 90);
    EXPECT_EQ(quarter.extent(), (Rect{0, 0, 20, 40}));
    EXPECT_EQ(rgbaAt(quarter, 19, 0)[1], 0) << "top-left went to the top-right";
    EXPECT_EQ(rgbaAt(quarter, 0, 0)[1], 255) << "bottom-left went to the top-left";
    const Image back = rotatedWithAngle(source, -90);
    // After a -90 turn, the source's top-left (red 0) is found at the bottom-left of the 20 × 40
    // result.
    EXPECT_EQ(rgbaAt(back, 0, 39)[0], 0) << "counter-clockwise: top-left went to the bottom-left";
    const Image tilted = rotatedWithAngle(source, 30);
    EXPECT_EQ(tilted.extent().origin(), (Point{0, 0}));
    // The bounding box of a 40 × 20 rectangle turned 30° is 40·cos 30° + 20·sin 30° ≈ 34.64 + 10 =
    // 44.64 wide, rounded to 45, and it is moved back to the origin.
    EXPECT_EQ(tilted.extent().width, std::lround(40 * std::cos(M_PI / 6) + 20 * std::sin(M_PI / 6)));
}

TEST(Transforms, CropIsMeasuredFromTheTopLeft) {
    const Image source(testing::gradient(40, 20));
    // The rectangle is x, y, width, height from the top-left. The crop is moved back to the
    // origin, and its first column is source column 10, where red is 10 × 255/39 ≈ 65.4 → 65.
    const Image top = imageCrop(source, {10, 0, 20, 5});
    EXPECT_EQ(top.extent(), (Rect{0, 0, 20, 5}));
    EXPECT_EQ(rgbaAt(top, 0, 0)[1], 0) << "the first rows of the picture";
    EXPECT_EQ(rgbaAt(top, 0, 0)[0], std::lround(10 * 255.0 / 39));
}

TEST(Transforms, ContentModes) {
    const Image source(testing::gradient(1000, 600));
    const UQImageUtil& util = UQImageUtil::sharedInstance();
    // For 1000 × 600 into 100 × 100: mode 0 fits at 0.1 → 100 × 60, mode 1 fills at 1/6 → 167 ×
    // 100, and mode 2 stretches exactly. The two-number overload scales x and y separately: 0.1
    // and 0.5 → 100 × 300.
    EXPECT_EQ(util.image(source, Size{100, 100}, 0)->extent().size(), (Size{100, 60}));
    EXPECT_EQ(util.image(source, Size{100, 100}, 1)->extent().size(), (Size{167, 100}));
    EXPECT_EQ(util.image(source, Size{100, 100}, 2)->extent().size(), (Size{100, 100})) << "stretch";
    EXPECT_FALSE(util.image(std::nullopt, Size{100, 100}, 0));
    EXPECT_EQ(util.image(source, 0.1, 0.5).extent().size(), (Size{100, 300}));

    // imageScaleToSize numbers its modes differently: 1 fits to 100 × 60, and 2 with true fills to
    // 167 × 100. The bitmap overload of image also treats mode 1 as fit.
    EXPECT_EQ(imageScaleToSize(source, {100, 100}, 1, false).extent().size(), (Size{100, 60}));
    EXPECT_EQ(imageScaleToSize(source, {100, 100}, 2, true).extent().size(), (Size{167, 100}));
    const Bitmap bitmap = *sharedImageContext().render(source);
    EXPECT_EQ(image(bitmap, Size{100, 100}, 1)->extent().size(), (Size{100, 60}));
    // Modes 0, 3 and -1 are refused by both the bitmap overload and imageScaleToSize. The bitmap
    // overload's message ends with the refused number.
    for (long mode : {0L, 3L, -1L}) {
        try {
            image(bitmap, Size{100, 100}, mode);
            ADD_FAILURE() << "mode " << mode << " accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), "Unsupported content mode: " + std::to_string(mode));
        }
        EXPECT_THROW(imageScaleToSize(source, {100, 100}, mode, false), std::invalid_argument);
    }
}

TEST(Transforms, LanczosScaleKeepsTheScaledOriginAndClampExtends) {
    const Image moved = Image(testing::gradient(40, 20)).translated(10, 10);
    // The Lanczos scale also scales the origin, (10, 10) × 0.5 → (5, 5). imageScale puts the 20 ×
    // 10 result back at the origin.
    EXPECT_EQ(imageLanczosScale(moved, 0.5f).extent(), (Rect{5, 5, 20, 10}));
    EXPECT_EQ(imageScale(moved, 0.5).extent(), (Rect{0, 0, 20, 10}));
    // Clamping to the extent extends the edge pixels without limit, so the extent is infinite.
    EXPECT_TRUE(imageByClampingToExtent(moved).extent().isInfinite());
    // Both an absent bitmap and an empty one give no image.
    EXPECT_FALSE(imageWithUIImage(std::nullopt));
    EXPECT_FALSE(imageWithUIImage(Bitmap()));
}

TEST(Rendering, BitmapsAndPixelBuffers) {
    const Image source(testing::gradient(40, 20));
    // The bitmap stays 40 pixels wide although the orientation is left and the scale is 2. Scale
    // and orientation are stored on the bitmap, and the pixels are not turned.
    auto bitmap = imageFromCIImage(source, 2.0, ImageOrientation::left, true);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width(), 40);
    EXPECT_EQ(bitmap->scale, 2.0);
    EXPECT_EQ(bitmap->orientation, ImageOrientation::left);
    EXPECT_FALSE(imageFromCIImage(Image(), 1, ImageOrientation::up, false));

    // The property given here must come back as a string field on the rendered pixels.
    const ImageProperties properties{{"areolux-source", "test"}};
    auto buffered = imageRenderedWithOptions(source, &properties, false);
    ASSERT_TRUE(buffered);
    EXPECT_EQ(rgbaAt(*buffered, 39, 19), rgbaAt(source, 39, 19));
    EXPECT_STREQ(buffered->pixels().get_string("areolux-source"), "test");
    EXPECT_FALSE(imageRenderedToPixelBufferWithOptions(Image(), nullptr, false));
}

TEST(Encoding, RoundTrips) {
    const Image source(testing::gradient(64, 32));
    // Format 0 is JPEG, 1 is PNG and 4 is refused. The 0.9 quality cannot affect the lossless PNG
    // comparison.
    auto png = imageDataRepresentation(source, 1, nullptr, 0.9f, false);
    ASSERT_TRUE(png);
    const Image fromPng = loadImageData(*png).image;
    EXPECT_EQ(rgbaAt(fromPng, 40, 20), rgbaAt(source, 40, 20)) << "PNG is lossless";

    auto jpeg = imageDataRepresentation(source, 0, nullptr, 0.9f, false);
    ASSERT_TRUE(jpeg);
    const auto decoded = rgbaAt(loadImageData(*jpeg).image, 40, 20), expected = rgbaAt(source, 40, 20);
    // JPEG is lossy, so each colour channel may differ by up to 6.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(decoded[c], expected[c], 6);
    // A quality of 0.1 must give fewer bytes than 0.9.
    EXPECT_LT(jpegRepresentationWithCompressionQuality(source, 0.1f, nullptr, true)->size(), jpeg->size());

    // The TIFF reads back as four 16-bit unsigned bands, yet it still renders to the same 8-bit
    // values as the source.
    auto tiff = tiffRepresentationUseCPU(source, false);
    ASSERT_TRUE(tiff);
    const Image fromTiff = loadImageData(*tiff).image;
    EXPECT_EQ(fromTiff.pixels().format(), VIPS_FORMAT_USHORT);
    EXPECT_EQ(fromTiff.pixels().bands(), 4);
    EXPECT_EQ(rgbaAt(fromTiff, 40, 20), rgbaAt(source, 40, 20));

    auto heif = heifRepresentationWithCompressionQuality(source, 0.9f, nullptr, false);
    // HEIF encoding may not be available, so the test only checks that the encoder's result and
    // heifEncodingSupported agree.
    EXPECT_EQ(heif.has_value(), heifEncodingSupported()) << "the flag tells the truth";
    if (heif) {
        EXPECT_EQ(loadImageData(*heif).image.extent().size(), (Size{64, 32}));
    }
    // Encoding support implies destination support; the reverse is not checked.
    if (heifEncodingSupported()) {
        EXPECT_TRUE(heifDestinationSupported());
    }

    EXPECT_FALSE(imageDataRepresentation(source, 4, nullptr, 0.9f, false));
    EXPECT_FALSE(pngRepresentationUseCPU(Image(), false));
}

TEST(Thumbnails, FitTheLongerSideAndTurnUpright) {
    testing::TemporaryDirectory dir;
    const auto plain = testing::readBytes(testing::writeJpeg(dir.path() / "plain.jpg", 1000, 600));
    // The second argument caps the longer side: 1000 × 600 capped at 100 gives 100 × 60. A cap of
    // 5000 leaves it at 1000, a cap of 0 gives nothing, and 100 bytes of the value 7 do not
    // decode.
    auto small = imageData(plain, 100);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width(), 100);
    EXPECT_EQ(small->height(), 60);
    EXPECT_EQ(imageData(plain, 5000)->width(), 1000) << "never enlarged";
    EXPECT_FALSE(imageData(plain, 0));
    EXPECT_FALSE(imageData(std::vector<std::uint8_t>(100, 7), 100));
    // Scaling the 100 × 60 thumbnail to 50 on the longer side gives 50 × 30.
    EXPECT_EQ(image(*small, 50.0f)->extent().size(), (Size{50, 30}));

    // copy gives an image of its own, so setting the orientation tag does not touch the image
    // gradient returned.
    vips::VImage tagged = testing::gradient(60, 30).copy();
    tagged.set(VIPS_META_ORIENTATION, 6);
    tagged.jpegsave((dir.path() / "tagged.jpg").c_str());
    const auto taggedBytes = testing::readBytes(dir.path() / "tagged.jpg");
    // EXIF orientation 6 reads back as right. The thumbnail and the depth image are then turned
    // upright, so 60 × 30 becomes 30 × 60 and the width capped at 100 is 30.
    EXPECT_EQ(imageOrientationFromExifImageData(taggedBytes), ImageOrientation::right);
    EXPECT_EQ(imageOrientationFromExifImageData(plain), ImageOrientation::up);
    // Ten zero bytes carry no EXIF data, so the result falls back to up.
    EXPECT_EQ(imageOrientationFromExifImageData(std::vector<std::uint8_t>(10, 0)), ImageOrientation::up);
    EXPECT_EQ(imageData(taggedBytes, 100)->width(), 30) << "turned upright";
    EXPECT_EQ(depthImageWithContentsOfURL(dir.path() / "tagged.jpg")->extent().size(), (Size{30, 60}));
    EXPECT_FALSE(depthImageWithData(std::vector<std::uint8_t>{}));
}

TEST(Adjustments, ColourTintAndEnhance) {
    // A requested width of 3.4 comes out as 3 pixels, every one opaque red.
    const Bitmap red = imageWithColor({1, 0, 0, 1}, {3.4, 2});
    ASSERT_EQ(red.width(), 3);
    EXPECT_EQ((std::array<int, 4>{red.pixel(2, 1)[0], red.pixel(2, 1)[1], red.pixel(2, 1)[2], red.pixel(2, 1)[3]}),
              (std::array<int, 4>{255, 0, 0, 255}));
    // A zero width gives a null bitmap.
    EXPECT_TRUE(imageWithColor({}, {0, 5}).isNull());

    const Bitmap shape(2, 1, std::vector<std::uint8_t>{10, 20, 30, 255, 90, 90, 90, 0});
    // The tint replaces the colour with blue and multiplies alpha by 0.5, so 255 becomes 127.5 →
    // 128. The transparent second pixel stays at 0.
    const Bitmap tinted = image(shape, Color{0, 0, 1, 0.5});
    EXPECT_EQ((std::array<int, 4>{tinted.pixel(0, 0)[0], tinted.pixel(0, 0)[2], tinted.pixel(0, 0)[3], tinted.pixel(1, 0)[3]}),
              (std::array<int, 4>{0, 255, 128, 0}));

    // A dull picture (values 100–150) is stretched towards full range; a flat one is left alone.
    const vips::VImage dull = (testing::gradient(64, 64).cast(VIPS_FORMAT_FLOAT) * (50.0 / 255) + 100)
                                  .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    // The translated input comes out at the origin. The dark corner below 60 and the bright corner
    // above 200 show the 100–150 range spread out.
    const Image enhanced = autoEnhancedImageFrom(Image(dull).translated(5, 5), true, true, ImageOrientation::up);
    EXPECT_EQ(enhanced.extent().origin(), (Point{0, 0}));
    EXPECT_LT(rgbaAt(enhanced, 0, 0)[0], 60);
    EXPECT_GT(rgbaAt(enhanced, 63, 63)[1], 200);
    const Image flat(testing::gradient(1, 1));
    EXPECT_EQ(rgbaAt(autoEnhancedImageFrom(flat, true, false, ImageOrientation::up), 0, 0), rgbaAt(flat, 0, 0));
    // With both of the first two flags false, nothing is applied even to the dull picture.
    EXPECT_EQ(rgbaAt(autoEnhancedImageFrom(Image(dull), false, false, ImageOrientation::up), 3, 3), rgbaAt(Image(dull), 3, 3));
}

TEST(AreaHistogram, SixtyFourBinsScaledBy256) {
    startVips();
    // 64 bins over 256 values put 4 values in each bin, so 200 → bin 50, 3 → bin 0 and 255 → bin
    // 63. Alpha counts as fully opaque. A bin holding every pixel reads 25 × 256 = 6400, as the
    // one-in-three case below also shows.
    const vips::VImage uniform = (vips::VImage::black(10, 10, vips::VImage::option()->set("bands", 3)) + std::vector<double>{200, 3, 255})
                                     .cast(VIPS_FORMAT_UCHAR)
                                     .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    auto histogram = histogramFromAreaCIImage(Image(uniform));
    ASSERT_TRUE(histogram);
    ASSERT_EQ(histogram->size(), 64u);
    EXPECT_FLOAT_EQ((*histogram)[50].red, 6400);
    EXPECT_FLOAT_EQ((*histogram)[0].green, 6400);
    EXPECT_FLOAT_EQ((*histogram)[63].blue, 6400);
    EXPECT_FLOAT_EQ((*histogram)[63].alpha, 6400);
    EXPECT_FLOAT_EQ((*histogram)[1].red, 0);

    // Red is spread over many bins across the 256-wide gradient, but the bins still sum to about
    // 6400. The tolerance of 10 covers half-float rounding in each bin.
    auto spread = histogramFromAreaCIImage(Image(testing::gradient(256, 3)));
    const float total = std::accumulate(spread->begin(), spread->end(), 0.0f,
                                        [](float sum, const HistogramEntry& e) { return sum + e.red; });
    EXPECT_NEAR(total, 6400, 10);
    // An empty image gives no histogram.
    EXPECT_FALSE(histogramFromAreaCIImage(Image()));
}

TEST(AreaHistogram, BinsKeepHalfFloatPrecision) {
    startVips();
    // One pixel in three: 25 / 3 = 8.333… is stored as the half-float 8.3359375 (spacing 2^-7
    // between 8 and 16), read back as 2134, not 2133.33; likewise 50 / 3 as 16.671875.
    std::vector<std::uint8_t> rgb{0, 0, 0, 4, 4, 4, 4, 4, 4};
    // The image reads the vector's memory without copying it, so rgb must outlive every use.
    // Values 0 fall in bin 0 (one pixel in three) and values 4 in bin 1 (two in three).
    const vips::VImage pixels = vips::VImage::new_from_memory(rgb.data(), rgb.size(), 3, 1, 3, VIPS_FORMAT_UCHAR)
                                    .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    auto histogram = histogramFromAreaCIImage(Image(pixels));
    ASSERT_TRUE(histogram);
    EXPECT_EQ((*histogram)[0].red, 2134.0f);
    EXPECT_EQ((*histogram)[1].green, 16.671875f * 256);
}

TEST(FloatRounding, RulesPickTheNeighbouringFloats) {
    // 2^24 + 1 cannot be stored as a float. Its neighbours are 16777216 and 16777218, and
    // round-to-nearest-or-even picks 16777216, whose last mantissa bit is even.
    const std::int64_t between = (1LL << 24) + 1;  // halfway between two floats
    EXPECT_EQ(floatFromInteger(between, RoundingRule::toNearestOrEven), 16777216.0f);
    EXPECT_EQ(floatFromInteger(between, RoundingRule::up), 16777218.0f);
    EXPECT_EQ(floatFromInteger(between, RoundingRule::down), 16777216.0f);
    // Up and down refer to the numeric value, so for a negative number up moves towards zero and
    // down away from it.
    EXPECT_EQ(floatFromInteger(-between, RoundingRule::up), -16777216.0f);
    EXPECT_EQ(floatFromInteger(-between, RoundingRule::down), -16777218.0f);
    // An exactly representable value is the same under any rule.
    EXPECT_EQ(floatFromInteger(42, RoundingRule::up), 42.0f);
    try {
        floatFromInteger(1, RoundingRule::towardZero);
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Invalid rounding mode");
    }
}

}  // namespace
}  // namespace imaging

// The image value: extents under scale, translation, transform and crop, and rendering.
#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <thread>

#include "fixture_images.h"
#include "imaging/image.h"
#include "imaging/image_context.h"
#include "imaging/image_loading.h"
#include "imaging/image_transforms.h"

namespace imaging {
namespace {

using testing::gradient;

// Returns the first three bytes of the pixel at (x, y), leaving alpha out; the tests read them as
// red, green and blue.
std::array<int, 3> rgbAt(const Bitmap& bitmap, int x, int y) {
    const std::uint8_t* p = bitmap.pixel(x, y);
    return {p[0], p[1], p[2]};
}

// The empty image carries through each operation: render gives nothing, a scale stays empty, and
// fillScale reports 0 instead of a ratio.
TEST(Image, EmptyImageHasNoExtentAndRendersNothing) {
    const Image empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.extent().isEmpty());
    EXPECT_FALSE(sharedImageContext().render(empty));
    EXPECT_TRUE(empty.scaled(0.5f).isEmpty());
    EXPECT_EQ(empty.fillScale(250, 120), 0.0f);
}

// An opaque bitmap's image knows it is opaque, and its scales leave the alpha band out of the
// resampling: every level stays within one of the fit that resamples premultiplied floats (the
// same pixels, not marked), down and up, on smooth pictures, hard edges and noise.
TEST(Image, OpaqueBitmapsScaleWithinOneLevelOfThePremultipliedFit) {
    // The lambda captures the seed by reference, so each noise() call advances one shared linear
    // congruential state and keeps its top 8 bits; the fixed start makes the noise picture the
    // same on every run.
    std::uint32_t seed = 12345;
    const auto noise = [&seed] { return std::uint8_t((seed = seed * 1664525u + 1013904223u) >> 24); };
    // Builds a tightly packed RGBA buffer, 4 bytes a pixel, row by row, with alpha 255 everywhere;
    // the size_t casts keep w × h × 4 out of int arithmetic.
    const auto make = [](int w, int h, const std::function<std::array<std::uint8_t, 3>(int, int)>& rgb) {
        std::vector<std::uint8_t> pixels(std::size_t(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const auto c = rgb(x, y);
                std::uint8_t* p = &pixels[(std::size_t(y) * w + x) * 4];
                p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
            }
        }
        return Bitmap(w, h, std::move(pixels));
    };
    const struct {
        const char* name;
        Bitmap picture;
    } pictures[] = {
        {"gradient", make(640, 320, [](int x, int y) { return std::array<std::uint8_t, 3>{std::uint8_t(x / 3), std::uint8_t(y), 90}; })},
        {"black and white bars", make(640, 320, [](int x, int) {
             // Alternates every five columns: columns 0–4 are black with blue 255, columns 5–9
             // white with blue 0, and so on.
             const std::uint8_t v = x / 5 % 2 ? 255 : 0;
             return std::array<std::uint8_t, 3>{v, v, std::uint8_t(255 - v)};
         })},
        {"noise", make(500, 350, [&](int, int) { return std::array<std::uint8_t, 3>{noise(), noise(), noise()}; })},
    };
    for (const auto& [name, picture] : pictures) {
        const Image marked = imageFromBitmap(picture);
        ASSERT_TRUE(marked.hasOpaqueAlpha()) << name;
        // Made from the same pixels without the opaque mark, so its scale goes through the
        // premultiplied float path and serves as the reference.
        const Image unmarked(marked.pixels());
        // The factors cover a strong reduction, a moderate one, a slight one and an enlargement.
        for (const double scale : {0.125, 0.4, 0.9, 1.7}) {
            const auto fast = sharedImageContext().render(expanded::imageScale(marked, scale));
            const auto reference = sharedImageContext().render(expanded::imageScale(unmarked, scale));
            ASSERT_TRUE(fast && reference) << name << " × " << scale;
            ASSERT_EQ(fast->width(), reference->width());
            ASSERT_EQ(fast->height(), reference->height());
            int worst = 0;
            // The largest difference of any byte, alpha included, over every pixel of the two
            // renders.
            for (std::size_t i = 0; i < fast->byteCount(); ++i) {
                worst = std::max(worst, std::abs(int(fast->data()[i]) - int(reference->data()[i])));
            }
            EXPECT_LE(worst, 1) << name << " × " << scale;
        }
    }

    Bitmap seeThrough = pictures[0].picture;
    std::vector<std::uint8_t> pixels(seeThrough.data(), seeThrough.data() + seeThrough.byteCount());
    // Byte 3 is the first pixel's alpha, so one pixel at 254 is enough to clear the mark.
    pixels[3] = 254;
    EXPECT_FALSE(imageFromBitmap(Bitmap(seeThrough.width(), seeThrough.height(), std::move(pixels))).hasOpaqueAlpha());
    // A crop only selects existing opaque pixels, so the mark survives it.
    EXPECT_TRUE(imageFromBitmap(pictures[0].picture).cropped({10, 10, 100, 100}).hasOpaqueAlpha());
    EXPECT_FALSE(imageFromBitmap(pictures[0].picture).transformed(AffineTransform::rotation(0.3)).hasOpaqueAlpha())
        << "a turn leaves transparent corners";
}

TEST(Image, ScaledShrinksAndStartsAtOrigin) {
    // The translation is applied first to show that scaled drops the offset: the extent starts at
    // (0, 0) and is 1000 × 0.25 by 600 × 0.25, 250 × 150.
    const Image image = Image(gradient(1000, 600)).translated(30, -7);
    const Image half = image.scaled(0.25f);
    EXPECT_EQ(half.extent(), (Rect{0, 0, 250, 150}));
    auto bitmap = sharedImageContext().render(half);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width(), 250);
    EXPECT_EQ(bitmap->height(), 150);
    // Zero, negative, infinite and NaN factors each give an empty image.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_TRUE(image.scaled(bad).isEmpty()) << bad;
    }
}

TEST(Image, FillScaleTakesTheLargerRatio) {
    const Image image(gradient(1000, 600));
    // The larger ratio makes the image cover the box: 1000 × 600 into 250 × 120 is max(0.25, 0.2)
    // = 0.25, and 200 × 100 gives max(1.25, 1.2) = 1.25.
    EXPECT_FLOAT_EQ(image.fillScale(250, 120), 0.25f);
    EXPECT_FLOAT_EQ(Image(gradient(200, 100)).fillScale(250, 120), 1.25f);
}

TEST(Image, DownscaleDoesNotBleedTransparentColour) {
    // Left half fully transparent red, right half opaque blue.
    startVips();
    // Band 0 of xyz is the x coordinate, so left is true in columns 0–7 and false in 8–15.
    const vips::VImage x = vips::VImage::xyz(16, 4).extract_band(0);
    const vips::VImage left = x < 8;
    // The four bands are R, G, B, A: the left half is red 255, blue 0, alpha 0; the right half red
    // 0, blue 255, alpha 255.
    const vips::VImage rgba = vips::VImage::bandjoin({left.ifthenelse(255, 0), vips::VImage::black(16, 4),
                                                      left.ifthenelse(0, 255), left.ifthenelse(0, 255)})
                                  .cast(VIPS_FORMAT_UCHAR)
                                  .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    auto bitmap = sharedImageContext().render(Image(rgba).scaled(0.5f));
    ASSERT_TRUE(bitmap);
    // Pixels straddling the boundary mix both halves; whenever one is visible at all, its red must
    // stay below 8.
    for (int px = 0; px < bitmap->width(); ++px) {
        const std::uint8_t* p = bitmap->pixel(px, 1);
        if (p[3] > 0) {
            EXPECT_LT(p[0], 8) << "visible pixel " << px << " took red from transparent ones";
        }
    }
}

TEST(Image, ClockwiseQuarterTurnMovesTopLeftToTopRight) {
    const Image image(gradient(40, 20));
    // Image space is y-up: a rotation by −90° turns the picture clockwise.
    const Image turned = image.transformed(AffineTransform::rotation(-std::numbers::pi / 2));
    // Rotating by −90° maps (x, y) to (y, −x), so 40 × 20 becomes x in [0, 20] and y in [−40, 0]:
    // origin (0, −40), size 20 × 40.
    EXPECT_NEAR(turned.extent().x, 0, 1e-9);
    EXPECT_NEAR(turned.extent().y, -40, 1e-9);
    EXPECT_EQ(turned.extent().size(), (Size{20, 40}));
    auto bitmap = sharedImageContext().render(turned);
    ASSERT_TRUE(bitmap);
    // The source's top-left (red 0, green 0) is now top-right; its top-right (red 255) bottom-right.
    EXPECT_EQ(rgbAt(*bitmap, 19, 0)[0], 0);
    EXPECT_EQ(rgbAt(*bitmap, 19, 0)[1], 0);
    EXPECT_EQ(rgbAt(*bitmap, 19, 39)[0], 255);
}

TEST(Image, MirrorAndGeneralTransformKeepTheBoundingBox) {
    const Image image(gradient(40, 20));
    const Image mirrored = image.transformed(AffineTransform::scale(-1, 1));
    // scale(−1, 1) maps x in [0, 40] to [−40, 0]: the same size, origin moved to −40.
    EXPECT_EQ(mirrored.extent(), (Rect{-40, 0, 40, 20}));
    auto bitmap = sharedImageContext().render(mirrored);
    ASSERT_TRUE(bitmap);
    // The mirrored raster's left edge is the source's right edge, where the gradient's red is 255.
    EXPECT_EQ(rgbAt(*bitmap, 0, 0)[0], 255);

    const Image tilted = image.transformed(AffineTransform::rotation(std::numbers::pi / 6));
    // The expected box is the same rotation applied to the source rectangle; for 30° its width is
    // 40·cos30° + 20·sin30° ≈ 44.64, and the extent's width is that rounded, 45.
    const Rect box = AffineTransform::rotation(std::numbers::pi / 6).apply(Rect{0, 0, 40, 20});
    EXPECT_NEAR(tilted.extent().x, box.x, 1e-9);
    EXPECT_EQ(tilted.extent().width, std::lround(box.width));
    auto tiltedBitmap = sharedImageContext().render(tilted);
    ASSERT_TRUE(tiltedBitmap);
    // The bounding box's corner lies outside the rotated picture, so nothing covers it.
    EXPECT_EQ(tiltedBitmap->pixel(0, 0)[3], 0) << "corners outside the picture are transparent";
}

TEST(Image, CropUsesImageSpaceWithYUp) {
    const Image image(gradient(40, 20));
    // The lower half in image space is the raster's bottom rows (green near 255).
    const Image lower = image.cropped({0, 0, 40, 10});
    EXPECT_EQ(lower.extent(), (Rect{0, 0, 40, 10}));
    auto bitmap = sharedImageContext().render(lower);
    ASSERT_TRUE(bitmap);
    EXPECT_GT(rgbAt(*bitmap, 0, 0)[1], 120);
    // A crop that misses the image is empty; one that contains it gives back the image's own
    // extent.
    EXPECT_TRUE(image.cropped({100, 100, 5, 5}).isEmpty());
    EXPECT_EQ(image.cropped({-10, -10, 100, 100}).extent(), image.extent());
}

TEST(Image, ClampedImageIsInfiniteUntilCropped) {
    const Image clamped = Image(gradient(4, 4)).clampedToExtent();
    EXPECT_TRUE(clamped.extent().isInfinite());
    // An infinite extent cannot be rendered, so render returns nothing until a crop bounds it.
    EXPECT_FALSE(sharedImageContext().render(clamped));
    // The 8 × 8 window puts the 4 × 4 picture at raster columns and rows 2–5, so (0, 0) lies in
    // the clamped border and (2, 2) is the picture's top-left pixel.
    const Image window = clamped.cropped({-2, -2, 8, 8});
    auto bitmap = sharedImageContext().render(window);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width(), 8);
    EXPECT_EQ(rgbAt(*bitmap, 0, 0), rgbAt(*bitmap, 2, 2)) << "edge pixels repeat outward";
}

TEST(ImageContext, RendersGreyAndAlphaAsRgba) {
    startVips();
    // A one-band image of value 100 renders as grey copied into three channels with alpha 255.
    const vips::VImage grey = (vips::VImage::black(3, 2) + 100).cast(VIPS_FORMAT_UCHAR);
    auto bitmap = sharedImageContext().render(Image(grey));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ((std::array<int, 4>{bitmap->pixel(1, 1)[0], bitmap->pixel(1, 1)[1], bitmap->pixel(1, 1)[2],
                                  bitmap->pixel(1, 1)[3]}),
              (std::array<int, 4>{100, 100, 100, 255}));
    // A float value of 300, above the 8-bit range, comes out clamped to 255.
    const vips::VImage floats = (vips::VImage::black(1, 1, vips::VImage::option()->set("bands", 3)) + 300.0)
                                    .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    auto clamped = sharedImageContext().render(Image(floats));
    ASSERT_TRUE(clamped);
    EXPECT_EQ(clamped->pixel(0, 0)[0], 255);
}

TEST(ImageContext, SharedContextIsOneObjectWithFixedLimits) {
    const ImageContext* seen[4] = {};
    std::vector<std::thread> threads;
    // Four threads ask for the shared context at once; every one must get the same address.
    for (auto& slot : seen) threads.emplace_back([&slot] { slot = &sharedImageContext(); });
    for (auto& t : threads) t.join();
    for (auto* context : seen) EXPECT_EQ(context, seen[0]);
    EXPECT_GE(seen[0]->maximumInputImageSize().width, 8192);
    EXPECT_GE(seen[0]->maximumOutputImageSize().height, 8192);
    EXPECT_EQ(seen[0]->workingFormat(), WorkingFormat::rgbaFloat32);
}

TEST(ImageContext, RefusesOutputsOverTheMaximumSide) {
    startVips();
    // One pixel wide but one row over the side limit: the side alone decides the refusal, however
    // few pixels there are.
    const Image tall(vips::VImage::black(1, ImageContext::kMaximumImageSide + 1));
    EXPECT_FALSE(sharedImageContext().render(tall));
}

}  // namespace
}  // namespace imaging

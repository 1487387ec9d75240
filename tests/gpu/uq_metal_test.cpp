// The GPU kit's context, texture pool, size rules and histograms.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <thread>

#include "gpu_pictures.h"
#include "imaging/gpu/texture_transfer.h"
#include "imaging/gpu/uq_metal_context.h"
#include "imaging/gpu/uq_mtl_texture_pool.h"
#include "imaging/gpu/uq_mtl_utils.h"
#include "imaging/image_context.h"
#include "imaging/image_loading.h"
#include "validated_gpu_test.h"

namespace imaging {
namespace {

using gpu_pictures::Rgba;

// Every test gets the process's default context; the ASSERT in SetUp ends the test when that
// context has no device.
class UQMetal : public ValidatedGpuTest {
protected:
    void SetUp() override {
        ValidatedGpuTest::SetUp();
        context = UQMetalContext::defaultContext();
        ASSERT_TRUE(context->device());
    }
    // Uploads through the context's queue for shader reading. On failure it records the error and
    // returns null, so the caller's next check fails too.
    std::shared_ptr<platform::compute::Image2D> upload(const Bitmap& bitmap, PixelFormat format) {
        auto texture = textureFromBitmap(*context->commandQueue(), bitmap, format, textureUsageShaderRead);
        EXPECT_TRUE(texture) << (texture ? "" : texture.error().description());
        return texture ? *texture : nullptr;
    }
    std::shared_ptr<UQMetalContext> context;
};

TEST_F(UQMetal, TheDefaultContextIsMadeOnceWithBothLibrariesAndAQueue) {
    // defaultContext must hand back the same object on every call.
    EXPECT_EQ(UQMetalContext::defaultContext(), context);
    ASSERT_TRUE(context->shaders());
    ASSERT_TRUE(context->kernels());
    EXPECT_TRUE(context->shaders()->function("uq_texture_histogram"));
    for (const char* kernel : {"uq_scope_waveform_compute", "uq_scope_waveform_blend", "uq_scope_waveform_parade",
                               "uq_scope_waveform_luma"}) {
        EXPECT_TRUE(context->kernels()->function(kernel)) << kernel;
    }
    ASSERT_TRUE(context->commandQueue());
    EXPECT_EQ(context->commandQueue()->device(), context->device());

    // newContext makes a distinct context that still uses the same device, as does initWithDevice
    // given null.
    const auto fresh = UQMetalContext::newContext();
    EXPECT_NE(fresh, context);
    EXPECT_EQ(fresh->device(), context->device()) << "new contexts share the system's default device";
    const auto onDefault = UQMetalContext::initWithDevice(nullptr);
    EXPECT_EQ(onDefault->device(), context->device());
    // Clearing one context's kernels must leave the default context's kernels in place.
    fresh->setKernels(nullptr);
    EXPECT_FALSE(fresh->kernels());
    EXPECT_TRUE(context->kernels()) << "contexts do not share their properties";
}

TEST_F(UQMetal, PoolGivesNoTextureForAZeroSideAndLeavesTheHeapAlone) {
    UQMTLTexturePool pool;
    // A zero width or height gives no texture and creates no heap.
    EXPECT_FALSE(pool.texture(0, 64, *context, 0));
    EXPECT_FALSE(pool.texture(64, 0, *context, 0));
    EXPECT_FALSE(pool.heap());
    EXPECT_FALSE(pool.heapDescriptor());
    const auto texture = pool.texture(64, 32, *context, 0);
    ASSERT_TRUE(texture);
    const auto heap = pool.heap();
    // A zero-sided request after a heap exists keeps that heap.
    EXPECT_FALSE(pool.texture(0, 0, *context, 0));
    EXPECT_EQ(pool.heap(), heap);
}

TEST_F(UQMetal, PoolReusesTheHeapForTheSameSizeAndReplacesItForAnother) {
    UQMTLTexturePool pool;
    auto first = pool.texture(64, 32, *context, 0);
    ASSERT_TRUE(first);
    // Pool textures are RGBA8 unorm of the requested size and live in the pool's heap. The heap's
    // descriptor records its size and shared storage.
    EXPECT_EQ(first->format(), VK_FORMAT_R8G8B8A8_UNORM);
    EXPECT_EQ(first->width(), 64u);
    EXPECT_EQ(first->height(), 32u);
    const auto heap = pool.heap();
    ASSERT_TRUE(heap);
    EXPECT_EQ(first->block(), heap);
    ASSERT_TRUE(pool.heapDescriptor());
    EXPECT_EQ(pool.heapDescriptor()->size, heap->size());
    EXPECT_EQ(pool.heapDescriptor()->storageMode, StorageMode::shared);

    // The heap holds exactly one texture: while the first lives, the same size finds no room.
    EXPECT_FALSE(pool.texture(64, 32, *context, 7));
    // A request that finds no room does not replace the heap.
    EXPECT_EQ(pool.heap(), heap);
    first.reset();
    // Dropping the only texture frees the heap's room, and the same size is placed in the same
    // heap again.
    const auto second = pool.texture(64, 32, *context, 7);
    ASSERT_TRUE(second);
    EXPECT_EQ(pool.heap(), heap) << "same size: the heap is reused";

    // A larger size makes a new, larger heap. The old heap stays alive through the texture placed
    // in it.
    const auto larger = pool.texture(128, 128, *context, 0);
    ASSERT_TRUE(larger);
    EXPECT_NE(pool.heap(), heap) << "another size: the heap is replaced";
    EXPECT_GT(pool.heapDescriptor()->size, heap->size());
    EXPECT_EQ(second->block(), heap) << "textures of the old heap keep it";

    // clear drops both the heap and its descriptor.
    pool.clear();
    EXPECT_FALSE(pool.heap());
    EXPECT_FALSE(pool.heapDescriptor());
}

TEST_F(UQMetal, PoolTexturesTakeUploadsAndGiveThemBack) {
    UQMTLTexturePool pool;
    // 7 × 5 is small and odd-sized. The pattern varies alpha too, so the round trip must keep all
    // four bytes of every pixel.
    const auto texture = pool.textureWithDescriptor({.pixelFormat = PixelFormat::rgba8Unorm, .width = 7, .height = 5}, *context);
    ASSERT_TRUE(texture);
    const Bitmap pattern = gpu_pictures::bitmap(7, 5, [](int x, int y) {
        return Rgba{std::uint8_t(x * 30), std::uint8_t(y * 50), std::uint8_t(x + y), std::uint8_t(255 - x)};
    });
    auto commandBuffer = context->commandQueue()->commandBuffer();
    ASSERT_TRUE(commandBuffer);
    // The upload is committed and waited for before bitmapFromTexture reads the texture back.
    ASSERT_TRUE(encodeUpload(**commandBuffer, pattern, texture));
    ASSERT_TRUE((*commandBuffer)->commit());
    ASSERT_TRUE((*commandBuffer)->waitUntilCompleted());
    const auto back = bitmapFromTexture(*context->commandQueue(), texture);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::vector<std::uint8_t>(back->data(), back->data() + back->byteCount()),
              std::vector<std::uint8_t>(pattern.data(), pattern.data() + pattern.byteCount()));
}

TEST(UQMTLUtilsScaleMatrix, FitsTheTextureIntoTheViewKeepingItsAspect) {
    struct Case {
        Size texture, view;
        Float2x2 columns;
    };
    // When the texture's aspect is wider than the view's, y shrinks by view aspect / texture
    // aspect; when it is narrower, x shrinks by texture aspect / view aspect; equal aspects give
    // the identity. For example, 200 × 100 (aspect 2) in 100 × 100 gives y 0.5, and 400 × 300
    // (1.33) in 1600 × 900 (1.78) gives x 0.75.
    const Case cases[] = {
        {{200, 100}, {100, 100}, {{{1, 0}, {0, 0.5f}}}},
        {{100, 200}, {100, 100}, {{{0.5f, 0}, {0, 1}}}},
        {{100, 100}, {100, 100}, {{{1, 0}, {0, 1}}}},
        {{400, 300}, {1600, 900}, {{{0.75f, 0}, {0, 1}}}},
        {{1600, 900}, {400, 300}, {{{1, 0}, {0, 0.75f}}}},
    };
    for (const Case& c : cases) {
        const Float2x2 m = UQMTLUtils::scaleMatrixForTextureSize(c.texture, c.view);
        for (int col = 0; col < 2; ++col) {
            for (int row = 0; row < 2; ++row) {
                // The first index of m is the column.
                EXPECT_FLOAT_EQ(m[col][row], c.columns[col][row]) << c.texture.width << "×" << c.texture.height;
            }
        }
    }
}

TEST_F(UQMetal, SharedUtilsLogTheFourSizeLinesAndDeriveTheLimits) {
    ::testing::internal::CaptureStderr();
    // The first use of the shared instance must log four limit lines, each printed with %f. The
    // GPU sides come from the device's largest 2D image dimension and the CPU sides from
    // ImageContext::kMaximumImageSide.
    const UQMTLUtils& utils = UQMTLUtils::sharedInstance();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(&UQMTLUtils::sharedInstance(), &utils);
    const double gpu = context->device()->info().maxImageDimension2D;
    const double cpu = ImageContext::kMaximumImageSide;
    char expected[512];
    std::snprintf(expected, sizeof expected,
                  "input GPU texture max size w:%f  h:%f \ninput CPU texture max size w:%f  h:%f \n"
                  "output GPU texture- max size w:%f  h:%f \noutput CPU texture- max size w:%f  h:%f \n",
                  gpu, gpu, cpu, cpu, gpu, gpu, cpu, cpu);
    // No other test of this program asks for the instance, so this is its first use.
    EXPECT_NE(said.find(expected), std::string::npos) << said;
    // The non-RAW limit is 3900 per side, or the GPU's maximum if that is smaller.
    EXPECT_EQ(utils.maxImageSizeForRAW(false), (Size{std::min(gpu, 3900.0), std::min(gpu, 3900.0)}));
    // The RAW limit is 3500 per side on devices whose largest side exceeds 8192, and 1800
    // otherwise.
    const double raw = gpu > 8192 ? 3500 : 1800;
    EXPECT_EQ(utils.maxImageSizeForRAW(true), (Size{raw, raw}));
    EXPECT_EQ(utils.minImageSize(), (Size{10, 10}));
}

// The levels of a picture counted plainly on the CPU, channel by channel.
std::array<std::array<std::uint32_t, 256>, 3> cpuCount(const Bitmap& bitmap) {
    // Counts every pixel whatever its alpha, taking the bytes in memory order as red, green and
    // blue.
    std::array<std::array<std::uint32_t, 256>, 3> counts{};
    for (std::size_t i = 0; i < bitmap.byteCount(); i += 4) {
        for (int c = 0; c < 3; ++c) ++counts[c][bitmap.data()[i + c]];
    }
    return counts;
}

TEST_F(UQMetal, TextureHistogramEqualsAPlainCountBinForBinInBothFormats) {
    // 300 × 200: not a whole number of the kernel's tiles, every level present in some channel.
    const Bitmap picture = gpu_pictures::bitmap(300, 200, [](int x, int y) {
        // Alpha cycles through 0, 100 and 200, and transparent pixels must still be counted.
        return Rgba{std::uint8_t(x % 256), std::uint8_t(y), std::uint8_t((x * 7 + y * 3) % 256), std::uint8_t(x % 3 * 100)};
    });
    const auto expected = cpuCount(picture);
    // Entry k holds level k + 1, so level 0 is never reported, and alpha stays zero. Uploaded as
    // BGRA, the channels must still come out as red, green and blue.
    for (PixelFormat format : {PixelFormat::rgba8Unorm, PixelFormat::bgra8Unorm}) {
        const auto texture = upload(picture, format);
        ASSERT_TRUE(texture);
        const auto histogram = UQMTLUtils::histogramFromMTLTexture(texture, context.get());
        ASSERT_TRUE(histogram);
        ASSERT_EQ(histogram->size(), 255u);
        for (std::size_t k = 0; k < 255; ++k) {
            const HistogramEntry& e = (*histogram)[k];
            ASSERT_EQ(e.red, float(expected[0][k + 1])) << "level " << k + 1 << " format " << int(format);
            ASSERT_EQ(e.green, float(expected[1][k + 1])) << "level " << k + 1;
            ASSERT_EQ(e.blue, float(expected[2][k + 1])) << "level " << k + 1;
            ASSERT_EQ(e.alpha, 0.0f);
        }
    }
}

// Textures of several tiles across and down, whole (2048 × 128: every invocation counts 8192
// pixels of one level, a group 65536, past its 16-bit halves) and ragged (tiles not a multiple
// of the group's 8 invocations wide).
TEST_F(UQMetal, TextureHistogramOfLargeTexturesEqualsAPlainCount) {
    for (const auto [width, height] : {std::pair{2048, 128}, std::pair{2100, 130}}) {
        const Bitmap picture = gpu_pictures::bitmap(width, height, [](int x, int y) {
            // The first 1900 columns are one grey level, so each channel's level 7 bin gets at
            // least 1900 · height counts, 243200 for height 128. Counts stay below 2^24, so the
            // float comparisons are exact.
            if (x < 1900) return Rgba{7, 7, 7, 255};
            return Rgba{std::uint8_t(x % 256), std::uint8_t(y), std::uint8_t((x + y) % 256), 255};
        });
        const auto expected = cpuCount(picture);
        const auto histogram = UQMTLUtils::histogramFromMTLTexture(upload(picture, PixelFormat::rgba8Unorm), context.get());
        ASSERT_TRUE(histogram);
        for (std::size_t k = 0; k < 255; ++k) {
            const HistogramEntry& e = (*histogram)[k];
            ASSERT_EQ(e.red, float(expected[0][k + 1])) << "level " << k + 1 << " width " << width;
            ASSERT_EQ(e.green, float(expected[1][k + 1])) << "level " << k + 1 << " width " << width;
            ASSERT_EQ(e.blue, float(expected[2][k + 1])) << "level " << k + 1 << " width " << width;
        }
    }
}

// Both ways of counting (the kernel, and the texture read back and counted on the CPU) give the
// plain count's bins, whatever the context chose: edge levels, tails shorter than a run of four
// pixels, textures of many read-back bands, and BGRA.
TEST_F(UQMetal, BothHistogramMethodsGiveThePlainCountsBins) {
    struct Case {
        const char* name;
        Bitmap picture;
        PixelFormat format;
    };
    const Case cases[] = {
        {"one pixel of the top levels", gpu_pictures::flat(1, 1, {255, 255, 255, 0}), PixelFormat::rgba8Unorm},
        {"levels 0 and 255 alternating, 7 × 3", gpu_pictures::bitmap(7, 3, [](int x, int y) {
             // Alternating levels 0 and 255 exercise both edge levels, and level 0 must not
             // appear.
             const std::uint8_t v = (x + y) % 2 ? 255 : 0;
             return Rgba{v, std::uint8_t(255 - v), v, 255};
         }), PixelFormat::rgba8Unorm},
        {"every level in every channel, BGRA", gpu_pictures::bitmap(257, 33, [](int x, int y) {
             return Rgba{std::uint8_t(x), std::uint8_t(x + y), std::uint8_t(255 - x), std::uint8_t(y)};
         }), PixelFormat::bgra8Unorm},
        {"one level in runs, 1500 × 700 (several bands)", gpu_pictures::bitmap(1500, 700, [](int x, int y) {
             // Red steps through levels 0, 60, 120, 180 and 240 in runs of 300 columns. Green is
             // level 1 everywhere, and blue is 254 on every fifth row and 128 elsewhere.
             return Rgba{std::uint8_t(x / 300 * 60), 1, std::uint8_t(y % 5 == 0 ? 254 : 128), 255};
         }), PixelFormat::rgba8Unorm},
    };
    // The context is the shared default one, so its chosen method is saved here and put back after
    // the loop.
    const HistogramMethod chosen = context->histogramMethod();
    for (const Case& c : cases) {
        const auto expected = cpuCount(c.picture);
        const auto texture = upload(c.picture, c.format);
        ASSERT_TRUE(texture);
        for (HistogramMethod method : {HistogramMethod::kernel, HistogramMethod::cpuCount}) {
            // Each method is forced in turn on the same uploaded texture.
            context->setHistogramMethod(method);
            const auto histogram = UQMTLUtils::histogramFromMTLTexture(texture, context.get());
            ASSERT_TRUE(histogram) << c.name;
            ASSERT_EQ(histogram->size(), 255u);
            for (std::size_t k = 0; k < 255; ++k) {
                const HistogramEntry& e = (*histogram)[k];
                const auto where = ::testing::Message() << c.name << ", level " << k + 1 << ", "
                                                        << (method == HistogramMethod::kernel ? "kernel" : "CPU count");
                ASSERT_EQ(e.red, float(expected[0][k + 1])) << where;
                ASSERT_EQ(e.green, float(expected[1][k + 1])) << where;
                ASSERT_EQ(e.blue, float(expected[2][k + 1])) << where;
                ASSERT_EQ(e.alpha, 0.0f) << where;
            }
        }
    }
    context->setHistogramMethod(chosen);
}

// A context on a CPU device measures the two ways when it is made and names the one it keeps in
// its log line; on a GPU it keeps the kernel without a word.
TEST_F(UQMetal, ANewContextNamesItsHistogramMethodInItsLogLine) {
    ::testing::internal::CaptureStderr();
    const auto fresh = UQMetalContext::newContext();
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Only a CPU device measures and logs; any other kind must keep the kernel and write nothing.
    if (fresh->device()->info().kind != platform::compute::DeviceKind::cpu) {
        EXPECT_EQ(fresh->histogramMethod(), HistogramMethod::kernel);
        EXPECT_EQ(said, "");
        return;
    }
    const std::string named = fresh->histogramMethod() == HistogramMethod::kernel ? "by the kernel uq_texture_histogram"
                                                                                  : "by the kit's CPU count";
    // The single line starts with the device name, "(a CPU device)" and the method kept, and it
    // must also mention the size it measured on.
    EXPECT_EQ(said.rfind("GPU kit: texture histograms on " + fresh->device()->info().name + " (a CPU device) " + named, 0),
              0u)
        << said;
    EXPECT_NE(said.find("measured on 1024 × 512"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST_F(UQMetal, TextureHistogramOfAFlatPictureHasOneBinPerChannel) {
    // All 130 · 70 = 9100 pixels fall in red level 255 (entry 254) and green level 1 (entry 0).
    // Blue is level 0, which has no entry.
    const Bitmap picture = gpu_pictures::flat(130, 70, {255, 1, 0, 255});
    const auto histogram = UQMTLUtils::histogramFromMTLTexture(upload(picture, PixelFormat::rgba8Unorm), context.get());
    ASSERT_TRUE(histogram);
    for (std::size_t k = 0; k < 255; ++k) {
        EXPECT_EQ((*histogram)[k].red, k == 254 ? 130.0f * 70 : 0.0f) << k;
        EXPECT_EQ((*histogram)[k].green, k == 0 ? 130.0f * 70 : 0.0f) << k;
        EXPECT_EQ((*histogram)[k].blue, 0.0f) << "level 0 is not reported";
    }
}

TEST_F(UQMetal, WithoutAContextTheTextureHistogramIsTheAreaHistogram) {
    const Bitmap picture = gpu_pictures::bitmap(64, 48, [](int x, int y) {
        return Rgba{std::uint8_t(x * 4), std::uint8_t(y * 5), 200, 255};
    });
    const auto texture = upload(picture, PixelFormat::rgba8Unorm);
    // Without a context, the texture histogram falls back to the area histogram of the same
    // picture, 64 bins.
    const auto fromTexture = UQMTLUtils::histogramFromMTLTexture(texture, nullptr);
    const auto fromImage = histogramFromAreaCIImage(imageFromBitmap(picture));
    ASSERT_TRUE(fromTexture && fromImage);
    ASSERT_EQ(fromTexture->size(), 64u);
    for (std::size_t k = 0; k < 64; ++k) {
        EXPECT_EQ((*fromTexture)[k].red, (*fromImage)[k].red) << k;
        EXPECT_EQ((*fromTexture)[k].blue, (*fromImage)[k].blue) << k;
    }
    // A null texture gives no histogram even with a context.
    EXPECT_FALSE(UQMTLUtils::histogramFromMTLTexture(nullptr, context.get()));
}

TEST(UQMTLUtilsAreaHistogram, IsTheImageKitsAreaHistogram) {
    const Bitmap picture = gpu_pictures::flat(10, 10, {200, 3, 255, 255});
    // The expected bins fit level / 4: red 200 lands in bin 50, green 3 in bin 0 and blue 255 in
    // bin 63.
    const auto histogram = UQMTLUtils::histogramFromAreaCIImage(imageFromBitmap(picture));
    ASSERT_TRUE(histogram);
    ASSERT_EQ(histogram->size(), 64u);
    EXPECT_FLOAT_EQ((*histogram)[50].red, 6400);
    EXPECT_FLOAT_EQ((*histogram)[0].green, 6400);
    EXPECT_FLOAT_EQ((*histogram)[63].blue, 6400);
    // An absent image gives no histogram.
    EXPECT_FALSE(UQMTLUtils::histogramFromAreaCIImage(std::nullopt));
}

}  // namespace
}  // namespace imaging

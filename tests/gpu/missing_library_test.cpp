// The kit on a resource directory without its shader libraries: each library's load error is
// logged and the library stays empty; the kernels are then not found and the waveform filter
// gives its input back after its error line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "gpu_pictures.h"
#include "imaging/gpu/texture_transfer.h"
#include "imaging/gpu/uq_metal_context.h"
#include "imaging/gpu/uq_mtl_utils.h"
#include "imaging/gpu/uq_waveform_scope_filter.h"
#include "imaging/image_context.h"
#include "imaging/image_loading.h"
#include "validated_gpu_test.h"

namespace imaging {
namespace {

// Before main: the process's resource directory is an empty one.
const std::filesystem::path emptyResources = [] {
    // Runs during static initialisation, before main and so before anything in the process reads
    // AREOLUX_RESOURCES; the last argument overwrites any value already set.
    setenv("AREOLUX_RESOURCES", AREOLUX_EMPTY_RESOURCE_DIR, 1);
    // The path is kept to spell out the expected load errors.
    return std::filesystem::path(AREOLUX_EMPTY_RESOURCE_DIR);
}();

class MissingLibraries : public ValidatedGpuTest {};

TEST_F(MissingLibraries, TheFilterLogsTheLoadErrorsAndTheMissingKernelsAndReturnsItsInput) {
    const Bitmap picture = gpu_pictures::flat(64, 32, {10, 200, 30, 255});
    ::testing::internal::CaptureStderr();
    // stderr is captured from the filter's creation to its output, so the expected text must hold
    // every line written in between and nothing else. That is the two library load errors, one
    // line per kernel lookup in the order compute, blend, parade, luma, and the filter's error.
    UQWaveformScopeFilter filter;
    filter.setInputImage(imageFromBitmap(picture));
    const auto output = filter.outputImage();
    const std::string said = ::testing::internal::GetCapturedStderr();

    // The context exists by now. Its device is present, but both library pointers are null.
    const auto context = UQMetalContext::defaultContext();
    ASSERT_TRUE(context->device());
    EXPECT_FALSE(context->shaders());
    EXPECT_FALSE(context->kernels());
    const std::string expected =
        "load the shader library UQShaders.spv failed: no such resource in " + emptyResources.string() + "\n"
        "load the shader library UQImageKernels.spv failed: no such resource in " + emptyResources.string() + "\n"
        "kernel function (uq_scope_waveform_compute) not found\n"
        "kernel function (uq_scope_waveform_blend) not found\n"
        "kernel function (uq_scope_waveform_parade) not found\n"
        "kernel function (uq_scope_waveform_luma) not found\n"
        "UQWaveformScopeKernel error\n";
    EXPECT_EQ(said, expected);

    ASSERT_TRUE(output);
    EXPECT_EQ(output->extent(), (Rect{0, 0, 64, 32})) << "the input, not a scope";
    // Rendering the output must give back the input's bytes exactly.
    const auto pixels = sharedImageContext().render(*output);
    ASSERT_TRUE(pixels);
    EXPECT_TRUE(std::equal(picture.data(), picture.data() + picture.byteCount(), pixels->data()));
}

TEST_F(MissingLibraries, WithoutTheHistogramKernelTheTextureHistogramIsTheAreaHistogram) {
    const auto context = UQMetalContext::defaultContext();
    const Bitmap picture = gpu_pictures::flat(16, 16, {255, 0, 0, 255});
    // The texture is made straight from the device through the descriptor's image2D() conversion.
    // It is then filled by an upload that completes before the histogram is taken.
    auto texture = platform::compute::Image2D::create(
        context->device(), UQMTLTextureDescriptor{.width = 16, .height = 16}.image2D());
    ASSERT_TRUE(texture);
    auto commandBuffer = context->commandQueue()->commandBuffer();
    ASSERT_TRUE(commandBuffer);
    ASSERT_TRUE(encodeUpload(**commandBuffer, picture, *texture));
    ASSERT_TRUE((*commandBuffer)->commit());
    ASSERT_TRUE((*commandBuffer)->waitUntilCompleted());
    const auto histogram = UQMTLUtils::histogramFromMTLTexture(*texture, context.get());
    ASSERT_TRUE(histogram);
    // 64 bins, the area histogram's size, instead of the kernel's 255.
    EXPECT_EQ(histogram->size(), 64u);
}

}  // namespace
}  // namespace imaging

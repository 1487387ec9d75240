// The kit with a kernel library that lacks the parade kernel: the class set-up logs it and goes
// on; the parade gives the input back after the filter's error line, the other types still draw.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gpu_pictures.h"
#include "imaging/gpu/uq_waveform_scope_filter.h"
#include "imaging/gpu/uq_waveform_scope_kernel.h"
#include "imaging/image_loading.h"
#include "validated_gpu_test.h"

namespace imaging {
namespace {

// Before main: resources whose UQImageKernels.spv was linked without uq_scope_waveform_parade.
const bool partialResources = [] {
    setenv("AREOLUX_RESOURCES", AREOLUX_PARTIAL_RESOURCE_DIR, 1);
    return true;
}();

class MissingKernel : public ValidatedGpuTest {};

TEST_F(MissingKernel, TheSetUpLogsItAndTheParadeReturnsItsInput) {
    ASSERT_TRUE(partialResources);
    const Bitmap picture = gpu_pictures::flat(600, 300, {10, 200, 30, 255});
    // Made first: on a CPU device the context's own line names its histogram method.
    ASSERT_TRUE(UQMetalContext::defaultContext()->device());
    ::testing::internal::CaptureStderr();
    UQWaveformScopeFilter parade;
    parade.setInputImage(imageFromBitmap(picture));
    parade.setScopeType(1);
    const auto output = parade.outputImage();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "kernel function (uq_scope_waveform_parade) not found\nUQWaveformScopeKernel error\n");
    ASSERT_TRUE(output);
    EXPECT_EQ(output->extent(), (Rect{0, 0, 600, 300})) << "the input, not a scope";

    const auto& state = UQWaveformScopeKernel::classState();
    EXPECT_TRUE(state.pipelines[0] && state.pipelines[1] && state.pipelines[3]);
    EXPECT_FALSE(state.pipelines[2]);

    UQWaveformScopeFilter luma;
    luma.setInputImage(imageFromBitmap(picture));
    luma.setScopeType(2);
    EXPECT_EQ(luma.outputImage()->extent(), (Rect{0, 0, 512, 256})) << "a scope";
}

}  // namespace
}  // namespace imaging

// The kit on a machine without a Vulkan device (the loader is pointed at no driver at all): one
// clear line, a default context without a device, and a filter that returns its input after
// its error line; nothing crashes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gpu_pictures.h"
#include "imaging/gpu/uq_metal_context.h"
#include "imaging/gpu/uq_mtl_texture_pool.h"
#include "imaging/gpu/uq_mtl_utils.h"
#include "imaging/gpu/uq_waveform_scope_filter.h"
#include "imaging/image_context.h"
#include "imaging/image_loading.h"
#include "imaging/gpu/uq_image_util.h"

namespace imaging {
namespace {

// Before main, before the loader looks for drivers.
const bool noDriver = [] {
    setenv("VK_DRIVER_FILES", "/nonexistent/no_icd.json", 1);
    setenv("VK_ICD_FILENAMES", "/nonexistent/no_icd.json", 1);
    return true;
}();

TEST(NoVulkanDevice, OneLineThenEverythingFallsBackToTheInput) {
    ASSERT_TRUE(noDriver);
    const Bitmap picture = gpu_pictures::flat(40, 20, {1, 2, 3, 255});
    ::testing::internal::CaptureStderr();
    const auto context = UQMetalContext::defaultContext();
    const std::string deviceLine = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(context->device());
    EXPECT_FALSE(context->shaders());
    EXPECT_FALSE(context->kernels());
    EXPECT_FALSE(context->commandQueue());
    EXPECT_EQ(std::count(deviceLine.begin(), deviceLine.end(), '\n'), 1) << deviceLine;
    EXPECT_EQ(deviceLine.rfind("Vulkan: no GPU device, GPU image kernels are off (", 0), 0u) << deviceLine;

    ::testing::internal::CaptureStderr();
    const Image output = UQImageUtil::sharedInstance().image(imageFromBitmap(picture), 1L);
    const std::string filterLine = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(filterLine, "UQWaveformScopeKernel error: no Vulkan device with a compute queue\n");
    const auto pixels = sharedImageContext().render(output);
    ASSERT_TRUE(pixels);
    EXPECT_TRUE(std::equal(picture.data(), picture.data() + picture.byteCount(), pixels->data()));

    UQMTLTexturePool pool;
    EXPECT_FALSE(pool.texture(16, 16, *context, 0));
    EXPECT_FALSE(UQMTLUtils::histogramFromMTLTexture(nullptr, context.get()));
    EXPECT_EQ(UQMTLUtils::sharedInstance().maxImageSizeForRAW(false), (Size{3900, 3900})) << "the CPU context's limits";
}

}  // namespace
}  // namespace imaging

// First use of the GPU kit from several threads at once: the default device and context, the
// kernel's class set-up, the filter registration and the pipeline cache are made once, and
// threads then run scopes and histograms side by side (run under the thread sanitizer too).
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "gpu_pictures.h"
#include "imaging/gpu/image_filter.h"
#include "imaging/gpu/texture_transfer.h"
#include "imaging/gpu/uq_metal_context.h"
#include "imaging/gpu/uq_mtl_utils.h"
#include "imaging/gpu/uq_waveform_scope_filter.h"
#include "imaging/gpu/uq_waveform_scope_kernel.h"
#include "imaging/image_context.h"
#include "imaging/image_loading.h"
#include "imaging/gpu/uq_image_util.h"
#include "validated_gpu_test.h"

namespace imaging {
namespace {

class GpuThreads : public ValidatedGpuTest {};

TEST_F(GpuThreads, ConcurrentFirstUseMakesEverythingOnceAndAgrees) {
    constexpr int kThreads = 4;
    std::vector<std::shared_ptr<UQMetalContext>> contexts(kThreads);
    std::vector<const UQWaveformScopeKernel::ClassState*> states(kThreads);
    std::vector<std::optional<Bitmap>> scopes(kThreads);
    std::vector<std::optional<std::vector<HistogramEntry>>> histograms(kThreads);
    const Bitmap picture = gpu_pictures::bitmap(200, 100, [](int x, int y) {
        return gpu_pictures::Rgba{std::uint8_t(x), std::uint8_t(y * 2), std::uint8_t(x ^ y), 255};
    });
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            contexts[i] = UQMetalContext::defaultContext();
            states[i] = &UQWaveformScopeKernel::classState();
            // Through the registry, as the image utility asks for it.
            const Image scope = UQImageUtil::sharedInstance().image(imageFromBitmap(picture), 0L);
            scopes[i] = sharedImageContext().render(scope);
            auto texture = textureFromBitmap(*contexts[i]->commandQueue(), picture, PixelFormat::rgba8Unorm,
                                             textureUsageShaderRead);
            if (texture) histograms[i] = UQMTLUtils::histogramFromMTLTexture(*texture, contexts[i].get());
        });
    }
    for (std::thread& t : threads) t.join();
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(contexts[i], contexts[0]);
        EXPECT_EQ(states[i], states[0]);
        ASSERT_TRUE(scopes[i] && histograms[i]) << i;
        EXPECT_EQ(scopes[i]->width(), 512);
        EXPECT_TRUE(std::equal(scopes[i]->data(), scopes[i]->data() + scopes[i]->byteCount(), scopes[0]->data()));
        ASSERT_EQ(histograms[i]->size(), 255u);
        for (std::size_t k = 0; k < 255; ++k) EXPECT_EQ((*histograms[i])[k].blue, (*histograms[0])[k].blue);
    }
    for (const auto& pipeline : states[0]->pipelines) EXPECT_TRUE(pipeline);
    EXPECT_TRUE(FilterRegistry::filterWithName("UQWaveformScopeFilter"));
}

}  // namespace
}  // namespace imaging

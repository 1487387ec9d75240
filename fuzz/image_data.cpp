// Fuzz target: the imaging kit's loading path with its format and size limits, on pictures
// from memory and from a file, rendered the way the picture cache renders them (reduced to
// fill a 250 x 120 box). Small inputs only, as libvips' own fuzzers do: the codecs are
// libvips', the limits and the handling of their failures are ours.
// Links: imaging

#include <cstdint>
#include <span>
#include <string_view>

#include "imaging/image_context.h"
#include "imaging/image_loading.h"
#include "imaging/vips.h"
#include "imaging/vips_runtime.h"
#include "support/fuzz_check.h"
#include "support/scratch_directory.h"

namespace {

// Decoding a picture of a few megapixels takes long enough to stall the fuzzer on headers that
// merely claim such sizes; the limit itself is checked before any decoding.
constexpr std::int64_t kLargestRenderedPixels = 2'000'000;

void render(const imaging::ImageLoadResult& loaded) {
    if (!loaded.ok()) {
        FUZZ_CHECK(!loaded.error.empty(), "a refused picture without a reason");
        return;
    }
    const vips::VImage& pixels = loaded.image.pixels();
    const std::int64_t count = static_cast<std::int64_t>(pixels.width()) * pixels.height();
    FUZZ_CHECK(count > 0 && count <= imaging::kMaximumDecodedPixels, "a %dx%d picture passed the limit",
               pixels.width(), pixels.height());
    if (count > kLargestRenderedPixels) return;
    imaging::Image picture = loaded.image;
    const float fill = picture.fillScale(250, 120);
    if (fill > 0 && fill < 1) picture = picture.scaled(fill);
    imaging::sharedImageContext().render(picture);  // a decode failure renders nothing
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    imaging::startVips();
    vips_concurrency_set(1);  // one worker: the fuzzer runs one job on a shared machine
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    render(imaging::loadImageData(std::span<const std::uint8_t>(data, size)));

    // From a file the extension picks the loader first and sniffing follows when it fails.
    render(imaging::loadImageFile(writeScratchFile("picture.jpg", {reinterpret_cast<const char*>(data), size})));
    return 0;
}

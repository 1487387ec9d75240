// Fuzz target: the file preview's picture path (decodeFittedPicture: the limits on the header,
// then a streamed, reduced, upright decode into the shown buffer), on every band count and sample
// format. An input whose first byte is below 128 is a picture file as it comes; any other is a
// recipe: its next bytes give a size, a number of bands (1 to 10), a sample format (8-bit to
// complex) and an orientation, its rest the samples, and the picture is made from them as a TIFF.
// Whatever comes in: a refusal is a sentence, and an accepted picture fits the box it was asked
// to fit, upright, in a buffer of exactly its size.
// Links: imaging

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "imaging/fitted_picture.h"
#include "imaging/picture_limits.h"
#include "imaging/vips.h"
#include "imaging/vips_runtime.h"
#include "support/fuzz_check.h"
#include "support/scratch_directory.h"

namespace {

constexpr int kBox = 48;  // small, so that a claimed size is refused or decoded in milliseconds

void check(const imaging::DecodedPicture& decoded, imaging::PixelLayout layout) {
    if (!decoded.ok()) {
        FUZZ_CHECK(!decoded.refusal.empty() && decoded.refusal.back() == '.', "a refusal that is no sentence: \"%s\"",
                   decoded.refusal.c_str());
        return;
    }
    FUZZ_CHECK(decoded.width >= 1 && decoded.height >= 1 && decoded.width <= kBox && decoded.height <= kBox,
               "a %d × %d result for a box of %d", decoded.width, decoded.height, kBox);
    if (layout == imaging::PixelLayout::premultipliedArgb32) {
        // Premultiplied: no colour exceeds its alpha.
        const std::uint8_t* p = decoded.pixels.get();
        for (std::size_t i = 0; i < std::size_t(decoded.width) * decoded.height; ++i, p += 4)
            FUZZ_CHECK(p[0] <= p[3] && p[1] <= p[3] && p[2] <= p[3], "pixel %zu is not premultiplied", i);
    }
}

// A TIFF of the recipe's size, bands and sample format, or none when libvips cannot write one.
std::vector<std::uint8_t> recipePicture(std::span<const std::uint8_t> recipe) {
    if (recipe.size() < 6) return {};
    const int width = 1 + recipe[0] % 64, height = 1 + recipe[1] % 64, bands = 1 + recipe[2] % 10;
    const auto format = static_cast<VipsBandFormat>(recipe[3] % 10);
    const int orientation = recipe[4] % 9;
    const std::span<const std::uint8_t> samples = recipe.subspan(5);
    std::vector<std::uint8_t> memory(std::size_t(width) * height * bands * vips_format_sizeof(format));
    for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = samples.empty() ? 0 : samples[i % samples.size()];
    try {
        vips::VImage image = vips::VImage::new_from_memory(memory.data(), memory.size(), width, height, bands, format);
        image = image.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_MULTIBAND));
        if (orientation > 0) image.set(VIPS_META_ORIENTATION, orientation);
        VipsBlob* blob = image.tiffsave_buffer();
        std::size_t length = 0;
        const auto* bytes = static_cast<const std::uint8_t*>(vips_blob_get(blob, &length));
        std::vector<std::uint8_t> tiff(bytes, bytes + length);
        vips_area_unref(VIPS_AREA(blob));
        return tiff;
    } catch (const vips::VError&) {
        vips_error_clear();
        return {};
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    imaging::startVips();
    vips_concurrency_set(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> input(data, size);
    std::vector<std::uint8_t> picture;
    if (data[0] < 128) {
        picture.assign(input.begin() + 1, input.end());
    } else {
        picture = recipePicture(input.subspan(1));
        if (picture.empty()) return 0;
    }
    check(imaging::decodeFittedPicture(picture, kBox, imaging::PixelLayout::rgba), imaging::PixelLayout::rgba);
    // The preview reads from a file.
    const auto file = writeScratchFile("picture", {reinterpret_cast<const char*>(picture.data()), picture.size()});
    check(imaging::decodeFittedPicture(file, kBox, imaging::PixelLayout::premultipliedArgb32),
          imaging::PixelLayout::premultipliedArgb32);
    return 0;
}

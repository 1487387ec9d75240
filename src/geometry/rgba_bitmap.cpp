/*
 * Decodes a picture file with libvips into a packed 8-bit RGBA buffer with premultiplied alpha.
 * startVips initialises the library at most once per process, and each load checks its result. The
 * loader bounds the pixel count, converts to sRGB, forces four bands, casts to bytes and copies
 * the libvips memory into the bitmap. Each failure returns empty pixels, zero size and a message
 * in error.
 */
#include "geometry/rgba_bitmap.h"

#include <vips/vips8>

#include <mutex>

namespace uq3d_detail {

namespace {

// Larger pictures are refused rather than decoded into gigabytes for a height grid.
constexpr std::uint64_t maxPixels = std::uint64_t{1} << 27;

// call_once runs VIPS_INIT once even with concurrent callers, and a failed start is remembered,
// never retried.
bool startVips() {
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] { started = VIPS_INIT("areolux") == 0; });
    return started;
}

}  // namespace

RGBABitmap loadRGBABitmap(const std::filesystem::path& file) {
    RGBABitmap bitmap;
    if (!startVips()) {
        bitmap.error = "libvips could not start";
        return bitmap;
    }
    try {
        vips::VImage image = vips::VImage::new_from_file(file.c_str());
        // The product is taken in 64 bits so width × height cannot wrap before the comparison.
        if (std::uint64_t(image.width()) * std::uint64_t(image.height()) > maxPixels) {
            bitmap.error = "the picture is too large (" + std::to_string(image.width()) + " x " +
                           std::to_string(image.height()) + " pixels)";
            return bitmap;
        }
        image = image.colourspace(VIPS_INTERPRETATION_sRGB);
        if (image.bands() > 4) image = image.extract_band(0, vips::VImage::option()->set("n", 4));
        // With alpha, colour is scaled by alpha and rounded before the byte cast; without it, an
        // opaque 255 band is appended.
        if (image.bands() == 4) {
            // Premultiplied like a bitmap context draws it.
            image = image.premultiply().rint();
        } else {
            image = image.bandjoin_const({255});
        }
        image = image.cast(VIPS_FORMAT_UCHAR);
        if (image.bands() != 4) {
            bitmap.error = "the picture has " + std::to_string(image.bands()) + " bands after conversion";
            return bitmap;
        }
        std::size_t size = 0;
        // The libvips block holds rows top to bottom with bands interleaved; it is copied out and
        // freed at once.
        void* memory = image.write_to_memory(&size);
        const auto* bytes = static_cast<const std::uint8_t*>(memory);
        bitmap.pixels.assign(bytes, bytes + size);
        g_free(memory);
        bitmap.width = static_cast<std::uint32_t>(image.width());
        bitmap.height = static_cast<std::uint32_t>(image.height());
        // On a size mismatch the whole bitmap is reset, so no partial pixels or dimensions
        // survive.
        if (bitmap.pixels.size() != std::size_t{bitmap.width} * bitmap.height * 4) {
            bitmap = {};
            bitmap.error = "the decoded picture has an unexpected size";
        }
    } catch (const vips::VError& error) {
        bitmap = {};
        bitmap.error = error.what();
        // Trailing newlines and spaces are trimmed, and the libvips error buffer is cleared so the
        // next failure's message does not carry this one.
        while (!bitmap.error.empty() && (bitmap.error.back() == '\n' || bitmap.error.back() == ' '))
            bitmap.error.pop_back();
        vips_error_clear();
    }
    return bitmap;
}

}  // namespace uq3d_detail

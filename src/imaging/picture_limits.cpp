/*
 * Decides from a picture's header alone whether it may be decoded, and explains any refusal in one
 * sentence. pictureRefusal checks in order: no pixels, total decoded bytes, pixel count, band
 * count, then what the decoder holds at once; the first failing check gives the message. That last
 * check uses decodedAtOnce, which reads the libvips loader name and interlace flag and, for TIFF,
 * opens the data with libtiff, by path or through MemoryTiff, to learn one strip or tile's size.
 */
#include "imaging/picture_limits.h"

#include <fmt/core.h>
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "imaging/vips_runtime.h"

namespace imaging {
namespace {

// Names the sample type for refusal messages; an unlisted format reads as "samples".
const char* sampleName(VipsBandFormat format) {
    switch (format) {
        case VIPS_FORMAT_UCHAR: return "8-bit integers";
        case VIPS_FORMAT_CHAR: return "8-bit signed integers";
        case VIPS_FORMAT_USHORT: return "16-bit integers";
        case VIPS_FORMAT_SHORT: return "16-bit signed integers";
        case VIPS_FORMAT_UINT: return "32-bit integers";
        case VIPS_FORMAT_INT: return "32-bit signed integers";
        case VIPS_FORMAT_FLOAT: return "32-bit floats";
        case VIPS_FORMAT_COMPLEX: return "64-bit complex numbers";
        case VIPS_FORMAT_DOUBLE: return "64-bit floats";
        case VIPS_FORMAT_DPCOMPLEX: return "128-bit complex numbers";
        default: return "samples";
    }
}

// A picture in memory as libtiff reads it: read-only, its errors kept out of libvips' handlers.
struct MemoryTiff {
    std::span<const std::uint8_t> bytes;
    toff_t at = 0;

    static tmsize_t read(thandle_t self, void* to, tmsize_t size) {
        auto& m = *static_cast<MemoryTiff*>(self);
        // Reads never pass the end: at offset 90 of 100 bytes a 20-byte request copies 10, and at
        // or past the end it copies 0.
        const auto n = std::min<std::uint64_t>(std::uint64_t(size), m.at < m.bytes.size() ? m.bytes.size() - m.at : 0);
        std::memcpy(to, m.bytes.data() + m.at, n);
        m.at += n;
        return tmsize_t(n);
    }
    // The data is read-only, so every write is refused with -1.
    static tmsize_t write(thandle_t, void*, tmsize_t) { return -1; }
    static toff_t seek(thandle_t self, toff_t offset, int whence) {
        auto& m = *static_cast<MemoryTiff*>(self);
        const toff_t base = whence == SEEK_CUR ? m.at : whence == SEEK_END ? m.bytes.size() : 0;
        m.at = base + offset;
        return m.at;
    }
    static int close(thandle_t) { return 0; }
    static toff_t size(thandle_t self) { return static_cast<MemoryTiff*>(self)->bytes.size(); }
};

// Returning 1 marks libtiff's messages as handled, so they are not printed.
int quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// The bytes one strip or tile of the TIFF's first picture decodes to; 0 when libtiff cannot say.
std::uint64_t tiffChunkBytes(const PictureBytes& source) {
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(), TIFFOpenOptionsFree);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), quiet, nullptr);
    MemoryTiff memory{source.memory};
    // A file is opened by its path; otherwise the memory span is read through the MemoryTiff
    // callbacks.
    TIFF* tiff = source.file ? TIFFOpenExt(source.file->c_str(), "rm", options.get())
                             : TIFFClientOpenExt("picture", "rm", &memory, MemoryTiff::read, MemoryTiff::write,
                                                 MemoryTiff::seek, MemoryTiff::close, MemoryTiff::size, nullptr,
                                                 nullptr, options.get());
    // 0 tells decodedAtOnce that libtiff could not say, which leaves the TIFF without an at-once
    // limit.
    if (!tiff) return 0;
    const std::uint64_t bytes = TIFFIsTiled(tiff) ? TIFFTileSize64(tiff) : TIFFStripSize64(tiff);
    TIFFClose(tiff);
    return bytes;
}

// What the picture's decoder holds at once, and how to say so; none for a streamed format.
struct AtOnce {
    double bytes;
    std::string what;
};

std::optional<AtOnce> decodedAtOnce(const vips::VImage& header, const PictureBytes& source) {
    // Missing metadata reads as an empty loader name or as not interlaced, so such a picture gets
    // no at-once estimate.
    const std::string loader = header.get_typeof("vips-loader") ? header.get_string("vips-loader") : "";
    const bool interlaced = header.get_typeof("interlaced") && header.get_int("interlaced") != 0;
    const double width = header.width(), height = header.height(), bands = header.bands();
    const double sample = double(vips_format_sizeof(header.format()));
    const std::string size = fmt::format("{} × {} pixels", header.width(), header.height());
    if (loader.starts_with("png") && interlaced)
        return AtOnce{width * height * bands * sample, "An interlaced PNG is decoded whole: " + size};
    if (loader.starts_with("jpeg") && interlaced)
        return AtOnce{width * height * bands * 2, "A progressive JPEG is decoded whole, 2 bytes a sample: " + size};
    if (loader.starts_with("heif"))
        return AtOnce{width * height * bands * sample, "A HEIF picture is decoded whole: " + size};
    if (loader.starts_with("gif") || loader.starts_with("webp"))
        return AtOnce{width * height * 4, fmt::format("A {} picture is decoded whole, 4 bytes a pixel: {}",
                                                      loader.starts_with("gif") ? "GIF" : "WebP", size)};
    if (loader.starts_with("tiff")) {
        if (const std::uint64_t chunk = tiffChunkBytes(source))
            return AtOnce{double(chunk), "A strip or tile of this TIFF is decoded at once"};
    }
    return std::nullopt;
}

}  // namespace

std::string byteSizeText(double bytes) {
    const auto scaled = [](double value, const char* unit) {
        std::string number = fmt::format("{:.1f}", value);
        // A whole number drops its ".0": 1e9 gives "1 GB", 3.2e9 gives "3.2 GB".
        if (number.ends_with(".0")) number.resize(number.size() - 2);
        return number + " " + unit;
    };
    if (bytes >= 1e9) return scaled(bytes / 1e9, "GB");
    if (bytes >= 1e6) return scaled(bytes / 1e6, "MB");
    if (bytes >= 1e3) return scaled(bytes / 1e3, "KB");
    // Below 1000 bytes no unit is scaled: 999 gives "999 bytes".
    return fmt::format("{:.0f} bytes", bytes);
}

std::optional<std::string> pictureRefusal(const vips::VImage& header, const PictureBytes& source) {
    const std::int64_t width = header.width(), height = header.height(), bands = header.bands();
    // A zero or negative dimension or band count is refused before any arithmetic.
    if (width <= 0 || height <= 0 || bands <= 0) return "The picture has no pixels.";
    const VipsBandFormat format = header.format();
    // Multiplied in double so the product of four factors cannot overflow.
    const double bytes = double(width) * double(height) * double(bands) * double(vips_format_sizeof(format));
    if (bytes > double(kMaximumDecodedBytes)) {
        // Example: 10000 × 10000 × 8 bands × 4 bytes = 3.2 GB, over the 1 GB limit.
        return fmt::format("{} × {} pixels × {} band{} of {} is {}, more than the {} a picture may decode to.", width,
                           height, bands, bands == 1 ? "" : "s", sampleName(format), byteSizeText(bytes),
                           byteSizeText(double(kMaximumDecodedBytes)));
    }
    // Adding 500,000 before dividing rounds the megapixel count to the nearest whole one.
    if (width * height > kMaximumDecodedPixels) {
        return fmt::format("{} × {} pixels is {} megapixels, more than the {} megapixels a picture may have.", width,
                           height, (width * height + 500'000) / 1'000'000, kMaximumDecodedPixels / 1'000'000);
    }
    if (bands > kMaximumBands) {
        return fmt::format("The picture has {} bands (colour channels), more than the {} a picture may have.", bands,
                           kMaximumBands);
    }
    // Only formats that decode whole or by chunk have an at-once size; streamed ones skip this
    // check.
    if (const auto atOnce = decodedAtOnce(header, source); atOnce && atOnce->bytes > double(kMaximumBytesDecodedAtOnce)) {
        return fmt::format("{}, {}, more than the {} a picture may decode at once.", atOnce->what,
                           byteSizeText(atOnce->bytes), byteSizeText(double(kMaximumBytesDecodedAtOnce)));
    }
    return std::nullopt;
}

}  // namespace imaging

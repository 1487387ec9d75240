#include "imaging/image_loading.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

#include "imaging/picture_limits.h"
#include "imaging/vips_runtime.h"

namespace imaging {
namespace {

vips::VOption* loadOptions() {
    // Decode errors (truncation included) fail the render rather than yielding grey padding.
    return vips::VImage::option()->set("fail_on", VIPS_FAIL_ON_ERROR);
}

std::string checkDimensions(const vips::VImage& image, const PictureBytes& bytes) {
    return pictureRefusal(image, bytes).value_or("");
}

// The loader the file's extension names, asked directly: sniffing every loader costs about a
// millisecond per file, several times the header read itself. When the content does not match
// the extension, the caller falls back to sniffing.
std::optional<vips::VImage> loadByExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    try {
        if (extension == ".jpg" || extension == ".jpeg") return vips::VImage::jpegload(path.c_str(), loadOptions());
        if (extension == ".png") return vips::VImage::pngload(path.c_str(), loadOptions());
    } catch (const vips::VError& error) {
        takeVipsError(error);
    }
    return std::nullopt;
}

// Whether every alpha byte is 255, eight pixels at a time.
bool isOpaque(const Bitmap& bitmap) {
    constexpr std::uint64_t kAlphas = 0xff000000ff000000ull;
    const std::uint8_t* p = bitmap.data();
    const std::size_t bytes = bitmap.byteCount();
    std::size_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
        std::uint64_t w[4];
        std::memcpy(w, p + i, 32);
        if ((w[0] & w[1] & w[2] & w[3] & kAlphas) != kAlphas) return false;
    }
    for (i += 3; i < bytes; i += 4) {
        if (p[i] != 255) return false;
    }
    return true;
}

}  // namespace

ImageLoadResult loadImageFile(const std::filesystem::path& path) {
    startVips();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return {{}, "not a regular file: " + path.string()};
    try {
        std::optional<vips::VImage> direct = loadByExtension(path);
        vips::VImage image = direct ? *direct : vips::VImage::new_from_file(path.c_str(), loadOptions());
        if (std::string why = checkDimensions(image, PictureBytes{&path, {}}); !why.empty())
            return {{}, path.string() + ": " + why};
        return {Image::loadedFromFile(std::move(image), path), {}};
    } catch (const vips::VError& error) {
        return {{}, path.string() + ": " + takeVipsError(error)};
    }
}

ImageLoadResult loadImageData(std::span<const std::uint8_t> bytes) {
    startVips();
    if (bytes.empty()) return {{}, "no data"};
    // libvips reads buffers in place and decodes lazily: the source keeps the blob, a copy of the
    // bytes, alive for as long as any image derived from it.
    std::shared_ptr<VipsBlob> blob(vips_blob_copy(bytes.data(), bytes.size()),
                                   [](VipsBlob* b) { vips_area_unref(VIPS_AREA(b)); });
    try {
        const char* loader = vips_foreign_find_load_buffer(bytes.data(), bytes.size());
        if (!loader) {
            vips_error_clear();
            return {{}, "data is not a picture libvips can read"};
        }
        // Vector art may reference other files; it is only trusted from the resource directory.
        if (std::strstr(loader, "Svg")) return {{}, "SVG is not accepted from memory"};
        vips::VSource source(vips_source_new_from_blob(blob.get()), vips::STEAL);
        vips::VImage image = vips::VImage::new_from_source(source, "", loadOptions());
        if (std::string why = checkDimensions(image, PictureBytes{nullptr, bytes}); !why.empty()) return {{}, why};
        return {Image(std::move(image)), {}};
    } catch (const vips::VError& error) {
        return {{}, takeVipsError(error)};
    }
}

Image namedImage(std::string_view name, const platform::ResourceDirectory& bundle) {
    if (auto path = bundle.findAny(name, {"png", "jpg", "svg"})) return loadImageFile(*path).image;
    return {};
}

Image bundleImage(std::string_view name, std::string_view type, const platform::ResourceDirectory& bundle) {
    if (auto path = bundle.find(name, type)) {
        if (ImageLoadResult loaded = loadImageFile(*path); loaded.ok()) return loaded.image;
    }
    return namedImage(name, bundle);
}

Image imageFromBitmap(const Bitmap& bitmap) {
    if (bitmap.isNull()) return {};
    startVips();
    // A copy, so the image does not depend on the bitmap's lifetime (copy_memory() would keep
    // a reference to a memory image instead of copying it).
    VipsImage* copied = vips_image_new_from_memory_copy(bitmap.data(), bitmap.byteCount(), bitmap.width(),
                                                        bitmap.height(), 4, VIPS_FORMAT_UCHAR);
    if (!copied) {
        vips_error_clear();
        return {};
    }
    Image image(vips::VImage(copied, vips::STEAL).copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB)));
    // Most bitmaps are opaque; an image that knows it scales without a premultiplied float copy.
    return isOpaque(bitmap) ? image.withOpaqueAlpha() : image;
}

}  // namespace imaging

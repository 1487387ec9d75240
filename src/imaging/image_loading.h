#pragma once
// Loading pictures from files, memory and the resource directory.
//
// Files and bytes are outside input. Only JPEG, PNG, TIFF, HEIF, WebP and GIF are decoded (SVG
// too, from files: the resource directory ships vector art); every other libvips loader is
// blocked. Pictures past the limits of picture_limits.h are refused on their header, with the
// limit named in the error. Decoding is lazy: a header that does
// not parse gives an empty image here, while damage further in (a truncated JPEG) makes the
// render fail, which callers see as "nothing rendered".

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "imaging/bitmap.h"
#include "imaging/image.h"
#include "platform/resources/resource_directory.h"

namespace imaging {

struct ImageLoadResult {
    Image image;        // empty on failure
    std::string error;  // why it failed, for logs; empty on success
    bool ok() const { return !image.isEmpty(); }
};

ImageLoadResult loadImageFile(const std::filesystem::path& path);
// Copies the bytes; SVG is refused from memory.
ImageLoadResult loadImageData(std::span<const std::uint8_t> bytes);

// The resource directory's image of that name as png, jpg or svg (first found); the empty image
// when there is none or it does not load.
Image namedImage(std::string_view name, const platform::ResourceDirectory& bundle = platform::ResourceDirectory::main());

// The resource "<name>.<type>", else namedImage(name), else the empty image.
Image bundleImage(std::string_view name, std::string_view type,
                  const platform::ResourceDirectory& bundle = platform::ResourceDirectory::main());

// An image of a bitmap's pixels (copied); the empty image for a null bitmap.
Image imageFromBitmap(const Bitmap& bitmap);

}  // namespace imaging

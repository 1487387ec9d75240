/*
 * Chooses a picture type from a file suffix, and writes a bitmap as PNG or JPEG by encoding it
 * fully in memory with libvips, then handing the bytes to writeWholeFile. Failures found here come
 * back as a sentence naming the file instead of an exception.
 */
#include "imaging/picture_file.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>

#include "imaging/vips.h"
#include "imaging/vips_runtime.h"
#include "platform/foundation/whole_file.h"

namespace imaging {

std::optional<PictureFileType> pictureFileTypeFor(const std::filesystem::path& file)
{
    std::string suffix = file.extension().string();
    // Lowercased through unsigned char so std::tolower never sees a negative value; ".JPEG"
    // matches too.
    std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return std::tolower(c); });
    if (suffix == ".png") return PictureFileType::png;
    if (suffix == ".jpg" || suffix == ".jpeg") return PictureFileType::jpeg;
    return std::nullopt;
}

std::optional<std::string> writePictureFile(const Bitmap& picture, const std::filesystem::path& file,
                                            PictureFileType type)
{
    const std::string name = file.string();
    if (picture.isNull()) return "There is no picture to write to " + name + ".";
    std::error_code error;
    // The error_code overload keeps a missing file from throwing; it then counts as not a folder.
    if (std::filesystem::is_directory(file, error)) return name + " is a folder.";

    // Encoded in memory, then written whole: libvips never opens the file by its name.
    startVips();
    vips::VImage image;
    std::vector<std::uint8_t> encoded;
    try {
        image = vips::VImage::new_from_memory(const_cast<std::uint8_t*>(picture.data()), picture.byteCount(),
                                              picture.width(), picture.height(), 4, VIPS_FORMAT_UCHAR)
                    .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
        VipsBlob* blob = type == PictureFileType::png
                             ? image.pngsave_buffer(vips::VImage::option()->set("compression", 6))
                             : image.flatten(vips::VImage::option()->set("background", std::vector<double>{0, 0, 0}))
                                   .cast(VIPS_FORMAT_UCHAR)
                                   .jpegsave_buffer(vips::VImage::option()->set("Q", 92));
        std::size_t length = 0;
        const auto* data = static_cast<const std::uint8_t*>(vips_blob_get(blob, &length));
        encoded.assign(data, data + length);
        // The bytes are copied out first because releasing the blob may free its data.
        vips_area_unref(VIPS_AREA(blob));
    } catch (const vips::VError& e) {
        return "Cannot write " + name + ": " + takeVipsError(e);
    }
    return platform::writeWholeFile(file, encoded);
}

}  // namespace imaging

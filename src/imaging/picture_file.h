#pragma once
// Writing a rendered picture to a PNG or JPEG file with libvips.
//
// The picture is encoded in memory and written whole or not at all (platform/foundation/
// whole_file.h): a failure leaves no partial file and an existing file untouched, and a link at
// the file's name is replaced, never written through.

#include <filesystem>
#include <optional>
#include <string>

#include "imaging/bitmap.h"

namespace imaging {

enum class PictureFileType { png, jpeg };

// The type a file name asks for by its suffix: .png, or .jpg / .jpeg (any letter case); none
// for any other name.
std::optional<PictureFileType> pictureFileTypeFor(const std::filesystem::path& file);

// Writes `picture` as `type`: PNG keeps the alpha channel; JPEG (quality 92) lays the picture on
// black first. Returns why it could not be written (a sentence naming the file), or none.
std::optional<std::string> writePictureFile(const Bitmap& picture, const std::filesystem::path& file,
                                            PictureFileType type);

}  // namespace imaging

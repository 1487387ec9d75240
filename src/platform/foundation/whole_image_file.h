#pragma once
// A QImage written as a picture file whole or not at all (see whole_file.h): encoded in memory,
// then written through the descriptor of a new file and renamed over the target.

#include <QImage>

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Writes `image` as `file` in `format` ("png", "jpg": Qt's image writer formats). Returns why it
// could not, as a sentence naming the file; none when the file was written.
std::optional<std::string> writeWholeImageFile(const QImage& image, const std::filesystem::path& file,
                                               const char* format = "png");

}  // namespace platform

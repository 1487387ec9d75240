#include "imaging/picture_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "imaging/vips.h"
#include "imaging/vips_runtime.h"

namespace imaging {

std::optional<PictureFileType> pictureFileTypeFor(const std::filesystem::path& file)
{
    std::string suffix = file.extension().string();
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
    if (std::filesystem::is_directory(file, error)) return name + " is a folder.";

    // A fresh file beside the final one, made here so that a refusal names its reason; with the
    // permissions of any new file (the umask's), unlike mkstemp's owner-only ones.
    std::string temporary;
    for (unsigned attempt = 0;; ++attempt) {
        temporary = name + ".partial-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            ::close(descriptor);
            break;
        }
        if (errno != EEXIST || attempt == 100) {
            const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
            return "Cannot write to " + folder.string() + ": " + std::strerror(errno) + ".";
        }
    }

    startVips();
    std::optional<std::string> failure;
    try {
        vips::VImage image = vips::VImage::new_from_memory(const_cast<std::uint8_t*>(picture.data()),
                                                           picture.byteCount(), picture.width(), picture.height(),
                                                           4, VIPS_FORMAT_UCHAR)
                                 .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
        if (type == PictureFileType::png) {
            image.pngsave(temporary.c_str(), vips::VImage::option()->set("compression", 6));
        } else {
            image.flatten(vips::VImage::option()->set("background", std::vector<double>{0, 0, 0}))
                .cast(VIPS_FORMAT_UCHAR)
                .jpegsave(temporary.c_str(), vips::VImage::option()->set("Q", 92));
        }
    } catch (const vips::VError& e) {
        failure = "Cannot write " + name + ": " + e.what();
    }
    if (!failure) {
        std::filesystem::rename(temporary, file, error);
        if (error) failure = "Cannot write " + name + ": " + error.message() + ".";
    }
    if (failure) std::filesystem::remove(temporary, error);
    return failure;
}

}  // namespace imaging

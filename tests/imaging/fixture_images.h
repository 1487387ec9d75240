#pragma once
// Pictures written on the fly for the imaging tests and benchmarks.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/vips.h"

#include "imaging/vips_runtime.h"

namespace imaging::testing {

// A w×h sRGB picture whose red channel rises left to right and green top to bottom, so that
// any flip, turn or crop shows in the corner pixels.
inline vips::VImage gradient(int width, int height) {
    startVips();
    vips::VImage xy = vips::VImage::xyz(width, height);
    vips::VImage red = xy.extract_band(0) * (255.0 / std::max(1, width - 1));
    vips::VImage green = xy.extract_band(1) * (255.0 / std::max(1, height - 1));
    vips::VImage blue = vips::VImage::black(width, height) + 64;
    return vips::VImage::bandjoin({red, green, blue})
        .cast(VIPS_FORMAT_UCHAR)
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

inline std::filesystem::path writeJpeg(const std::filesystem::path& path, int width, int height) {
    gradient(width, height).jpegsave(path.c_str(), vips::VImage::option()->set("Q", 92));
    return path;
}

inline std::filesystem::path writePng(const std::filesystem::path& path, int width, int height) {
    gradient(width, height).pngsave(path.c_str());
    return path;
}

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A directory under the system temp folder, removed when the object goes.
class TemporaryDirectory {
public:
    TemporaryDirectory() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("areolux-imaging-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TemporaryDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace imaging::testing

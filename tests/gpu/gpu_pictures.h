#pragma once
// Pictures with known pixels for the GPU tests, and where the tests leave what they draw.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "imaging/bitmap.h"
#include "imaging/image_encoding.h"
#include "imaging/image_loading.h"

namespace gpu_pictures {

using Rgba = std::array<std::uint8_t, 4>;

inline imaging::Bitmap bitmap(int width, int height, const std::function<Rgba(int x, int y)>& pixel) {
    std::vector<std::uint8_t> bytes(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba p = pixel(x, y);
            std::copy(p.begin(), p.end(), bytes.begin() + (std::size_t(y) * width + x) * 4);
        }
    }
    return imaging::Bitmap(width, height, std::move(bytes));
}

inline imaging::Bitmap flat(int width, int height, Rgba colour) {
    return bitmap(width, height, [&](int, int) { return colour; });
}

// Grey rising from black at the left to white at the right.
inline imaging::Bitmap greyRamp(int width, int height) {
    return bitmap(width, height, [&](int x, int) {
        const auto v = static_cast<std::uint8_t>((x * 255 + (width - 1) / 2) / (width - 1));
        return Rgba{v, v, v, 255};
    });
}

// Writes the image as build/<preset>/tests/gpu/<name>.png for people to look at; the path.
inline std::filesystem::path writeForReview(const imaging::Image& image, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(AREOLUX_BINARY_DIR) / "tests" / "gpu";
    std::filesystem::create_directories(dir);
    const auto png = imaging::expanded::pngRepresentationUseCPU(image, true);
    const std::filesystem::path file = dir / (name + ".png");
    if (png) std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
    return file;
}

}  // namespace gpu_pictures

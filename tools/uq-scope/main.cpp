// uq-scope: the waveform scope of a picture as a PNG, or its colour histogram as JSON, computed
// on the GPU by the image kit (Vulkan; Mesa's lavapipe where there is no GPU).
//
//   uq-scope IN --out OUT.png [--type blend|parade|luma]
//   uq-scope --histogram IN
//
// Exit status: 0 done; 2 bad arguments or a picture that cannot be read; 1 anything else (no
// GPU device, a picture too large for it, an output that cannot be written).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include <glib.h>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "imaging/gpu/texture_transfer.h"
#include "imaging/gpu/uq_metal_context.h"
#include "imaging/gpu/uq_mtl_utils.h"
#include "imaging/gpu/uq_waveform_scope_filter.h"
#include "imaging/fitted_picture.h"
#include "imaging/image_context.h"
#include "imaging/image_encoding.h"
#include "imaging/image_loading.h"
#include "imaging/vips_runtime.h"
#include "platform/commandline/cli_command_line.h"
#include "platform/foundation/whole_file.h"

namespace {

using namespace imaging;

constexpr int kFailed = 1;
constexpr int kBadUse = 2;

int say(int status, const std::string& message) {
    std::string line = message;
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    std::fprintf(stderr, "uq-scope: %s\n", line.c_str());
    return status;
}

// The picture decoded to 8-bit RGBA: damage anywhere in the data shows up here, as one line
// (libvips' own warnings about it are silenced in main).
std::optional<Bitmap> readPicture(const std::string& path, const Image& image, std::string& why) {
    try {
        const vips::VImage rgba = toRgba8(image.pixels());
        std::size_t length = 0;
        void* memory = rgba.write_to_memory(&length);
        std::shared_ptr<const std::uint8_t[]> pixels(static_cast<const std::uint8_t*>(memory),
                                                     [](const std::uint8_t* p) { g_free(const_cast<std::uint8_t*>(p)); });
        if (length != std::size_t(rgba.width()) * rgba.height() * 4) throw vips::VError("unexpected pixel layout");
        return Bitmap(rgba.width(), rgba.height(), std::move(pixels));
    } catch (const vips::VError& error) {
        why = "cannot decode " + path + ": " + takeVipsError(error);
        return std::nullopt;
    }
}

// The whole picture at full size, decoded as a stream (no temporary file, whatever the format).
std::optional<Bitmap> readWholePicture(const std::string& path, const Image& header, std::string& why) {
    const int side = std::max(header.pixels().width(), header.pixels().height());
    DecodedPicture decoded = decodeFittedPicture(std::filesystem::path(path), side, PixelLayout::rgba);
    if (!decoded.ok()) {
        why = "cannot decode " + path + ": " + decoded.refusal;
        return std::nullopt;
    }
    return Bitmap(decoded.width, decoded.height, std::shared_ptr<const std::uint8_t[]>(std::move(decoded.pixels)));
}

void dropLibraryWarning(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

int printHistogram(const std::string& path, const Image& picture) {
    const auto context = UQMetalContext::defaultContext();
    const auto queue = context->commandQueue();
    if (!context->device() || !queue) return say(kFailed, "no Vulkan device with a compute queue");
    const std::uint32_t side = context->device()->info().maxImageDimension2D;
    const int width = picture.pixels().width(), height = picture.pixels().height();
    if (static_cast<std::uint32_t>(width) > side || static_cast<std::uint32_t>(height) > side) {
        return say(kFailed, fmt::format("{} is {} × {} pixels; the GPU takes at most {} per side", path, width, height, side));
    }
    std::string why;
    const std::optional<Bitmap> pixels = readWholePicture(path, picture, why);
    if (!pixels) return say(kBadUse, why);
    // Counted in strips of rows, each a texture of its own, so that the GPU's copy of the picture
    // is a strip, not a second whole picture. The counts of the strips add up exactly.
    constexpr std::size_t kStripPixels = 8u << 20;
    const int rows = static_cast<int>(std::clamp<std::size_t>(kStripPixels / std::size_t(pixels->width()), 1, std::size_t(pixels->height())));
    std::vector<std::array<std::uint64_t, 4>> counts(255, {0, 0, 0, 0});
    const auto count = [](float value) { return static_cast<std::uint64_t>(std::llround(value)); };
    for (int top = 0; top < pixels->height(); top += rows) {
        const int n = std::min(rows, pixels->height() - top);
        const Bitmap strip(pixels->width(), n,
                           std::shared_ptr<const std::uint8_t[]>(pixels->sharedData(), pixels->pixel(0, top)));
        auto texture = textureFromBitmap(*queue, strip, PixelFormat::rgba8Unorm, textureUsageShaderRead);
        if (!texture) return say(kFailed, texture.error().description());
        const auto histogram = UQMTLUtils::histogramFromMTLTexture(*texture, context.get());
        if (!histogram || histogram->size() != 255) return say(kFailed, "the GPU histogram failed");
        for (std::size_t k = 0; k < 255; ++k) {
            const HistogramEntry& e = (*histogram)[k];
            counts[k][0] += count(e.red), counts[k][1] += count(e.green), counts[k][2] += count(e.blue),
                counts[k][3] += count(e.alpha);
        }
    }
    // One level a line, its channels in R, G, B, A order. The entries are pixel counts the kit
    // hands over as floats; they are written as the whole numbers they are.
    std::string json = "[";
    for (std::size_t k = 0; k < counts.size(); ++k) {
        const nlohmann::ordered_json level = {
            {"R", counts[k][0]}, {"G", counts[k][1]}, {"B", counts[k][2]}, {"A", counts[k][3]}};
        json += (k ? ",\n " : "") + level.dump();
    }
    json += "]\n";
    std::fputs(json.c_str(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) return say(kFailed, "cannot write the output");
    return 0;
}

int writeScope(const std::string& path, const Image& picture, int type, const std::string& out) {
    std::string why;
    const std::optional<Bitmap> fitted = readPicture(path, UQWaveformScopeFilter::fittedForScope(picture), why);
    if (!fitted) return say(kBadUse, why);
    if (!UQMetalContext::defaultContext()->device()) return say(kFailed, "no Vulkan device with a compute queue");
    std::string error;
    const std::optional<Image> scope = UQWaveformScopeFilter::scope(imageFromBitmap(*fitted), type, &error);
    if (!scope) return say(kFailed, error.empty() ? "the scope kernel did not run" : error);
    const auto png = expanded::pngRepresentationUseCPU(*scope, true);
    if (!png) return say(kFailed, "cannot encode the scope as PNG");
    if (const auto why = platform::writeWholeFile(out, std::span(png->data(), png->size()))) return say(kFailed, *why);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto app = platform::commandline::makeApp(
        "uq-scope", "Draws the waveform scope of a picture on the GPU, or prints its colour histogram.");
    std::string input, out, type = "blend";
    bool histogram = false;
    app->add_option("IN", input, "The picture (JPEG, PNG, TIFF, HEIF, WebP or GIF)")->required();
    CLI::Option* outOption = app->add_option("--out", out, "Write the scope to this PNG file");
    CLI::Option* typeOption = app->add_option("--type", type, "blend (the default: red, green and blue overlaid), "
                                                              "parade (side by side) or luma")
                                  ->check(CLI::IsMember({"blend", "parade", "luma"}));
    app->add_flag("--histogram", histogram,
                  "Print the picture's histogram as JSON instead: 255 entries {R, G, B, A} for levels 1 to 255")
        ->excludes(outOption)
        ->excludes(typeOption);
    if (const auto status = platform::commandline::parse(*app, argc, argv)) return *status;
    if (!histogram && out.empty()) return platform::commandline::usageError(*app, "--out (or --histogram) is required");

    g_log_set_handler("VIPS", G_LOG_LEVEL_WARNING, dropLibraryWarning, nullptr);
    const ImageLoadResult loaded = loadImageFile(input);
    if (!loaded.ok()) {
        // The loader's message often begins with the path already.
        const bool named = loaded.error.rfind(input, 0) == 0;
        return say(kBadUse, "cannot read " + (named ? loaded.error : input + (loaded.error.empty() ? "" : ": " + loaded.error)));
    }
    if (histogram) return printHistogram(input, loaded.image);
    const int scopeType = type == "parade" ? 1 : type == "luma" ? 2 : 0;
    return writeScope(input, loaded.image, scopeType, out);
}

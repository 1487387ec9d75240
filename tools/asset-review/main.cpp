// asset-review: one contact-sheet PNG of the generated pictures (maps with a 30° graticule,
// legends, normal map, dots, labels, placeholder) for looking them over by eye, plus a
// larger preview of each map.
//
//   asset-review <resources dir> <output dir>
//
// writes <output dir>/asset-contact-sheet.png and <output dir>/preview-<map>.png.

#include <vips/vips8>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "asset-kit/canvas.h"
#include "dot_looks.h"

namespace fs = std::filesystem;
using vips::VImage;

namespace {

const char* const kMaps[] = {"mola_elevation", "shaded_relief", "free_air_gravity", "bouguer_gravity",
                             "crustal_field", "mars_norm"};

VImage flattenRgb(VImage image) {
    image = image.colourspace(VIPS_INTERPRETATION_sRGB);
    if (image.has_alpha())
        image = image.flatten(VImage::option()->set("background", std::vector<double>{40, 40, 48}));
    if (image.bands() == 1) image = VImage::bandjoin(std::vector<VImage>{image, image, image});
    return image.cast(VIPS_FORMAT_UCHAR);
}

// A map shrunk to width, with faint white lines every 30° so positions can be read off.
VImage mapWithGraticule(const fs::path& file, int width) {
    VImage image = flattenRgb(VImage::thumbnail(file.c_str(), width,
                                                VImage::option()->set("height", width / 2)->set("size", VIPS_SIZE_FORCE)));
    image = image.copy_memory();
    const int height = image.height();
    for (int k = 1; k < 12; ++k) image.draw_rect({255, 255, 255}, k * width / 12, 0, 1, height);
    for (int k = 1; k < 6; ++k) image.draw_rect({255, 255, 255}, 0, k * height / 6, width, 1);
    return image;
}

// A dot image laid on its disc the way the renderer maps it (polar form), seen face on, on a
// mid-grey ground, 96 x 96 pixels.
VImage dotAsSeen(const fs::path& file, double rim, const fs::path& scratch) {
    std::string error;
    const auto image = assets::Canvas::load(file, error);
    if (!image) throw vips::VError(error);
    assets::Canvas disc(96, 96, {0.45f, 0.45f, 0.45f}, 1.0f);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            const double f = std::hypot(x + 0.5 - 48, y + 0.5 - 48) / 44.0;
            if (f > 1.0) continue;
            const int row = std::min(image->height() - 1, int(f * rim * image->height()));
            disc.setPixel(x, y, image->pixel(0, row));
        }
    if (auto failure = disc.save(scratch)) throw vips::VError(*failure);
    return flattenRgb(VImage::new_from_file(scratch.c_str(), VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)).copy_memory());
}

VImage labelled(VImage tile, const std::string& caption) {
    VImage text = VImage::text(caption.c_str(), VImage::option()->set("font", "DejaVu Sans 14")->set("dpi", 72));
    VImage band = VImage::black(tile.width(), text.height() + 6).new_from_image({40, 40, 48}).cast(VIPS_FORMAT_UCHAR);
    band = band.insert(VImage::bandjoin(std::vector<VImage>{text, text, text}).cast(VIPS_FORMAT_UCHAR), 4, 3);
    return band.join(tile, VIPS_DIRECTION_VERTICAL);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: asset-review <resources dir> <output dir>\n");
        return 2;
    }
    if (VIPS_INIT(argv[0])) return 1;
    const fs::path resources = argv[1], out = argv[2];
    fs::create_directories(out);
    try {
        std::vector<VImage> tiles;
        for (const char* name : kMaps) {
            const fs::path file = resources / "maps" / (std::string(name) + ".jpg");
            if (!fs::exists(file)) continue;
            mapWithGraticule(file, 1600).write_to_file((out / (std::string("preview-") + name + ".png")).c_str());
            tiles.push_back(labelled(mapWithGraticule(file, 800), name));
        }
        std::vector<VImage> smalls;
        for (const char* name : {"mola_v", "air_free_v", "bouguer_v", "crustal_v"}) {
            const fs::path file = resources / "legends" / (std::string(name) + ".png");
            if (fs::exists(file)) smalls.push_back(labelled(flattenRgb(VImage::new_from_file(file.c_str())), name));
        }
        const double smallRim = assets::rimV(0.01, 0.05, 0.05), largeRim = assets::rimV(0.01, 0.15, 0.15);
        for (const auto& [name, rim] : {std::pair{"normal_dot", smallRim}, std::pair{"selected_dot", largeRim},
                                        std::pair{"highlighted_dot", largeRim}}) {
            const fs::path file = resources / "dots" / (std::string(name) + ".png");
            if (fs::exists(file))
                smalls.push_back(labelled(dotAsSeen(file, rim, out / (std::string("disc-") + name + ".png")), name));
        }
        if (fs::exists(resources / "empty.png"))
            smalls.push_back(labelled(flattenRgb(VImage::new_from_file((resources / "empty.png").c_str())).resize(0.25), "empty"));
        std::vector<VImage> labels;
        for (int i = 0; i < 55; ++i) {
            const fs::path file = resources / "labels" / ("label" + std::to_string(i) + ".png");
            if (!fs::exists(file)) continue;
            VImage label = flattenRgb(VImage::new_from_file(file.c_str()));
            label = label.resize(400.0 / label.width());
            labels.push_back(labelled(label, "label" + std::to_string(i)));
        }
        auto background = VImage::option()->set("background", std::vector<double>{40, 40, 48});
        VImage sheet = VImage::arrayjoin(tiles, VImage::option()->set("across", 2)->set("shim", 8)->set("background", std::vector<double>{40, 40, 48}));
        if (!smalls.empty())
            sheet = sheet.join(VImage::arrayjoin(smalls, VImage::option()->set("across", int(smalls.size()))->set("shim", 8)->set("background", std::vector<double>{40, 40, 48})),
                               VIPS_DIRECTION_VERTICAL, background);
        if (!labels.empty())
            sheet = sheet.join(VImage::arrayjoin(labels, VImage::option()->set("across", 4)->set("shim", 8)->set("background", std::vector<double>{40, 40, 48})),
                               VIPS_DIRECTION_VERTICAL, VImage::option()->set("background", std::vector<double>{40, 40, 48}));
        const fs::path file = out / "asset-contact-sheet.png";
        sheet.write_to_file(file.c_str());
        std::printf("%s\n", file.string().c_str());
    } catch (const vips::VError& e) {
        std::fprintf(stderr, "asset-review: %s\n", e.what());
        return 1;
    }
    return 0;
}

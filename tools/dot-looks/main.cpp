// dot-looks: the three landmark-dot images.
//
//   dot-looks <resources dir>     writes dots/normal_dot.png, selected_dot.png, highlighted_dot.png

#include <cstdio>
#include <filesystem>
#include <vips/vips8>

#include "dot_looks.h"
#include "platform/commandline/cli_command_line.h"

using namespace assets;

int main(int argc, char** argv) {
    std::string resources;
    const auto app = platform::commandline::makeApp(
        "dot-looks", "Writes the three landmark-dot images dots/normal_dot.png, selected_dot.png and "
                     "highlighted_dot.png under the resource directory.");
    app->add_option("RESOURCES", resources, "The resource directory")->required();
    if (const auto status = platform::commandline::parse(*app, argc, argv)) return *status;
    if (VIPS_INIT(argv[0])) return 1;
    const std::filesystem::path dir = std::filesystem::path(resources) / "dots";
    // The dots directory may not exist yet; create_directories does nothing if it does.
    std::filesystem::create_directories(dir);
    // The scene's discs: height 0.01, radius 0.05 (normal) and 0.15 (selected, highlighted).
    const double smallRim = rimV(0.01, 0.05, 0.05), largeRim = rimV(0.01, 0.15, 0.15);
    // Each image is paired with the rim of its disc: 0.05 / 0.11 ≈ 0.4545 for the normal dot and
    // 0.15 / 0.31 ≈ 0.4839 for the other two.
    const struct {
        const char* name;
        DotLook look;
        double rim;
    } dots[] = {{"normal_dot", normalDotLook(), smallRim},
                {"selected_dot", selectedDotLook(), largeRim},
                {"highlighted_dot", highlightedDotLook(), largeRim}};
    for (const auto& dot : dots) {
        const auto file = dir / (std::string(dot.name) + ".png");
        // 32 columns by 512 rows: renderDot paints each row one colour, so the rows carry the
        // rings, e.g. the normal dot's rim falls at v ≈ 0.4545, inside row 232; the first failed
        // save stops the run and leaves the files already written.
        if (auto error = renderDot(dot.look, dot.rim, 32, 512).save(file)) {
            std::fprintf(stderr, "dot-looks: %s\n", error->c_str());
            return 1;
        }
        std::printf("wrote %s\n", file.string().c_str());
    }
    return 0;
}

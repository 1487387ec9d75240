// globe-snapshot: a picture of the globe without opening the app.
//
// Builds the scene a window would build (same catalogue, resources and coordinator), applies the
// requested map, category, labels, selection and camera, runs the frame steps and renders one
// frame offscreen into a PNG file.

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "catalogue/landmark_search_index.h"
#include "catalogue/mars_data_manager.h"
#include "globe/scene_coordinator.h"
#include "platform/scene/gl/offscreen.h"

namespace {

constexpr const char* usage =
    "usage: globe-snapshot --out FILE.png [--size WxH] [--map N] [--category N] [--labels]\n"
    "                      [--select LANDMARK_INDEX | --landmark NAME] [--theta DEG --phi DEG --orbit R]\n"
    "                      [--frames N]\n"
    "\n"
    "  --out FILE.png         where to write the picture (required)\n"
    "  --size WxH             picture size in pixels (default 1280x800)\n"
    "  --map N                map position in the catalogue's map list (default 0)\n"
    "  --category N           category position whose dots are shown (default 0)\n"
    "  --labels               show the place-name labels\n"
    "  --select INDEX         select the landmark with this index and turn the globe to it\n"
    "  --landmark NAME        the same for the landmark whose name best matches NAME (typos and\n"
    "                         accents forgiven), showing its category; not with --category\n"
    "  --theta, --phi, --orbit  camera longitude and latitude in degrees, distance 10..40\n"
    "  --frames N             frame steps to run (default 1; at least 21 with --select)\n";

struct Options {
    std::string out;
    int width = 1280;
    int height = 800;
    int map = 0;
    int category = 0;
    bool categoryGiven = false;
    bool labels = false;
    std::optional<long> select;
    std::optional<std::string> landmark;
    std::optional<float> theta, phi, orbit;
    std::optional<int> frames;
};

template <typename T>
bool parseNumber(std::string_view text, T& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool parseSize(std::string_view text, int& width, int& height)
{
    const auto x = text.find('x');
    return x != std::string_view::npos && parseNumber(text.substr(0, x), width) &&
           parseNumber(text.substr(x + 1), height) && width > 0 && height > 0 && width <= 8192 && height <= 8192;
}

// Parses the command line; on a mistake prints why and returns nothing.
std::optional<Options> parse(const std::vector<std::string_view>& args)
{
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "globe-snapshot: %.*s needs a value\n", int(arg.size()), arg.data());
                return std::nullopt;
            }
            return args[++i];
        };
        auto bad = [&](std::string_view v) {
            std::fprintf(stderr, "globe-snapshot: bad value for %.*s: '%.*s'\n", int(arg.size()), arg.data(),
                         int(v.size()), v.data());
            return std::nullopt;
        };
        if (arg == "--labels") {
            options.labels = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            std::exit(0);
        }
        const std::optional<std::string_view> v = value();
        if (!v) return std::nullopt;
        if (arg == "--out") {
            options.out = std::string(*v);
        } else if (arg == "--size") {
            if (!parseSize(*v, options.width, options.height)) return bad(*v);
        } else if (arg == "--map") {
            if (!parseNumber(*v, options.map) || options.map < 0) return bad(*v);
        } else if (arg == "--category") {
            if (!parseNumber(*v, options.category) || options.category < 0) return bad(*v);
            options.categoryGiven = true;
        } else if (arg == "--select") {
            long index = 0;
            if (!parseNumber(*v, index) || index < 0) return bad(*v);
            options.select = index;
        } else if (arg == "--landmark") {
            options.landmark = std::string(*v);
        } else if (arg == "--theta" || arg == "--phi" || arg == "--orbit") {
            float number = 0;
            if (!parseNumber(*v, number) || !std::isfinite(number)) return bad(*v);
            (arg == "--theta" ? options.theta : arg == "--phi" ? options.phi : options.orbit) = number;
        } else if (arg == "--frames") {
            int frames = 0;
            if (!parseNumber(*v, frames) || frames < 1 || frames > 100000) return bad(*v);
            options.frames = frames;
        } else {
            std::fprintf(stderr, "globe-snapshot: unknown option '%.*s'\n", int(arg.size()), arg.data());
            return std::nullopt;
        }
    }
    if (options.out.empty()) {
        std::fputs("globe-snapshot: --out is required\n", stderr);
        return std::nullopt;
    }
    if (options.landmark && (options.select || options.categoryGiven)) {
        std::fputs("globe-snapshot: --landmark chooses the landmark and its category: leave out --select and --category\n",
                   stderr);
        return std::nullopt;
    }
    return options;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string_view> args(argv + 1, argv + argc);
    const std::optional<Options> parsed = parse(args);
    if (!parsed) {
        std::fputs(usage, stderr);
        return 2;
    }
    Options options = *parsed;

    QGuiApplication app(argc, argv);
    MarsDataManager& catalogue = MarsDataManager::shared();
    const std::size_t categoryCount = catalogue.fetchCategories(MarsDataManager::categoriesStatement).size();
    const std::size_t mapCount = catalogue.fetchMaps(MarsDataManager::mapsStatement).size();
    if (categoryCount == 0) {
        std::fputs("globe-snapshot: the catalogue (regions.db) has no categories; is the resource directory there?\n",
                   stderr);
        return 1;
    }
    if (options.landmark) {
        const std::optional<LandmarkSearchResult> found = LandmarkSearchIndex(catalogue).bestMatch(*options.landmark);
        if (!found || found->categoryPosition < 0) {
            std::fprintf(stderr, "globe-snapshot: --landmark '%s': no landmark has a name like that\n",
                         options.landmark->c_str());
            return 2;
        }
        options.category = found->categoryPosition;
        options.select = found->index;
    }
    if (static_cast<std::size_t>(options.category) >= categoryCount) {
        std::fprintf(stderr, "globe-snapshot: --category %d: the catalogue has %zu categories (0..%zu)\n",
                     options.category, categoryCount, categoryCount - 1);
        return 2;
    }
    if (static_cast<std::size_t>(options.map) >= mapCount) {
        std::fprintf(stderr, "globe-snapshot: --map %d: the catalogue has %zu maps\n", options.map, mapCount);
        return 2;
    }

    globe::SceneCoordinator coordinator(catalogue);
    const std::shared_ptr<globe::MarsScene> scene = coordinator.scene();

    if (options.map != 0) {
        scene->planetMaterial->diffuse.setImage(scene->mapTexture(options.map));
    }
    coordinator.setSelectedMap(options.map);
    if (options.category != 0) {
        coordinator.setCategorySelection(options.category);
    }
    if (options.labels) {
        coordinator.setSceneSelectedTag(true);
    }
    coordinator.editCameraParameters([&](globe::SceneCameraParameters& camera) {
        if (options.theta) camera.theta = *options.theta;
        if (options.phi) camera.phi = globe::limitPhi(*options.phi, coordinator.limits());
        if (options.orbit) camera.orbit = globe::limitOrbit(*options.orbit, coordinator.limits());
    });

    scene::OffscreenRenderer offscreen;
    std::string error;
    if (!offscreen.initialize(&error)) {
        std::fprintf(stderr, "globe-snapshot: cannot render: %s\n", error.c_str());
        return 1;
    }
    scene::GLRenderer& renderer = offscreen.renderer();
    renderer.scene = scene;
    renderer.pointOfView = scene->cameraNode;
    // A first frame without the frame step uploads the textures: the renderer can leave a
    // material's first texture unit showing another map in the frame that uploads it.
    offscreen.render(options.width, options.height, 0);
    renderer.delegate = &coordinator;
    coordinator.setRenderingEnabled(true);

    int frames = options.frames.value_or(1);
    if (options.select) {
        // One frame places the camera where the turn starts from, then a whole turn.
        coordinator.updateAtTime(renderer, 0);
        const std::vector<MarsLandmark> shown = catalogue.landmarksInCategory(coordinator.categorySelection());
        const auto found = std::find_if(shown.begin(), shown.end(),
                                        [&](const MarsLandmark& l) { return l._index() == *options.select; });
        if (found == shown.end()) {
            std::fprintf(stderr, "globe-snapshot: --select %ld: category %d has no landmark with that index\n",
                         *options.select, coordinator.categorySelection());
            return 2;
        }
        coordinator.selectLandmark(*found);
        std::printf("selected %s (index %ld)\n", found->_feature().value_or("(unnamed)").c_str(), *options.select);
        frames = std::max(frames, coordinator.target().maxSteps);
    }

    // Star dust as it looks once a window has been open for a minute.
    if (scene->particleSystem) {
        scene->particleSystem->reset();
        scene->particleSystem->advance(60);
    }
    scene->paused = true;  // the picture shows the dust as simulated above

    // The last frame step runs inside the render.
    for (int i = 1; i < frames; ++i) {
        coordinator.updateAtTime(renderer, i / 60.0);
    }
    const QImage image = offscreen.render(options.width, options.height, frames / 60.0);
    renderer.delegate = nullptr;
    coordinator.releaseRenderer(renderer);
    if (image.isNull()) {
        std::fputs("globe-snapshot: rendering produced no image\n", stderr);
        return 1;
    }
    if (!image.save(QString::fromStdString(options.out), "PNG")) {
        std::fprintf(stderr, "globe-snapshot: cannot write %s\n", options.out.c_str());
        return 1;
    }
    const globe::SceneCameraParameters camera = coordinator.cameraParameters();
    std::printf("wrote %s (%dx%d), camera theta %.2f phi %.2f orbit %.2f\n", options.out.c_str(), options.width,
                options.height, camera.theta, camera.phi, camera.orbit);
    return 0;
}

// globe-snapshot: a picture of the globe without opening the app.
//
// Builds the scene a window would build (same catalogue, resources and coordinator), applies the
// requested map, category, labels, selection and camera, runs the frame steps and renders one
// frame offscreen into a PNG file; on request also a JSON report of the names placed in it.

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "catalogue/landmark_search_index.h"
#include "catalogue/mars_data_manager.h"
#include "globe/scene_coordinator.h"
#include "platform/commandline/qt_command_line.h"
#include <nlohmann/json.hpp>

#include "platform/foundation/whole_file.h"
#include "platform/foundation/whole_image_file.h"
#include "platform/scene/gl/offscreen.h"

namespace {

// Help text for the parser; the report fields it lists are the ones main writes under
// --label-report.
constexpr const char* kDescription =
    "A picture of the Areolux globe without opening the app: builds the scene a window would build\n"
    "(same catalogue, resources and coordinator), applies the requested map, category, labels,\n"
    "selection and camera, runs the frame steps and renders one frame offscreen into a PNG file.\n"
    "With --label-report, also writes the names placed in that frame (the place names drawn over the\n"
    "globe and the label bands' text) as a JSON list of {text, kind: band|place, rect: {x, y, width,\n"
    "height}} in pixels of the picture.";

// Parsed options with their defaults; an unset optional leaves that part of the scene as the
// coordinator builds it, and main may overwrite category and select from --landmark.
struct Options {
    std::string out;
    std::optional<std::string> labelReport;
    int width = 1280;
    int height = 800;
    int map = 0;
    int category = 0;
    bool labels = false;
    std::optional<long> select;
    std::optional<std::string> landmark;
    std::optional<float> theta, phi, orbit;
    std::optional<int> frames;
};

// Entries without a value name, such as labels, are plain switches.
void addOptions(QCommandLineParser& parser)
{
    parser.addOptions({
        {"out", "Where to write the picture (required).", "FILE.png"},
        {"label-report", "Also write the names placed in the picture, as JSON.", "FILE.json"},
        {"size", "Picture size in pixels, each side 1 to 8192 (default 1280x800).", "WxH"},
        {"map", "Map position in the catalogue's map list (default 0).", "N"},
        {"category", "Category position whose dots are shown (default 0).", "N"},
        {"labels", "Show the place-name labels."},
        {"select", "Select the landmark with this index and turn the globe to it.", "INDEX"},
        {"landmark", "The same for the landmark whose name best matches NAME (typos and accents forgiven), "
                     "showing its category; not with --select or --category.", "NAME"},
        {"theta", "Camera longitude in degrees.", "DEG"},
        {"phi", "Camera latitude in degrees.", "DEG"},
        {"orbit", "Camera distance, 10 to 40.", "R"},
        {"frames", "Frame steps to run, 1 to 100000 (default 1; at least 21 with --select).", "N"},
    });
}

// Splits on a lowercase 'x' into exactly two integers, e.g. 1920x1080 passes while 1920X1080, 0x10
// or 9000x10 fail; width and height are written even on failure, but readOptions then returns an
// error, so they are never used.
bool parseSize(const QString& text, int& width, int& height)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    bool okWidth = false, okHeight = false;
    if (parts.size() != 2) return false;
    width = parts[0].toInt(&okWidth);
    height = parts[1].toInt(&okHeight);
    return okWidth && okHeight && width > 0 && height > 0 && width <= 8192 && height <= 8192;
}

// The options' values checked; on a mistake, the one line that names it.
std::variant<Options, QString> readOptions(const QCommandLineParser& parser)
{
    using platform::commandline::integerOption;
    using platform::commandline::numberOption;
    Options options;
    // Checks run in this order and the first failing one gives the message; stray positional
    // arguments are refused first.
    if (!parser.positionalArguments().isEmpty()) {
        return QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().front());
    }
    if (!parser.isSet("out")) return QStringLiteral("--out is required");
    options.out = parser.value("out").toStdString();
    if (parser.isSet("label-report")) options.labelReport = parser.value("label-report").toStdString();
    options.labels = parser.isSet("labels");
    if (parser.isSet("size") && !parseSize(parser.value("size"), options.width, options.height)) {
        return QStringLiteral("--size '%1': expected WIDTHxHEIGHT, each 1 to 8192").arg(parser.value("size"));
    }
    // Map and category only get a broad 0 to 1,000,000 here; main checks them against the
    // catalogue's actual counts once it is loaded.
    for (const auto& [name, target] : {std::pair{"map", &options.map}, std::pair{"category", &options.category}}) {
        if (!parser.isSet(name)) continue;
        const auto read = integerOption(parser, name, 0, 1'000'000);
        if (!read.value) return read.error;
        *target = static_cast<int>(*read.value);
    }
    if (parser.isSet("select")) {
        const auto read = integerOption(parser, "select", 0, 1'000'000'000);
        if (!read.value) return read.error;
        options.select = static_cast<long>(*read.value);
    }
    if (parser.isSet("landmark")) {
        // --landmark sets both the category and the selection itself, so either given alongside it
        // is refused.
        if (parser.isSet("select") || parser.isSet("category"))
            return QStringLiteral("--landmark chooses the landmark and its category: leave out --select and --category");
        options.landmark = parser.value("landmark").toStdString();
    }
    if (parser.isSet("frames")) {
        const auto read = integerOption(parser, "frames", 1, 100'000);
        if (!read.value) return read.error;
        options.frames = static_cast<int>(*read.value);
    }
    // Camera values only need to lie within ±1e6 here; limits are applied when the camera is set.
    for (const auto& [name, target] :
         {std::pair{"theta", &options.theta}, std::pair{"phi", &options.phi}, std::pair{"orbit", &options.orbit}}) {
        if (!parser.isSet(name)) continue;
        const auto read = numberOption(parser, name, -1e6, 1e6);
        if (!read.value) return read.error;
        *target = static_cast<float>(*read.value);
    }
    return options;
}

}  // namespace

int main(int argc, char** argv)
{
    QCommandLineParser parser;
    addOptions(parser);
    if (const auto status = platform::commandline::parseQt(parser, QStringLiteral("globe-snapshot"),
                                                           QString::fromLatin1(kDescription), argc, argv)) {
        return *status;
    }
    const auto parsed = readOptions(parser);
    // A bad option ends the run as a usage error before any Qt GUI object or catalogue is made.
    if (const auto* error = std::get_if<QString>(&parsed)) return platform::commandline::qtUsageError(*error);
    Options options = std::get<Options>(parsed);

    QGuiApplication app(argc, argv);
    MarsDataManager& catalogue = MarsDataManager::shared();
    // Reading the lists opens the shared catalogue; no categories at all is taken as a missing
    // catalogue and ends with status 1.
    const std::size_t categoryCount = catalogue.fetchCategories(MarsDataManager::categoriesStatement).size();
    const std::size_t mapCount = catalogue.fetchMaps(MarsDataManager::mapsStatement).size();
    if (categoryCount == 0) {
        std::fputs("globe-snapshot: the catalogue (regions.db) has no categories; is the resource directory there?\n",
                   stderr);
        return 1;
    }
    // The best name match decides the category and the landmark, replacing the defaults; a match
    // with a negative category position counts as none. Errors in the named landmark, category,
    // map or selection exit with 2, a missing catalogue and rendering or writing failures with 1.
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
    // Positions count from 0, e.g. 0..11 for a catalogue with 12 categories.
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

    // The planet's map image is swapped only for a map other than 0; the coordinator is told the
    // map either way.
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
    // phi and orbit are clamped to the coordinator's limits; theta is taken as given.
    coordinator.editCameraParameters([&](globe::SceneCameraParameters& camera) {
        if (options.theta) camera.theta = *options.theta;
        if (options.phi) camera.phi = globe::limitPhi(*options.phi, coordinator.limits());
        if (options.orbit) camera.orbit = globe::limitOrbit(*options.orbit, coordinator.limits());
    });

    scene::OffscreenRenderer offscreen;
    std::string error;
    // Without an offscreen GL context there is no picture: status 1.
    if (!offscreen.initialize(&error)) {
        std::fprintf(stderr, "globe-snapshot: cannot render: %s\n", error.c_str());
        return 1;
    }
    scene::GLRenderer& renderer = offscreen.renderer();
    renderer.scene = scene;
    renderer.pointOfView = scene->cameraNode;
    renderer.animatesScreenText = false;  // one picture: the names as they settle
    // A first frame without the frame step uploads the textures: the renderer can leave a
    // material's first texture unit showing another map in the frame that uploads it.
    offscreen.render(options.width, options.height, 0);
    // Setting the delegate only now is what keeps the frame step out of the upload frame above.
    renderer.delegate = &coordinator;
    coordinator.setRenderingEnabled(true);

    int frames = options.frames.value_or(1);
    if (options.select) {
        // One frame places the camera where the turn starts from, then a whole turn.
        coordinator.updateAtTime(renderer, 0);
        // The index is looked up only among the landmarks of the current category, the one
        // --landmark chose or --category gave.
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
        // Enough frame steps for the whole turn to the selection, even when --frames asked for
        // fewer.
        frames = std::max(frames, coordinator.target().maxSteps);
    }

    // Star dust as it looks once a window has been open for a minute.
    if (scene->particleSystem) {
        // Reset first, so the 60 advanced seconds start from a fresh system.
        scene->particleSystem->reset();
        scene->particleSystem->advance(60);
    }
    scene->paused = true;  // the picture shows the dust as simulated above

    // The last frame step runs inside the render.
    for (int i = 1; i < frames; ++i) {
        coordinator.updateAtTime(renderer, i / 60.0);
    }
    const QImage image = offscreen.render(options.width, options.height, frames / 60.0);
    // The placement the drawing used, as the renderer kept it.
    const std::vector<scene::ScreenText> placed = renderer.lastScreenTexts();
    // The coordinator stops being the delegate once the frame is drawn.
    renderer.delegate = nullptr;
    if (image.isNull()) {
        std::fputs("globe-snapshot: rendering produced no image\n", stderr);
        return 1;
    }
    // A failed write exits with 1 and names why.
    if (const auto why = platform::writeWholeImageFile(image, options.out)) {
        std::fprintf(stderr, "globe-snapshot: %s\n", why->c_str());
        return 1;
    }
    if (options.labelReport) {
        // Pixels of the picture: the view's points times its device pixel ratio (1 here).
        const double scale = renderer.viewSize().width > 0 ? options.width / renderer.viewSize().width : 1.0;
        nlohmann::json report = nlohmann::json::array();
        for (const scene::ScreenText& text : placed) {
            // Names faded out completely are in the renderer's list but not in the picture, so
            // they are left out.
            if (text.opacity <= 0) continue;
            report.push_back({{"text", text.text},
                              {"kind", text.kind},
                              {"rect",
                               {{"x", text.origin.x * scale},
                                {"y", text.origin.y * scale},
                                {"width", text.size.width * scale},
                                {"height", text.size.height * scale}}}});
        }
        // Indented by two spaces, ending in a newline, and written as the raw bytes of the text.
        const std::string json = report.dump(2) + "\n";
        if (const auto why = platform::writeWholeFile(
                *options.labelReport, std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()))) {
            std::fprintf(stderr, "globe-snapshot: %s\n", why->c_str());
            return 1;
        }
        std::printf("wrote %s (%zu names)\n", options.labelReport->c_str(), report.size());
    }
    // Read back after the clamping and any turn, so the line shows where the camera ended up.
    const globe::SceneCameraParameters camera = coordinator.cameraParameters();
    std::printf("wrote %s (%dx%d), camera theta %.2f phi %.2f orbit %.2f\n", options.out.c_str(), options.width,
                options.height, camera.theta, camera.phi, camera.orbit);
    return 0;
}

// landmark-pictures: one 640 x 320 JPEG per catalogue landmark that names a picture, drawn
// from the committed elevation and shaded-relief maps.
//
//   landmark-pictures <regions.db> <maps dir> <output dir>
//
// Pictures of names no longer in the catalogue are removed from the output dir.

#include <sqlite3.h>
#include <vips/vips8>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/location_parser.h"
#include "landmark_picture.h"
#include "platform/commandline/cli_command_line.h"

namespace fs = std::filesystem;
using namespace assets;

namespace {

// Latitude and longitude are held in the picture convention, already converted from the
// catalogue's.
struct Landmark {
    std::string feature;
    std::string imageName;
    double latitudeDeg = 0, longitudeDeg = 0, diameterKm = 0;
};

// SQL NULL comes back as an empty string.
std::string column(sqlite3_stmt* statement, int i) {
    const auto* text = sqlite3_column_text(statement, i);
    return text ? reinterpret_cast<const char*>(text) : "";
}

bool readLandmarks(const fs::path& database, std::vector<Landmark>& out) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "landmark-pictures: cannot open %s: %s\n", database.c_str(), db ? sqlite3_errmsg(db) : "");
        // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is closed on
        // this path too.
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* statement = nullptr;
    const char* sql =
        "SELECT feature, location, size, image_name FROM Location "
        "WHERE image_name IS NOT NULL AND image_name <> '' ORDER BY indx";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "landmark-pictures: %s: %s\n", database.c_str(), sqlite3_errmsg(db));
        sqlite3_close(db);
        return false;
    }
    // Rows arrive in indx order; stepping stops at the first result that is not a row.
    while (sqlite3_step(statement) == SQLITE_ROW) {
        Landmark landmark{column(statement, 0), column(statement, 3)};
        const auto position = parseLocationText(column(statement, 1));
        // Rows are skipped rather than failing the run, so one bad entry never stops the other
        // pictures.
        if (!isSafePictureName(landmark.imageName) || !position) {
            std::fprintf(stderr, "landmark-pictures: skipping '%s' (picture name or position unusable)\n",
                         landmark.feature.c_str());
            continue;
        }
        // The catalogue's globe convention: latitude positive to the south, longitude east + 90.
        landmark.latitudeDeg = -position->latitude;
        // Adding 720 keeps fmod's argument positive for any catalogue longitude of -630 or more;
        // for example, 45 becomes 315.
        landmark.longitudeDeg = std::fmod(position->longitude - 90.0 + 720.0, 360.0);
        try {
            const std::string size = column(statement, 2);
            // An empty, unparsable or negative size becomes 0, which means a 300 km view and no
            // extent ring.
            landmark.diameterKm = size.empty() ? 0.0 : std::max(0.0, std::stod(size));
        } catch (const std::exception&) {
            landmark.diameterKm = 0.0;
        }
        out.push_back(std::move(landmark));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string database, mapsDir, outputDir;
    const auto app = platform::commandline::makeApp(
        "landmark-pictures", "Draws one 640 x 320 JPEG per catalogue landmark that names a picture, from the "
                             "elevation and shaded-relief maps. Pictures of names no longer in the catalogue are "
                             "removed from the output directory.");
    app->add_option("REGIONS.DB", database, "The catalogue database")->required();
    app->add_option("MAPS", mapsDir, "The directory with mola_elevation.jpg and shaded_relief.jpg")->required();
    app->add_option("OUTPUT", outputDir, "The directory to write the pictures into")->required();
    if (const auto status = platform::commandline::parse(*app, argc, argv)) return *status;
    // Required before any libvips call, including loadColourMap.
    if (VIPS_INIT(argv[0])) return 1;
    const auto started = std::chrono::steady_clock::now();
    std::vector<Landmark> landmarks;
    if (!readLandmarks(database, landmarks)) return 1;
    std::string error;
    const auto elevation = loadColourMap(fs::path(mapsDir) / "mola_elevation.jpg", error);
    // The relief map is read only when the elevation map loaded, so error always holds the first
    // failure.
    const auto relief = elevation ? loadColourMap(fs::path(mapsDir) / "shaded_relief.jpg", error) : std::nullopt;
    if (!elevation || !relief) {
        std::fprintf(stderr, "landmark-pictures: %s\n", error.c_str());
        return 1;
    }
    const fs::path out = outputDir;
    fs::create_directories(out);
    const ScaleCaptions captions = renderScaleCaptions();
    // Checked before shading because shadeWithRelief pairs pixels by byte offset, so maps of
    // different sizes would mix unrelated places.
    if (elevation->width != relief->width || elevation->height != relief->height) {
        std::fprintf(stderr, "landmark-pictures: the two maps differ in size\n");
        return 1;
    }
    // Elevation colours shaded by the relief map for crisper small landforms.
    const ColourMap surface = shadeWithRelief(*elevation, *relief);

    // The shared counter hands each index to exactly one worker, and failed tells every worker to
    // stop after its current picture.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    // hardware_concurrency may report 0, hence the floor of one worker.
    const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back([&] {
            // surface, captions and landmarks are only read here, so the workers share them
            // without locking.
            for (std::size_t i = next++; i < landmarks.size() && !failed; i = next++) {
                const Landmark& l = landmarks[i];
                const Canvas picture =
                    renderLandmarkPicture(surface, captions, l.latitudeDeg, l.longitudeDeg, l.diameterKm);
                if (auto problem = picture.save(out / l.imageName, 85)) {
                    std::fprintf(stderr, "landmark-pictures: %s\n", problem->c_str());
                    failed = true;
                }
            }
        });
    for (auto& t : threads) t.join();
    // A failed save returns before the cleanup, so no old picture is deleted after an incomplete
    // run.
    if (failed) return 1;

    std::set<std::string> wanted;
    for (const auto& l : landmarks) wanted.insert(l.imageName);
    // Only .jpg files whose names no kept landmark uses are removed; other files in the directory
    // are left alone.
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".jpg" && !wanted.contains(entry.path().filename().string()))
            fs::remove(entry.path());
    std::printf("landmark-pictures: %zu pictures in %.1f s\n", landmarks.size(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    return 0;
}

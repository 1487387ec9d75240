// mars-labels: the place-name band images and the review table of the chosen names.
//
//   mars-labels <data dir> <resources dir>
//
// writes labels/label0.png … label54.png and labels/labels.csv under the resources dir.

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <vips/vips8>

#include "label_bands.h"
#include "label_chooser.h"
#include "label_image.h"
#include "platform/commandline/cli_command_line.h"

namespace fs = std::filesystem;
using namespace assets;

namespace {

// Quotes a field only when it holds a comma, a quote or a newline, and doubles inner quotes: Mons
// "X", Y becomes "Mons ""X"", Y".
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char ch : text) out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir, resourcesDir;
    const auto app = platform::commandline::makeApp(
        "mars-labels", "Writes the place-name band images labels/label0.png ... label54.png and the review table "
                       "labels/labels.csv under the resource directory.");
    app->add_option("DATA", dataDir, "The public-domain source data directory")->required();
    app->add_option("RESOURCES", resourcesDir, "The resource directory to write into")->required();
    if (const auto status = platform::commandline::parse(*app, argc, argv)) return *status;
    if (VIPS_INIT(argv[0])) return 1;
    const auto loaded = readGazetteer(fs::path(dataDir) / "nomenclature/mars-features.csv");
    if (auto* error = std::get_if<std::string>(&loaded)) {
        std::fprintf(stderr, "mars-labels: %s\n", error->c_str());
        return 1;
    }
    const auto& features = std::get<std::vector<GazetteerFeature>>(loaded);
    const fs::path dir = fs::path(resourcesDir) / "labels";
    fs::create_directories(dir);
    // Binary mode writes the "\n" row ends unchanged on every platform.
    std::ofstream table(dir / "labels.csv", std::ios::binary);
    table << "row,image,band_latitude,band_longitude_east,name,code,distance_km,diameter_km,covers\n";

    std::map<std::string, LabelChoice> chosen;  // by image name; a shared image keeps its first choice
    std::vector<std::string> taken;
    // Bands are visited in labelBands order, so earlier images claim names first and later ones
    // choose from what is not yet in taken.
    for (const LabelBand& band : labelBands()) {
        const GeoPoint centre = bandCentre(band);
        auto found = chosen.find(band.image);
        if (found == chosen.end()) {
            // Every band that shares this image adds its centre, so one name has to suit all the
            // places where the image appears.
            std::vector<GeoPoint> points;
            for (const LabelBand& other : labelBands())
                if (other.image == band.image) points.push_back(bandCentre(other));
            const auto choice = chooseLabel(features, points, taken);
            // Running out of regional features stops the whole run with status 1, leaving later
            // images unwritten.
            if (!choice) {
                std::fprintf(stderr, "mars-labels: no regional feature for %s\n", band.image.c_str());
                return 1;
            }
            // Recording the name before the next image is chosen keeps names unique across images.
            taken.push_back(choice->feature.name);
            found = chosen.emplace(band.image, *choice).first;
            const fs::path file = dir / (band.image + ".png");
            // The picture is 128 px tall with the aspect of the first band that uses the image; a
            // failed save ends the run with status 1.
            if (auto error = renderLabel(choice->feature.name, bandAspect(band), 128).save(file)) {
                std::fprintf(stderr, "mars-labels: %s\n", error->c_str());
                return 1;
            }
        }
        const LabelChoice& c = found->second;
        // One row is written per band, repeated images included; their distance is the first
        // choice's, measured from the first band using that image rather than from this band's
        // centre.
        table << fmt::format("{},{},{:.2f},{:.2f},{},{},{:.0f},{:.0f},{}\n", band.row, band.image,
                             centre.latitudeDeg, centre.longitudeDeg, csvField(c.feature.name), c.feature.code,
                             c.distanceKm, c.feature.diameterKm, c.covers ? "yes" : "no");
    }
    // chosen.size() counts distinct images, not bands.
    std::printf("wrote %zu label images and %s\n", chosen.size(), (dir / "labels.csv").string().c_str());
    return 0;
}

/*
 * Implements the mars-measure command. Arguments are reordered so negative coordinates survive
 * CLI11, split latitude and longitude words are joined, and each point is read as coordinates or a
 * catalogue name before the path is measured on the ellipsoid. Depending on the flags the result
 * is printed as GeoJSON, CSV, one JSON object or text, and a profile is sampled from the surface
 * grids only when --profile or --csv asks for one. The catalogue and the grids are each opened
 * only when needed, and every refusal ends run with a usage error or EXIT_FAILURE_TO_RUN.
 */
#include "mars_measure_cli.h"

#include "catalogue/mars_data_manager.h"
#include "catalogue/place_names.h"
#include "globe/surface_grids.h"
#include "globe/surface_readout.h"
#include "marstime/typed_position.h"
#include "measure/mars_geodesic.h"
#include "measure/path_export.h"
#include "measure/path_profile.h"
#include "platform/commandline/cli_command_line.h"
#include "platform/resources/resource_directory.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace measure::cli {

namespace {

using Json = nlohmann::ordered_json;

// This is the help text; the --profile count is checked against the range
// 2..MAXIMUM_PROFILE_SAMPLES in run.
constexpr const char* DESCRIPTION =
    "Measures a path on Mars along the shortest ways over the IAU 2000 ellipsoid: each segment's\n"
    "length and its azimuths at both ends (degrees clockwise from north), the total, and with\n"
    "--closed the area and perimeter; with --profile N, N samples along the path of elevation,\n"
    "free-air and Bouguer gravity and the radial crustal field.\n"
    "A POINT is planetocentric latitude north and east longitude in degrees: -4.59,137.44 or\n"
    "'-4.59, 137.44' (4.59 S, 137.44 E), 4.59S,137.44E or '4.59 S 137.44 E'; or a landmark's or\n"
    "rover's name (Gale, Curiosity). Points beginning with - are points, not options.";

// This is the upper bound of the --profile range check; the profile code can still refuse a path
// later, as run's invalid_argument catch shows.
constexpr std::size_t MAXIMUM_PROFILE_SAMPLES = 100'000;

// The arguments with every point moved behind "--", so that CLI11 reads "-4.59,137.44" as a
// point and not as an option "-4". Options are the arguments starting with "--" (and the value
// after "--profile") and "-h"; any other "-" followed by something that cannot start a position
// is an unknown option, returned alone.
std::variant<std::vector<std::string>, std::string> pointsLast(std::span<const std::string_view> arguments) {
    std::vector<std::string> options, points;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view a = arguments[i];
        // Everything after a literal "--" is taken as points untouched, even words that start with
        // "-".
        if (a == "--") {
            points.insert(points.end(), arguments.begin() + std::ptrdiff_t(i) + 1, arguments.end());
            break;
        }
        // A "-" followed by a digit or a dot, as in "-4.59,137.44" or "-.5,10", is a point; "-"
        // alone or "-x" is not.
        const bool looksLikeNumber =
            a.size() >= 2 && a[0] == '-' && ((a[1] >= '0' && a[1] <= '9') || a[1] == '.');
        // Any single-dash word other than -h or a number ends the scan at once, so "-v" comes back
        // as the unknown option.
        if (a.starts_with("-") && !a.starts_with("--") && a != "-h" && !looksLikeNumber) return std::string(a);
        if (a.starts_with("--") || a == "-h") {
            options.emplace_back(a);
            // The word after --profile stays with it even if it looks like a point, so "--profile
            // 50" keeps its count; a --profile at the very end gets no value and is left for the
            // parser.
            if (a == "--profile" && i + 1 < arguments.size()) options.emplace_back(arguments[++i]);
        } else {
            points.emplace_back(a);
        }
    }
    // Example: --closed -4.59,137.44 Gale --json becomes --closed --json -- -4.59,137.44 Gale.
    options.emplace_back("--");
    options.insert(options.end(), points.begin(), points.end());
    return options;
}

// The points as typed, with a latitude and a longitude given as two words ("-4.59 137.44")
// joined into one.
std::vector<std::string> joinedPoints(const std::vector<std::string>& words) {
    std::vector<std::string> points;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The word is read without a place lookup, only to test whether it is a position on its
        // own.
        const bool alone = std::holds_alternative<marstime::TypedPosition>(marstime::readTypedPosition(words[i]));
        // Two words are joined only when neither reads alone and the pair does: "-4.59" and
        // "137.44" become "-4.59 137.44", while two complete points stay apart.
        if (!alone && i + 1 < words.size() &&
            !std::holds_alternative<marstime::TypedPosition>(marstime::readTypedPosition(words[i + 1])) &&
            std::holds_alternative<marstime::TypedPosition>(
                marstime::readTypedPosition(words[i] + " " + words[i + 1]))) {
            points.push_back(words[i] + " " + words[i + 1]);
            ++i;
        } else {
            points.push_back(words[i]);
        }
    }
    return points;
}

// The catalogue's names, loaded on the first name asked for.
class LazyPlaceNames {
public:
    explicit LazyPlaceNames(const std::optional<std::filesystem::path>& resources) : resources_(resources) {}

    std::optional<marstime::NamedPlace> find(std::string_view typed) {
        // The first call decides for good: loaded_ is set before the attempt, so a missing or
        // unreadable catalogue is not retried, and every later call finds nothing.
        if (!loaded_) {
            loaded_ = true;
            // Without a resources directory the file counts as not found.
            const auto file = resources_ ? platform::ResourceDirectory(*resources_).find("regions", "db") : std::nullopt;
            if (!file) {
                missing_ = "the catalogue regions.db was not found in the resources (AREOLUX_RESOURCES)";
                return std::nullopt;
            }
            catalogue_ = std::make_unique<MarsDataManager>([file] { return file; });
            // Only the first error line reported by the catalogue is kept as the reason.
            catalogue_->setErrorSink([this](const std::string& line) {
                if (missing_.empty()) missing_ = "the catalogue cannot be read: " + line;
            });
            names_ = std::make_unique<PlaceNames>(*catalogue_);
        }
        // names_ is null only when the file was not found, and then no name is ever found.
        return names_ ? names_->find(typed) : std::nullopt;
    }
    // Why names could not be looked up; empty when they could.
    const std::string& missing() const { return missing_; }

private:
    std::optional<std::filesystem::path> resources_;
    bool loaded_ = false;
    std::string missing_;  // before the catalogue, whose error sink writes it until it goes
    std::unique_ptr<MarsDataManager> catalogue_;
    // Declared after catalogue_, so it is destroyed first, while the catalogue it was built on
    // still exists.
    std::unique_ptr<PlaceNames> names_;
};

// An exit status together with the message run prints for it.
struct Failure {
    int status;
    std::string message;
};

// Returns either the surface grids from surface_grids.bin in the resources or the reason they
// cannot be used; each failure carries EXIT_FAILURE_TO_RUN.
std::variant<globe::SurfaceReadout, Failure> loadReadout(const std::optional<std::filesystem::path>& resources) {
    const auto file = resources ? platform::ResourceDirectory(*resources).find("surface_grids", "bin") : std::nullopt;
    if (!file)
        return Failure{EXIT_FAILURE_TO_RUN, "the surface grids (surface_grids.bin) were not found in the resources"};
    auto loaded = globe::SurfaceGrids::load(*file);
    if (auto* error = std::get_if<std::string>(&loaded)) return Failure{EXIT_FAILURE_TO_RUN, *error};
    return globe::SurfaceReadout(std::move(std::get<globe::SurfaceGrids>(loaded)));
}

// A number for the JSON; never a silent null.
double finite(double value, const char* what) {
    // The runtime_error is caught in main, which prints it and exits with EXIT_FAILURE_TO_RUN.
    if (!std::isfinite(value)) throw std::runtime_error(fmt::format("the {} is not a finite number", what));
    return value;
}

Json profileJson(const std::vector<ProfileSample>& samples) {
    Json profile = Json::array();
    for (const ProfileSample& s : samples) {
        // values holds elevation, free-air, Bouguer and radial field in that order, as both these
        // keys and the text table assume.
        profile.push_back({{"distanceKm", finite(s.distanceKm, "distance")},
                           {"latitude", finite(s.latitude, "latitude")},
                           {"longitude", finite(s.eastLongitude, "longitude")},
                           {"elevationM", finite(s.values[0], "elevation")},
                           {"freeAirMgal", finite(s.values[1], "free-air anomaly")},
                           {"bouguerMgal", finite(s.values[2], "Bouguer anomaly")},
                           {"radialFieldNt", finite(s.values[3], "radial field")}});
    }
    return profile;
}

void printText(std::FILE* out, const std::vector<marstime::TypedPosition>& points, const PathMeasurement& m,
               bool closed, const std::vector<ProfileSample>& profile) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        const marstime::TypedPosition& p = points[i];
        fmt::print(out, "Point {:<3} {}{}\n", i + 1, marstime::typedPositionText(p.latitude, p.eastLongitude),
                   p.placeName.empty() ? "" : "  " + p.placeName);
    }
    for (std::size_t i = 0; i < m.segments.size(); ++i) {
        const GeodesicSegment& s = m.segments[i];
        // The end point wraps to 1 for the closing segment of a closed path, so with three points
        // the third segment reads 3 → 1.
        fmt::print(out, "Segment {} → {}  {:.3f} km  azimuth {:.2f}° → {:.2f}°\n", i + 1,
                   (i + 1) % points.size() + 1, s.lengthKm, s.initialAzimuth, s.finalAzimuth);
    }
    fmt::print(out, "Total        {:.3f} km\n", m.totalKm);
    // Area and perimeter are printed only when the measurement supplied both.
    if (closed && m.areaKm2 && m.perimeterKm) {
        fmt::print(out, "Area         {:.1f} km²\n", *m.areaKm2);
        fmt::print(out, "Perimeter    {:.3f} km\n", *m.perimeterKm);
    }
    // In text output the profile is filled only by --profile.
    if (profile.empty()) return;
    fmt::print(out, "Profile, {} samples\n", profile.size());
    fmt::print(out, "{:>12} {:>10} {:>10} {:>11} {:>13} {:>12} {:>15}\n", "distance km", "latitude", "longitude",
               "elevation m", "free-air mGal", "Bouguer mGal", "radial field nT");
    for (const ProfileSample& s : profile) {
        fmt::print(out, "{:>12.3f} {:>10.4f} {:>10.4f} {:>11.1f} {:>13.1f} {:>12.1f} {:>15.1f}\n", s.distanceKm,
                   s.latitude, s.eastLongitude, s.values[0], s.values[1], s.values[2], s.values[3]);
    }
}

}  // namespace

// Returns the process status: EXIT_OK, EXIT_FAILURE_TO_RUN or whatever the usage-error and parse
// helpers return; results go to out and messages to err.
int run(std::span<const std::string_view> arguments, const std::optional<std::filesystem::path>& resources,
        std::FILE* out, std::FILE* err) {
    const auto app = platform::commandline::makeApp("mars-measure", DESCRIPTION);
    bool closed = false, json = false, csv = false, geojson = false;
    std::size_t profileCount = 0;
    std::vector<std::string> words;
    app->add_flag("--closed", closed, "Close the path back to its first point and measure the area inside");
    // CLI::Range is inclusive, so both 2 and 100 000 samples are accepted.
    CLI::Option* profileOption =
        app->add_option("--profile", profileCount, "Sample every layer at N points evenly spaced along the path")
            ->type_name("N")
            ->check(CLI::Range(std::size_t(2), MAXIMUM_PROFILE_SAMPLES));
    CLI::Option* jsonOption = app->add_flag("--json", json, "Print one JSON object (full precision)");
    CLI::Option* csvOption = app->add_flag(
        "--csv", csv, "Print the profile as CSV (N samples with --profile, else one every half grid cell)");
    CLI::Option* geojsonOption =
        app->add_flag("--geojson", geojson, "Print the path and its measures as a GeoJSON Feature");
    // Only one output format can be chosen at a time, and GeoJSON carries no profile.
    jsonOption->excludes(csvOption)->excludes(geojsonOption);
    csvOption->excludes(geojsonOption);
    geojsonOption->excludes(profileOption);
    app->add_option("POINT", words, "Two points or more (see above)")->type_name("POINT");

    // Reordering has to come before parsing, and an unknown single-dash option is reported before
    // CLI11 sees the arguments.
    auto reordered = pointsLast(arguments);
    if (const auto* unknown = std::get_if<std::string>(&reordered))
        return platform::commandline::usageError(*app, fmt::format("unknown option \"{}\"", *unknown), err);
    // A set status, such as after help was shown or a parse error, is returned as it is.
    if (const auto status =
            platform::commandline::parse(*app, std::get<std::vector<std::string>>(std::move(reordered)), out, err))
        return *status;

    // Points are counted after joining, so "-4.59 137.44 0 0" given as four words makes a
    // two-point path.
    const std::vector<std::string> typed = joinedPoints(words);
    if (typed.size() < 2)
        return platform::commandline::usageError(*app, "a path needs at least two POINTs", err);
    // A closed path needs three points to enclose an area.
    if (closed && typed.size() < 3)
        return platform::commandline::usageError(*app, "--closed needs at least three POINTs", err);

    // The lookup captures names by reference, and names lives until run returns, past every use of
    // lookup.
    LazyPlaceNames names(resources);
    const marstime::PlaceLookup lookup = [&names](std::string_view text) { return names.find(text); };
    std::vector<marstime::TypedPosition> points;
    std::vector<SurfacePoint> path;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        auto read = marstime::readTypedPosition(typed[i], lookup);
        if (auto* error = std::get_if<std::string>(&read)) {
            // When the catalogue is absent or unreadable, a failed read is reported as a failure
            // to run with the catalogue's reason rather than as a bad point.
            if (!names.missing().empty()) {
                fmt::print(err, "mars-measure: point {}: cannot look up a name: {}\n", i + 1, names.missing());
                return EXIT_FAILURE_TO_RUN;
            }
            return platform::commandline::usageError(*app, fmt::format("point {}: {}", i + 1, *error), err);
        }
        points.push_back(std::get<marstime::TypedPosition>(read));
        path.push_back({points.back().latitude, points.back().eastLongitude});
    }

    // With --closed the segments include the closing one from the last point back to the first, as
    // the wrap below relies on.
    const PathMeasurement measurement = measurePath(path, closed);
    for (std::size_t i = 0; i < measurement.segments.size(); ++i) {
        if (measurement.segments[i].lengthKm > 0) continue;
        // next is the 1-based number of the segment's end point; for the closing segment it wraps
        // to 1, meaning the last point repeats the first.
        const std::size_t next = (i + 1) % path.size() + 1;
        return platform::commandline::usageError(
            *app,
            next == 1 ? "the last POINT is the first again; --closed closes the path by itself"
                      : fmt::format("POINTs {} and {} are the same place; a segment needs two different points", i + 1,
                                    next),
            err);
    }

    // GeoJSON needs no grids, so it returns before they are loaded; the exclusions above keep
    // --profile from reaching this branch.
    if (geojson) {
        auto text = pathGeoJson(path, closed, measurement);
        if (auto* refused = std::get_if<ExportRefusal>(&text)) {
            fmt::print(err, "mars-measure: {}\n", refused->message);
            return EXIT_FAILURE_TO_RUN;
        }
        fmt::print(out, "{}", std::get<std::string>(text));
        return EXIT_OK;
    }

    std::vector<ProfileSample> profile;
    // The grids are loaded only for a profile: N evenly spaced samples with --profile, otherwise
    // the samples along the path that CSV prints.
    if (profileCount > 0 || csv) {
        auto readout = loadReadout(resources);
        if (auto* failure = std::get_if<Failure>(&readout)) {
            fmt::print(err, "mars-measure: {}\n", failure->message);
            return failure->status;
        }
        const auto& grids = std::get<globe::SurfaceReadout>(readout);
        try {
            // --profile takes precedence, so with both --csv and --profile the CSV holds the N
            // evenly spaced samples.
            profile = profileCount > 0 ? evenlySpacedSamples(path, closed, grids, profileCount)
                                       : profileAlongPath(path, closed, grids).samples;
        } catch (const std::invalid_argument& refusal) {
            // Points that each read well can still ask for a longer profile than one may hold.
            return platform::commandline::usageError(*app, refusal.what(), err);
        }
    }

    // CSV and JSON each return here, and the exclusions allow only one of them.
    if (csv) {
        auto text = profileCsv(profile);
        if (auto* refused = std::get_if<ExportRefusal>(&text)) {
            fmt::print(err, "mars-measure: {}\n", refused->message);
            return EXIT_FAILURE_TO_RUN;
        }
        fmt::print(out, "{}", std::get<std::string>(text));
        return EXIT_OK;
    }
    if (json) {
        Json segments = Json::array();
        for (const GeodesicSegment& s : measurement.segments) {
            segments.push_back({{"lengthKm", finite(s.lengthKm, "segment length")},
                                {"initialAzimuth", finite(s.initialAzimuth, "initial azimuth")},
                                {"finalAzimuth", finite(s.finalAzimuth, "final azimuth")}});
        }
        Json document = {{"segments", std::move(segments)}, {"totalKm", finite(measurement.totalKm, "total length")}};
        // A closed path without an area or a perimeter becomes NaN, which finite turns into a
        // runtime_error instead of a JSON null.
        if (closed) {
            document["areaKm2"] = finite(measurement.areaKm2.value_or(NAN), "area");
            document["perimeterKm"] = finite(measurement.perimeterKm.value_or(NAN), "perimeter");
        }
        // The profile appears only with --profile; JSON never samples along the path by itself.
        if (profileCount > 0) document["profile"] = profileJson(profile);
        fmt::print(out, "{}\n", document.dump());
        return EXIT_OK;
    }
    // Text is the default when no format flag is given, and its profile table appears only with
    // --profile.
    printText(out, points, measurement, closed, profile);
    return EXIT_OK;
}

}  // namespace measure::cli

/*
 * Computes a landing site's Mars clock from an instant. The sol label is chosen by rover name, and
 * the hover text is built on it. Local true solar time and Sun elevation come from the marstime
 * conversion, with the site's east longitude turned to west-positive. Fixed mission-end text is
 * given for two rovers. No state is kept between calls.
 */
#include "globe/rover_site_clock.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

#include "marstime/mars_ellipsoid.h"
#include "marstime/mars_time_conversion.h"
#include "marstime/mission_registry.h"
#include "marstime/rover_labels.h"
#include "marstime/solar_angles.h"
#include "marstime/sun_position.h"

namespace globe {
namespace {

// Mars seconds in a sol, as time is first converted to Mars seconds.
constexpr double marsSecondsPerSol = 86400.0;

// Opportunity's way of counting, on another mission's epoch.
std::optional<marstime::SolLabel> missionEpochLabel(std::string_view rover, double instant)
{
    const auto mission = marstime::MissionRegistry::shared().mission(rover);
    if (!mission || !mission->epoch || !std::isfinite(instant)) return std::nullopt;
    // Earth seconds since the mission epoch, scaled to Mars seconds.
    const double marsSeconds = (instant - *mission->epoch) / marstime::Mission::EARTH_SECS_PER_MARS_SEC;
    // Whole sols, truncated toward zero; the remainder gives the time of day. Example: 1.5 sols of
    // Mars seconds give sols 1 and rest 43200, which is "002" and "12:00".
    const double sols = std::trunc(marsSeconds / marsSecondsPerSol);
    const double rest = marsSeconds - sols * marsSecondsPerSol;
    const auto hours = std::int64_t(rest / 3600);
    const auto minutes = std::int64_t((rest - double(hours) * 3600) / 60);
    marstime::SolLabel label;
    // Adding 1 makes the epoch sol 001; {:03d} pads to three digits, and longer numbers keep all
    // their digits.
    label.sol = fmt::format("{:03d}", std::int64_t(sols) + 1);
    label.time = fmt::format("{:02d}:{:02d}", hours, minutes);
    return label;
}

}  // namespace

std::optional<marstime::SolLabel> roverSolLabel(std::string_view rover, double instant)
{
    if (!std::isfinite(instant)) return std::nullopt;
    // Exact, case-sensitive name match; any other name gives no label.
    if (rover == "Opportunity") return marstime::opportunityLabel(instant);
    if (rover == "Curiosity") return marstime::curiosityLabel(instant);
    if (rover == "Perseverance") return marstime::perseveranceLabel(instant);
    if (rover == "Spirit") return missionEpochLabel(rover, instant);
    return std::nullopt;
}

std::string roverHoverText(const RoverSite& site, double instant)
{
    const std::optional<marstime::SolLabel> label = roverSolLabel(site.rover, instant);
    if (!label) return site.rover;
    return fmt::format("{} \u00b7 Sol {} \u00b7 {}", site.rover, label->sol, label->time);
}

double localTrueSolarTime(const RoverSite& site, double instant)
{
    // East to west longitude: east 137.4 gives 222.6, east 0 gives 0, and east −10 gives 10.
    const double westLongitude = std::fmod(360.0 - site.eastLongitudeDeg, 360.0);
    const double ltst = marstime::MarsTimeConversion::getMarsTime(instant, westLongitude).ltst;
    // Folds the time into [0, 24): −1 becomes 23 and 25 becomes 1.
    const double wrapped = std::fmod(ltst, 24.0);
    return wrapped < 0 ? wrapped + 24.0 : wrapped;
}

double solarElevation(const RoverSite& site, double instant)
{
    const double westLongitude = std::fmod(360.0 - site.eastLongitudeDeg, 360.0);
    const marstime::SunPosition sun = marstime::sunPosition(marstime::MarsTimeConversion::getMarsTime(instant, westLongitude));
    return marstime::solarAngles(sun, marstime::planetographicLatitude(site.latitudeDeg), westLongitude).elevation;
}

// Strictly above, so an elevation of exactly 0 counts as down.
bool sunIsUp(const RoverSite& site, double instant) { return solarElevation(site, instant) > 0; }

std::optional<MissionEnd> missionEnd(std::string_view rover)
{
    // NASA's announcements: Spirit fell silent in March 2010, Opportunity in the dust storm of
    // June 2018.
    if (rover == "Spirit") return MissionEnd{"25 May 2011", "22 March 2010"};
    if (rover == "Opportunity") return MissionEnd{"13 February 2019", "10 June 2018"};
    // Any other rover has no mission end.
    return std::nullopt;
}

}  // namespace globe

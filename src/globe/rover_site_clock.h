#pragma once
// The Mars clock at a rover's landing site: the rover's sol and local time (the rover labels of
// the Mars time subsystem) and whether the Sun is up there. Pure functions of the instant.

#include <optional>
#include <string>
#include <string_view>

#include "catalogue/rover_site.h"
#include "marstime/sol_label.h"

namespace globe {

// The rover's sol and local time at `instant` (seconds since 1970-01-01T00:00:00Z): Opportunity,
// Curiosity and Perseverance from their rover labels; Spirit, which has none, counted from its
// mission's epoch the way Opportunity's is (Mars seconds since the epoch; the epoch is sol 001).
// None for a rover the missions do not know.
std::optional<marstime::SolLabel> roverSolLabel(std::string_view rover, double instant);

// The globe's hover text of a site: "Curiosity · Sol 5103 · 00:53"; the rover's name alone for a
// rover without a clock.
std::string roverHoverText(const RoverSite& site, double instant);

// The end of a rover's mission, for the rovers whose missions have ended (Spirit and
// Opportunity): the day NASA declared it over and the rover's last contact, as calendar dates
// (UTC). None for a rover still at work or one the app does not know.
struct MissionEnd {
    std::string declared;     // "25 May 2011"
    std::string lastContact;  // "22 March 2010"
};
std::optional<MissionEnd> missionEnd(std::string_view rover);

// Local true solar time at the site (hours, 0 … 24).
double localTrueSolarTime(const RoverSite& site, double instant);

// The Sun's elevation at the site (degrees above the horizon, −90 … 90), from the Sun's position
// of the instant and the site's planetographic latitude.
double solarElevation(const RoverSite& site, double instant);

// Whether the Sun's centre is above the site's horizon.
bool sunIsUp(const RoverSite& site, double instant);

}  // namespace globe

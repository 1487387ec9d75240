#include "marstime/rover_labels.h"

#include "marstime/mars_time_conversion.h"
#include "marstime/mission_registry.h"

#include <fmt/compile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace marstime {

namespace {

constexpr double SECONDS_PER_SOL = 86400.0;  // Mars seconds

[[noreturn]] void stop(const char* what) {
    std::fprintf(stderr, "marstime: %s\n", what);
    std::abort();
}

// Truncation toward zero; a value no 64-bit integer can hold means a broken invariant.
std::int64_t truncated(double value) {
    if (!(std::fabs(value) < 9.2e18)) stop("rover label of a non-finite or out-of-range instant");
    return static_cast<std::int64_t>(value);
}

// printf's "%03d" and "%02d:%02d": zero-padded to the width, a minus sign counted in it.
SolLabel makeLabel(std::int64_t sol, std::int64_t hours, std::int64_t minutes) {
    SolLabel label;
    char text[48];
    label.sol.assign(text, fmt::format_to(text, FMT_COMPILE("{:03d}"), sol));
    label.time.assign(text, fmt::format_to(text, FMT_COMPILE("{:02d}:{:02d}"), hours, minutes));
    return label;
}

// Local time `offsetHours` behind MTC, wrapped by one step like the sol boundary it matches.
SolLabel siteLabel(const MarsTime& time, double solOffset, std::int64_t firstSolMsd,
                   double offsetHours) {
    const std::int64_t sol = truncated(time.msd - solOffset) - firstSolMsd;
    double local = time.mtc - offsetHours;
    if (local < 0)
        local += 24;
    else if (local > 24)
        local -= 24;
    const std::int64_t hours = truncated(local);
    const std::int64_t minutes = truncated((local - static_cast<double>(hours)) * 60);
    return makeLabel(sol, hours, minutes);
}

}  // namespace

SolLabel opportunityLabel(double date) {
    // Read in place: no shared_ptr copy (two atomic operations) on this hot path.
    const auto& missions = MissionRegistry::shared().missions();
    const auto entry = missions.find("Opportunity");
    const Mission* mission = entry == missions.end() ? nullptr : entry->second.get();
    if (!mission || !mission->epoch) stop("the mission registry has no Opportunity epoch");
    const double elapsed = date - *mission->epoch;
    const double marsSeconds = elapsed / Mission::EARTH_SECS_PER_MARS_SEC;
    const std::int64_t solIndex = truncated(marsSeconds / SECONDS_PER_SOL);
    const double rest = marsSeconds - static_cast<double>(solIndex) * SECONDS_PER_SOL;
    const std::int64_t hours = truncated(rest / 3600);
    const std::int64_t minutes = truncated((rest - static_cast<double>(hours) * 3600) / 60);
    return makeLabel(solIndex + 1, hours, minutes);  // the epoch itself is sol 001
}

SolLabel curiosityLabel(double date) {
    const MarsTime time =
        MarsTimeConversion::getMarsTime(date, MarsTimeConversion::CURIOSITY_WEST_LONGITUDE);
    // Gale runs 14.84 h behind MTC (14.84 / 24 of a sol); sol 0 began at MSD 49268.
    return siteLabel(time, 0.6183333333333333, 49268, 14.84);
}

SolLabel perseveranceLabel(double date) {
    const MarsTime time =
        MarsTimeConversion::getMarsTime(date, MarsTimeConversion::PERSEVERANCE_WEST_LONGITUDE);
    // Jezero runs 282.5674 / 15 h behind MTC; sol 0 began at MSD 52303.
    return siteLabel(time, 0.7849094444444445, 52303, 18.83782666666667);
}

}  // namespace marstime

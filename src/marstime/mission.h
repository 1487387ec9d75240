#pragma once

#include "marstime/date_formatter.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace marstime {

// A rover mission: its epoch and fixed settings. Missions are reference objects shared
// through the registry; only Opportunity's epoch is read by the labels, the rest is mission
// data kept for completeness.
class Mission {
public:
    Mission();
    virtual ~Mission() = default;

    static constexpr double EARTH_SECS_PER_MARS_SEC = 1.027491252;

    std::optional<double> epoch;  // seconds since 1970-01-01T00:00:00Z
    DateFormatter formatter;      // long date style, no time style
    int eyeIndex = 0;
    int instrumentIndex = 0;
    int sampleTypeIndex = 0;
    std::map<std::string, double> cameraFOVs;  // camera name -> field of view (radians)
};

// The Mars Exploration Rover family (and Perseverance, which shares its settings).
class MER : public Mission {
public:
    MER();

    static constexpr std::string_view SOL = "Sol";
    static constexpr std::string_view LTST = "LTST";
    static constexpr std::string_view RMC = "RMC";
    static constexpr std::string_view COURSE = "Course";
};

class Spirit : public MER {
public:
    Spirit();  // epoch 2004-01-03 13:36:15 UTC
};

class Opportunity : public MER {
public:
    Opportunity();  // epoch 2004-01-24 15:08:59 UTC
};

class Perseverance : public MER {
public:
    Perseverance();  // epoch 2021-02-18 20:54:52 UTC
};

class Curiosity : public Mission {
public:
    Curiosity();  // epoch 2012-08-06 06:30:00 UTC

    static constexpr std::string_view SOL = "Sol";
    static constexpr std::string_view LTST = "LTST";
    static constexpr std::string_view RMC = "RMC";
};

}  // namespace marstime

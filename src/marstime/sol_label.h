#pragma once

#include "platform/foundation/uuid.h"

#include <string>

namespace marstime {

// What a rover label shows: a sol number and a local time of day on Mars.
struct SolLabel {
    platform::Uuid id = platform::Uuid::random();  // fresh for every label, so lists can tell entries apart
    std::string sol;           // "%03d": "007", "4053", "-3033"
    std::string time;          // "%02d:%02d" hours and minutes: "13:12"; parts may be negative
};

}  // namespace marstime

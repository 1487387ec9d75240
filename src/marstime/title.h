#pragma once

#include <string>

namespace marstime {

// The title fields of a rover image. Plain records; nothing creates or parses them yet.
class Title {
public:
    virtual ~Title() = default;

    int sol = 0;
    std::string imageSetID;
    std::string instrumentName;
    std::string marsLocalTime;
    int siteIndex = 0;
    int driveIndex = 0;
};

// A MER image title adds the rover's odometry and attitude.
class MERTitle : public Title {
public:
    double distance = 0;
    double yaw = 0;
    double pitch = 0;
    double roll = 0;
    double tilt = 0;
};

}  // namespace marstime

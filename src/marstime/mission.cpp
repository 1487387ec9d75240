/*
 * The constructors fill in each mission's fixed settings. The base constructor gives every mission
 * a long-date formatter. MER and Curiosity set the indices and the camera field-of-view maps. Each
 * rover turns its epoch from UTC calendar fields into seconds since 1970 through utcInstant.
 */
#include "marstime/mission.h"

#include "marstime/utc_calendar.h"

namespace marstime {

namespace {

double utcEpoch(int year, int month, int day, int hour, int minute, int second) {
    // Fixed, valid calendar fields: the optional always holds a value.
    return *utcInstant({year, month, day, hour, minute, static_cast<double>(second)});
}

}  // namespace

Mission::Mission() {
    formatter.dateStyle = DateFormatter::Style::Long;
    formatter.timeStyle = DateFormatter::Style::None;
}

MER::MER() {
    eyeIndex = 23;
    instrumentIndex = 1;
    sampleTypeIndex = 12;
    cameraFOVs = {{"N", 0.78539816}, {"P", 0.27925268}};
}

// The MER constructor has already run here, so Spirit keeps its indices and cameras and only adds
// the epoch.
Spirit::Spirit() { epoch = utcEpoch(2004, 1, 3, 13, 36, 15); }

Opportunity::Opportunity() { epoch = utcEpoch(2004, 1, 24, 15, 8, 59); }

Perseverance::Perseverance() { epoch = utcEpoch(2021, 2, 18, 20, 54, 52); }

Curiosity::Curiosity() {
    epoch = utcEpoch(2012, 8, 6, 6, 30, 0);
    eyeIndex = 1;
    instrumentIndex = 0;
    sampleTypeIndex = 17;
    cameraFOVs = {{"NL", 0.785398163}, {"NR", 0.785398163}, {"ML", 0.261799388},
                  {"MR", 0.087266463}};
}

}  // namespace marstime

/*
 * Tests that each mission constructor fills in its epoch, field indices, camera fields of view and
 * long-date formatter. Also checks that the shared registry hands out one instance per exact
 * mission name, and that title records start at neutral values and stay visible through a base
 * reference. Each loop names the failing case with SCOPED_TRACE.
 */
#include "marstime/mission_registry.h"
#include "marstime/title.h"
#include "marstime/utc_calendar.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace marstime {
namespace {

// Dereferences the optional unchecked, so only in-range fields may be passed.
double utc(int year, int month, int day, int hour, int minute, int second) {
    return *utcInstant({year, month, day, hour, minute, static_cast<double>(second)});
}

// Shared by the MER, Spirit, Opportunity and Perseverance cases below.
const std::map<std::string, double> MER_FOVS{{"N", 0.78539816}, {"P", 0.27925268}};

// An empty epoch marks a mission with no landing instant, as the base Mission and MER cases
// expect.
struct MissionCase {
    const char* name;
    std::shared_ptr<const Mission> mission;
    std::optional<double> epoch;
    int eyeIndex, instrumentIndex, sampleTypeIndex;
    std::map<std::string, double> cameraFOVs;
};

TEST(Missions, ConstructorsSetTheirMissionData) {
    const MissionCase cases[] = {
        {"Mission", std::make_shared<Mission>(), std::nullopt, 0, 0, 0, {}},
        {"MER", std::make_shared<MER>(), std::nullopt, 23, 1, 12, MER_FOVS},
        {"Spirit", std::make_shared<Spirit>(), utc(2004, 1, 3, 13, 36, 15), 23, 1, 12, MER_FOVS},
        {"Opportunity", std::make_shared<Opportunity>(), utc(2004, 1, 24, 15, 8, 59), 23, 1, 12,
         MER_FOVS},
        {"Perseverance", std::make_shared<Perseverance>(), utc(2021, 2, 18, 20, 54, 52), 23, 1,
         12, MER_FOVS},
        {"Curiosity", std::make_shared<Curiosity>(), utc(2012, 8, 6, 6, 30, 0), 1, 0, 17,
         {{"NL", 0.785398163}, {"NR", 0.785398163}, {"ML", 0.261799388}, {"MR", 0.087266463}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.mission->epoch, c.epoch);
        EXPECT_EQ(c.mission->eyeIndex, c.eyeIndex);
        EXPECT_EQ(c.mission->instrumentIndex, c.instrumentIndex);
        EXPECT_EQ(c.mission->sampleTypeIndex, c.sampleTypeIndex);
        EXPECT_EQ(c.mission->cameraFOVs, c.cameraFOVs);
        EXPECT_EQ(c.mission->formatter.dateStyle, DateFormatter::Style::Long);
        EXPECT_EQ(c.mission->formatter.timeStyle, DateFormatter::Style::None);
        // Compared exactly, so the constant must equal this literal to the last bit.
        EXPECT_EQ(c.mission->EARTH_SECS_PER_MARS_SEC, 1.027491252);
    }
    // Epochs are absolute instants, whatever the machine's time zone.
    EXPECT_EQ(Opportunity().epoch, 1074956939.0);
    // Long date style with no time style prints the date alone for the epoch 1074956939.
    EXPECT_EQ(Opportunity().formatter.string(*Opportunity().epoch), "January 24, 2004");
    EXPECT_EQ(MER::SOL, "Sol");
    EXPECT_EQ(MER::COURSE, "Course");
    EXPECT_EQ(Curiosity::RMC, "RMC");
}

TEST(MissionRegistry, HoldsTheFourMissionsByExactName) {
    const auto& registry = MissionRegistry::shared();
    EXPECT_EQ(&registry, &MissionRegistry::shared());
    EXPECT_EQ(registry.missions().size(), 4u);
    // dynamic_cast yields null both for an unknown name and for a wrong concrete type.
    EXPECT_NE(dynamic_cast<const Opportunity*>(registry.mission("Opportunity").get()), nullptr);
    EXPECT_NE(dynamic_cast<const Spirit*>(registry.mission("Spirit").get()), nullptr);
    EXPECT_NE(dynamic_cast<const Curiosity*>(registry.mission("Curiosity").get()), nullptr);
    EXPECT_NE(dynamic_cast<const Perseverance*>(registry.mission("Perseverance").get()), nullptr);
    // Repeated lookups return the same pointer. The loop below shows that names match case- and
    // space-exactly, and that MER is not registered.
    EXPECT_EQ(registry.mission("Opportunity"), registry.mission("Opportunity"));
    for (const char* unknown : {"opportunity", "Opportunity ", "", "MER", "Sojourner"})
        EXPECT_EQ(registry.mission(unknown), nullptr) << '"' << unknown << '"';
}

TEST(Titles, AreMutableRecordsWithNeutralDefaults) {
    MERTitle title;
    EXPECT_EQ(title.sol, 0);
    EXPECT_TRUE(title.imageSetID.empty());
    EXPECT_EQ(title.tilt, 0);
    title.sol = 42;
    title.yaw = 1.5;
    // The change through the MERTitle object must be seen through its Title base.
    const Title& base = title;
    EXPECT_EQ(base.sol, 42);
}

}  // namespace
}  // namespace marstime

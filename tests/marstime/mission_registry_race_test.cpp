#include "marstime/mission_registry.h"
#include "marstime/rover_labels.h"

#include <gtest/gtest.h>

#include <array>
#include <latch>
#include <thread>
#include <vector>

namespace marstime {
namespace {

// Eight threads ask for the registry at the same moment, before anything else in this
// program has touched it: each must see the one fully built registry. Run under the thread
// sanitizer to catch unsynchronised initialisation.
TEST(MissionRegistryRace, FirstUseFromManyThreadsBuildsItOnce) {
    constexpr int threadCount = 8;
    std::latch start(threadCount);
    std::array<const MissionRegistry*, threadCount> registries{};
    std::array<const Mission*, threadCount> opportunities{};
    std::array<std::string, threadCount> sols;
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            // Half the threads come in through a label, half through the registry itself.
            if (i % 2 == 0) sols[i] = opportunityLabel(1704067200.0).sol;  // 2024-01-01
            registries[i] = &MissionRegistry::shared();
            opportunities[i] = registries[i]->mission("Opportunity").get();
            if (i % 2 != 0) sols[i] = opportunityLabel(1704067200.0).sol;
        });
    }
    for (auto& thread : threads) thread.join();
    for (int i = 0; i < threadCount; ++i) {
        EXPECT_EQ(registries[i], registries[0]);
        EXPECT_EQ(opportunities[i], opportunities[0]);
        EXPECT_EQ(sols[i], "7087");
    }
    ASSERT_NE(opportunities[0], nullptr);
    EXPECT_EQ(opportunities[0]->epoch, 1074956939.0);
}

}  // namespace
}  // namespace marstime

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/scene/particle_system.h"

// The committed star dust must load with the scene's own reader and stay faint and far out.
TEST(StarDust, LoadsAndIsFaintDustFarAroundThePlanet) {
    std::ifstream in(std::string(AREOLUX_SOURCE_DIR) + "/resources/starDust.scnp");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto system = scene::ParticleSystem::fromJson(text.str(), &error);
    ASSERT_TRUE(system) << error;
    EXPECT_EQ(system->emitterShape, scene::EmitterShape::sphere);
    EXPECT_FLOAT_EQ(system->emitterRadius, 60.0f);      // well beyond the camera orbit (10…40)
    EXPECT_LT(system->particleSize, 0.3f);              // specks, not blobs
    EXPECT_LT(system->particleColor.a, 0.6f);           // faint
    EXPECT_GT(system->particleLifeSpan, 0.0f);
}

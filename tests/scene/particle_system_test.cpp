// Particle files and emission.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/resources/resource_directory.h"
#include "platform/scene/particle_system.h"
#include "platform/scene/vector_math.h"

using namespace scene;

// Births and deaths over half a second: at 1000 births per second the four 0.125 s steps make 500
// particles, and with a 0.25 s life span only the 1000 × 0.25 = 250 born in the last quarter
// second are still alive.
TEST(ParticleSystem, EmitsAtTheBirthRateAndRetiresAtTheLifeSpan) {
    auto ps = ParticleSystem::fromJson(R"({"birthRate": 1000, "lifeSpan": 0.25, "emitter": {"radius": 60}})");
    ASSERT_TRUE(ps);
    ps->reset();
    // The steps are equal and add up to exactly 0.5 s, so the emitted count comes out whole.
    for (int i = 0; i < 4; ++i) ps->advance(0.125);  // half a second
    EXPECT_EQ(ps->emittedCount(), 500u);
    // Only the last quarter second's particles are alive.
    EXPECT_EQ(ps->particles().size(), 250u);
    for (const Particle& p : ps->particles()) EXPECT_NEAR(length(p.position), 60.0f, 1e-3f);  // born on the surface
}

TEST(ParticleSystem, SpeedFactorWarmUpAndVolumeBirth) {
    auto ps = ParticleSystem::fromJson(
        R"({"birthRate": 100, "lifeSpan": 100, "speedFactor": 0.5, "warmupDuration": 2,
            "emitter": {"shape": "sphere", "radius": 5, "birthLocation": "volume"}})");
    ASSERT_TRUE(ps);
    ps->reset();
    // The count after reset shows that the warm-up runs inside reset and is slowed by the speed
    // factor: 2 s at factor 0.5 emits like 1 s at 100 per second, so 100 births.
    EXPECT_EQ(ps->emittedCount(), 100u);  // 2 s of warm-up at half speed
    // One more second at half speed adds 0.5 × 100 = 50 births, for 150. The life span of 100 s
    // means none have died yet.
    ps->advance(1);
    EXPECT_EQ(ps->emittedCount(), 150u);
    // Volume birth must put particles anywhere in the sphere, so at least one must lie clearly
    // inside the surface, below 4.9, and none outside radius 5.
    bool inside = false;
    for (const Particle& p : ps->particles()) {
        EXPECT_LE(length(p.position), 5.0f + 1e-4f);
        inside = inside || length(p.position) < 4.9f;
    }
    EXPECT_TRUE(inside);
}

// Identical text with the same seed and identical steps must give the same particles in the same
// order, since positions are compared index by index.
TEST(ParticleSystem, SameSeedGivesTheSameParticles) {
    auto a = ParticleSystem::fromJson(R"({"birthRate": 50, "lifeSpan": 3, "seed": 7, "speed": 2, "speedVariation": 1})");
    auto b = ParticleSystem::fromJson(R"({"birthRate": 50, "lifeSpan": 3, "seed": 7, "speed": 2, "speedVariation": 1})");
    a->reset(), b->reset();
    a->advance(0.5), b->advance(0.5);
    ASSERT_EQ(a->particles().size(), b->particles().size());
    for (std::size_t i = 0; i < a->particles().size(); ++i) EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
}

// Each reason only has to appear somewhere in the error text, so a message can say more around it.
// Every case must fail and report why.
TEST(ParticleSystem, RejectsInvalidFilesWithAReason) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", "end of input"},
        {R"({"lifeSpan": 1)", "unexpected end of input"},
        {"{\"image\": \"sp\xffrk\"}", "invalid string"},
        {"[1, 2]", "not a JSON object"},
        {R"({"birthRate": -1})", "birthRate"},
        {R"({"birthRate": "many"})", "birthRate"},
        {R"({"color": [1, 2, 0]})", "color"},
        {R"({"emitter": {"shape": "cube"}})", "shape"},
        {R"({"emitter": 3})", "emitter"},
        {R"({"image": "../../etc/passwd"})", "image"},
        {R"({"version": 2})", "version"},
        {R"({"size": 1e999})", "overflow"},
        {R"({"lifeSpan": 1,})", "object key"},
        {R"({"size": 1} trailing)", "expected end of input"},
        // What a file may cost is bounded before anything runs, and the reason names the limit.
        // The first is the 121-byte file that once never finished.
        {R"({"birthRate": 10000000, "warmupDuration": 3600, "lifeSpan": 1000000, "maximumParticles": 100000})",
         "more than the 10000000 a particle file may ask for"},
        {R"({"birthRate": 1000, "warmupDuration": 600, "lifeSpan": 1000})", "particle steps in all, more than the 50000000"},
        {R"({"speedFactor": 1e30})", "speedFactor"},
        {R"({"speedFactor": 1001})", "speedFactor"},
        {R"({"maximumParticles": 100001})", "maximumParticles"},
        {R"({"maximumParticles": 2.5})", "maximumParticles"},
        {R"({"seed": 4294967296})", "seed"},
        {R"({"seed": 1e300})", "seed"},
        {R"({"seed": -1})", "seed"},
        {R"({"seed": 0.5})", "seed"},
    };
    for (const auto& c : cases) {
        std::string error;
        // The error is passed by pointer, so each case gets its own fresh string.
        EXPECT_FALSE(ParticleSystem::fromJson(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
    // Nesting is refused at a fixed depth, however long the text, before anything deep is built.
    for (const std::string& deep : {std::string(200, '['), std::string(500000, '[') + std::string(500000, ']'),
                                    R"({"emitter": )" + std::string(100, '[') + std::string(100, ']') + "}"}) {
        // The texts are 200 unclosed brackets, half a million balanced ones and 100 nested inside
        // the emitter value. Each must fail as too deep, not as end of input or as a wrong
        // emitter.
        std::string error;
        EXPECT_FALSE(ParticleSystem::fromJson(deep, &error));
        EXPECT_NE(error.find("too deep"), std::string::npos) << error;
    }
}

// At the edges of the ranges files are read, the seed exactly (a float would round it up).
TEST(ParticleSystem, ReadsTheEdgesOfItsRanges) {
    // These are the largest accepted values: 4294967295 is the largest 32-bit unsigned number, and
    // the cases above reject 100001 particles and a speed factor of 1001.
    auto edge = ParticleSystem::fromJson(R"({"seed": 4294967295, "maximumParticles": 100000, "speedFactor": 1000})");
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->seed, 4294967295u);
    EXPECT_EQ(edge->maximumParticleCount, 100000u);
    // A seed written with a fractional part of zero is read as that integer. 0.5 is rejected
    // above.
    EXPECT_EQ(ParticleSystem::fromJson(R"({"seed": 7.0})")->seed, 7u);
}

// Ten million births fall within the warm-up, but only 10 may live. The count must still reach
// exactly 10,000,000 while only the first 10 are stored.
TEST(ParticleSystem, BirthsPastTheCapAreCountedWithoutBeingMadeOneByOne) {
    // 10,000,000 births in the warm-up, 10 of them alive at most: the rest only counted.
    auto ps = ParticleSystem::fromJson(
        R"({"birthRate": 10000000, "warmupDuration": 1, "lifeSpan": 100, "maximumParticles": 10})");
    ASSERT_TRUE(ps);
    ps->reset();
    EXPECT_EQ(ps->particles().size(), 10u);
    EXPECT_EQ(ps->emittedCount(), 10'000'000u);
    // Particles that cannot live are counted too, and a frame after an absurd pause stays cheap.
    auto stillborn = ParticleSystem::fromJson(R"({"birthRate": 10000000, "lifeSpan": 0, "speedFactor": 1000})");
    ASSERT_TRUE(stillborn);
    stillborn->reset();
    stillborn->advance(1e300);
    EXPECT_TRUE(stillborn->particles().empty());
    EXPECT_GT(stillborn->emittedCount(), 0u);
}

TEST(ParticleSystem, LoadsByNameFromTheResourceDirectory) {
    // The process id in the folder name keeps test runs that happen at the same time from sharing
    // a directory.
    auto dir = std::filesystem::temp_directory_path() / ("scene-particles-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "effects");
    // The file sits in a subfolder and carries the .scnp extension, so lookup by the bare name
    // "dust" must search below the root and add the extension.
    std::ofstream(dir / "effects" / "dust.scnp") << R"({"birthRate": 12, "image": "spark", "color": [1, 0.5, 0]})";
    std::ofstream(dir / "broken.scnp") << "{";
    platform::ResourceDirectory resources(dir);
    auto ps = ParticleSystem::named("dust", resources);
    ASSERT_TRUE(ps);
    EXPECT_EQ(ps->birthRate, 12);
    EXPECT_EQ(ps->particleImageName, "spark");
    // The colour was given with three components. Alpha comes back as 1.
    EXPECT_EQ(ps->particleColor, (Color{1, 0.5f, 0, 1}));
    EXPECT_TRUE(ParticleSystem::named("dust.scnp", resources));
    // A file that exists but does not parse and a name with no file both yield no system.
    EXPECT_FALSE(ParticleSystem::named("broken", resources));
    EXPECT_FALSE(ParticleSystem::named("missing", resources));
    std::filesystem::remove_all(dir);
}

// Fuzz target: ".scnp" particle files. What the reader accepts must be safe to simulate: the
// renderer resets a new system (simulating its warm-up) and advances it every frame.
// Links: platform_scene

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/scene/particle_system.h"
#include "support/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto system = scene::ParticleSystem::fromJson(text, &error);
    if (!system) {
        FUZZ_CHECK(!error.empty(), "a refused file without a reason");
        return 0;
    }
    system->reset();
    for (int frame = 0; frame < 3; ++frame) system->advance(1.0 / 60.0);
    FUZZ_CHECK(system->particles().size() <= system->maximumParticleCount, "%zu particles over the limit of %zu",
               system->particles().size(), system->maximumParticleCount);
    return 0;
}

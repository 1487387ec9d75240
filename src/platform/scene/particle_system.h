#pragma once
// A particle system: a simulated cloud of small camera-facing sprites (the star dust around the
// globe). Its settings come from a ".scnp" file (JSON; the format is described in PARTICLES.md)
// and may be changed after loading. The simulation is deterministic for a given seed.

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/color.h"
#include "platform/scene/image.h"
#include "platform/scene/math_types.h"

namespace platform {
class ResourceDirectory;
}

namespace scene {

enum class EmitterShape { sphere, point };
enum class BirthLocation { surface, volume };

struct Particle {
    Vector3 position;  // in the system's space
    Vector3 velocity;  // units per second, before the speed factor
    float age = 0;     // seconds
    float lifeSpan = 1;
    float size = 1;  // sprite width in scene units
    Color color;
};

class ParticleSystem {
public:
    ParticleSystem() = default;

    // Loads "<name>" from the resource directory; the extension "scnp" is added when the name has
    // none. Null when missing or invalid (the reason is logged on standard error).
    static std::shared_ptr<ParticleSystem> named(std::string_view name);
    static std::shared_ptr<ParticleSystem> named(std::string_view name, const platform::ResourceDirectory& directory);
    // Parses the JSON text; on failure returns null and, when given, sets `error`.
    static std::shared_ptr<ParticleSystem> fromJson(std::string_view text, std::string* error = nullptr);

    // Settings.
    float birthRate = 1;              // particles per second
    float warmupDuration = 0;         // seconds simulated before the first frame
    float particleLifeSpan = 1;       // seconds
    float particleLifeSpanVariation = 0;
    float particleVelocity = 0;       // units per second, outward from the emitter's centre
    float particleVelocityVariation = 0;
    float speedFactor = 1;            // scales the simulation clock (births, motion, ageing)
    float particleSize = 1;           // scene units
    float particleSizeVariation = 0;
    Color particleColor = Color::white();
    float particleColorVariation = 0;  // 0…1: each channel varies by up to this much
    std::string particleImageName;     // resource name of the sprite image ("" for a round dot)
    ImagePtr particleImage;            // set by the caller or resolved by the renderer from the name
    EmitterShape emitterShape = EmitterShape::sphere;
    float emitterRadius = 1;  // scene units
    BirthLocation birthLocation = BirthLocation::surface;
    std::size_t maximumParticleCount = 20000;  // births stop at this many live particles
    std::uint32_t seed = 1;

    // Simulation (the renderer drives it; nothing runs while the scene is paused).
    // Restarts: no particles, then the warm-up is simulated.
    void reset();
    // Moves time on by dt seconds (ages, moves, removes and emits particles).
    void advance(double dtSeconds);
    const std::vector<Particle>& particles() const { return particles_; }
    // Particles emitted since the last reset.
    std::uint64_t emittedCount() const { return emitted_; }
    bool hasStarted() const { return started_; }

private:
    void spawn(std::uint64_t count);

    std::vector<Particle> particles_;
    std::uint64_t emitted_ = 0;
    double birthDebt_ = 0;
    bool started_ = false;
    std::mt19937 random_;
};

using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;

}  // namespace scene

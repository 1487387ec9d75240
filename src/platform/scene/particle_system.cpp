#include "platform/scene/particle_system.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "platform/resources/resource_directory.h"
#include "platform/scene/vector_math.h"

namespace scene {

namespace {

constexpr std::uintmax_t maxFileBytes = 1 << 20;
// Deeper nesting than any particle file needs is refused before it is built.
constexpr int maxDepth = 64;
// A warm-up advances every live particle every tenth of a second; its cost is bounded by this
// many particle steps (about a tenth of a second of work), and its births by the second limit.
constexpr double maxWarmupParticleSteps = 50'000'000;
constexpr double maxWarmupBirths = 10'000'000;
constexpr double warmupStep = 0.1;  // seconds
// More than any effect needs, and few enough that a frame stays cheap.
constexpr double maxParticles = 100'000;
constexpr double maxSpeedFactor = 1000;

struct TooDeep {};

// A running count of births that stops at the largest count rather than wrapping.
std::uint64_t countedBirths(std::uint64_t soFar, std::uint64_t more) {
    return more > UINT64_MAX - soFar ? UINT64_MAX : soFar + more;
}

// Reads the keys of a particle file into a system, rejecting wrong types and ranges.
class Reader {
public:
    Reader(const nlohmann::json& object, std::string& error) : o_(object), error_(error) {}

    bool number(const char* key, float& out, double lo = -1e30, double hi = 1e30) {
        auto it = o_.find(key);
        if (it == o_.end()) return true;
        if (!it->is_number()) return bad(key);
        const double v = it->get<double>();
        if (!std::isfinite(v)) return fail("number out of range for", key);
        if (v < lo || v > hi) return bad(key);
        out = static_cast<float>(v);
        return true;
    }
    // A whole number from lo to hi, read as one (a float could not hold every value of the range).
    bool whole(const char* key, std::uint64_t& out, std::uint64_t lo, std::uint64_t hi) {
        auto it = o_.find(key);
        if (it == o_.end()) return true;
        if (it->is_number_unsigned()) {
            out = it->get<std::uint64_t>();
        } else if (it->is_number_float()) {
            const double v = it->get<double>();
            if (!(v >= 0 && v <= double(hi) && v == std::floor(v))) return bad(key);
            out = static_cast<std::uint64_t>(v);
        } else {
            return bad(key);  // negative whole numbers, texts and the rest
        }
        if (out < lo || out > hi) return bad(key);
        return true;
    }
    bool text(const char* key, std::string& out) {
        auto it = o_.find(key);
        if (it == o_.end()) return true;
        if (!it->is_string()) return bad(key);
        out = it->get<std::string>();
        return true;
    }
    bool color(const char* key, Color& out) {
        auto it = o_.find(key);
        if (it == o_.end()) return true;
        if (!it->is_array() || (it->size() != 3 && it->size() != 4)) return bad(key);
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < it->size(); ++i) {
            const nlohmann::json& channel = (*it)[i];
            if (!channel.is_number()) return bad(key);
            const double v = channel.get<double>();
            if (!(v >= 0 && v <= 1)) return bad(key);
            c[i] = static_cast<float>(v);
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    const nlohmann::json* object(const char* key, bool& ok) {
        auto it = o_.find(key);
        if (it == o_.end()) return nullptr;
        if (!it->is_object()) {
            ok = bad(key);
            return nullptr;
        }
        return &*it;
    }

private:
    bool bad(const char* key) { return fail("invalid value for", key); }
    bool fail(const char* what, const char* key) {
        error_ = std::string(what) + " \"" + key + "\"";
        return false;
    }
    const nlohmann::json& o_;
    std::string& error_;
};

// The parsed document, or nothing with `error` set to the parser's reason (its position in
// the text included).
std::optional<nlohmann::json> parseDocument(std::string_view text, std::string& error) {
    const auto limitDepth = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > maxDepth) throw TooDeep{};
        return true;
    };
    try {
        return nlohmann::json::parse(text, limitDepth);
    } catch (const TooDeep&) {
        error = "nesting too deep (more than " + std::to_string(maxDepth) + " levels)";
    } catch (const nlohmann::json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without the tag
        const std::string what = e.what();
        const std::size_t tagEnd = what.find("] ");
        error = tagEnd == std::string::npos ? what : what.substr(tagEnd + 2);
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<ParticleSystem> ParticleSystem::fromJson(std::string_view text, std::string* errorOut) {
    std::string error;
    auto fail = [&]() -> std::shared_ptr<ParticleSystem> {
        if (errorOut) *errorOut = error;
        return nullptr;
    };
    const std::optional<nlohmann::json> document = parseDocument(text, error);
    if (!document) return fail();
    if (!document->is_object()) {
        error = "the file is not a JSON object";
        return fail();
    }
    auto ps = std::make_shared<ParticleSystem>();
    Reader r(*document, error);
    float version = 1;
    std::uint64_t maxCount = ps->maximumParticleCount, seed = ps->seed;
    bool ok = r.number("version", version, 1, 1) && r.number("birthRate", ps->birthRate, 0, 1e7) &&
              r.number("warmupDuration", ps->warmupDuration, 0, 3600) &&
              r.number("lifeSpan", ps->particleLifeSpan, 0, 1e6) &&
              r.number("lifeSpanVariation", ps->particleLifeSpanVariation, 0, 1e6) &&
              r.number("speed", ps->particleVelocity) && r.number("speedVariation", ps->particleVelocityVariation, 0) &&
              r.number("speedFactor", ps->speedFactor, 0, maxSpeedFactor) && r.number("size", ps->particleSize, 0) &&
              r.number("sizeVariation", ps->particleSizeVariation, 0) && r.color("color", ps->particleColor) &&
              r.number("colorVariation", ps->particleColorVariation, 0, 1) && r.text("image", ps->particleImageName) &&
              r.whole("maximumParticles", maxCount, 0, std::uint64_t(maxParticles)) &&
              r.whole("seed", seed, 0, 4294967295u);
    if (!ok) return fail();
    ps->maximumParticleCount = static_cast<std::size_t>(maxCount);
    ps->seed = static_cast<std::uint32_t>(seed);
    // What the warm-up costs, in the simulation's own terms, before any of it runs.
    const double births = double(ps->birthRate) * ps->speedFactor * ps->warmupDuration;
    if (births > maxWarmupBirths) {
        error = fmt::format("a warm-up of {} s at {} births a second (speed factor {}) gives birth to {:.0f} particles, "
                            "more than the {:.0f} a particle file may ask for",
                            ps->warmupDuration, ps->birthRate, ps->speedFactor, births, maxWarmupBirths);
        return fail();
    }
    const double steps = std::ceil(ps->warmupDuration / warmupStep - 1e-9);
    const double particleSteps = steps * std::min(double(ps->maximumParticleCount), std::ceil(births));
    if (particleSteps > maxWarmupParticleSteps) {
        error = fmt::format("a warm-up of {} s moves up to {:.0f} particles in each of its {:.0f} steps, {:.0f} particle "
                            "steps in all, more than the {:.0f} a particle file may ask for",
                            ps->warmupDuration, std::min(double(ps->maximumParticleCount), std::ceil(births)), steps,
                            particleSteps, maxWarmupParticleSteps);
        return fail();
    }
    if (const nlohmann::json* emitter = r.object("emitter", ok)) {
        Reader e(*emitter, error);
        std::string shape = "sphere", birth = "surface";
        if (!e.text("shape", shape) || !e.number("radius", ps->emitterRadius, 0) || !e.text("birthLocation", birth))
            return fail();
        if (shape == "sphere") ps->emitterShape = EmitterShape::sphere;
        else if (shape == "point") ps->emitterShape = EmitterShape::point;
        else return error = "invalid value for \"shape\"", fail();
        if (birth == "surface") ps->birthLocation = BirthLocation::surface;
        else if (birth == "volume") ps->birthLocation = BirthLocation::volume;
        else return error = "invalid value for \"birthLocation\"", fail();
    }
    if (!ok) return fail();
    if (!ps->particleImageName.empty() && !platform::ResourceDirectory::isSafeComponent(ps->particleImageName)) {
        error = "invalid value for \"image\"";
        return fail();
    }
    return ps;
}

std::shared_ptr<ParticleSystem> ParticleSystem::named(std::string_view name) {
    return named(name, platform::ResourceDirectory::main());
}

std::shared_ptr<ParticleSystem> ParticleSystem::named(std::string_view name, const platform::ResourceDirectory& directory) {
    std::string_view type = name.find('.') == std::string_view::npos ? "scnp" : "";
    auto path = directory.find(name, type);
    if (!path) {
        std::cerr << "Particle system \"" << name << "\" not found in " << directory.root() << "\n";
        return nullptr;
    }
    std::error_code ec;
    auto size = std::filesystem::file_size(*path, ec);
    if (ec || size > maxFileBytes) {
        std::cerr << "Particle system " << *path << ": unreadable or larger than 1 MiB\n";
        return nullptr;
    }
    std::ifstream in(*path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto ps = fromJson(text.str(), &error);
    if (!ps) std::cerr << "Particle system " << *path << ": " << error << "\n";
    return ps;
}

void ParticleSystem::reset() {
    particles_.clear();
    emitted_ = 0;
    birthDebt_ = 0;
    random_.seed(seed);
    started_ = true;
    // Warm up in steps of a tenth of a second so particles spread out over their lives.
    double remaining = warmupDuration;
    while (remaining > 1e-9) {
        double step = std::min(warmupStep, remaining);
        advance(step);
        remaining -= step;
    }
}

void ParticleSystem::advance(double dt) {
    if (!started_) reset();
    if (!(dt > 0)) return;
    double scaled = dt * speedFactor;
    for (Particle& p : particles_) {
        p.age += static_cast<float>(scaled);
        p.position = p.position + p.velocity * static_cast<float>(scaled);
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifeSpan; }),
                     particles_.end());
    birthDebt_ += scaled * birthRate;
    // Whole births, 0.1 s steps losing none to rounding; beyond 2^62 at once (a frame after an
    // absurd pause or an absurd rate) the rest are dropped rather than converted out of range.
    const double due = std::floor(birthDebt_ + 1e-9);
    const std::uint64_t births = due >= 0x1p62 ? std::uint64_t(1) << 62 : static_cast<std::uint64_t>(std::max(0.0, due));
    birthDebt_ = due >= 0x1p62 ? 0 : birthDebt_ - static_cast<double>(births);
    spawn(births);
}

void ParticleSystem::spawn(std::uint64_t count) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto vary = [&](float base, float variation) { return base + variation * (2 * unit(random_) - 1); };
    // Particles that cannot live (no life span at all) are counted without being made.
    if (!(particleLifeSpan + particleLifeSpanVariation > 0)) {
        emitted_ = countedBirths(emitted_, count);
        return;
    }
    for (; count > 0; --count) {
        if (particles_.size() >= maximumParticleCount) {
            break;  // the rest are counted below
        }
        // A uniformly distributed direction.
        float z = 2 * unit(random_) - 1, a = 6.2831853f * unit(random_);
        float rxy = std::sqrt(std::max(0.0f, 1 - z * z));
        Vector3 dir{rxy * std::cos(a), rxy * std::sin(a), z};
        float radius = emitterShape == EmitterShape::point ? 0.0f : emitterRadius;
        if (birthLocation == BirthLocation::volume) radius *= std::cbrt(unit(random_));
        Particle p;
        p.position = dir * radius;
        p.velocity = dir * vary(particleVelocity, particleVelocityVariation);
        p.lifeSpan = std::max(0.0f, vary(particleLifeSpan, particleLifeSpanVariation));
        p.size = std::max(0.0f, vary(particleSize, particleSizeVariation));
        p.color = {std::clamp(vary(particleColor.r, particleColorVariation), 0.0f, 1.0f),
                   std::clamp(vary(particleColor.g, particleColorVariation), 0.0f, 1.0f),
                   std::clamp(vary(particleColor.b, particleColorVariation), 0.0f, 1.0f), particleColor.a};
        ++emitted_;
        if (p.lifeSpan > 0) particles_.push_back(p);
    }
    // Counted as born and immediately gone: keeps counts independent of the cap.
    emitted_ = countedBirths(emitted_, count);
}

}  // namespace scene

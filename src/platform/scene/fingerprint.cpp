/*
 * Hashes everything a frame draws from into one 64-bit value. Fingerprint folds bytes into a
 * running state, and value() mixes that state once more. sceneFingerprint adds scene-wide settings
 * and particle systems first, then Walk recurses from the root node. Each node adds its transform,
 * geometry, materials, constraints, camera, light and children. A geometry, material or constraint
 * shared by several nodes is added in full only the first time it is met; every later meeting adds
 * just its address, so sharing and walk order both shape the result.
 */
#include "platform/scene/fingerprint.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/scene/constraint.h"
#include "platform/scene/material.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace scene {

// Whole eight-byte words go through a multiply-xor step, then any leftover bytes are folded one at
// a time. A Matrix4's 64 bytes take eight word steps and no tail; a three-byte string takes only
// the tail.
void Fingerprint::addBytes(const void* data, std::size_t size) {
    // Eight bytes a step: instance matrices make up most of what a frame hashes.
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint64_t h = state_;
    for (; size >= 8; p += 8, size -= 8) {
        std::uint64_t word;
        // memcpy reads a possibly unaligned word without undefined behaviour, in the platform's
        // byte order.
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0x9e3779b97f4a7c15ull;
        // The multiply only carries low bits upward; shifting the high bits back down lets the
        // next word's multiply mix them into the low ones.
        h ^= h >> 29;
    }
    for (; size > 0; ++p, --size) h = (h ^ *p) * 1099511628211ull;
    state_ = h;
}

void Fingerprint::add(std::uint64_t value) { addBytes(&value, sizeof value); }

void Fingerprint::add(float value) { addBytes(&value, sizeof value); }

void Fingerprint::add(std::string_view text) {
    // The length goes in first so that split points matter: "ab" then "c" hashes differently from
    // "a" then "bc".
    add(std::uint64_t(text.size()));
    addBytes(text.data(), text.size());
}

void Fingerprint::add(const Vector3& v) { addBytes(&v, sizeof v); }
void Fingerprint::add(const Vector4& v) { addBytes(&v, sizeof v); }
void Fingerprint::add(const Matrix4& m) { addBytes(m.m.data(), sizeof(float) * 16); }

namespace {

void addProperty(Fingerprint& f, const MaterialProperty& p) {
    // The variant's index tells content kinds apart even when neither kind adds a colour.
    f.add(std::uint64_t(p.contents.index()));
    if (const Color* c = p.color()) f.addBytes(c, sizeof *c);
    // The image counts by address, and a missing image adds zero; its pixels are never read.
    f.add(static_cast<const void*>(p.image().get()));
    f.add(p.intensity);
    // Both wrap modes share one word, with wrapS in the bits from 8 upward.
    f.add(std::uint64_t(p.wrapS) << 8 | std::uint64_t(p.wrapT));
    f.add(p.maxAnisotropy);
}

// Pointers already added in this walk, so shared objects are described once.
class Seen {
public:
    // Returns true only the first time a pointer is offered. Runs of the same pointer, such as
    // many sibling nodes sharing one geometry, skip the linear search through the last_ check.
    bool insert(const void* p) {
        if (p == last_) return false;
        last_ = p;
        if (std::find(items_.begin(), items_.end(), p) != items_.end()) return false;
        items_.push_back(p);
        return true;
    }

private:
    const void* last_ = nullptr;
    std::vector<const void*> items_;
};

struct Walk {
    Fingerprint f;
    Seen geometries, materials, constraints;
    const Node* pointOfView;

    void material(const Material* m) {
        // The address is always added, so swapping in a different material changes the hash even
        // when that material was already described.
        f.add(static_cast<const void*>(m));
        if (m && materials.insert(m)) f.add(*m);
    }

    void node(const Node& n) {
        f.add(static_cast<const void*>(&n));
        if (&n != pointOfView) {
            f.add(n.position());
            f.add(n.orientation());
            f.add(n.scale());
        }
        f.add(n.hidden);
        // The cast goes through int64 so that a negative rendering order sign-extends into the
        // 64-bit word.
        f.add(std::uint64_t(std::int64_t(n.renderingOrder)));
        f.add(std::uint64_t(n.categoryBitMask));
        const Geometry* g = n.geometry.get();
        f.add(static_cast<const void*>(g));
        if (g && geometries.insert(g)) {
            f.add(std::uint64_t(g->materials.size()));
            for (const auto& m : g->materials) material(m.get());
        }
        f.add(std::uint64_t(n.constraints.size()));
        for (const auto& c : n.constraints) {
            f.add(static_cast<const void*>(c.get()));
            // A null constraint, or one already described, adds only its address.
            if (!c || !constraints.insert(c.get())) continue;
            // Only these three constraint types add settings; any other type counts by address
            // alone.
            if (const auto* look = dynamic_cast<const LookAtConstraint*>(c.get())) {
                // The target counts by address; its own transform enters the hash wherever the
                // walk reaches that node.
                f.add(static_cast<const void*>(look->target().get()));
                f.add(look->gimbalLockEnabled);
            } else if (const auto* board = dynamic_cast<const BillboardConstraint*>(c.get())) {
                f.add(std::uint64_t(board->freeAxes));
            } else if (const auto* size = dynamic_cast<const ScreenSizeConstraint*>(c.get())) {
                f.add(size->referenceDistance);
            }
        }
        if (const Camera* c = n.camera.get()) {
            f.add(c->usesOrthographicProjection);
            f.add(c->fieldOfView);
            f.add(c->orthographicScale);
            f.add(c->zNear);
            f.add(c->zFar);
        }
        if (const Light* l = n.light.get()) {
            f.add(std::uint64_t(l->type));
            f.add(l->intensity);
            f.addBytes(&l->color, sizeof l->color);
            f.add(std::uint64_t(l->categoryBitMask));
        }
        // The child count comes before the children, so the tree's shape counts. For example, B
        // and C as siblings under A, versus C under B under A, visit the same addresses in the
        // same order but add different counts.
        f.add(std::uint64_t(n.childNodes().size()));
        for (const auto& child : n.childNodes()) node(*child);
    }
};

}  // namespace

void Fingerprint::add(const Material& m) {
    addProperty(*this, m.diffuse);
    addProperty(*this, m.specular);
    addProperty(*this, m.normal);
    addProperty(*this, m.emission);
    add(m.shininess);
    add(m.transparency);
    // The three flags take bits 0–2 and the lighting model starts at bit 8, all in one word.
    add(std::uint64_t(m.doubleSided) | std::uint64_t(m.writesToDepthBuffer) << 1 | std::uint64_t(m.readsFromDepthBuffer) << 2 |
        std::uint64_t(m.lightingModel) << 8);
    // Daylight settings count only while it is enabled, so editing a disabled daylight leaves the
    // fingerprint unchanged.
    if (const Daylight& d = m.daylight; d.enabled) {
        add(d.towardSun);
        add(d.sunStrength);
        add(d.twilightWidth);
        add(d.twilightGlow);
        add(d.nightLevel);
        addBytes(&d.terminatorColor, sizeof d.terminatorColor);
    }
}

// This method does not change state_, so it can be read between additions and adding can go on
// afterwards.
std::uint64_t Fingerprint::value() const {
    // A final avalanche (from splitmix64): nearby inputs give unrelated values.
    std::uint64_t z = state_ + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

std::uint64_t sceneFingerprint(const Scene& scene, const Node* pointOfView) {
    Walk walk{{}, {}, {}, {}, pointOfView};
    Fingerprint& f = walk.f;
    // The scene's address goes in first, so two scenes with identical content still differ.
    f.add(static_cast<const void*>(&scene));
    f.addBytes(&scene.background, sizeof scene.background);
    f.add(scene.paused);
    f.add(static_cast<const void*>(pointOfView));
    f.add(std::uint64_t(scene.particleSystems().size()));
    for (const AttachedParticleSystem& a : scene.particleSystems()) {
        const ParticleSystem& ps = *a.system;
        f.add(static_cast<const void*>(&ps));
        f.add(a.transform);
        f.add(ps.particleSize);
        f.add(ps.particleSizeVariation);
        f.addBytes(&ps.particleColor, sizeof ps.particleColor);
        f.add(ps.particleColorVariation);
        f.add(ps.particleImageName);
        f.add(static_cast<const void*>(ps.particleImage.get()));
        f.add(ps.birthRate);
        f.add(ps.speedFactor);
        // Whether the system has started counts; where its particles are does not.
        f.add(ps.hasStarted());
    }
    // The node tree comes last, after all scene-wide values.
    walk.node(*scene.rootNode());
    return f.value();
}

}  // namespace scene

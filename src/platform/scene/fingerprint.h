#pragma once
// Fingerprints of what a frame shows, so that a view can tell whether it must draw again without
// being told: two evaluations of a scene with the same fingerprint draw the same picture (apart
// from the particles, whose simulation moves on by itself).
//
// The scene fingerprint covers every node (transform, geometry, visibility, constraints,
// camera, light), every geometry's material list and every material's settings, the scene's
// background, paused flag and particle systems (their settings, not their particles). It leaves
// out the point of view's own transform: views compare camera motion with a tolerance instead
// (see GLRenderer::pointOfViewShift).
//
// Computing one visits every node: about 30 µs for the globe's 1,300 nodes. Run it on the
// thread that edits the scene.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/scene/math_types.h"

namespace scene {

class Material;
class Node;
class Scene;

// A 64-bit running hash of values (a multiply-xor over eight-byte words with a final mix). It
// tells states apart; it is no checksum against tampering.
class Fingerprint {
public:
    void addBytes(const void* data, std::size_t size);
    void add(std::uint64_t value);
    void add(float value);
    void add(double value) { addBytes(&value, sizeof value); }
    void add(bool value) { add(std::uint64_t(value)); }
    void add(const void* pointer) { add(std::uint64_t(reinterpret_cast<std::uintptr_t>(pointer))); }
    void add(std::string_view text);
    void add(const Vector3& v);
    void add(const Vector4& v);
    void add(const Matrix4& m);
    // Every setting of a material that changes how it draws, its images by identity.
    void add(const Material& material);

    std::uint64_t value() const;

private:
    std::uint64_t state_ = 14695981039346656037ull;
};

// The fingerprint of the scene as seen through `pointOfView` (may be null), without the point
// of view's own local transform.
std::uint64_t sceneFingerprint(const Scene& scene, const Node* pointOfView);

}  // namespace scene

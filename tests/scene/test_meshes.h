#pragma once
// Meshes for the scene layer's tests and benchmarks, built the way the geometry kit builds its
// primitives (same vertex counts and texture mapping), so the scenes are shaped like the globe's
// without depending on the kit.

#include <memory>

#include "platform/scene/geometry.h"
#include "platform/scene/material.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace scene::fixtures {

// Latitude–longitude sphere about the origin, rows from +Y down; (lats + 1)(longs + 1) vertices.
std::shared_ptr<Geometry> sphere(float radius, int longs, int lats);
// Cone-family solid along Z (a disc when flat); closed adds the two caps.
std::shared_ptr<Geometry> disc(float height, float topRadius, float bottomRadius, int ns, int nt, bool closed);
// Open cylinder along Y.
std::shared_ptr<Geometry> cylinder(float height, float radius, int ns, int nt);
// A 36° open slice of a cone along Y, centred near −Z (a label band).
std::shared_ptr<Geometry> coneSegment(float height, float topRadius, float bottomRadius, int ns, int nt);

std::shared_ptr<Material> colorMaterial(Color diffuse, LightingModel model = LightingModel::blinn);

// A scene shaped like the globe: a 100×100 sphere of radius 8 (textured when `withTexture`),
// eleven rings, `dots` billboarded discs of 675 vertices at radius 8.1 sharing one geometry, 56
// label bands (when `labels`), a camera node at `orbit` on +Z looking at the origin and a
// directional light travelling with it.
struct GlobeScene {
    std::shared_ptr<Scene> scene;
    NodePtr planet, camera;
    std::vector<NodePtr> dots;
    std::shared_ptr<Geometry> dotGeometry;  // shared by the dots
};
GlobeScene makeGlobeScene(int dots, bool labels, float orbit = 30, bool withTexture = true);

}  // namespace scene::fixtures

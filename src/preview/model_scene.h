#pragma once
// A read USD model as a scene: its meshes as scene geometry (split where a mesh has more vertices
// than 16-bit indices reach) with materials made from their UsdPreviewSurface or display colour,
// turned so that its up axis is +Y, with a camera and the lights a preview uses (a key light
// from the upper left of the view and soft ambient light). Plain data: nothing is uploaded to
// the GPU until the scene is drawn.

#include <map>
#include <string>

#include "preview/model_orbit.h"
#include "platform/usd/usd_model.h"
#include "platform/scene/image.h"
#include "platform/scene/scene.h"

namespace preview {

struct ModelScene {
    scene::ScenePtr scene;
    scene::NodePtr camera;  // the point of view, placed by applyPointOfView
    scene::NodePtr model;   // the model's root, below which each mesh is a node
    // The sphere around the model's vertices, in the scene's space.
    scene::Vector3 center;
    float radius = 1;
};

// `textures` are the package's decoded textures by their path in the package; a material whose
// texture is not among them shows its constant colour.
ModelScene buildModelScene(const usd::UsdModel& model, const std::map<std::string, scene::ImagePtr>& textures);

// The orbit that frames the scene's model.
ModelOrbit framingOrbit(const ModelScene& modelScene);

// Places the camera for a view of the given aspect ratio (width / height). Call it where the
// scene is drawn (the renderer's delegate), not while another thread draws it.
void applyPointOfView(const ModelScene& modelScene, const ModelOrbit& orbit, double aspect);

// The backdrop the model is shown on: a dark neutral grey, in either theme, against which light
// and dark materials both read.
scene::Color modelBackground();

// A linear colour as the scene's sRGB-encoded colour.
scene::Color sceneColor(const usd::LinearColor& linear, float alpha = 1);

}  // namespace preview

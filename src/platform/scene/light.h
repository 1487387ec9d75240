#pragma once
// A light attached to a node. A directional light shines along its node's −Z axis.

#include "platform/scene/color.h"

namespace scene {

enum class LightType { directional, omni, ambient };

struct Light {
    LightType type = LightType::directional;
    // In lumens as the platform counts them: 1000 is a light of full strength; 1100 a little more.
    float intensity = 1000;
    Color color = Color::white();
    // Bit mask of node categories this light illuminates.
    unsigned categoryBitMask = ~0u;
};

}  // namespace scene

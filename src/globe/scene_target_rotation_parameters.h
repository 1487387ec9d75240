#pragma once
// The plan of an animated turn of the camera to a landmark: one (theta, phi) pair per frame,
// played by the frame step until the last step lands on the end angles.

#include <vector>

#include "platform/foundation/uuid.h"

namespace globe {

struct SceneTargetRotationParameters {
    static constexpr int defaultMaxSteps = 20;

    SceneTargetRotationParameters()
        : phi(defaultMaxSteps, 0.0f), theta(defaultMaxSteps, 0.0f) {}

    platform::Uuid id = platform::Uuid::random();
    float x = 0, y = 0, z = 0;  // world position of the target dot
    float startPhi = 0, deltaPhi = 0, endPhi = 0;        // degrees
    float startTheta = 0, deltaTheta = 0, endTheta = 0;  // degrees
    std::vector<float> phi;    // phi of each step; always maxSteps entries
    std::vector<float> theta;  // theta of each step; always maxSteps entries
    int counter = 0;           // index of the next step to play
    int maxSteps = defaultMaxSteps;
    int index = 0;             // landmark index of the target
    bool initialized = false;  // a turn is in progress
};

}  // namespace globe

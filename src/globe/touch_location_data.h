#pragma once
// The last sample of a drag on the globe, in view coordinates.

#include "platform/foundation/uuid.h"

#include "platform/scene/math_types.h"

namespace globe {

struct TouchLocationData {
    platform::Uuid id = platform::Uuid::random();
    scene::Point point;        // view points of the last drag sample
    bool initialized = false;  // a sample has been stored since the drag began
};

}  // namespace globe

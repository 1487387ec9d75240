#pragma once
// A landmark's dot on the globe: a small disc just above the surface that always faces the
// viewer. Hit tests find it by type; its index names the landmark.

#include <string>

#include "platform/scene/node.h"

namespace globe {

class LandmarkSCNNode : public scene::Node {
public:
    using scene::Node::Node;

    long index = -1;      // the landmark's _index
    std::string feature;  // the landmark's _feature, empty when it has none
    double diameterKm = 0;  // from the landmark's _size ("154.1 km"), 0 when it has none
};

}  // namespace globe

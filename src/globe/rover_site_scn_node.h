#pragma once
// A rover landing site's marker on the globe: a diamond in the accent colour with a white edge,
// just above the landmark dots and always facing the viewer. Hit tests find it by type; its
// index is the site's position in the scene's shown sites.

#include "platform/scene/node.h"

namespace globe {

class RoverSiteSCNNode : public scene::Node {
public:
    using scene::Node::Node;

    long index = -1;
};

}  // namespace globe

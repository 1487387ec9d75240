#pragma once
// Where things are on the globe on screen, found by projecting the scene through the renderer
// (never hard-coded pixels): for every window test that clicks or hovers on the globe.

#include <optional>

#include <QPointF>

#include "catalogue/mars_records.h"

namespace globe {
class MarsView;
class SceneCoordinator;
}

namespace globe::testing {

// Turns the camera to look straight at `landmark` from `orbit`, with no spin left.
void face(SceneCoordinator& coordinator, const MarsLandmark& landmark, float orbit);
// Where the dot of landmark `index` is drawn, in `view`'s points (as of its last frame); none
// when no dot has that index.
std::optional<QPointF> dotOnScreen(const SceneCoordinator& coordinator, const MarsView& view, long index);
// A point of `view` where the planet, and no dot, is hit.
std::optional<QPointF> barePlanetPoint(const SceneCoordinator& coordinator, const MarsView& view);

}  // namespace globe::testing

#pragma once
// The names of the places one looks at, placed on the screen every frame and drawn by the
// renderer over the globe (scene::ScreenTextLayout), so a window, globe-snapshot and an exported
// picture show the same names.
//
// - The selected landmark's name is always shown while its dot faces the camera, beside it.
// - The label bands (while shown) keep the text the band pictures carry; where two bands' texts
//   would overlap on the screen, the band of the smaller feature is hidden until they separate
//   (as is a band under the selected name).
// - The other landmarks of the shown category get their names beside their dots once the
//   feature is at least minimumFeaturePixels across on the screen, larger features first (by
//   the catalogue's diameter), never overlapping one another, the bands' text, the selected
//   name or the reserved area (the colour legend), and inside the view.
// - Names fade in and out over fadeSeconds and follow their dots as the globe turns; a frame
//   asks for the next only while a fade goes on.
//
// Every placed box is reported in the frame's texts: kind "place" for names (drawn by the
// renderer), "band" for the bands' text (drawn by the scene; not drawn again).

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/screen_text.h"

namespace globe {

// A label band's text on the globe: its name, the feature's size, and points of the band's
// surface (in the band node's space) around the letters, whose projection bounds the text.
struct BandText {
    scene::NodePtr node;
    std::string name;
    double diameterKm = 0;
    std::vector<scene::Vector3> outline;
};

// A rectangle in view points.
struct ViewRect {
    double x = 0, y = 0, width = 0, height = 0;
    bool intersects(const ViewRect& other) const
    {
        return x < other.x + other.width && other.x < x + width && y < other.y + other.height && other.y < y + height;
    }
};

class PlaceNameLayout final : public scene::ScreenTextLayout {
public:
    static constexpr double minimumFeaturePixels = 28;  // a feature's diameter on screen before it is named
    static constexpr double fadeSeconds = 0.25;
    static constexpr std::size_t maximumNames = 60;
    static constexpr double gap = 3;  // view points between a dot and its name

    // An area at the bottom left the names keep clear of (the colour legend): `left` and
    // `bottomGap` from the view's left and bottom edges. None by default.
    struct ReservedArea {
        double left = 0, bottomGap = 0, width = 0, height = 0;
    };
    void setReservedArea(std::optional<ReservedArea> area) { reserved_ = area; }

    scene::ScreenTextLayoutResult layout(scene::Scene& scene, const scene::ScreenTextFrame& frame) override;

private:
    struct Fade {
        float opacity = 0;
        int side = 0;         // which candidate place it had
        bool placed = false;  // in the last frame
    };
    std::map<long, Fade> fades_;  // by landmark index
    double lastTime_ = -1;
    std::optional<ReservedArea> reserved_;
};

}  // namespace globe

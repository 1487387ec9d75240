#pragma once
// Text over a frame: names a scene places on the screen each frame (next to what they name),
// which the renderer draws over everything else, in the frame itself. So every renderer of the
// scene (a window, an offscreen picture) shows the same names in the same places.
//
// A scene that wants text sets a ScreenTextLayout. The renderer calls it once for every frame
// it evaluates, with that frame's projection and a way to measure text as it will be drawn, and
// draws what it returns; it keeps the last frame's texts for anyone who asks (reports, tests).
// Light letters with a dark outline, so they read on light and dark ground alike.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/math_types.h"

namespace scene {

class Scene;

enum class ScreenTextStyle {
    regular,   // the body size
    emphasis,  // bold and a little larger (the selected place)
};

struct ScreenText {
    std::string text;  // UTF-8
    Point origin;      // top left of its box, view points (origin top left, y down)
    Size size;         // its box as measured for its style, view points
    ScreenTextStyle style = ScreenTextStyle::regular;
    float opacity = 1;  // 0 … 1 (fades)
    std::string kind;   // what the layout calls it (a report reads it; the renderer does not)
    // False for a box that something else draws (letters in the scene's own geometry), which
    // the layout kept clear and reports beside its texts; the renderer draws only the others.
    bool drawn = true;
};

// What a layout sees of the frame it places texts in.
struct ScreenTextFrame {
    Size viewSize;           // view points
    double time = 0;         // seconds, the renderer's frame time
    Matrix4 pointOfViewWorld;  // with constraints
    // A world point in view points, z the depth in 0 (near) … 1 (far); as hit tests project.
    std::function<Vector3(Vector3)> project;
    // The box a text takes in a style, view points.
    std::function<Size(const std::string&, ScreenTextStyle)> measure;
    // False for a single picture (an export): the texts as they are once fades have ended, and
    // the layout's own state (what is fading) left as it is for the views that animate.
    bool animated = true;
};

struct ScreenTextLayoutResult {
    std::vector<ScreenText> texts;
    bool animating = false;  // a fade goes on: the next frame differs though nothing else moves
};

class ScreenTextLayout {
public:
    virtual ~ScreenTextLayout();
    // Called once per evaluated frame before the scene is evaluated, on the thread that
    // evaluates frames while the thread that edits the scene waits (as a renderer delegate
    // is): it may change the scene (hide what its texts make room for).
    virtual ScreenTextLayoutResult layout(Scene& scene, const ScreenTextFrame& frame) = 0;
};

}  // namespace scene

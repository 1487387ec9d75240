#pragma once
// A tool that takes the globe's clicks, drags and keys while it is set on a MarsView (measuring
// lays points with them), in place of selecting dots and returning to the default distance. The
// globe keeps turning and zooming: a drag the tool does not take turns it, the wheel and pinch
// zoom. Locations are the view's points, origin top left.

#include <optional>

#include <QPointF>
#include <Qt>

namespace globe {

class GlobePointerTool {
public:
    virtual ~GlobePointerTool() = default;

    // A click, reported when the button comes up (no wait for a second click).
    virtual void click(QPointF location) = 0;
    // The second click of a double click; its first came as a click.
    virtual void doubleClick(QPointF location) = 0;
    // A drag that started at `pressLocation`: true when the tool takes it (then dragTo for every
    // move and dragEnded at its end); false lets it turn the globe.
    virtual bool beginDrag(QPointF pressLocation) = 0;
    virtual void dragTo(QPointF location) = 0;
    virtual void dragEnded() = 0;
    // The pointer moved over the globe with no button held; none when it left.
    virtual void hover(std::optional<QPointF> location) = 0;
    // A key pressed while the globe has the keyboard focus: true when the tool used it.
    virtual bool key(int key, Qt::KeyboardModifiers modifiers) = 0;
};

}  // namespace globe

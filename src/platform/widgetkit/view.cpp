/*
 * Wraps content views in a painted container background and rasterises whole widgets. renderWidget
 * sizes an image from the environment's family, clips it to the continuous rounded outline and
 * lets the view tree draw into it. ContainerBackgroundView fills its bounds first, then hands
 * drawing and text to the content it wraps.
 */
#include "platform/widgetkit/view.h"

#include "platform/widgetkit/shapes.h"

#include <QLinearGradient>
#include <QPainter>

namespace platform::widgetkit {
namespace {

class ContainerBackgroundView final : public View {
public:
    ContainerBackgroundView(std::shared_ptr<const View> content, ContainerBackground background)
        : content_(std::move(content)), background_(background) {}

    void draw(QPainter& painter, const QRectF& bounds, const ViewEnvironment& environment) const override {
        if (background_.gradient) {
            // The automatic gradient: the colour brightened a little at the top edge.
            const QColor& c = background_.color;
            // Moves each channel 18% of the way toward 255 using integer division: 100 becomes 100
            // + 155*18/100 = 127.
            const auto lift = [](int v) { return v + (255 - v) * 18 / 100; };
            // Top-left to bottom-left gives a vertical gradient, with the lifted colour at the top
            // edge.
            QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
            gradient.setColorAt(0, QColor(lift(c.red()), lift(c.green()), lift(c.blue()), c.alpha()));
            gradient.setColorAt(1, c);
            painter.fillRect(bounds, gradient);
        } else {
            painter.fillRect(bounds, background_.color);
        }
        // Drawn after the fill so the content sits on top of the background.
        content_->draw(painter, bounds, environment);
    }

    QString text(const ViewEnvironment& environment) const override { return content_->text(environment); }

private:
    std::shared_ptr<const View> content_;
    ContainerBackground background_;
};

}  // namespace

std::shared_ptr<const View> withContainerBackground(std::shared_ptr<const View> content,
                                                    ContainerBackground background) {
    return std::make_shared<ContainerBackgroundView>(std::move(content), background);
}

QImage renderWidget(const View& view, const ViewEnvironment& environment, double scale) {
    const QSizeF size = familySize(environment.family);
    // A scale of 2 doubles the pixel count; the device pixel ratio lets the painter keep working
    // in logical pixels.
    QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // Pixels outside the clip path are never painted, so the corners stay transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const QRectF bounds(QPointF(0, 0), size);
    painter.setClipPath(continuousRoundedRect(bounds, kWidgetCornerRadius));
    view.draw(painter, bounds, environment);
    return image;
}

}  // namespace platform::widgetkit

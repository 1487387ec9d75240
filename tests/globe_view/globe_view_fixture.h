#pragma once
// The fixture of the globe's window tests: a DetailsHost on the shipped catalogue, opened at a
// wide or a compact size, with helpers for touchpad, wheel and picture checks.

#include <QApplication>
#include <QImage>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWheelEvent>

#include <memory>

#include <gtest/gtest.h>

#include "details_host.h"
#include "platform/scene/gl/scene_view.h"
#include "view_test_support.h"

namespace globe {

using testing::DetailsHost;

inline constexpr long galeIndex = 634;
inline constexpr QSize wideWindow(960, 680);     // regular in both size classes
inline constexpr QSize compactWindow(700, 620);  // compact horizontally

class GlobeViewTest : public ::testing::Test {
protected:
    void open(QSize size = wideWindow)
    {
        host = std::make_unique<DetailsHost>(size);
        host->showAndSettle();
        if (!host->marsView().sceneView().glError().isEmpty()) {
            GTEST_SKIP() << host->marsView().sceneView().glError().toStdString();
        }
        ASSERT_TRUE(host->marsView().isActivePhase());
    }

    void TearDown() override { host.reset(); }

    MarsView& mars() { return host->marsView(); }
    SceneCoordinator& coordinator() { return host->coordinator(); }

    void nativePinch(Qt::NativeGestureType type, double value)
    {
        const QPointF at(mars().width() / 2.0, mars().height() / 2.0);
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, at, at, mars().mapToGlobal(at),
                                  value, QPointF(), 7);
        QApplication::sendEvent(&mars(), &event);
    }

    void wheel(QPoint angle, QPoint pixels = {})
    {
        const QPointF at(mars().width() / 2.0, mars().height() / 2.0);
        QWheelEvent event(at, mars().mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(&mars(), &event);
    }

    float orbit() { return coordinator().cameraParameters().orbit; }

    // Mean lightness of a band of rows of the window's picture, over MarsView.
    double bandLightness(const QImage& picture, int top, int bottom)
    {
        const QPoint origin = mars().mapTo(&host->window(), QPoint(0, 0));
        double sum = 0;
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < mars().width(); x += 2) {
                sum += picture.pixelColor(origin.x() + x, origin.y() + y).lightnessF();
                ++count;
            }
        }
        return count ? sum / count : 0;
    }

    std::unique_ptr<DetailsHost> host;
};

}  // namespace globe

/*
 * Builds a frameless test window around a DetailsSceneView that is bound to the host's three
 * observable values, and wires the coordinator to them. Frames are counted from
 * lastRendererChanged, a pick on the globe becomes a change of `selection`, and each non-empty
 * selection is handed back to the coordinator on a later turn of the event loop. The remaining
 * methods forward to shared helpers on the coordinator and MarsView, then wait on the frame count
 * or on the scene view being settled.
 */
#include "details_host.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "catalogue/mars_data_manager.h"
#include "globe_points.h"
#include "platform/scene/gl/scene_view.h"
#include "view_test_support.h"

namespace globe::testing {

DetailsHost::DetailsHost(QSize size)
    : coordinator_(std::make_unique<SceneCoordinator>(MarsDataManager::shared())), window_(std::make_unique<QWidget>())
{
    window_->setWindowTitle(QStringLiteral("Areolux"));
    window_->resize(size);
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The window is the Qt parent and owns this view, so `details_` dies with `window_`.
    details_ = new DetailsSceneView(*coordinator_, inspectorOpened.binding(), inspectorSheetOpened.binding(),
                                    selection.binding(), window_.get());
    layout->addWidget(details_);

    // `waitFrames` measures its target against this count.
    QObject::connect(coordinator_.get(), &SceneCoordinator::lastRendererChanged, window_.get(), [this] { ++frames_; });
    // A pick on the globe selects the listed landmark with that index.
    QObject::connect(coordinator_.get(), &SceneCoordinator::selectedLandmarkFlagChanged, window_.get(), [this] {
        const long picked = coordinator_->selectedLandmarkIndex();
        const long listed = selection.get() ? selection.get()->_index() : -1;
        // A negative index means nothing is picked; a pick equal to the listed one stops a
        // selection handed back to the coordinator from being set again.
        if (picked == listed || picked < 0) return;
        // When the index is not in the shown category, `landmark` gives a default MarsLandmark.
        selection.set(landmark(picked));
    });
    // The selection is passed on to the coordinator after the current update.
    selectionSubscription_ = selection.observe([this](const std::optional<MarsLandmark>& chosen) {
        if (!chosen) return;
        // The landmark is copied here because the queued call runs after `chosen` may no longer
        // refer to it.
        const MarsLandmark landmark = *chosen;
        QMetaObject::invokeMethod(window_.get(), [this, landmark] { coordinator_->selectLandmark(landmark); },
                                  Qt::QueuedConnection);
    });
}

DetailsHost::~DetailsHost()
{
    // The observer is dropped first so no selection change reaches a window being torn down.
    selectionSubscription_.reset();
    window_.reset();  // the views before the coordinator they use
}

void DetailsHost::showAndSettle()
{
    window_->show();
    // If the window is never exposed, nothing else is waited for.
    if (!QTest::qWaitForWindowExposed(window_.get())) return;
    QApplication::setActiveWindow(window_.get());
    // The result of this wait is ignored; the drawn wait below still runs.
    viewtest::waitUntil([this] { return details_->globeScale() >= 1.0; }, 30000);
    waitUntilDrawn();
}

MarsLandmark DetailsHost::landmark(long index) const
{
    const std::vector<MarsLandmark> shown = MarsDataManager::shared().landmarksInCategory(coordinator_->categorySelection());
    const auto found = std::find_if(shown.begin(), shown.end(), [&](const MarsLandmark& l) { return l._index() == index; });
    return found != shown.end() ? *found : MarsLandmark();
}

void DetailsHost::face(const MarsLandmark& landmark, float orbit)
{
    testing::face(*coordinator_, landmark, orbit);  // asks for a frame: the view is not settled
    waitUntilDrawn();
}

std::optional<QPointF> DetailsHost::dotOnScreen(long index) const
{
    return testing::dotOnScreen(*coordinator_, marsView(), index);
}

std::optional<QPointF> DetailsHost::barePlanetPoint() const
{
    return testing::barePlanetPoint(*coordinator_, marsView());
}

bool DetailsHost::waitFrames(int count)
{
    // With frames_ at 10 and count 3, the wait ends once frames_ reaches 13.
    const int target = frames_ + count;
    return viewtest::waitUntil([&] { return frames_ >= target; }, 60000);
}

bool DetailsHost::waitUntilDrawn()
{
    return viewtest::waitUntil([this] { return marsView().sceneView().isSettled(); }, 60000);
}

}  // namespace globe::testing

#pragma once
// The landmark inspector as a side panel beside the globe (on regular × regular windows).
//
// While a rover landing site is selected on the globe it shows that site (RoverSitePage).
// Otherwise, without a list selection it shows the "Empty selection" placeholder. With one, from
// top to bottom: the picture (a button that opens the full-size picture in the file preview), the
// feature type and location, a divider, the feature name, and the long description in a scroll
// view, with "Copy" in its context menu. The texts and the picture come from the coordinator's
// selected landmark; the view follows the coordinator and the bindings as they change.
//
// The panel's background and its 300-point width belong to the host (DetailsSceneView).

#include <optional>

#include <QWidget>

#include "catalogue/mars_records.h"
#include "platform/ui/observable_value.h"

class QLabel;

namespace globe {
class SceneCoordinator;
}
namespace platform::ui {
class ContentUnavailableView;
}

namespace ui {

class CustomScrollView;
class DescriptionText;
class Divider;
class LandmarkPicture;
class PicturePreviewLink;
class RoverSitePage;
class TypeLocationRow;

class InspectorView final : public QWidget {
    Q_OBJECT
public:
    // `inspectorOpened` is the host's flag for this panel; the view never changes it.
    InspectorView(globe::SceneCoordinator& coordinator, platform::ui::Binding<bool> inspectorOpened,
                  platform::ui::Binding<std::optional<MarsLandmark>> selectionLandmark, QWidget* parent = nullptr);

    static constexpr int padding = 25;  // points on every edge

    // Shows the selection as it is now (called on every change it follows).
    void refresh();

    bool showsEmptyState() const;
    // The picture file being previewed; absent while no preview is open.
    const std::optional<QString>& documentUrl() const;

    // The parts, for tests and for the accessibility tree.
    platform::ui::ContentUnavailableView* emptyState() const { return emptyState_; }
    LandmarkPicture* picture() const { return picture_; }
    TypeLocationRow* typeLocation() const { return typeLocation_; }
    QLabel* feature() const { return feature_; }
    DescriptionText* description() const { return description_; }
    CustomScrollView* scrollView() const { return scrollView_; }
    PicturePreviewLink& previewLink() const { return *preview_; }
    RoverSitePage* roverSitePage() const { return roverPage_; }

private:
    globe::SceneCoordinator& coordinator_;
    platform::ui::Binding<bool> inspectorOpened_;
    platform::ui::Binding<std::optional<MarsLandmark>> selectionLandmark_;
    platform::ui::Subscription selectionSubscription_;

    QWidget* emptyPage_;
    platform::ui::ContentUnavailableView* emptyState_;
    QWidget* detailsPage_;
    QWidget* pictureRow_;
    LandmarkPicture* picture_;
    TypeLocationRow* typeLocation_;
    QLabel* feature_;
    DescriptionText* description_;
    CustomScrollView* scrollView_;
    PicturePreviewLink* preview_;
    RoverSitePage* roverPage_;
};

}  // namespace ui

#pragma once
// The landmark inspector shown in a popover over the globe (a sheet on compact windows).
//
// While the coordinator has no selected landmark it shows the "Empty selection" placeholder.
// Otherwise: a header with the picture as an embossed grey disc and the feature name (clicking
// either closes the popover), the feature type and location, a divider, and a scroll view with
// the picture (a button that opens the full-size picture in the file preview) and the long
// description (with "Copy" in its context menu).

#include <functional>
#include <optional>

#include <QWidget>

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
class LandmarkPicture;
class PicturePreviewLink;
class RoverSitePage;
class TypeLocationRow;

class InspectorViewPopover final : public QWidget {
    Q_OBJECT
public:
    explicit InspectorViewPopover(globe::SceneCoordinator& coordinator, QWidget* parent = nullptr);

    static constexpr int padding = 25;         // points on every edge
    static constexpr int preferredWidth = 420; // points, content and padding

    // What closes the presentation showing this view (the host's popover or sheet).
    void setDismissAction(std::function<void()> dismiss) { dismiss_ = std::move(dismiss); }
    void dismiss();

    void refresh();

    bool showsEmptyState() const;
    const std::optional<QString>& documentUrl() const;

    platform::ui::ContentUnavailableView* emptyState() const { return emptyState_; }
    RoverSitePage* roverSitePage() const { return roverPage_; }
    LandmarkPicture* headerPicture() const { return headerPicture_; }
    QLabel* feature() const { return feature_; }
    TypeLocationRow* typeLocation() const { return typeLocation_; }
    LandmarkPicture* picture() const { return picture_; }
    DescriptionText* description() const { return description_; }
    CustomScrollView* scrollView() const { return scrollView_; }
    PicturePreviewLink& previewLink() const { return *preview_; }

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    globe::SceneCoordinator& coordinator_;
    std::function<void()> dismiss_;

    platform::ui::ContentUnavailableView* emptyState_;
    QWidget* detailsPage_;
    RoverSitePage* roverPage_;
    LandmarkPicture* headerPicture_;
    QLabel* feature_;
    TypeLocationRow* typeLocation_;
    QWidget* pictureRow_;
    LandmarkPicture* picture_;
    DescriptionText* description_;
    CustomScrollView* scrollView_;
    PicturePreviewLink* preview_;
};

}  // namespace ui

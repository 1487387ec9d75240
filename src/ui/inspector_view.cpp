/*
 * Builds the side inspector's three pages in one vertical layout (empty state, landmark details,
 * rover site) and keeps them current. Every coordinator selection signal and every change to the
 * selectionLandmark binding calls refresh. refresh lets showInspectorPage choose the visible page
 * and fills the details only when they are shown.
 */
#include "ui/inspector_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "globe/scene_coordinator.h"
#include "imaging/cached_memory_image.h"
#include "platform/ui/content_unavailable_view.h"
#include "platform/ui/layout_metrics.h"
#include "platform/ui/text_style.h"
#include "ui/custom_scroll_view.h"
#include "ui/inspector_parts.h"
#include "ui/landmark_picture.h"
#include "ui/rover_site_page.h"

namespace ui {

InspectorView::InspectorView(globe::SceneCoordinator& coordinator, platform::ui::Binding<bool> inspectorOpened,
                             platform::ui::Binding<std::optional<MarsLandmark>> selectionLandmark, QWidget* parent)
    : QWidget(parent), coordinator_(coordinator), inspectorOpened_(std::move(inspectorOpened)),
      selectionLandmark_(std::move(selectionLandmark))
{
    setObjectName(QStringLiteral("inspector"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    // All three pages are added with stretch 1, so whichever one is visible takes the whole height
    // inside the 25-point padding.
    layout->setSpacing(platform::ui::defaultSpacing);

    // The empty state, centred.
    emptyPage_ = new QWidget(this);
    // The empty state sits in a zero-margin row so that it can be centred in its page.
    auto* emptyLayout = new QHBoxLayout(emptyPage_);
    emptyLayout->setContentsMargins(0, 0, 0, 0);
    emptyState_ = new platform::ui::ContentUnavailableView(tr("Empty selection"), "bookmark",
                                                           tr("Item is not defined"), emptyPage_);
    emptyLayout->addWidget(emptyState_, 0, Qt::AlignCenter);
    layout->addWidget(emptyPage_, 1);

    // The details.
    detailsPage_ = new QWidget(this);
    auto* details = new QVBoxLayout(detailsPage_);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(platform::ui::defaultSpacing);

    pictureRow_ = new QWidget(detailsPage_);
    auto* pictureLayout = new QHBoxLayout(pictureRow_);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    pictureLayout->setSpacing(5);
    LandmarkPictureLook look;
    look.clip = LandmarkPictureLook::Clip::roundedRectangle;
    look.cornerRadius = 7;
    look.outlineWidth = 2;
    look.outlineRole = QPalette::Mid;
    look.shadow = true;
    look.requestPoints = QSize(250, 120);
    picture_ = new LandmarkPicture(look, {QSize(), QSize(250, 120)}, imaging::CachedMemoryImage::shared(), pictureRow_);
    picture_->setToolTip(tr("Open the picture"));
    pictureLayout->addWidget(picture_, 0, Qt::AlignCenter);
    details->addWidget(pictureRow_);

    typeLocation_ = new TypeLocationRow(detailsPage_);
    details->addWidget(typeLocation_);
    details->addWidget(new Divider(detailsPage_));

    feature_ = new QLabel(detailsPage_);
    feature_->setTextFormat(Qt::PlainText);
    feature_->setWordWrap(true);
    feature_->setFont(platform::ui::font(platform::ui::TextStyle::title2));
    details->addWidget(feature_);

    description_ = new DescriptionText(coordinator_);
    // The description is the scrolled content, and the callback ignores the point it receives.
    scrollView_ = new CustomScrollView(Qt::Vertical, false, [](QPointF) {}, description_, detailsPage_);
    details->addWidget(scrollView_, 1);
    layout->addWidget(detailsPage_, 1);

    preview_ = new PicturePreviewLink(this);
    openPictureOnClick(*picture_, *preview_, coordinator_);
    roverPage_ = new RoverSitePage(this);
    layout->addWidget(roverPage_, 1);

    refreshOnSelectionChange(*this, coordinator_, [this] { refresh(); });
    // The subscription is kept as a member. The observed value itself is ignored because refresh
    // reads the binding again.
    selectionSubscription_ = selectionLandmark_.observe([this](const auto&) { refresh(); });
    // The first refresh runs last, once every widget that refresh dereferences exists, so the view
    // is right before any change arrives.
    refresh();
}

// The empty state follows the host's selectionLandmark binding, not the coordinator's own landmark
// selection.
bool InspectorView::showsEmptyState() const { return !selectionLandmark_.get().has_value(); }

const std::optional<QString>& InspectorView::documentUrl() const { return preview_->documentUrl(); }

void InspectorView::refresh()
{
    // When the rover or empty page wins, refresh stops here and the hidden details keep their
    // previous texts and picture.
    if (!showInspectorPage(coordinator_, showsEmptyState(), *roverPage_, *emptyPage_, *detailsPage_)) return;

    const std::optional<std::string> name = inspectorPictureName(coordinator_);
    picture_->setPictureName(name);
    // Without a picture name the whole picture row is hidden, so the type and location row moves
    // to the top.
    pictureRow_->setVisible(name.has_value());
    showSelectedTexts(coordinator_, *typeLocation_, *feature_, *description_);
}

}  // namespace ui

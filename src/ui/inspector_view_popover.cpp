/*
 * Builds the popover inspector: an empty state, a details page and a rover site page stacked in
 * one vertical layout, of which refresh shows exactly one through showInspectorPage. Unlike the
 * side panel, emptiness comes from the coordinator's hasSelectedLandmark. The details carry a
 * header disc and a feature name that both call the host-supplied dismiss action. The scrolled
 * content holds both the full picture and the description, so they scroll together. refresh runs
 * once at construction and then on every coordinator selection signal.
 */
#include "ui/inspector_view_popover.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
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

InspectorViewPopover::InspectorViewPopover(globe::SceneCoordinator& coordinator, QWidget* parent)
    : QWidget(parent), coordinator_(coordinator)
{
    setObjectName(QStringLiteral("inspectorPopover"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(platform::ui::defaultSpacing);

    emptyState_ = new platform::ui::ContentUnavailableView(tr("Empty selection"), "bookmark",
                                                           tr("Item is not defined"), this);
    layout->addWidget(emptyState_, 1);

    detailsPage_ = new QWidget(this);
    auto* details = new QVBoxLayout(detailsPage_);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(platform::ui::defaultSpacing);

    // Header: the embossed disc and the name; a click on either closes the popover.
    auto* header = new QWidget(detailsPage_);
    auto* headerLayout = new QHBoxLayout(header);
    // Only the header gets a 20-point top inset; its sides and bottom stay flush with the details
    // page.
    headerLayout->setContentsMargins(0, 20, 0, 0);
    headerLayout->setSpacing(platform::ui::defaultSpacing);
    LandmarkPictureLook disc;
    disc.clip = LandmarkPictureLook::Clip::circle;
    disc.outlineWidth = 1;
    disc.outlineRole = QPalette::Mid;
    disc.embossed = true;
    disc.shadow = true;
    disc.requestPoints = QSize(250, 120);
    headerPicture_ = new LandmarkPicture(disc, {QSize(70, 70), QSize()}, imaging::CachedMemoryImage::shared(), header);
    headerPicture_->setToolTip(tr("Close"));
    // The disc is a button, so its click signal closes the popover directly.
    connect(headerPicture_, &QAbstractButton::clicked, this, &InspectorViewPopover::dismiss);
    headerLayout->addWidget(headerPicture_, 0, Qt::AlignVCenter);
    feature_ = new QLabel(header);
    feature_->setTextFormat(Qt::PlainText);
    feature_->setWordWrap(true);
    feature_->setFont(platform::ui::font(platform::ui::TextStyle::title2));
    feature_->setForegroundRole(QPalette::WindowText);
    feature_->setContentsMargins(platform::ui::defaultPadding, platform::ui::defaultPadding,
                                 platform::ui::defaultPadding, platform::ui::defaultPadding);
    feature_->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so the popover watches the label's mouse events in
    // eventFilter.
    feature_->installEventFilter(this);
    headerLayout->addWidget(feature_, 1, Qt::AlignVCenter);
    details->addWidget(header);

    typeLocation_ = new TypeLocationRow(detailsPage_);
    // The 10 points above and below separate the row from the header and from the divider.
    typeLocation_->setContentsMargins(0, 10, 0, 10);
    details->addWidget(typeLocation_);
    details->addWidget(new Divider(detailsPage_));

    // The scroll view: the picture, then the description 50 points below it.
    auto* scrolled = new QWidget;
    // The scrolled widget starts without a parent; the scroll view built below receives it as its
    // content.
    auto* scrolledLayout = new QVBoxLayout(scrolled);
    scrolledLayout->setContentsMargins(0, 0, 0, 0);
    scrolledLayout->setSpacing(0);
    pictureRow_ = new QWidget(scrolled);
    auto* pictureLayout = new QHBoxLayout(pictureRow_);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    pictureLayout->setSpacing(5);
    LandmarkPictureLook full;
    full.clip = LandmarkPictureLook::Clip::rectangle;
    full.outlineWidth = 1;
    full.outlineRole = QPalette::WindowText;
    full.outlineInside = true;
    full.requestPoints = QSize();  // asked at the size it is shown, so it is sharp
    picture_ = new LandmarkPicture(full, {QSize(), QSize(4096, 300)}, imaging::CachedMemoryImage::shared(), pictureRow_);
    picture_->setToolTip(tr("Open the picture"));
    // Stretch 1 lets the picture take the row's full width.
    pictureLayout->addWidget(picture_, 1);
    scrolledLayout->addWidget(pictureRow_);
    scrolledLayout->addSpacing(50);  // the description's padding at the top
    description_ = new DescriptionText(coordinator_, scrolled);
    scrolledLayout->addWidget(description_);
    scrollView_ = new CustomScrollView(Qt::Vertical, false, [](QPointF) {}, scrolled, detailsPage_);
    details->addWidget(scrollView_, 1);
    layout->addWidget(detailsPage_, 1);

    preview_ = new PicturePreviewLink(this);
    openPictureOnClick(*picture_, *preview_, coordinator_);
    // A rover site chosen on the globe takes the place of the landmark.
    roverPage_ = new RoverSitePage(this);
    layout->addWidget(roverPage_, 1);

    refreshOnSelectionChange(*this, coordinator_, [this] { refresh(); });
    refresh();
}

// The width is fixed at preferredWidth (420) whatever the content, while the height is whatever
// the layout asks for.
QSize InspectorViewPopover::sizeHint() const
{
    return {preferredWidth, QWidget::sizeHint().height()};
}

void InspectorViewPopover::dismiss()
{
    // Without a dismiss action set, clicks on the disc or the name do nothing.
    if (dismiss_) dismiss_();
}

bool InspectorViewPopover::eventFilter(QObject* watched, QEvent* event)
{
    // Acting on release rather than press, and only when the release lands inside the label, lets
    // a press dragged off the name cancel the dismissal. Returning true consumes the event.
    if (watched == feature_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        feature_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        dismiss();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Emptiness here follows the coordinator, not a host binding as in the side inspector.
bool InspectorViewPopover::showsEmptyState() const { return !coordinator_.hasSelectedLandmark(); }

const std::optional<QString>& InspectorViewPopover::documentUrl() const { return preview_->documentUrl(); }

void InspectorViewPopover::refresh()
{
    // The empty state widget itself serves as the empty page.
    if (!showInspectorPage(coordinator_, showsEmptyState(), *roverPage_, *emptyState_, *detailsPage_)) return;

    const std::optional<std::string> name = inspectorPictureName(coordinator_);
    headerPicture_->setPictureName(name);
    // Both pictures get the same name and both hide without one, so the header then shows the name
    // alone.
    headerPicture_->setVisible(name.has_value());
    picture_->setPictureName(name);
    pictureRow_->setVisible(name.has_value());
    showSelectedTexts(coordinator_, *typeLocation_, *feature_, *description_);
}

}  // namespace ui

/*
 * Builds the globe's detail column: a title bar with a centred title and the host's items, a black
 * area holding an activity indicator, the Mars view and a side inspector panel, and a bottom
 * toolbar with labels and zoom buttons. One InspectorView sits in the side panel. It shows when
 * the layout is wide and the inspectorOpened binding is true. When inspectorSheetOpened is true,
 * the shared InspectorViewPopover is presented in a popover (wide) or a sheet (narrow). Changes to
 * the bindings and to the coordinator's signals re-run layout, presentation, title and
 * labels-button updates. On the first non-spontaneous show, the globe grows from initialGlobeScale
 * to full size. The growth starts on whichever comes first: a new renderer, OpenGL being
 * unavailable, or a timer.
 */
#include "app/details_scene_view.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "globe/scene_coordinator.h"
#include "globe/view/mars_view.h"
#include "platform/foundation/uuid.h"
#include "platform/scene/gl/scene_view.h"
#include "platform/ui/layout_metrics.h"
#include "platform/ui/popover.h"
#include "platform/ui/sheet.h"
#include "platform/ui/size_class.h"
#include "platform/ui/symbol_image.h"
#include "platform/ui/text_style.h"
#include "ui/accent_color_button_style.h"
#include "ui/activity_indicator_view.h"
#include "ui/inspector_view.h"
#include "ui/inspector_view_popover.h"
#include "ui/shared_colors.h"

namespace globe {
namespace {

// The fallback timer's limit: if neither renderer signal arrives within this time, the growth
// animation starts anyway.
constexpr int growthStartLimitMilliseconds = 1000;  // the growth starts by then without a frame

// A bar in the window colour with a hairline towards the content.
class Bar final : public QWidget {
public:
    enum class Edge { top, bottom };
    Bar(Edge hairline, QWidget* parent) : QWidget(parent), hairline_(hairline)
    {
        setFixedHeight(DetailsSceneView::barHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ui::sharedColor(ui::SharedColor::systemBackground, palette()));
        // The hairline is one pixel on the edge that faces the content. For example, a bar 40 high
        // draws it at y 39 when the edge is bottom, and at y 0 when it is top.
        const int y = hairline_ == Edge::bottom ? height() - 1 : 0;
        painter.fillRect(QRect(0, y, width(), 1), ui::sharedColor(ui::SharedColor::separator, palette()));
    }

private:
    Edge hairline_;
};

// The black area the globe lives in.
class DetailsArea final : public QWidget {
public:
    explicit DetailsArea(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("detailsArea"));
        // paintEvent fills every exposed pixel, so Qt can skip erasing the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMinimumSize(10, 10);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::black);
    }
};

// The side inspector's panel: the secondary background with a hairline at its leading edge.
class SidePanel final : public QWidget {
public:
    explicit SidePanel(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("inspectorPanel")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ui::sharedColor(ui::SharedColor::secondarySystemBackground, palette()));
        // A one-pixel hairline at x 0. The side layout's left margin of 1 keeps the inspector from
        // covering it.
        painter.fillRect(QRect(0, 0, 1, height()), ui::sharedColor(ui::SharedColor::separator, palette()));
    }
};

// A toolbar button: a symbol at the large image scale in the accent colour.
QToolButton* symbolButton(std::string_view symbol, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(platform::ui::Symbol(symbol).icon());
    // The icon side is the large symbol point size, truncated to whole pixels.
    const int side = int(platform::ui::symbolPointSize(platform::ui::SymbolScale::large));
    button->setIconSize(QSize(side, side));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setToolTip(name);
    button->setAccessibleName(name);
    // Tab focus only, so clicking a toolbar button does not pull keyboard focus away from the
    // globe or list.
    button->setFocusPolicy(Qt::TabFocus);
    // Each toolbar item carries a fresh identifier.
    button->setProperty("toolbarItemIdentifier", QString::fromStdString(platform::Uuid::random().toString()));
    ui::AccentColorButtonStyle::apply(*button);
    return button;
}

}  // namespace

DetailsSceneView::DetailsSceneView(SceneCoordinator& coordinator, platform::ui::Binding<bool> inspectorOpened,
                                   platform::ui::Binding<bool> inspectorSheetOpened,
                                   platform::ui::Binding<std::optional<MarsLandmark>> selectionLandmark,
                                   QWidget* parent)
    : QWidget(parent), coordinator_(coordinator), inspectorOpened_(std::move(inspectorOpened)),
      inspectorSheetOpened_(std::move(inspectorSheetOpened)), selectionLandmark_(std::move(selectionLandmark))
{
    setObjectName(QStringLiteral("detailsSceneView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The title bar: the inline title, centred, and the host's items at its end.
    navigationBar_ = new Bar(Bar::Edge::bottom, this);
    auto* barLayout = new QHBoxLayout(navigationBar_);
    barLayout->setContentsMargins(platform::ui::defaultPadding, 0, 8, 0);
    // The stretch pushes the host's items to the bar's end. The title label is not in this layout.
    // The event filter sizes it to the whole bar on each resize, so it stays centred across the
    // full width.
    barLayout->addStretch(1);
    navigationItems_ = new QHBoxLayout;
    navigationItems_->setSpacing(4);
    barLayout->addLayout(navigationItems_);
    titleLabel_ = new QLabel(navigationBar_);
    titleLabel_->setObjectName(QStringLiteral("detailsTitle"));
    titleLabel_->setTextFormat(Qt::PlainText);
    titleLabel_->setAlignment(Qt::AlignCenter);
    titleLabel_->setFont(platform::ui::font(platform::ui::TextStyle::body, true));
    navigationBar_->installEventFilter(this);
    column->addWidget(navigationBar_);

    // The area: black, the activity indicator, the globe and the side inspector.
    area_ = new DetailsArea(this);
    area_->installEventFilter(this);
    column->addWidget(area_, 1);

    // The indicator starts fully transparent. scenePhaseChanged raises it to opaque only while the
    // scene phase is active.
    indicator_ = new ui::ActivityIndicatorView(isPresented_.binding(), area_);
    auto* indicatorOpacity = new QGraphicsOpacityEffect(indicator_);
    indicatorOpacity->setOpacity(0);
    indicator_->setGraphicsEffect(indicatorOpacity);

    // The Mars view is a plain child of the area, with no layout. Its position and size come only
    // from layoutArea.
    marsView_ = new MarsView(coordinator_, area_);

    sidePanel_ = new SidePanel(area_);
    auto* sideLayout = new QVBoxLayout(sidePanel_);
    sideLayout->setContentsMargins(1, 0, 0, 0);
    inspector_ = new ui::InspectorView(coordinator_, inspectorOpened_, selectionLandmark_, sidePanel_);
    sideLayout->addWidget(inspector_);
    // Hidden until layoutArea finds a wide layout with the inspector opened.
    sidePanel_->hide();

    // The popover at the area's top centre, and the sheet for small windows; the same inspector
    // moves into whichever is shown.
    inspectorPopover_ = new ui::InspectorViewPopover(coordinator_);
    // Dismissing from inside the popover content clears the sheet flag. The flag's observer then
    // calls updatePresentation, which closes both presentations.
    inspectorPopover_->setDismissAction([this] { inspectorSheetOpened_.set(false); });
    // The anchor is computed each time it is asked for, so it follows the area's current width.
    popover_ = new platform::ui::Popover(area_, [this] { return QPoint(area_->width() / 2, 0); });
    popover_->setMinimumPanelSize(QSize(ui::InspectorViewPopover::preferredWidth + 2 * platform::ui::defaultPadding,
                                        popoverMinimumHeight));
    sheet_ = new platform::ui::Sheet(area_);
    sheet_->setMinimumPanelSize(QSize(ui::InspectorViewPopover::preferredWidth + 2 * platform::ui::defaultPadding,
                                      popoverMinimumHeight));
    popover_->setContent(inspectorPopover_);
    // A user dismissal of either presentation clears the same flag, keeping the binding and what
    // is on screen in step.
    for (platform::ui::Presentation* presentation : {static_cast<platform::ui::Presentation*>(popover_.data()),
                                                     static_cast<platform::ui::Presentation*>(sheet_.data())}) {
        connect(presentation, &platform::ui::Presentation::userDismissed, this,
                [this] { inspectorSheetOpened_.set(false); });
    }

    // The bottom toolbar.
    auto* toolbar = new Bar(Bar::Edge::top, this);
    buildToolbar(toolbar);
    column->addWidget(toolbar);

    growth_ = new QVariantAnimation(this);
    growth_->setStartValue(initialGlobeScale);
    growth_->setEndValue(1.0);
    growth_->setDuration(growthMilliseconds);
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    // A cubic ease-out with control points (0, 0), (0.58, 1), (1, 1): fast at first, then settling
    // at scale 1.0.
    easeOut.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    growth_->setEasingCurve(easeOut);
    // Each animation step stores the new scale and relays out the area, so the globe grows about
    // its slot's centre.
    connect(growth_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        globeScale_ = value.toDouble();
        layoutArea();
    });
    // Queued, so the growth starts after the current event has been handled. growthPending_ makes
    // every trigger after the first do nothing.
    connect(&coordinator_, &SceneCoordinator::lastRendererChanged, this, &DetailsSceneView::startGrowth,
            Qt::QueuedConnection);
    connect(&marsView_->sceneView(), &scene::SceneView::openGLUnavailable, this, &DetailsSceneView::startGrowth);

    phase_ = new platform::ui::ScenePhaseMonitor(this);
    connect(phase_, &platform::ui::ScenePhaseMonitor::phaseChanged, this, &DetailsSceneView::scenePhaseChanged);

    // The subscriptions are held in members. The open flag changes only the side panel's layout,
    // the sheet flag only the popover or sheet, and the selection only the title.
    inspectorOpenedSubscription_ = inspectorOpened_.observe([this](bool) { layoutArea(); });
    inspectorSheetOpenedSubscription_ = inspectorSheetOpened_.observe([this](bool) { updatePresentation(); });
    selectionSubscription_ = selectionLandmark_.observe([this](const auto&) { updateTitle(); });
    connect(&coordinator_, &SceneCoordinator::selectedCategoryNameChanged, this, &DetailsSceneView::updateTitle);
    connect(&coordinator_, &SceneCoordinator::selectedRoverSiteChanged, this, &DetailsSceneView::updateTitle);
    connect(&coordinator_, &SceneCoordinator::sceneSelectedTagChanged, this, &DetailsSceneView::updateLabelsButton);
    // Sets the title before the first show. The window title is applied only once the view is
    // visible.
    updateTitle();
}

DetailsSceneView::~DetailsSceneView()
{
    // The presentations live in the window; they go with this view.
    delete popover_.data();
    delete sheet_.data();
    delete inspectorPopover_.data();
}

ui::InspectorViewPopover& DetailsSceneView::inspectorPopover() const { return *inspectorPopover_; }
platform::ui::Popover& DetailsSceneView::popover() const { return *popover_; }
platform::ui::Sheet& DetailsSceneView::sheet() const { return *sheet_; }

void DetailsSceneView::buildToolbar(QWidget* toolbar)
{
    auto* layout = new QHBoxLayout(toolbar);
    layout->setContentsMargins(platform::ui::defaultPadding, 0, platform::ui::defaultPadding, 0);
    layout->setSpacing(platform::ui::defaultSpacing);
    layout->addStretch(1);
    labelsButton_ = symbolButton("tag", tr("Show Labels"), toolbar);
    zoomOutButton_ = symbolButton("minus.magnifyingglass", tr("Zoom Out"), toolbar);
    zoomInButton_ = symbolButton("plus.magnifyingglass", tr("Zoom In"), toolbar);
    for (QAbstractButton* button : {labelsButton_, zoomOutButton_, zoomInButton_}) layout->addWidget(button);
    layout->addStretch(1);
    // Only flips the coordinator's flag. The icon and tooltip change through
    // sceneSelectedTagChanged calling updateLabelsButton.
    connect(labelsButton_, &QAbstractButton::clicked, this,
            [this] { coordinator_.setSceneSelectedTag(!coordinator_.sceneSelectedTag()); });
    connect(zoomOutButton_, &QAbstractButton::clicked, this, [this] { coordinator_.zoomOut(); });
    connect(zoomInButton_, &QAbstractButton::clicked, this, [this] { coordinator_.zoomIn(); });
    // Puts the button's initial icon and name in step with the coordinator's current flag.
    updateLabelsButton();
}

void DetailsSceneView::addNavigationBarItem(QWidget* item)
{
    // Items are reparented into the bar and appear in the order of the calls, after the stretch.
    item->setParent(navigationBar_);
    navigationItems_->addWidget(item);
}

// --- Title ---

QString DetailsSceneView::title() const
{
    // A rover site chosen on the globe is what the inspector shows, so the title says it too.
    if (const std::optional<RoverSite>& site = coordinator_.selectedRoverSite()) return QString::fromStdString(site->rover);
    // Precedence: a selected rover site's rover name, then the landmark's feature name, then the
    // category name in upper case. For example, with no site and a selection without a feature,
    // category "craters" gives "CRATERS". With none of these, the title is empty.
    const std::optional<MarsLandmark>& selection = selectionLandmark_.get();
    if (selection && selection->_feature()) return QString::fromStdString(*selection->_feature());
    return QString::fromStdString(coordinator_.selectedCategoryName().value_or(std::string())).toUpper();
}

void DetailsSceneView::updateTitle()
{
    const QString title = this->title();
    titleLabel_->setText(title);
    // The window title is rewritten on every call while visible, even if unchanged: "Areolux" for
    // an empty title, otherwise "<title> — Areolux". titleChanged fires only when the text
    // actually differs from the last one.
    if (isVisible()) window()->setWindowTitle(title.isEmpty() ? tr("Areolux") : tr("%1 — Areolux").arg(title));
    if (title == title_) return;
    title_ = title;
    Q_EMIT titleChanged(title);
}

void DetailsSceneView::updateLabelsButton()
{
    const bool shown = coordinator_.sceneSelectedTag();
    labelsButton_->setIcon(platform::ui::Symbol(shown ? "tag.fill" : "tag").icon());
    labelsButton_->setProperty("symbolName", shown ? QStringLiteral("tag.fill") : QStringLiteral("tag"));
    const QString name = shown ? tr("Hide Labels") : tr("Show Labels");
    labelsButton_->setToolTip(name);
    labelsButton_->setAccessibleName(name);
}

// --- Layout ---

bool DetailsSceneView::isWideLayout() const
{
    // Wide means the window is regular in both the horizontal and the vertical size class.
    return platform::ui::sizeClasses(*this).isRegularInBoth();
}

void DetailsSceneView::layoutArea()
{
    const bool wide = isWideLayout();
    // wideLayoutChanged fires only on a real change, not on every relayout.
    if (wide != wide_) {
        wide_ = wide;
        Q_EMIT wideLayoutChanged(wide);
    }
    const QRect bounds = area_->rect();
    // The side panel depends on inspectorOpened. The popover and sheet depend on the separate
    // sheet flag.
    const bool side = wide && inspectorOpened_.get();
    sidePanel_->setVisible(side);
    QRect slot = bounds;
    if (side) {
        // The panel width is capped at the area's width. For example, an area 1000 wide with a
        // panel width of 320 puts the panel at x 680 (999 − 320 + 1) and leaves a 680-wide slot
        // for the globe.
        const int panelWidth = std::min(inspectorWidth, bounds.width());
        sidePanel_->setGeometry(bounds.right() - panelWidth + 1, 0, panelWidth, bounds.height());
        slot.setWidth(std::max(0, bounds.width() - panelWidth));
    }
    // The globe, scaled about the centre of its place.
    const QSize scaled(std::max(10, int(std::trunc(slot.width() * globeScale_))),
                       std::max(10, int(std::trunc(slot.height() * globeScale_))));
    marsView_->setGeometry(QRect(QPoint(slot.center().x() - scaled.width() / 2 + 1,
                                        slot.center().y() - scaled.height() / 2 + 1),
                                 scaled));
    // The indicator is centred on the whole area, not the slot. It is lowered beneath its
    // siblings, so the globe and panel draw over it.
    indicator_->move(bounds.center().x() - indicator_->width() / 2 + 1,
                     bounds.center().y() - indicator_->height() / 2 + 1);
    indicator_->lower();
}

void DetailsSceneView::areaResized()
{
    // The layout always updates. Resizes before the first show close nothing, because appeared_ is
    // still false then.
    layoutArea();
    // A change of size (a window resized by the user, a screen turned) closes the inspector
    // popover or sheet, and on a narrow layout the side inspector too.
    if (!appeared_) return;
    inspectorSheetOpened_.set(false);
    // A narrow layout cannot show the side panel, so its flag is cleared as well.
    if (!isWideLayout()) inspectorOpened_.set(false);
}

void DetailsSceneView::updatePresentation()
{
    const bool open = inspectorSheetOpened_.get();
    const bool wide = isWideLayout();
    if (!open) {
        popover_->setPresented(false);
        sheet_->setPresented(false);
        return;
    }
    // Open in wide: popover; open in narrow: sheet. The other one is closed first. Then the shared
    // content moves in, is refreshed, and is presented. Calling this again after a layout change
    // swaps the container.
    platform::ui::Presentation* shown = wide ? static_cast<platform::ui::Presentation*>(popover_.data())
                                             : static_cast<platform::ui::Presentation*>(sheet_.data());
    platform::ui::Presentation* other = wide ? static_cast<platform::ui::Presentation*>(sheet_.data())
                                             : static_cast<platform::ui::Presentation*>(popover_.data());
    other->setPresented(false);
    shown->setContent(inspectorPopover_);
    inspectorPopover_->refresh();
    shown->setPresented(true);
}

// --- Appearance and phase ---

void DetailsSceneView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows and hides (restoring or minimising) are left to the scene phase. Only real
    // shows do the setup below.
    if (event->spontaneous()) return;  // back from the taskbar: the scene phase covers it
    isPresented_.set(true);
    // Nothing here clears isAnimating_, so the growth and its fallback timer are scheduled on the
    // first real show only.
    if (!isAnimating_) {
        isAnimating_ = true;
        growthPending_ = true;
        QTimer::singleShot(growthStartLimitMilliseconds, this, &DetailsSceneView::startGrowth);
    }
    coordinator_.setRenderingEnabled(true);
    // Window resizes are watched so that a size-class change relays out the area. No filter is
    // installed when this view is its own window.
    watchedWindow_ = window();
    if (watchedWindow_ != this) watchedWindow_->installEventFilter(this);
    layoutArea();
    updateTitle();
    // Set last, so resizes caused by the layout work above do not close the inspector.
    appeared_ = true;
}

void DetailsSceneView::startGrowth()
{
    // The timer, the queued renderer signal and the OpenGL failure may all call this. Only the
    // first one starts the animation.
    if (!growthPending_) return;
    growthPending_ = false;
    growth_->start();
}

void DetailsSceneView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    // Rendering stops while the view is really hidden, and showEvent turns it back on.
    coordinator_.setRenderingEnabled(false);
}

void DetailsSceneView::scenePhaseChanged(platform::ui::ScenePhase phase)
{
    // The indicator is fully visible only in the active phase and transparent otherwise, whatever
    // isPresented_ holds.
    isActivePhase_ = phase == platform::ui::ScenePhase::active;
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(indicator_->graphicsEffect())) {
        effect->setOpacity(isActivePhase_ ? 1.0 : 0.0);
    }
}

bool DetailsSceneView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == area_) {
            areaResized();
        } else if (watched == watchedWindow_) {
            // The size classes belong to the window: the side inspector may come or go even
            // when the area keeps its size.
            layoutArea();
        } else if (watched == navigationBar_) {
            // The title spans the whole bar so it is centred on the bar. Lowering it keeps the
            // item buttons above it to take clicks.
            titleLabel_->setGeometry(navigationBar_->rect());
            titleLabel_->lower();
        }
    }
    // No event is consumed here; each one goes on to its target.
    return QWidget::eventFilter(watched, event);
}

}  // namespace globe

#include "globe/view/mars_view.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>

#include "catalogue/position_text.h"
#include "globe/scene_coordinator.h"
#include "globe/landmark_scn_node.h"
#include "globe/mars_scene.h"
#include "globe/rover_site_clock.h"
#include "globe/view/globe_pointer_tool.h"
#include "measure/mars_geodesic.h"
#include "measure/scale_bar.h"
#include "platform/resources/resource_directory.h"
#include "platform/scene/gl/scene_view.h"
#include "platform/ui/gesture_input.h"
#include "platform/ui/layout_metrics.h"
#include "platform/ui/text_style.h"

namespace globe {
namespace {

// An image resource by name (PNG), or a null image when it does not ship.
QImage imageResource(std::string_view name)
{
    const std::optional<std::filesystem::path> file = platform::ResourceDirectory::main().find(name, "png");
    if (!file) return {};
    return QImage(QString::fromStdString(file->string()));
}

// The colour-scale legend: its image scaled to fit its frame.
class LegendLayer final : public QWidget {
public:
    explicit LegendLayer(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(MarsView::legendWidth, MarsView::legendHeight);
    }

    void setLegend(const std::optional<std::string>& name)
    {
        if (name == name_) return;
        name_ = name;
        image_ = name ? cached(*name) : QImage();
        setVisible(!image_.isNull());
        update();
    }
    const std::optional<std::string>& name() const { return name_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (image_.isNull()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF fitted = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted),
                          image_);
    }

private:
    QImage cached(const std::string& name)
    {
        auto found = images_.find(name);
        if (found == images_.end()) found = images_.emplace(name, imageResource(name)).first;
        return found->second;
    }

    std::optional<std::string> name_;
    QImage image_;
    std::map<std::string, QImage> images_;
};

// The bottom label: white text centred on a translucent black bar while there is text.
class BottomLabelLayer final : public QWidget {
public:
    explicit BottomLabelLayer(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFont(platform::ui::font(platform::ui::TextStyle::subheadline));
    }

    void setText(const QString& text)
    {
        text_ = text;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (text_.isEmpty()) return;
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, qRound(255 * 0.3)));
        painter.setPen(Qt::white);
        const QRect inner = rect().adjusted(platform::ui::defaultPadding, 0, -platform::ui::defaultPadding, 0);
        painter.drawText(inner, Qt::AlignCenter,
                         fontMetrics().elidedText(text_, Qt::ElideRight, inner.width()));
    }

private:
    QString text_;
};

// The hover tag: the hovered name on a small dark tag beside the pointer.
class HoverTagLayer final : public QWidget {
public:
    explicit HoverTagLayer(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFont(platform::ui::font(platform::ui::TextStyle::subheadline));
        hide();
    }

    // Shows `text` beside `pointer` (the parent's points), inside the parent; empty hides it.
    void showAt(const QString& text, QPointF pointer)
    {
        if (text.isEmpty()) {
            clear();
            return;
        }
        text_ = text;
        const QFontMetrics metrics = fontMetrics();
        const int maximumWidth = std::max(40, parentWidget()->width() / 2);
        elided_ = metrics.elidedText(text_, Qt::ElideRight, maximumWidth - 2 * horizontalPadding);
        const QSize size(metrics.horizontalAdvance(elided_) + 2 * horizontalPadding, metrics.height() + 2 * verticalPadding);
        // Below and to the right of the pointer, clear of the cursor; flipped where it would
        // leave the view.
        QPoint origin = pointer.toPoint() + QPoint(offset, offset);
        const QSize room = parentWidget()->size();
        if (origin.x() + size.width() > room.width()) origin.rx() = int(pointer.x()) - offset / 2 - size.width();
        if (origin.y() + size.height() > room.height()) origin.ry() = int(pointer.y()) - offset / 2 - size.height();
        origin.rx() = std::max(0, origin.x());
        origin.ry() = std::max(0, origin.y());
        setGeometry(QRect(origin, size));
        show();
        raise();
        update();
    }
    void clear()
    {
        text_.clear();
        hide();
    }
    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 190));
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, elided_);
    }

private:
    static constexpr int offset = 16;  // points from the pointer's hot spot
    static constexpr int horizontalPadding = 6, verticalPadding = 2;
    QString text_, elided_;
};

// The keyboard focus ring: the accent colour along the view's edge.
class FocusRingLayer final : public QWidget {
public:
    explicit FocusRingLayer(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 3));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
    }
};

// The scale bar: a bar of the round length with end ticks and its length written above, dark
// under light so that it reads over any map.
class ScaleBarLayer final : public QWidget {
public:
    static constexpr int barHeight = 6;

    explicit ScaleBarLayer(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFont(platform::ui::font(platform::ui::TextStyle::subheadline));
        hide();
    }

    // Shows `bar`; none hides it. Resizes itself to the bar and its text.
    void show(const std::optional<measure::ScaleBar>& bar)
    {
        if (!bar) {
            text_.clear();
            hide();
            return;
        }
        const QString text = QString::fromStdString(bar->label);
        const int length = int(std::lround(bar->lengthPixels));
        if (isVisible() && text == text_ && length == length_) return;
        text_ = text;
        length_ = length;
        const QFontMetrics metrics = fontMetrics();
        resize(std::max(length_ + 2, metrics.horizontalAdvance(text_) + 2), metrics.height() + barHeight + 3);
        setVisible(true);
        update();
    }
    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor dark(0, 0, 0, 170);
        const QRect bar(1, height() - barHeight - 1, length_, barHeight);
        painter.setPen(Qt::NoPen);
        painter.fillRect(bar.adjusted(-1, -1, 1, 1), dark);
        painter.fillRect(bar.adjusted(0, barHeight / 2, 0, 0), Qt::white);
        painter.fillRect(QRect(bar.left(), bar.top(), 1, barHeight), Qt::white);
        painter.fillRect(QRect(bar.right(), bar.top(), 1, barHeight), Qt::white);
        const QRect textArea(0, 0, width(), height() - barHeight - 2);
        painter.setPen(dark);
        painter.drawText(textArea.translated(1, 1), Qt::AlignLeft | Qt::AlignBottom, text_);
        painter.setPen(Qt::white);
        painter.drawText(textArea, Qt::AlignLeft | Qt::AlignBottom, text_);
    }

private:
    QString text_;
    int length_ = 0;
};

}  // namespace

std::optional<std::string> MarsView::legendImage(int selectedMap)
{
    if (selectedMap < 0 || selectedMap >= int(legends.size())) return std::nullopt;
    const std::string_view name = legends[std::size_t(selectedMap)];
    if (name.empty()) return std::nullopt;
    return std::string(name);
}

MarsView::MarsView(SceneCoordinator& coordinator, QWidget* parent) : QWidget(parent), coordinator_(coordinator)
{
    setObjectName(QStringLiteral("marsView"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Mars globe"));
    setMinimumSize(10, 10);

    // The scene view: the coordinator's scene through its camera node, the coordinator as frame
    // delegate, no built-in camera control, 60 frames a second, 4× multisampling. Input goes to
    // this view, which hosts the gestures.
    sceneView_ = new scene::SceneView(this);
    sceneView_->setScene(coordinator_.scene());
    sceneView_->setPointOfView(coordinator_.scene()->cameraNode);
    sceneView_->setDelegate(&coordinator_);
    sceneView_->setPreferredFramesPerSecond(60);
    sceneView_->setAntialiasingMode(scene::AntialiasingMode::multisampling4X);
    sceneView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    sceneView_->setFocusPolicy(Qt::NoFocus);

    legend_ = new LegendLayer(this);
    bottomLabel_ = new BottomLabelLayer(this);
    focusRing_ = new FocusRingLayer(this);
    focusRing_->hide();
    hoverTag_ = new HoverTagLayer(this);
    scaleBar_ = new ScaleBarLayer(this);
    placeholder_ = imageResource("empty");

    platform::ui::GestureInput::Handlers handlers;
    handlers.dragChanged = [this](QPointF p) { dragChanged(p); };
    handlers.dragEnded = [this] { dragEnded(); };
    handlers.magnificationChanged = [this](double s) { magnificationChanged(s); };
    handlers.magnificationEnded = [this] { magnificationEnded(); };
    handlers.tap = [this](QPointF p) { tap(p); };
    handlers.doubleTap = [this](QPointF p) {
        if (tool_) {
            tool_->doubleClick(p);
        } else {
            doubleTap();
        }
    };
    handlers.hoverChanged = [this](bool inside) { hoverChanged(inside); };
    handlers.hoverMoved = [this](QPointF p) { hoverActive(p); };
    handlers.hoverEnded = [this] { hoverEnded(); };
    gestures_ = new platform::ui::GestureInput(this, std::move(handlers));

    phase_ = new platform::ui::ScenePhaseMonitor(this);
    connect(phase_, &platform::ui::ScenePhaseMonitor::phaseChanged, this, &MarsView::scenePhaseChanged);
    connect(&coordinator_, &SceneCoordinator::selectedMapChanged, this, [this] { updateLegend(); });
    // The globe may turn under a still pointer (inertia, keys, a planned turn): each drawn frame
    // reads the surface under it again. Emitted on the drawing thread; handled here.
    connect(&coordinator_, &SceneCoordinator::lastRendererChanged, this, [this] {
        if (isActivePhase_ && isHovering_) reportSurfaceAt(hoverLocation_);
        updateScaleBar();
    }, Qt::QueuedConnection);

    // Until the first change of phase only the placeholder shows.
    gestures_->setEnabled(false);
    sceneView_->setPlaying(false);
    sceneView_->hide();
    legend_->hide();
    bottomLabel_->hide();
}

MarsView::~MarsView()
{
    sceneView_->setDelegate(nullptr);
}

bool MarsView::showsFocusRing() const { return focusRing_->isVisible(); }

std::optional<std::string> MarsView::shownLegend() const
{
    if (!isActivePhase_ || !legend_->isVisible()) return std::nullopt;
    return static_cast<LegendLayer*>(legend_)->name();
}

// --- Scene phase ---

void MarsView::scenePhaseChanged(platform::ui::ScenePhase phase)
{
    isActivePhase_ = phase == platform::ui::ScenePhase::active;
    coordinator_.scene()->paused = !isActivePhase_;
    coordinator_.setRenderingEnabled(isActivePhase_);

    // Only the active phase shows the globe and takes input; no frames are drawn otherwise.
    gestures_->setEnabled(isActivePhase_);
    sceneView_->setVisible(isActivePhase_);
    sceneView_->setPlaying(isActivePhase_);
    bottomLabel_->setVisible(isActivePhase_);
    if (!isActivePhase_) {
        clearHoverTag();
        static_cast<ScaleBarLayer*>(scaleBar_)->show(std::nullopt);
    }
    updateLegend();
    layoutLayers();
    update();
    Q_EMIT activePhaseChanged(isActivePhase_);
}

void MarsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (window() != this && window() != watchedWindow_) {
        if (watchedWindow_) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = window();
        watchedWindow_->installEventFilter(this);
    }
    // A window coming back from the taskbar is not an appearance; the scene phase covers it.
    if (event->spontaneous()) return;
    std::cout << "MarsView on appear, phase: " << platform::ui::scenePhaseName(phase_->phase()) << std::endl;
}

// --- Layers ---

void MarsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutLayers();
}

void MarsView::layoutLayers()
{
    // The scene view takes the whole view, in whole points.
    sceneView_->setGeometry(0, 0, int(std::trunc(double(width()))), int(std::trunc(double(height()))));
    const int padding = platform::ui::defaultPadding;
    legend_->move(padding, height() - padding - legendHeight - legendLift);
    bottomLabel_->setGeometry(0, height() - bottomLabelHeight, width(), bottomLabelHeight);
    focusRing_->setGeometry(rect());
    // Right of the legend when one shows, just above the bottom label.
    const int scaleBarLeft = legend_->isVisible() ? padding + legendWidth + padding : padding;
    scaleBar_->move(scaleBarLeft, height() - bottomLabelHeight - padding / 2 - scaleBar_->height());
    legend_->raise();
    scaleBar_->raise();
    bottomLabel_->raise();
    focusRing_->raise();
    hoverTag_->raise();
}

QString MarsView::hoverTagText() const
{
    const auto* tag = static_cast<const HoverTagLayer*>(hoverTag_);
    return tag->isVisible() ? tag->text() : QString();
}

QRect MarsView::hoverTagGeometry() const { return hoverTag_->isVisible() ? hoverTag_->geometry() : QRect(); }

void MarsView::clearHoverTag() { static_cast<HoverTagLayer*>(hoverTag_)->clear(); }

QString MarsView::scaleBarText() const
{
    return scaleBar_->isVisible() ? static_cast<const ScaleBarLayer*>(scaleBar_)->text() : QString();
}

QRect MarsView::scaleBarGeometry() const { return scaleBar_->isVisible() ? scaleBar_->geometry() : QRect(); }

void MarsView::updateScaleBar()
{
    auto* bar = static_cast<ScaleBarLayer*>(scaleBar_);
    if (!isActivePhase_) return;
    // The scale at the centre: the geodesic between the surface points a few points either side
    // of it, over their distance on the screen.
    constexpr double halfSpan = 20;
    const double x = width() / 2.0, y = height() / 2.0;
    const std::optional<SurfacePoint> left = coordinator_.surfacePointAt(x - halfSpan, y);
    const std::optional<SurfacePoint> right = coordinator_.surfacePointAt(x + halfSpan, y);
    std::optional<measure::ScaleBar> shown;
    if (left && right) {
        const double km = measure::measureSegment({left->latitudeDeg, left->eastLongitudeDeg},
                                                  {right->latitudeDeg, right->eastLongitudeDeg})
                              .lengthKm;
        shown = measure::scaleBarFor(km / (2 * halfSpan), scaleBarMaximumWidth);
    }
    const QSize before = bar->size();
    const bool wasVisible = bar->isVisible();
    bar->show(shown);
    if (bar->size() != before || bar->isVisible() != wasVisible) layoutLayers();
}

void MarsView::setPointerTool(GlobePointerTool* tool)
{
    if (tool == tool_) return;
    if (toolDragging_) {
        toolDragging_ = false;
        isDragging_ = false;
        tool_->dragEnded();
    }
    tool_ = tool;
    gestures_->setImmediateTaps(tool_ != nullptr);
    clearHoverTag();
}

bool MarsView::eventFilter(QObject* watched, QEvent* event)
{
    // The window blocked by a modal dialog, or no longer the active one: the pointer is no
    // longer looking at the globe.
    if (watched == watchedWindow_ && (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowDeactivate))
        clearHoverTag();
    return QWidget::eventFilter(watched, event);
}

void MarsView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A dialog, a find window or another application taking over: the pointer is no longer
    // looking at the globe.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) clearHoverTag();
}

void MarsView::updateLegend()
{
    auto* legend = static_cast<LegendLayer*>(legend_);
    legend->setLegend(legendImage(coordinator_.selectedMap()));
    if (!isActivePhase_) legend->hide();
    // The names on the globe keep clear of the legend.
    std::optional<PlaceNameLayout::ReservedArea> area;
    if (legend->name()) {
        const double padding = platform::ui::defaultPadding;
        area = PlaceNameLayout::ReservedArea{padding, padding + legendLift, double(legendWidth), double(legendHeight)};
    }
    coordinator_.scene()->placeNames->setReservedArea(area);
    coordinator_.scene()->requestFrame();
}

void MarsView::paintEvent(QPaintEvent*)
{
    if (isActivePhase_ || placeholder_.isNull()) return;
    // The placeholder, centred, at its own size or smaller when the view is small.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF natural = QSizeF(placeholder_.size()) / 2;  // drawn for HiDPI at twice the points
    const QSizeF shown = natural.width() <= width() && natural.height() <= height()
                             ? natural
                             : natural.scaled(QSizeF(size()), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown),
                      placeholder_);
}

void MarsView::setBottomLabelString(const QString& text)
{
    const bool changed = text != bottomLabelString_;
    bottomLabelString_ = text;
    static_cast<BottomLabelLayer*>(bottomLabel_)->setText(text);
    if (changed) Q_EMIT bottomLabelStringChanged(text);
}

// --- Gestures ---

long MarsView::landmarkIndexAt(QPointF location) const
{
    const long first = coordinator_.landmarkIndexAt(location.x(), location.y());
    const long highlighted = coordinator_.scene()->highlightedIndex;
    if (first < 0 || highlighted < 0 || first == highlighted) return first;
    // Neighbouring dots overlap (Yellowknife lies inside Gale), and the highlighted look is a
    // thinner disc than the normal one, so once a dot is highlighted an overlapping normal dot
    // can come out nearest at the very point that highlighted it. Taking the first hit alone
    // would then make the label flicker between the two as the pointer moves, and a click
    // would select another landmark than the one the label names: the highlighted dot keeps
    // the pointer while it is among the dots under it.
    for (const scene::HitTestResult& hit : coordinator_.hitTestLastFrame(location.x(), location.y())) {
        const auto* dot = dynamic_cast<const LandmarkSCNNode*>(hit.node.get());
        if (!dot) break;  // dots behind the planet or a ring are not under the pointer
        if (dot->index == highlighted) return highlighted;
    }
    return first;
}

void MarsView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!isActivePhase_) return;
    // From the keyboard's menu key: about the point at the centre of the view.
    const QPointF location = event->reason() == QContextMenuEvent::Keyboard ? QPointF(width() / 2.0, height() / 2.0)
                                                                           : QPointF(event->pos());
    const std::optional<GlobeCoordinates> position = coordinator_.surfacePositionAt(location.x(), location.y());
    clearHoverTag();
    QString landmarkName;
    if (const long index = landmarkIndexAt(location); index >= 0) {
        for (const auto& dot : coordinator_.scene()->dotsArr) {
            if (dot->index == index) landmarkName = QString::fromStdString(dot->feature);
        }
    }

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("globeMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copyCoordinates = menu->addAction(tr("Copy Coordinates"));
    copyCoordinates->setObjectName(QStringLiteral("copyCoordinates"));
    copyCoordinates->setEnabled(position.has_value());
    if (position) {
        const QString text = QString::fromStdString(formatPositionText(*position));
        copyCoordinates->setToolTip(text);
        connect(copyCoordinates, &QAction::triggered, this, [text] { QGuiApplication::clipboard()->setText(text); });
    }
    if (!landmarkName.isEmpty()) {
        QAction* copyName = menu->addAction(tr("Copy Landmark Name"));
        copyName->setObjectName(QStringLiteral("copyLandmarkName"));
        connect(copyName, &QAction::triggered, this,
                [landmarkName] { QGuiApplication::clipboard()->setText(landmarkName); });
    }
    menu->addSeparator();
    QAction* goTo = menu->addAction(tr("Go to Position…"));
    goTo->setObjectName(QStringLiteral("goToPosition"));
    connect(goTo, &QAction::triggered, this, &MarsView::goToPositionRequested);
    QAction* exportImage = menu->addAction(tr("Export Image…"));
    exportImage->setObjectName(QStringLiteral("exportImage"));
    connect(exportImage, &QAction::triggered, this, &MarsView::exportImageRequested);
    // Not exec(): the window's frames and timers go on while the menu is open.
    menu->popup(mapToGlobal(location.toPoint()));
    event->accept();
}

void MarsView::dragChanged(QPointF location)
{
    focusRing_->hide();  // the pointer has taken over
    clearHoverTag();
    if (!isDragging_ && tool_ && tool_->beginDrag(gestures_->pressLocation())) toolDragging_ = true;
    if (toolDragging_) {
        isDragging_ = true;
        tool_->dragTo(location);
        reportSurfaceAt(location);
        return;
    }
    coordinator_.setGamePadPressed(true);
    coordinator_.trackTouch(isDragging_, location.x(), location.y());
    isDragging_ = true;
    reportSurfaceAt(location);
}

void MarsView::dragEnded()
{
    isDragging_ = false;
    if (toolDragging_) {
        toolDragging_ = false;
        tool_->dragEnded();
        return;
    }
    coordinator_.setGamePadPressed(false);
}

void MarsView::magnificationChanged(double scale)
{
    if (magnification_ == -1) {
        magnification_ = float(scale);
        return;
    }
    if (coordinator_.scene()->cameraNode->camera) {
        coordinator_.zoomBy((magnification_ - float(scale)) * pinchZoomFactor);
        magnification_ = float(scale);
    }
}

void MarsView::magnificationEnded()
{
    magnification_ = -1;
    coordinator_.setGamePadPressed(false);
}

void MarsView::tap(QPointF location)
{
    if (tool_) {
        tool_->click(location);
        return;
    }
    if (const long site = coordinator_.roverSiteAt(location.x(), location.y()); site >= 0) {
        coordinator_.selectRoverSite(site);
        return;
    }
    if (coordinator_.selectedRoverSite()) coordinator_.selectRoverSite(-1);
    const long index = landmarkIndexAt(location);
    coordinator_.scene()->highlightLandmark(-1);
    if (index >= 0) coordinator_.selectLandmarkIndex(index);
}

void MarsView::doubleTap()
{
    const float defaultOrbit = coordinator_.cameraDefaultZ();
    coordinator_.editCameraParameters([defaultOrbit](SceneCameraParameters& camera) { camera.orbit = defaultOrbit; });
    coordinator_.trackTouch(isDragging_, 0, 0);
    coordinator_.setGamePadPressed(false);
}

void MarsView::hoverChanged(bool inside)
{
    overScene_ = inside;
    if (!inside) {
        clearHoverTag();
        if (tool_) tool_->hover(std::nullopt);
        Q_EMIT pointerOffSurface();
    }
}

void MarsView::hoverActive(QPointF location)
{
    hoverLocation_ = location;
    isHovering_ = true;
    reportSurfaceAt(location);
    if (tool_) tool_->hover(location);
    if (const long site = coordinator_.roverSiteAt(location.x(), location.y()); site >= 0) {
        coordinator_.scene()->highlightLandmark(-1);
        const RoverSite& hovered = coordinator_.roverSites()[std::size_t(site)];
        const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        const QString text = QString::fromStdString(roverHoverText(hovered, now));
        setBottomLabelString(text);
        static_cast<HoverTagLayer*>(hoverTag_)->showAt(text, location);
        return;
    }
    const long index = landmarkIndexAt(location);
    std::string text;
    std::string name;  // the tag's text; none over the selected dot, whose name is always drawn beside it
    if (index < 0) {
        coordinator_.scene()->highlightLandmark(-1);
    } else {
        text = coordinator_.scene()->highlightLandmark(index);
        if (index != coordinator_.scene()->selectedIndex) {
            for (const auto& dot : coordinator_.scene()->dotsArr) {
                if (dot->index == index) name = dot->feature;
            }
        }
    }
    setBottomLabelString(QString::fromStdString(text));
    static_cast<HoverTagLayer*>(hoverTag_)->showAt(QString::fromStdString(name), location);
}

void MarsView::hoverEnded()
{
    isHovering_ = false;
    if (tool_) tool_->hover(std::nullopt);
    clearHoverTag();
    Q_EMIT pointerOffSurface();
}

void MarsView::reportSurfaceAt(QPointF location)
{
    if (const std::optional<SurfacePoint> point = coordinator_.surfacePointAt(location.x(), location.y())) {
        Q_EMIT pointerOverSurface(point->latitudeDeg, point->eastLongitudeDeg);
    } else {
        Q_EMIT pointerOffSurface();
    }
}

// --- Desktop additions ---

void MarsView::turnBy(float thetaDegrees, float phiDegrees)
{
    const CameraLimits limits = coordinator_.limits();
    coordinator_.editCameraParameters([&](SceneCameraParameters& camera) {
        // As a drag does, the step shrinks as the camera comes closer.
        const float scale = camera.orbit / limits.cameraMaxZ;
        camera.theta = std::fmod(camera.theta + thetaDegrees * scale + 360.0f, 360.0f);
        camera.phi = limitPhi(camera.phi + phiDegrees * scale, limits);
    });
}

void MarsView::keyPressEvent(QKeyEvent* event)
{
    if (!isActivePhase_) {
        QWidget::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (tool_ && tool_->key(event->key(), modifiers)) {
        event->accept();
        return;
    }
    const bool plain = modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier;
    if (!plain) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left: turnBy(-keyTurnDegrees, 0); break;
    case Qt::Key_Right: turnBy(keyTurnDegrees, 0); break;
    case Qt::Key_Up: turnBy(0, keyTurnDegrees); break;
    case Qt::Key_Down: turnBy(0, -keyTurnDegrees); break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: coordinator_.zoomIn(); break;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: coordinator_.zoomOut(); break;
    case Qt::Key_Home: {
        const float defaultOrbit = coordinator_.cameraDefaultZ();
        coordinator_.editCameraParameters([defaultOrbit](SceneCameraParameters& c) { c.orbit = defaultOrbit; });
        break;
    }
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void MarsView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    focusRing_->setVisible(reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                           reason == Qt::ShortcutFocusReason);
}

void MarsView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    focusRing_->hide();
}

void MarsView::wheelEvent(QWheelEvent* event)
{
    if (!isActivePhase_) {
        event->ignore();
        return;
    }
    // One notch (120 eighths of a degree) is one orbit unit; turning the wheel away from the
    // user comes closer. Touchpads send fractions of a notch and zoom in proportion.
    const QPoint angle = event->angleDelta();
    const int steps = angle.y() != 0 ? angle.y() : angle.x();
    if (steps != 0) coordinator_.zoomBy(-float(steps) / 120.0f);
    event->accept();
}

}  // namespace globe

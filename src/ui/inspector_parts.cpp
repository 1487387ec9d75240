/*
 * Holds helpers and small widgets that both inspector views share, each reading the selection from
 * a globe::SceneCoordinator. A view connects refreshOnSelectionChange to its own refresh. That
 * refresh calls showInspectorPage to pick the visible page and, only when the details page wins,
 * fills it with inspectorPictureName and showSelectedTexts. openPictureOnClick ties a
 * LandmarkPicture to a PicturePreviewLink, which finds the picture file and hands it to its
 * DocumentPreview. DescriptionText offers copyLongDescription through a context menu built on each
 * request.
 */
#include "ui/inspector_parts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>

#include "globe/scene_coordinator.h"
#include "platform/resources/resource_directory.h"
#include "platform/ui/text_style.h"
#include "ui/landmark_picture.h"
#include "ui/rover_site_page.h"
#include "ui/shared_colors.h"

namespace ui {

std::optional<std::string> inspectorPictureName(const globe::SceneCoordinator& coordinator)
{
    const std::optional<MarsLandmark>& landmark = coordinator.selectedLandmark();
    if (!landmark || !landmark->_imageName()) return std::nullopt;
    std::string name = *landmark->_imageName();
    static constexpr std::string_view extension = ".jpg";
    // Each search restarts where the last match was removed, so every occurrence goes. For
    // example, "a.jpg.jpg" finds ".jpg" at 1 and becomes "a.jpg", then finds it again at 1 and
    // ends as "a".
    for (std::size_t at = name.find(extension); at != std::string::npos; at = name.find(extension, at)) {
        name.erase(at, extension.size());
    }
    return name;
}

void copyLongDescription(const globe::SceneCoordinator& coordinator)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(coordinator.selectedLongDescription()));
}

void showSelectedTexts(const globe::SceneCoordinator& coordinator, TypeLocationRow& typeLocation, QLabel& feature,
                       QLabel& description)
{
    typeLocation.setTexts(coordinator.selectedType(), coordinator.selectedLocation());
    feature.setText(QString::fromStdString(coordinator.selectedFeature()));
    description.setText(QString::fromStdString(coordinator.selectedLongDescription()));
}

void refreshOnSelectionChange(QObject& receiver, globe::SceneCoordinator& coordinator, std::function<void()> refresh)
{
    // Each of the three signals calls its own copy of refresh, so a change that emits more than
    // one of them refreshes that many times. The connections end when receiver is destroyed.
    QObject::connect(&coordinator, &globe::SceneCoordinator::selectedLandmarkChanged, &receiver, refresh);
    QObject::connect(&coordinator, &globe::SceneCoordinator::selectedLandmarkIndexChanged, &receiver, refresh);
    QObject::connect(&coordinator, &globe::SceneCoordinator::selectedRoverSiteChanged, &receiver, refresh);
}

bool showInspectorPage(const globe::SceneCoordinator& coordinator, bool noLandmark, RoverSitePage& roverPage,
                       QWidget& emptyPage, QWidget& detailsPage)
{
    const std::optional<RoverSite>& site = coordinator.selectedRoverSite();
    roverPage.setSite(site);
    // Exactly one of the three pages is visible: a selected site wins over everything, and
    // otherwise noLandmark chooses between the empty and details pages.
    roverPage.setVisible(site.has_value());
    emptyPage.setVisible(noLandmark && !site);
    detailsPage.setVisible(!noLandmark && !site);
    return !noLandmark && !site;
}

void openPictureOnClick(LandmarkPicture& picture, PicturePreviewLink& link, const globe::SceneCoordinator& coordinator)
{
    // The name is looked up at click time, so it follows the current selection, and with no name
    // the click does nothing. The connection lives as long as link, and coordinator is captured by
    // reference, so it must outlive link.
    QObject::connect(&picture, &QAbstractButton::clicked, &link, [&link, &coordinator] {
        if (const auto name = inspectorPictureName(coordinator)) link.open(*name);
    });
}

PicturePreviewLink::PicturePreviewLink(QWidget* window)
    : QObject(window), preview_(new preview::DocumentPreview(window))
{
    // The preview is placed over `window` but belongs to this link.
    preview_->setParent(this);
    // Forwarding the preview's signal lets users of the link watch documentUrl() without reaching
    // into the preview.
    connect(preview_, &preview::DocumentPreview::documentChanged, this,
            &PicturePreviewLink::documentUrlChanged);
}

void PicturePreviewLink::open(const std::string& pictureName)
{
    const std::optional<std::filesystem::path> file = platform::ResourceDirectory::main().find(pictureName, "jpg");
    // When no file is found, the preview is left as it is.
    if (!file) return;
    preview_->setDocument(QString::fromStdString(file->string()));
}

DescriptionText::DescriptionText(const globe::SceneCoordinator& coordinator, QWidget* parent)
    : QLabel(parent), coordinator_(coordinator)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFont(platform::ui::font(platform::ui::TextStyle::body));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &DescriptionText::showMenu);
}

void DescriptionText::showMenu(const QPoint& position)
{
    auto* menu = new QMenu(this);
    // Each request builds a new menu, and WA_DeleteOnClose frees it when it closes. menu_, a
    // QPointer, then reads null.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction(tr("Copy"));
    connect(copy, &QAction::triggered, this, [this] { copyLongDescription(coordinator_); });
    menu_ = menu;
    menu->popup(mapToGlobal(position));
}

TypeLocationRow::TypeLocationRow(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    type_ = new QLabel(this);
    location_ = new QLabel(this);
    for (QLabel* label : {type_, location_}) {
        label->setTextFormat(Qt::PlainText);
        label->setFont(platform::ui::font(platform::ui::TextStyle::subheadline));
        label->setForegroundRole(QPalette::PlaceholderText);
    }
    location_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(type_);
    // The stretch pushes the location to the trailing edge whatever the widths of the two texts.
    layout->addStretch(1);
    layout->addWidget(location_);
}

void TypeLocationRow::setTexts(const std::string& type, const std::string& location)
{
    type_->setText(QString::fromStdString(type));
    location_->setText(QString::fromStdString(location));
}

Divider::Divider(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Divider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), sharedColor(SharedColor::separator, palette()));
}

}  // namespace ui

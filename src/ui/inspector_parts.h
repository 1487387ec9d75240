#pragma once
// What the side inspector and the inspector popover share: the picture name rule, the copy
// action, the choice of page, the picture preview with its document, the description text with
// its "Copy" menu, the type-and-location row and the divider.

#include <functional>
#include <optional>
#include <string>

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "preview/document_preview.h"

namespace globe {
class SceneCoordinator;
}

namespace ui {

class TypeLocationRow;

// The picture of the coordinator's selected landmark: its image name with every ".jpg" removed;
// none without a selected landmark or image name.
std::optional<std::string> inspectorPictureName(const globe::SceneCoordinator& coordinator);

// Puts the selected landmark's long description on the system clipboard as plain text, replacing
// what was there (the empty text when it has none).
void copyLongDescription(const globe::SceneCoordinator& coordinator);

// Shows the selected landmark's type, location, feature name and long description.
void showSelectedTexts(const globe::SceneCoordinator& coordinator, TypeLocationRow& typeLocation, QLabel& feature,
                       QLabel& description);

// Calls `refresh` (in `receiver`'s thread and lifetime) whenever the coordinator's selected
// landmark, selected landmark index or selected rover site changes.
void refreshOnSelectionChange(QObject& receiver, globe::SceneCoordinator& coordinator, std::function<void()> refresh);

class RoverSitePage;

// Chooses an inspector's page: the rover site chosen on the globe takes the place of the
// landmark (the rover page is given the site); without either, the empty page. Returns whether
// the landmark details page is shown, whose texts are then the caller's to fill.
bool showInspectorPage(const globe::SceneCoordinator& coordinator, bool noLandmark, RoverSitePage& roverPage,
                       QWidget& emptyPage, QWidget& detailsPage);

class LandmarkPicture;
class PicturePreviewLink;

// A click on `picture` opens the coordinator's selected picture in `link`.
void openPictureOnClick(LandmarkPicture& picture, PicturePreviewLink& link, const globe::SceneCoordinator& coordinator);

// The file preview of a landmark's full-size picture. documentUrl() is present while the preview
// shows it and becomes absent when the user closes the preview.
class PicturePreviewLink final : public QObject {
    Q_OBJECT
public:
    // `window` is the widget whose window the preview belongs to.
    explicit PicturePreviewLink(QWidget* window);

    // Shows "<name>.jpg" from the main resource directory; when there is no such file the
    // document stays absent and nothing opens.
    void open(const std::string& pictureName);
    const std::optional<QString>& documentUrl() const { return preview_->document(); }
    preview::DocumentPreview& preview() { return *preview_; }

Q_SIGNALS:
    void documentUrlChanged();

private:
    preview::DocumentPreview* preview_;  // a child of this object
};

// The long description: plain text, wrapped, with a context menu holding "Copy", which copies
// the coordinator's long description.
class DescriptionText final : public QLabel {
    Q_OBJECT
public:
    DescriptionText(const globe::SceneCoordinator& coordinator, QWidget* parent = nullptr);

    // The open context menu, if any (for tests and accessibility).
    QWidget* contextMenu() const { return menu_; }

private:
    void showMenu(const QPoint& position);

    const globe::SceneCoordinator& coordinator_;
    QPointer<QWidget> menu_;
};

// The feature type at the leading edge and the location at the trailing edge, both verbatim in
// the subheadline style and the secondary text colour.
class TypeLocationRow final : public QWidget {
    Q_OBJECT
public:
    explicit TypeLocationRow(QWidget* parent = nullptr);
    void setTexts(const std::string& type, const std::string& location);
    QString type() const { return type_->text(); }
    QString location() const { return location_->text(); }

private:
    QLabel* type_;
    QLabel* location_;
};

// A thin horizontal line in the separator colour.
class Divider final : public QWidget {
    Q_OBJECT
public:
    explicit Divider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace ui

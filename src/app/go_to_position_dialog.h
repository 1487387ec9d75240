#pragma once
// "Go to Position…": asks for a position as every typed position reads
// (marstime/typed_position.h: "-4.59, 137.44", "4.59S 137.44E", or a place's name such as
// "Gale" or "Curiosity" found through the lookup) and, when it reads as one, reports it and closes; a text that does not gets the reader's message under the field and the
// dialog stays. Modal to its window; Escape or Cancel closes it.

#include <QDialog>

#include "catalogue/location_parser.h"
#include "marstime/typed_position.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace ui {

class GoToPositionDialog : public QDialog {
    Q_OBJECT
public:
    // `lookup` finds the places typed by name; without one, only positions are taken.
    explicit GoToPositionDialog(marstime::PlaceLookup lookup = {}, QWidget* parent = nullptr);

    // Shows the dialog with `text` (the position of the window's selection, say) selected.
    void present(const QString& text);

    QLineEdit& positionField() { return *field_; }
    QLabel& message() { return *message_; }

Q_SIGNALS:
    void positionChosen(const GlobeCoordinates& position);

public:
    void accept() override;

private:
    QLineEdit* field_ = nullptr;
    QLabel* message_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    marstime::PlaceLookup lookup_;
};

}  // namespace ui

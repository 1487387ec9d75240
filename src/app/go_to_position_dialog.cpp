/*
 * Asks for a position in one line edit and reports it as globe coordinates. The constructor builds
 * the prompt, the field, a hidden message label and Go/Cancel buttons. present() refills and
 * raises the dialog. accept(), reached from Go or Enter, reads the text through
 * marstime::readTypedPosition with the optional place lookup. It either shows the reader's message
 * and stays open, or closes and emits positionChosen.
 */
#include "app/go_to_position_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogue/globe_convention.h"
#include "marstime/typed_position.h"
#include "platform/ui/text_style.h"

namespace ui {

GoToPositionDialog::GoToPositionDialog(marstime::PlaceLookup lookup, QWidget* parent)
    : QDialog(parent), lookup_(std::move(lookup))
{
    setObjectName(QStringLiteral("goToPositionDialog"));
    setWindowTitle(tr("Go to Position"));
    setWindowModality(Qt::WindowModal);

    // Whether a lookup was given, tested as a bool, picks both the prompt and the placeholder, so
    // a name is suggested only when one can be found.
    auto* prompt = new QLabel(lookup_ ? tr("Latitude north and longitude east in degrees, or a place's name:")
                                      : tr("Latitude north and longitude east, in degrees:"),
                              this);
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("positionField"));
    field_->setPlaceholderText(lookup_ ? QStringLiteral("4.59S, 137.44E or Gale") : QStringLiteral("4.59S, 137.44E"));
    field_->setAccessibleName(tr("Position"));
    field_->setMinimumWidth(320);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("positionMessage"));
    message_->setFont(platform::ui::font(platform::ui::TextStyle::subheadline, font()));
    message_->setWordWrap(true);
    // Hidden until accept() has something to say, so the dialog opens without the empty line.
    message_->hide();
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Ok)->setText(tr("Go"));
    // The overridden accept() runs here, so Go closes the dialog only when the text reads.
    connect(buttons_, &QDialogButtonBox::accepted, this, &GoToPositionDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &GoToPositionDialog::reject);
    // The message goes as soon as the text changes: it spoke of the text that was there.
    connect(field_, &QLineEdit::textEdited, message_, &QLabel::hide);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(field_);
    layout->addWidget(message_);
    layout->addWidget(buttons_);
    // SetFixedSize keeps the dialog at its size hint, so it grows while the message shows and
    // shrinks back when it hides.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void GoToPositionDialog::present(const QString& text)
{
    field_->setText(text);
    // Selected so that typing replaces the given text at once.
    field_->selectAll();
    message_->hide();
    show();
    // Raised and activated as well, so a dialog already open behind other windows comes to the
    // front with the new text.
    raise();
    activateWindow();
    field_->setFocus(Qt::OtherFocusReason);
}

void GoToPositionDialog::accept()
{
    const auto typed = marstime::readTypedPosition(field_->text().toStdString(), lookup_);
    if (const auto* error = std::get_if<std::string>(&typed)) {
        // Said in the error colour of the theme where there is one; the text alone says enough.
        QPalette palette = message_->palette();
        palette.setColor(QPalette::WindowText, QColor(0xd7, 0x3a, 0x2f));
        message_->setPalette(palette);
        QString sentence = QString::fromStdString(*error);
        sentence[0] = sentence[0].toUpper();
        // A blank field gets an example instead of the reader's message; otherwise the message
        // gets a capital first letter and a closing full stop, e.g. an error "abc" shows as
        // "Abc.".
        message_->setText(field_->text().trimmed().isEmpty() ? tr("Type a position, for example 4.59S, 137.44E.")
                                                             : sentence + QLatin1Char('.'));
        message_->show();
        field_->setFocus(Qt::OtherFocusReason);
        // Returns without closing, keeping the typed text for the user to correct.
        return;
    }
    const auto& position = std::get<marstime::TypedPosition>(typed);
    // The dialog closes before positionChosen is emitted, and the position is converted from north
    // latitude and east longitude to the globe's convention on the way.
    QDialog::accept();
    Q_EMIT positionChosen(GlobeCoordinates{globeLatitudeFromNorth(position.latitude),
                                           globeLongitudeFromEast(position.eastLongitude)});
}

}  // namespace ui

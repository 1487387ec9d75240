/*
 * Builds the Edit Widget dialog from an intent definition: an optional bold title, then one combo
 * box per parameter whose items carry the cases' raw values. The dialog keeps its own copy of the
 * parameters. Each user choice updates that copy and hands the whole set to the changed callback
 * at once, so Done has nothing left to apply.
 */
#include "platform/widgetkit/configuration_sheet.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform::widgetkit {

ConfigurationSheet::ConfigurationSheet(const IntentDefinition& definition, const IntentArchive& current,
                                       std::function<void(const IntentArchive&)> changed, QWidget* parent)
    : QDialog(parent), parameters_(current), changed_(std::move(changed)) {
    setWindowTitle(tr("Edit Widget"));
    auto* layout = new QVBoxLayout(this);
    if (!definition.title.empty()) {
        auto* title = new QLabel(QString::fromStdString(definition.title), this);
        QFont font = title->font();
        font.setBold(true);
        title->setFont(font);
        layout->addWidget(title);
    }
    auto* form = new QFormLayout;
    layout->addLayout(form);

    for (const auto& parameter : definition.parameters) {
        auto* chooser = new QComboBox(this);
        const auto it = current.find(parameter.name);
        // The value comes from the current archive, else from the parameter's default; if no case
        // has it, the combo box stays on its first item, and parameters_ records nothing until the
        // user chooses.
        const int value = it != current.end() ? it->second : parameter.defaultValue;
        for (const auto& c : parameter.cases) {
            chooser->addItem(QString::fromStdString(c.title), c.rawValue);
            if (c.rawValue == value) chooser->setCurrentIndex(chooser->count() - 1);
        }
        const std::string name = parameter.name;
        // activated fires only for user choices, not for the setCurrentIndex calls above; the name
        // is captured by value because `parameter` is a loop reference.
        connect(chooser, &QComboBox::activated, this, [this, chooser, name](int index) {
            parameters_.insert_or_assign(name, chooser->itemData(index).toInt());
            changed_(parameters_);
        });
        form->addRow(QString::fromStdString(parameter.title), chooser);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(tr("Done"));
    // The Close button emits rejected, which is routed here to accept.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    layout->addWidget(buttons);
}

}  // namespace platform::widgetkit

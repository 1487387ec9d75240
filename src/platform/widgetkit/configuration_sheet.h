#pragma once
// The "Edit Widget" sheet: one chooser per intent parameter, applied as soon as it changes.

#include "platform/widgetkit/intent.h"

#include <QDialog>

#include <functional>

namespace platform::widgetkit {

class ConfigurationSheet final : public QDialog {
    Q_OBJECT
public:
    // `changed` is called with the whole new parameter set after every choice.
    ConfigurationSheet(const IntentDefinition& definition, const IntentArchive& current,
                       std::function<void(const IntentArchive&)> changed, QWidget* parent = nullptr);

private:
    IntentArchive parameters_;
    std::function<void(const IntentArchive&)> changed_;
};

}  // namespace platform::widgetkit

#pragma once
// The placeholder shown where content is missing: a symbol, a title and a description, centred,
// in the theme's secondary text colour ("Empty selection", "bookmark", "Item is not defined").

#include <QWidget>

#include "platform/ui/symbol_image.h"

class QLabel;

namespace platform::ui {

class ContentUnavailableView final : public QWidget {
    Q_OBJECT
public:
    ContentUnavailableView(const QString& title, std::string_view symbolName, const QString& description,
                           QWidget* parent = nullptr);

    QString title() const;
    QString description() const;
    const Symbol& symbol() const { return symbol_; }

private:
    Symbol symbol_;
    QWidget* symbolView_;
    QLabel* title_;
    QLabel* description_;
};

}  // namespace platform::ui

/*
 * Builds a centred vertical stack: a painted symbol, a title and a wrapped description, all using
 * the palette's placeholder text role. The view owns its Symbol. The private SymbolView paints it
 * through a reference to that member rather than through a copy.
 */
#include "platform/ui/content_unavailable_view.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/ui/text_style.h"

namespace platform::ui {
namespace {

// The symbol, drawn in the widget's text colour at the size it is given.
class SymbolView final : public QWidget {
public:
    // Stores a reference only, so symbol must outlive this widget.
    SymbolView(const Symbol& symbol, QWidget* parent) : QWidget(parent), symbol_(symbol) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Paints across the whole widget rectangle in the placeholder colour.
        symbol_.paint(painter, QRectF(rect()), palette().color(QPalette::PlaceholderText));
    }

private:
    const Symbol& symbol_;
};

}  // namespace

ContentUnavailableView::ContentUnavailableView(const QString& title, std::string_view symbolName,
                                               const QString& description, QWidget* parent)
    : QWidget(parent), symbol_(symbolName)
{
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setSpacing(6);

    symbolView_ = new SymbolView(symbol_, this);
    // A fixed square twice the large symbol point size keeps the layout from resizing the symbol.
    const int side = int(symbolPointSize(SymbolScale::large) * 2);
    symbolView_->setFixedSize(side, side);
    // The symbol has no text of its own, so its name serves as the accessible name.
    symbolView_->setAccessibleName(symbol_.name());
    layout->addWidget(symbolView_, 0, Qt::AlignHCenter);
    layout->addSpacing(4);

    title_ = new QLabel(title, this);
    title_->setFont(platform::ui::font(TextStyle::title2, true));
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    title_->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(title_);

    description_ = new QLabel(description, this);
    description_->setFont(platform::ui::font(TextStyle::body));
    description_->setAlignment(Qt::AlignCenter);
    description_->setWordWrap(true);
    description_->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(description_);
}

// Both accessors read back from the labels rather than keeping copies of the strings.
QString ContentUnavailableView::title() const { return title_->text(); }
QString ContentUnavailableView::description() const { return description_->text(); }

}  // namespace platform::ui

#pragma once
// TEMPORARY: stands in the detail column where the globe's DetailsSceneView goes, until the two
// are joined. It shows what the detail view would title itself (the selected landmark's name,
// else the shown category in upper case) on the globe's black background, and says plainly
// that the globe is not here yet.

#include <QString>
#include <QWidget>

namespace ui {

class GlobePlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit GlobePlaceholder(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    const QString& title() const { return title_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
};

}  // namespace ui

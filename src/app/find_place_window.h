#pragma once
// "Find Place…": a search field over every landmark and rover landing site of the catalogue,
// with results that follow each keystroke (name, kind, diameter and category per row, best
// first; the rover sites whose rover's or site's words the typed words start come first). Up, Down, Page Up and
// Page Down move through the results from the field; Enter or a double click chooses one, which
// closes the window; Escape closes it. One per Areolux window, which it belongs to (its dialogs
// count as that window for the menus); opening it again selects the text typed last time.

#include <vector>

#include <QDialog>

#include "catalogue/landmark_search_index.h"
#include "catalogue/mars_records.h"
#include "catalogue/rover_site.h"

class QLabel;
class QLineEdit;
class QTreeWidget;

namespace ui {

class FindPlaceWindow : public QDialog {
    Q_OBJECT
public:
    // `index` must outlive the window; `categories` (indx order) name the results' categories.
    FindPlaceWindow(const LandmarkSearchIndex& index, std::vector<MarsCategory> categories,
                    std::vector<RoverSite> roverSites, QWidget* parent = nullptr);

    // Shows, raises and focuses the window with its text selected.
    void present();

    QLineEdit& searchField() { return *field_; }
    QTreeWidget& resultList() { return *results_; }
    const std::vector<LandmarkSearchResult>& results() const { return shown_; }
    const std::vector<RoverSite>& siteResults() const { return shownSites_; }  // the rows above results()

Q_SIGNALS:
    // The user chose this result.
    void placeChosen(const LandmarkSearchResult& result);
    void roverSiteChosen(const RoverSite& site);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search(const QString& text);
    void chooseCurrent();
    QString categoryName(const LandmarkSearchResult& result) const;

    const LandmarkSearchIndex& index_;
    std::vector<MarsCategory> categories_;
    std::vector<LandmarkSearchResult> shown_;
    std::vector<RoverSite> roverSites_;
    std::vector<RoverSite> shownSites_;
    QLineEdit* field_ = nullptr;
    QTreeWidget* results_ = nullptr;
    QLabel* status_ = nullptr;
};

// The diameter as a row shows it: "154 km", "2.5 km", "—" when the catalogue gives none.
QString diameterText(const std::optional<double>& km);

}  // namespace ui

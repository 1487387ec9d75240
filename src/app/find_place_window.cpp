/*
 * Runs a non-modal search dialog whose list is rebuilt on each edit of the field. search asks the
 * landmark index for its results, adds the rover sites whose name words the typed words start, and
 * fills the list with the site rows first and the index results after them. shown_ and shownSites_
 * stay in step with those rows, so chooseCurrent can map a row index back to a site or to a
 * landmark result. An event filter on the field forwards the navigation keys to the list and turns
 * Enter into a choice, so the focus never has to leave the field.
 */
#include "app/find_place_window.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "catalogue/search_folding.h"
#include "platform/ui/text_style.h"

namespace ui {
namespace {

// Column positions in each row; columnCount comes last and so equals the number of columns, four.
enum Column { nameColumn, kindColumn, diameterColumn, categoryColumn, columnCount };

// The folded words of a text.
std::vector<std::u32string> foldedWords(std::string_view text)
{
    // Splits the folded text at each U' ' character. Runs of spaces give empty pieces, which the
    // end > start test drops, so a text folding to "a  b" gives the words "a" and "b", not three
    // words.
    std::vector<std::u32string> words;
    const std::u32string folded = foldForSearch(text);
    std::size_t start = 0;
    while (start < folded.size()) {
        std::size_t end = folded.find(U' ', start);
        if (end == std::u32string::npos) end = folded.size();
        if (end > start) words.push_back(folded.substr(start, end - start));
        // At the last word, end equals size, so start becomes size + 1 and the loop stops.
        start = end + 1;
    }
    return words;
}

// Whether each typed word starts a word of the rover's or the site's name ("curiosity",
// "bradbury", "octavia butler").
bool siteMatches(const RoverSite& site, const std::vector<std::u32string>& typed)
{
    // An empty query matches no site, because all_of on an empty list would return true. So no
    // rover rows show until something is typed.
    if (typed.empty()) return false;
    const std::vector<std::u32string> named = foldedWords(site.rover + " " + site.siteName);
    return std::all_of(typed.begin(), typed.end(), [&](const std::u32string& word) {
        // Each typed word may prefix any site word, in any order. For example, the typed words
        // "but" and "oct" match the folded words "octavia" and "butler".
        return std::any_of(named.begin(), named.end(), [&](const std::u32string& n) { return n.starts_with(word); });
    });
}

}  // namespace

QString diameterText(const std::optional<double>& km)
{
    // No value gives a dash; landing-site rows always pass nullopt and so show it.
    if (!km) return QStringLiteral("—");
    // Whole kilometres from 10 km on, one decimal below (small craters are a few km across).
    const double shown = *km >= 10 ? std::round(*km) : std::round(*km * 10) / 10;
    // The default QLocale sets the decimal separator and digit grouping.
    return QStringLiteral("%1 km").arg(QLocale().toString(shown, 'f', *km >= 10 ? 0 : 1));
}

FindPlaceWindow::FindPlaceWindow(const LandmarkSearchIndex& index, std::vector<MarsCategory> categories,
                                 std::vector<RoverSite> roverSites, QWidget* parent)
    : QDialog(parent), index_(index), categories_(std::move(categories)), roverSites_(std::move(roverSites))
{
    setObjectName(QStringLiteral("findPlaceWindow"));
    setWindowTitle(tr("Find Place"));
    // Non-modal, so the owning window stays usable while the dialog is open.
    setModal(false);
    resize(560, 420);

    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("findPlaceField"));
    field_->setPlaceholderText(tr("Name of a crater, valley, mountain, rover…"));
    field_->setClearButtonEnabled(true);
    field_->setAccessibleName(tr("Place name"));
    // Lets eventFilter see the field's key presses before the field does.
    field_->installEventFilter(this);

    results_ = new QTreeWidget(this);
    results_->setObjectName(QStringLiteral("findPlaceResults"));
    results_->setColumnCount(columnCount);
    results_->setHeaderLabels({tr("Name"), tr("Kind"), tr("Diameter"), tr("Category")});
    results_->setRootIsDecorated(false);
    results_->setUniformRowHeights(true);
    results_->setAllColumnsShowFocus(true);
    results_->setSelectionMode(QAbstractItemView::SingleSelection);
    results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results_->setFocusPolicy(Qt::NoFocus);  // the field keeps the keys; the arrows reach the list through it
    results_->header()->setStretchLastSection(false);
    results_->header()->setSectionResizeMode(nameColumn, QHeaderView::Stretch);
    for (int c : {kindColumn, diameterColumn, categoryColumn}) {
        results_->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
    results_->headerItem()->setTextAlignment(diameterColumn, Qt::AlignRight | Qt::AlignVCenter);
    // The double click has already made its row current, so chooseCurrent picks that row.
    connect(results_, &QTreeWidget::itemDoubleClicked, this, [this] { chooseCurrent(); });

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("findPlaceStatus"));
    status_->setFont(platform::ui::font(platform::ui::TextStyle::subheadline, font()));
    status_->setForegroundRole(QPalette::PlaceholderText);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(field_);
    layout->addWidget(results_, 1);
    layout->addWidget(status_);

    connect(field_, &QLineEdit::textChanged, this, &FindPlaceWindow::search);
    // Fills the list and the hint for the empty field at once, before any edit happens.
    search({});
}

void FindPlaceWindow::present()
{
    show();
    raise();
    activateWindow();
    field_->setFocus(Qt::OtherFocusReason);
    field_->selectAll();
}

QString FindPlaceWindow::categoryName(const LandmarkSearchResult& result) const
{
    // categoryPosition is bounds-checked before indexing. If it is out of range, or the category
    // has no _displayType, the result's own category is used, or an empty string.
    if (result.categoryPosition >= 0 && result.categoryPosition < static_cast<int>(categories_.size())) {
        const MarsCategory& category = categories_[static_cast<std::size_t>(result.categoryPosition)];
        if (category._displayType) return QString::fromStdString(*category._displayType);
    }
    return QString::fromStdString(result.category.value_or(""));
}

void FindPlaceWindow::search(const QString& text)
{
    // The index's results keep the index's own order.
    shown_ = index_.search(text.toStdString());
    shownSites_.clear();
    const std::vector<std::u32string> typed = foldedWords(text.toStdString());
    for (const RoverSite& site : roverSites_) {
        if (siteMatches(site, typed)) shownSites_.push_back(site);
    }
    // Deletes the previous items; the new rows are made in the same order as shownSites_ then
    // shown_.
    results_->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(shownSites_.size() + shown_.size()));
    for (const RoverSite& site : shownSites_) {
        auto* row = new QTreeWidgetItem;
        row->setText(nameColumn, QStringLiteral("%1 (%2)").arg(QString::fromStdString(site.siteName),
                                                             QString::fromStdString(site.rover)));
        row->setText(kindColumn, tr("Landing site"));
        row->setText(diameterColumn, diameterText(std::nullopt));
        row->setTextAlignment(diameterColumn, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(categoryColumn, tr("Rover sites"));
        rows.append(row);
    }
    for (const LandmarkSearchResult& result : shown_) {
        auto* row = new QTreeWidgetItem;
        row->setText(nameColumn, QString::fromStdString(result.feature));
        row->setText(kindColumn, QString::fromStdString(result.type.value_or("")));
        row->setText(diameterColumn, diameterText(result.diameterKm));
        row->setTextAlignment(diameterColumn, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(categoryColumn, categoryName(result));
        rows.append(row);
    }
    results_->addTopLevelItems(rows);
    // The first row becomes current so that Enter chooses it without any arrow key. An empty list
    // leaves no current item, and chooseCurrent then returns without acting.
    if (!rows.isEmpty()) results_->setCurrentItem(rows.front());

    // The status line gives a hint for blank or all-space input, a no-match message, or a count.
    if (text.trimmed().isEmpty()) {
        status_->setText(tr("Type a name: case, accents and a typo or two do not matter."));
    } else if (rows.isEmpty()) {
        status_->setText(tr("No place has a name like “%1”.").arg(text.trimmed()));
    } else {
        // The count includes site rows and landmark rows together.
        status_->setText(rows.size() == 1 ? tr("1 place") : tr("%1 places").arg(rows.size()));
    }
}

void FindPlaceWindow::chooseCurrent()
{
    // indexOfTopLevelItem gives -1 when there is no current item.
    const int row = results_->indexOfTopLevelItem(results_->currentItem());
    if (row < 0) return;
    // Site rows come first. With two site rows, row 1 is shownSites_[1] and row 3 is shown_[1].
    if (const auto r = static_cast<std::size_t>(row); r < shownSites_.size()) {
        // The choice is copied out and the window closed before the signal, so receivers see the
        // dialog already closed.
        const RoverSite chosen = shownSites_[r];
        close();
        Q_EMIT roverSiteChosen(chosen);
        return;
    }
    const auto r = static_cast<std::size_t>(row) - shownSites_.size();
    // Guards a row beyond both vectors.
    if (r >= shown_.size()) return;
    const LandmarkSearchResult chosen = shown_[r];
    close();
    Q_EMIT placeChosen(chosen);
}

bool FindPlaceWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // The list moves as if it had the focus; the field keeps the caret.
            QKeyEvent forwarded(key->type(), key->key(), key->modifiers(), key->text());
            // Sent straight to the list; its NoFocus policy does not stop it from handling keys
            // sent this way.
            QApplication::sendEvent(results_, &forwarded);
            // Consuming the key keeps the field from also acting on it.
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Consumed, so neither the field nor the dialog's default-button handling also reacts
            // to Enter.
            chooseCurrent();
            return true;
        default:
            break;
        }
    }
    // Every other event and object takes QDialog's path.
    return QDialog::eventFilter(watched, event);
}

}  // namespace ui

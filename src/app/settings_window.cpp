/*
 * Builds a non-modal, read-only dialog with three tabs: the data sources with their credits and
 * licences, the renderer's details, and a tree of keyboard shortcuts grouped by menu and by view.
 * The constructor builds all the pages. The renderer rows start as placeholders and are filled
 * from describeRenderer_ on the first show only. The renderer's value labels carry their row name
 * as object name, which is how both fillRenderer and rendererField find them again.
 */
#include "app/settings_window.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/ui/text_style.h"
#include "app/data_sources.h"
#include "app/main_commands.h"
#include "ui/shared_colors.h"

namespace ui {
namespace {

// Plain text, so characters in catalogue strings that look like markup show as typed. Word wrap
// lets long credits follow the page width. Mouse selection lets the text be copied. The parent
// owns the label.
QLabel* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A command's own shortcutDescription wins over its key list. Otherwise each key sequence's text
// is joined with two spaces either side of "or", giving "A  or  B". A command with no shortcuts
// gives an empty string.
QString keysText(const Command& command)
{
    if (!command.shortcutDescription.isEmpty()) return command.shortcutDescription;
    QStringList parts;
    for (const QKeySequence& key : command.shortcuts) parts << shortcutText(key);
    return parts.join(QStringLiteral("  or  "));
}

}  // namespace

SettingsWindow::SettingsWindow(const MainCommands& commands, std::function<RendererDescription()> describeRenderer,
                               QWidget* parent)
    : QDialog(parent), describeRenderer_(std::move(describeRenderer))
{
    setWindowTitle(QString::fromUtf8("Settings — Areolux"));  // the window's one name: "Settings"
    setObjectName(QStringLiteral("settingsWindow"));
    // Non-modal, so the main window stays usable while the settings are open.
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setDocumentMode(true);
    pages_->addTab(buildSourcesPage(), QStringLiteral("Data Sources"));
    pages_->addTab(buildRendererPage(), QStringLiteral("Renderer"));
    pages_->addTab(buildShortcutsPage(commands), QStringLiteral("Keyboard Shortcuts"));
    layout->addWidget(pages_, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so its rejected() signal closes the window.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
    resize(720, 580);
}

// Wrapped in a scroll area because the list of sources can be taller than the window. With
// setWidgetResizable the page takes the viewport's width, which is what lets the labels wrap.
QWidget* SettingsWindow::buildSourcesPage()
{
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    column->addWidget(wrappedLabel(
        QStringLiteral("Areolux is made from public data about Mars. Everything it shows comes from these sources."),
        page));
    // Both fonts derive from the dialog's own font through the platform text styles. They are
    // computed once, before the loop, and shared by every source block.
    const QFont titleFont = platform::ui::font(platform::ui::TextStyle::body, font(), true);
    const QFont smallFont = platform::ui::font(platform::ui::TextStyle::subheadline, font());
    for (const DataSource& source : dataSources()) {
        auto* block = new QVBoxLayout;
        block->setSpacing(3);
        QLabel* title = wrappedLabel(source.title, page);
        title->setFont(titleFont);
        block->addWidget(title);
        block->addWidget(wrappedLabel(source.origin, page));
        // The credit line appears only when a source has one; the licence line below is always
        // shown, even if empty.
        if (!source.credit.isEmpty()) {
            QLabel* credit = wrappedLabel(QStringLiteral("Credit: ") + source.credit, page);
            credit->setFont(smallFont);
            // The placeholder-text colour sets the credit and licence lines apart from the title
            // and origin.
            credit->setForegroundRole(QPalette::PlaceholderText);
            block->addWidget(credit);
        }
        QLabel* licence = wrappedLabel(QStringLiteral("Licence: ") + source.licence, page);
        licence->setFont(smallFont);
        licence->setForegroundRole(QPalette::PlaceholderText);
        block->addWidget(licence);
        column->addLayout(block);
    }
    // The stretch keeps the blocks packed at the top when the page is taller than its content.
    column->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

QWidget* SettingsWindow::buildRendererPage()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    rendererForm_ = new QFormLayout;
    rendererForm_->setLabelAlignment(Qt::AlignRight);
    // Each value label's object name is the row name, such as "OpenGL". The visible label adds a
    // colon. fillRenderer and rendererField look the labels up by that object name.
    for (const char* name : {"Vendor", "Renderer", "OpenGL", "Multisampling"}) {
        // Shown until the first showEvent fills the real values.
        QLabel* value = wrappedLabel(QStringLiteral("…"), page);
        value->setObjectName(QString::fromLatin1(name));
        rendererForm_->addRow(QString::fromLatin1(name) + QLatin1Char(':'), value);
    }
    column->addLayout(rendererForm_);
    column->addWidget(wrappedLabel(
        QStringLiteral("The globe is drawn with OpenGL 3.3. Without a graphics card Mesa's software rasteriser draws it "
                       "on the processor, without multisampling, to keep the globe smooth."),
        page));
    column->addStretch(1);
    return page;
}

// Read-only list: no selection, no focus, no expand decoration. Column 0 stretches and column 1
// fits its keys. Without setStretchLastSection(false) the header would also stretch the Keys
// column.
QWidget* SettingsWindow::buildShortcutsPage(const MainCommands& commands)
{
    shortcuts_ = new QTreeWidget(this);
    shortcuts_->setObjectName(QStringLiteral("shortcutList"));
    shortcuts_->setColumnCount(2);
    shortcuts_->setHeaderLabels({QStringLiteral("Command"), QStringLiteral("Keys")});
    shortcuts_->setRootIsDecorated(false);
    shortcuts_->setSelectionMode(QAbstractItemView::NoSelection);
    shortcuts_->setFocusPolicy(Qt::NoFocus);
    shortcuts_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    shortcuts_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    shortcuts_->header()->setStretchLastSection(false);

    const QFont sectionFont = platform::ui::font(platform::ui::TextStyle::body, font(), true);
    // A top-level item whose title spans both columns and heads one group.
    const auto section = [&](const QString& title) {
        auto* item = new QTreeWidgetItem(shortcuts_, {title});
        item->setFont(0, sectionFont);
        item->setFirstColumnSpanned(true);
        return item;
    };
    // One command row under a section. Its id is kept in column 0's UserRole, so a row can be
    // matched to its command.
    const auto row = [&](QTreeWidgetItem* parent, const Command& command) {
        auto* item = new QTreeWidgetItem(parent, {command.nameInLists(), keysText(command)});
        item->setData(0, Qt::UserRole, QString::fromStdString(command.id));
    };
    const CommandRegistry& registry = commands.registry();
    // The menu commands in menu order, then the keys of the two views.
    for (const MenuSpec& menu : commands.menuBar()) {
        QString title = menu.title;
        // The title is copied before the '&' mnemonic markers are removed, since remove() edits in
        // place: "&View" becomes "View menu".
        QTreeWidgetItem* parent = section(title.remove(QLatin1Char('&')) + QStringLiteral(" menu"));
        for (const MenuEntry& entry : menu.entries) {
            // Entries with no command id are skipped.
            if (entry.commandId.empty()) continue;
            // Ids the registry does not know are skipped too, so they produce no row.
            if (const Command* command = registry.find(entry.commandId)) row(parent, *command);
        }
    }
    const std::pair<CommandScope, QString> views[] = {
        {CommandScope::globe, QStringLiteral("Globe (when it has the keyboard focus)")},
        {CommandScope::landmarkList, QStringLiteral("Landmark list (when it has the keyboard focus)")},
    };
    // After the menus, one section per view lists every registry command of that scope, in the
    // registry's order.
    for (const auto& [scope, title] : views) {
        QTreeWidgetItem* parent = section(title);
        for (const Command& command : registry.commands()) {
            if (command.scope == scope) row(parent, command);
        }
    }
    // Without this the sections would start collapsed.
    shortcuts_->expandAll();
    return shortcuts_;
}

void SettingsWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show asks describeRenderer_. Later shows keep the text already there.
    if (!rendererShown_) {
        rendererShown_ = true;
        fillRenderer();
    }
}

void SettingsWindow::fillRenderer()
{
    // With no describe function, a default description is used, so each text row shows the dash.
    const RendererDescription d = describeRenderer_ ? describeRenderer_() : RendererDescription{};
    const auto set = [this](const char* name, const QString& text) {
        // A row whose label is not found is silently left as it was.
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name))) label->setText(text);
    };
    const QString unknown = QStringLiteral("—");
    set("Vendor", d.vendor.isEmpty() ? unknown : d.vendor);
    set("Renderer", d.renderer.isEmpty() ? unknown : d.renderer);
    set("OpenGL", d.version.isEmpty() ? unknown : d.version);
    set("Multisampling", d.available ? multisamplingText(d) : QStringLiteral("Unavailable: ") + d.error);
}

// Returns the text of the first descendant QLabel with that object name, or an empty string when
// there is none.
QString SettingsWindow::rendererField(const QString& name) const
{
    const auto* label = findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

}  // namespace ui

/*
 * Builds the measuring tool and its profile panel and keeps the panel in step with the tool. Every
 * pathChanged or activeChanged refreshes the panel through showPath and is then passed on as
 * stateChanged. Plot hovers mark a sample on the globe, and path hovers mark the plot. The panel's
 * export buttons lead to exportWith, which asks for a file in a save dialog and hands it to
 * writeProfile or writePath. Those two check the can-export tests first and return a failure as a
 * message string, which only exportWith turns into a message box.
 */
#include "measure/view/measure_workspace.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include <variant>

#include "globe/view/mars_view.h"
#include "measure/path_export.h"
#include "measure/view/measure_tool.h"
#include "measure/view/profile_panel.h"
#include "measure/view/profile_plot.h"
#include "platform/foundation/whole_file.h"

namespace measure {
namespace {

// A refusal returns its message and the file is never opened. Otherwise the text's bytes are
// written whole, and writeWholeFile's result is passed on, where none means written.
std::optional<std::string> writeText(const std::filesystem::path& file,
                                     const std::variant<std::string, ExportRefusal>& text)
{
    if (const auto* refusal = std::get_if<ExportRefusal>(&text)) return refusal->message;
    const std::string& contents = std::get<std::string>(text);
    return platform::writeWholeFile(
        file, std::span(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()));
}

}  // namespace

MeasureWorkspace::MeasureWorkspace(globe::MarsView& view, std::shared_ptr<const globe::SurfaceReadout> readout,
                                   QWidget* panelParent)
    : QObject(panelParent), view_(view)
{
    // The tool is a Qt child of this object. The panel is a child of panelParent, which also
    // parents this object, and it starts hidden until showPath finds a path while measuring.
    tool_ = new MeasureTool(view, std::move(readout), this);
    panel_ = new ProfilePanel(panelParent);
    panel_->setMaximumHeight(260);  // the globe keeps most of the window
    panel_->hide();

    // The panel is refreshed before stateChanged goes out, so a menu that reacts to the signal and
    // then triggers an export sees the panel already current.
    connect(tool_, &MeasureTool::pathChanged, this, [this] {
        showPath();
        Q_EMIT stateChanged();
    });
    connect(tool_, &MeasureTool::activeChanged, this, [this] {
        showPath();
        Q_EMIT stateChanged();
    });
    // Hovering one marks the other.
    connect(&panel_->plot(), &ProfilePlot::sampleHovered, tool_, [this](std::size_t index) { tool_->markSample(index); });
    // Leaving the plot, or moving past its area, takes the mark off the globe.
    connect(&panel_->plot(), &ProfilePlot::hoverLeft, tool_, [this] { tool_->markSample(std::nullopt); });
    // A none distance from the tool clears the plot's mark.
    connect(tool_, &MeasureTool::pathHovered, &panel_->plot(), &ProfilePlot::markDistance);
    connect(panel_, &ProfilePanel::exportProfileRequested, this, &MeasureWorkspace::exportProfile);
    connect(panel_, &ProfilePanel::exportPathRequested, this, &MeasureWorkspace::exportPath);
    // Escape inside the panel emits the same signal, so both end measuring here.
    connect(panel_, &ProfilePanel::doneRequested, this, [this] { setMeasuring(false); });
}

MeasureWorkspace::~MeasureWorkspace() = default;

bool MeasureWorkspace::isMeasuring() const { return tool_->isActive(); }

void MeasureWorkspace::setMeasuring(bool on)
{
    tool_->setActive(on);
    // Focus moves to the globe so its keys reach the view at once, even when measuring was started
    // from a menu or the panel had focus.
    if (on) view_.setFocus(Qt::OtherFocusReason);
}

bool MeasureWorkspace::canExportProfile() const { return !tool_->profile().samples.empty(); }
// One point has no segment, so a path needs two points to be exported.
bool MeasureWorkspace::canExportPath() const { return tool_->points().size() >= 2; }

void MeasureWorkspace::showPath()
{
    // The panel is filled even while hidden, so it is already current when it next shows.
    const bool shown = tool_->isActive() && !tool_->points().empty();
    panel_->setMeasurement(tool_->measurement());
    panel_->setProfile(tool_->profile());
    // setMeasurement has just enabled this button from the segment count; this setting, from the
    // point count, is the one that stays.
    panel_->exportPathButton().setEnabled(canExportPath());
    panel_->setVisible(shown);
}

std::optional<std::string> MeasureWorkspace::writeProfile(const std::filesystem::path& file) const
{
    // Checked before anything is written, so an empty profile leaves an existing file untouched.
    if (!canExportProfile()) return std::string("There is no profile to export.");
    return writeText(file, profileCsv(tool_->profile().samples));
}

std::optional<std::string> MeasureWorkspace::writePath(const std::filesystem::path& file) const
{
    if (!canExportPath()) return std::string("There is no path to export.");
    return writeText(file, pathGeoJson(tool_->points(), tool_->isClosed(), tool_->measurement()));
}

void MeasureWorkspace::exportProfile()
{
    exportWith(tr("Export Profile"), QStringLiteral("csv"), tr("CSV (*.csv)"), &MeasureWorkspace::writeProfile);
}

void MeasureWorkspace::exportPath()
{
    exportWith(tr("Export Path"), QStringLiteral("geojson"), tr("GeoJSON (*.geojson *.json)"),
               &MeasureWorkspace::writePath);
}

void MeasureWorkspace::exportWith(const QString& title, const QString& suffix, const QString& filter,
                                  std::optional<std::string> (MeasureWorkspace::*write)(const std::filesystem::path&)
                                      const)
{
    QWidget* window = view_.window();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The dialog proposes a file named after the tr("Path") text and the suffix in the documents
    // folder, for example Path.csv.
    QFileDialog dialog(window, title, QDir(folder).filePath(tr("Path") + QLatin1Char('.') + suffix), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets the suffix appended.
    dialog.setDefaultSuffix(suffix);
    // A cancelled dialog writes nothing and shows no message.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString file = dialog.selectedFiles().constFirst();
    // A writer's message, including a refusal from the export itself, is shown with the dialog's
    // title.
    if (const std::optional<std::string> failure = (this->*write)(file.toStdString())) {
        QMessageBox::warning(window, title, QString::fromStdString(*failure));
    }
}

}  // namespace measure

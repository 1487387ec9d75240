#pragma once
// Measuring in a window: the tool on the globe and the profile panel under it, linked both ways
// (hovering the plot marks the place on the globe, hovering the path marks the plot), and the
// exports: the profile as CSV and the path as GeoJSON (measure/path_export.h), each asked for a
// file name and written whole or not at all. The panel shows while measuring with a path.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <QObject>

namespace globe {
class MarsView;
class SurfaceReadout;
}  // namespace globe

class QWidget;

namespace measure {

class MeasureTool;
class ProfilePanel;

class MeasureWorkspace final : public QObject {
    Q_OBJECT
public:
    // The panel is made with `panelParent` (hidden); the caller places it.
    MeasureWorkspace(globe::MarsView& view, std::shared_ptr<const globe::SurfaceReadout> readout,
                     QWidget* panelParent);
    ~MeasureWorkspace() override;

    MeasureTool& tool() { return *tool_; }
    ProfilePanel& panel() { return *panel_; }

    bool isMeasuring() const;
    void setMeasuring(bool on);
    bool canExportProfile() const;
    bool canExportPath() const;

    // Ask for a file and write it; a failure is told in a message box.
    void exportProfile();
    void exportPath();
    // The same without asking: why the file was not written, or none.
    std::optional<std::string> writeProfile(const std::filesystem::path& file) const;
    std::optional<std::string> writePath(const std::filesystem::path& file) const;

Q_SIGNALS:
    // Measuring began or ended, or the path changed (what the menu's items depend on).
    void stateChanged();

private:
    void showPath();
    void exportWith(const QString& title, const QString& suffix, const QString& filter,
                    std::optional<std::string> (MeasureWorkspace::*write)(const std::filesystem::path&) const);

    globe::MarsView& view_;
    MeasureTool* tool_;
    ProfilePanel* panel_;
};

}  // namespace measure

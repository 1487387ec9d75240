/*
 * Writes and removes an XDG autostart desktop entry for the launch it was built with. text()
 * assembles the file from launch_ by quoting each Exec argument with desktopExecArgument and then
 * escaping the whole value with desktopEntryValue. enable() writes that text, disable() deletes
 * the file, and isEnabled() checks only that the file exists.
 */
#include "platform/widgetkit/autostart_entry.h"

#include "platform/widgetkit/config_home.h"

#include <QSaveFile>
#include <QString>

#include <fmt/format.h>

namespace platform::widgetkit {

AutostartEntry::AutostartEntry(std::filesystem::path file, AutostartLaunch launch)
    : file_(std::move(file)), launch_(std::move(launch)) {}

std::filesystem::path AutostartEntry::defaultDirectory() { return userConfigDirectory() / "autostart"; }

bool AutostartEntry::isEnabled() const {
    std::error_code ec;
    // A filesystem error counts as not enabled.
    return std::filesystem::is_regular_file(file_, ec);
}

std::string AutostartEntry::enable() const {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) return fmt::format("{}: cannot create the directory: {}", file_.parent_path().string(), ec.message());
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves any old entry intact.
    QSaveFile file(QString::fromStdString(file_.string()));
    const std::string content = text();
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(content.data(), static_cast<qint64>(content.size())) != static_cast<qint64>(content.size()) ||
        !file.commit()) {
        return fmt::format("{}: cannot be written: {}", file_.string(), file.errorString().toStdString());
    }
    return {};
}

std::string AutostartEntry::disable() const {
    std::error_code ec;
    // std::filesystem::remove reports no error for a missing file, so disabling twice succeeds.
    std::filesystem::remove(file_, ec);
    if (ec) return fmt::format("{}: cannot be removed: {}", file_.string(), ec.message());
    return {};
}

std::string AutostartEntry::text() const {
    std::string exec = desktopExecArgument(launch_.program.string());
    // Exec quoting comes first and entry escaping second: the argument a"b becomes "a\"b", and
    // then "a\\"b" on the Exec line.
    for (const std::string& argument : launch_.arguments) exec += " " + desktopExecArgument(argument);
    std::string text = "[Desktop Entry]\nType=Application\n";
    text += "Name=" + desktopEntryValue(launch_.name) + "\n";
    if (!launch_.comment.empty()) text += "Comment=" + desktopEntryValue(launch_.comment) + "\n";
    text += "Exec=" + desktopEntryValue(exec) + "\n";
    if (!launch_.icon.empty()) text += "Icon=" + desktopEntryValue(launch_.icon) + "\n";
    text += "Terminal=false\nX-GNOME-Autostart-enabled=true\n";
    return text;
}

std::string desktopExecArgument(std::string_view argument) {
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
        // The '%' is doubled after it is copied, so 50% becomes 50%%.
        if (c == '%') quoted += '%';
    }
    return quoted + "\"";
}

std::string desktopEntryValue(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\t': escaped += "\\t"; break;
        case '\r': escaped += "\\r"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

}  // namespace platform::widgetkit

#pragma once
// A login item: an XDG autostart entry, a desktop entry file in the user's autostart directory
// ($XDG_CONFIG_HOME/autostart) that the desktop runs when the user logs in. The widget host
// keeps one per widget instance that should come back after a reboot.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform::widgetkit {

// What the entry starts and how the desktop names it.
struct AutostartLaunch {
    std::filesystem::path program;       // absolute path of the executable
    std::vector<std::string> arguments;  // passed as they are
    std::string name;                    // "SolWidget (desk)"
    std::string comment;                 // one sentence
    std::string icon;                    // an icon theme name, or empty
};

class AutostartEntry {
public:
    // The entry lives in `file` (normally defaultDirectory() / "<id>.desktop").
    AutostartEntry(std::filesystem::path file, AutostartLaunch launch);

    // $XDG_CONFIG_HOME/autostart, or ~/.config/autostart.
    static std::filesystem::path defaultDirectory();

    const std::filesystem::path& file() const { return file_; }

    // True while the entry's file exists.
    bool isEnabled() const;
    // Writes the entry atomically (creating the directory); returns an error line or "".
    std::string enable() const;
    // Removes the entry; returns an error line or "". Removing a missing entry is no error.
    std::string disable() const;

    // The file's text: a desktop entry of type Application whose Exec line quotes the program
    // and its arguments as the freedesktop.org Desktop Entry format requires.
    std::string text() const;

private:
    std::filesystem::path file_;
    AutostartLaunch launch_;
};

// One argument of an Exec line, quoted and escaped as the freedesktop.org Desktop Entry format requires:
// double quotes around it; '"', '`', '$' and '\' escaped with a backslash; '%' doubled. The
// result still needs the string escapes of a desktop entry value (see desktopEntryValue).
std::string desktopExecArgument(std::string_view argument);

// A value of a desktop entry key: backslash, newline, tab and carriage return escaped.
std::string desktopEntryValue(std::string_view text);

}  // namespace platform::widgetkit

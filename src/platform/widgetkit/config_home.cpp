/*
 * Picks the user's configuration directory from XDG_CONFIG_HOME, then HOME, then the temporary
 * directory, ignoring an empty or relative XDG_CONFIG_HOME.
 */
#include "platform/widgetkit/config_home.h"

#include <cstdlib>

namespace platform::widgetkit {

std::filesystem::path userConfigDirectory() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        return xdg;
    }
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".config";
    return std::filesystem::temp_directory_path();
}

}  // namespace platform::widgetkit

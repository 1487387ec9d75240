#pragma once

#include <filesystem>

namespace platform::widgetkit {

// The user's configuration directory of the XDG Base Directory convention:
// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config, else the temporary directory.
std::filesystem::path userConfigDirectory();

}  // namespace platform::widgetkit

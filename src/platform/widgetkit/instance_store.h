#pragma once
// Where the host keeps each widget instance: its kind, family, window position and intent
// parameters, one small text file per instance under the user's configuration directory.
// Files are replaced atomically, so a crash leaves either the old or the new file.
//
// File format, one "key=value" per line, '#' starts a comment line:
//   kind=MarsDay
//   family=systemSmall
//   x=40
//   y=60
//   intent.rover=3
//   intent.bgColor=5

#include "platform/widgetkit/intent.h"
#include "platform/widgetkit/widget_family.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::widgetkit {

struct InstanceConfiguration {
    std::string kind;
    WidgetFamily family = WidgetFamily::systemSmall;
    std::optional<std::pair<int, int>> position;  // top-left on the desktop, logical pixels
    IntentArchive parameters;                     // unset parameters are absent

    friend bool operator==(const InstanceConfiguration&, const InstanceConfiguration&) = default;
};

struct InstanceLoadResult {
    InstanceConfiguration configuration;  // the defaults when the file is missing or malformed
    bool found = false;                   // the file exists
    std::string error;                    // one line naming the file and the fault; empty if fine
};

class InstanceStore {
public:
    // Instance files live directly in `directory` (created on the first save); their intent
    // parameters are checked against `definition`.
    InstanceStore(std::filesystem::path directory, IntentDefinition definition);

    // $XDG_CONFIG_HOME/areolux/<application>, or ~/.config/areolux/<application>.
    static std::filesystem::path defaultDirectory(std::string_view application);

    // Names are 1 to 64 of A-Z a-z 0-9 '.' '_' '-', not starting with '.': they become file names.
    static bool isValidInstanceName(std::string_view name);

    const std::filesystem::path& directory() const { return directory_; }
    std::filesystem::path pathFor(std::string_view name) const;

    // Reads an instance. A file that cannot be read, has an unknown key, a bad number or a
    // family or parameter value the definition does not accept yields the defaults
    // (`defaults`) and an error; the file itself is left alone.
    InstanceLoadResult load(std::string_view name, const InstanceConfiguration& defaults) const;

    // Writes the instance atomically. A file it replaces that load() would refuse (malformed,
    // not text, too large, another kind of widget) is kept beside it as "<name>.conf.malformed",
    // so a hand edit gone wrong is not lost; when that copy fails, nothing is written. Returns
    // an error line or an empty string.
    std::string save(std::string_view name, const InstanceConfiguration& configuration) const;

    // Deletes the instance's file; true when it is gone afterwards.
    bool remove(std::string_view name) const;

private:
    std::filesystem::path directory_;
    IntentDefinition definition_;
};

}  // namespace platform::widgetkit

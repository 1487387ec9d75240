#include "platform/widgetkit/instance_store.h"

#include "platform/widgetkit/config_home.h"

#include <QSaveFile>

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace platform::widgetkit {
namespace {

constexpr std::string_view kIntentPrefix = "intent.";
constexpr std::size_t kMaximumFileSize = 64 * 1024;

// Trims spaces, tabs and carriage returns, so CRLF files parse: "  x = 1\r" gives "x = 1".
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// The whole text must be one int: "-3" parses, while "+3", " 3", "3a" and values outside the int
// range fail.
std::optional<int> parseInt(std::string_view text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Parses the file's text; an error names the line at fault.
std::string parse(std::string_view text, const IntentDefinition& definition, InstanceConfiguration& out) {
    std::optional<int> x, y;
    int lineNumber = 0;
    std::size_t start = 0;
    // The loop also runs when start equals the size, so a last line without a newline is read; a
    // trailing newline yields one empty line, which is skipped. Blank and comment lines still
    // count toward line numbers.
    while (start <= text.size()) {
        const auto end = std::min(text.find('\n', start), text.size());
        const auto line = trim(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) return fmt::format("line {}: expected key=value", lineNumber);
        const auto key = trim(line.substr(0, eq));
        const auto value = trim(line.substr(eq + 1));
        const auto fail = [&](std::string_view what) {
            return fmt::format("line {}: {} '{}'", lineNumber, what, value);
        };
        if (key == "kind") {
            // A key given twice keeps its last value.
            out.kind = std::string(value);
        } else if (key == "family") {
            const auto family = familyFromName(value);
            if (!family) return fail("unknown family");
            out.family = *family;
        } else if (key == "x" || key == "y") {
            const auto v = parseInt(value);
            if (!v) return fail(fmt::format("{} is not an integer:", key));
            (key == "x" ? x : y) = v;
        } else if (key.starts_with(kIntentPrefix)) {
            const auto name = key.substr(kIntentPrefix.size());
            const auto* parameter = definition.find(name);
            if (!parameter) return fmt::format("line {}: unknown parameter '{}'", lineNumber, name);
            const auto v = parseInt(value);
            if (!v) return fail(fmt::format("{} is not an integer:", name));
            // The value is validated alone, as a one-entry archive, so the error can point at this
            // line.
            IntentArchive one{{std::string(name), *v}};
            if (auto problem = definition.validate(one); !problem.empty()) {
                return fmt::format("line {}: {}", lineNumber, problem);
            }
            out.parameters.insert_or_assign(std::string(name), *v);
        } else {
            return fmt::format("line {}: unknown key '{}'", lineNumber, key);
        }
    }
    // A position needs both coordinates; one alone is an error, not half a position.
    if (x.has_value() != y.has_value()) return "x and y must be given together";
    if (x) out.position = std::make_pair(*x, *y);
    return {};
}

// Writes a comment line, then kind and family, then x and y only when a position is set, then each
// parameter under the intent. prefix.
std::string serialise(const InstanceConfiguration& c) {
    std::string text = "# A desktop widget instance; rewritten by the widget host.\n";
    text += fmt::format("kind={}\nfamily={}\n", c.kind, familyName(c.family));
    if (c.position) text += fmt::format("x={}\ny={}\n", c.position->first, c.position->second);
    for (const auto& [name, value] : c.parameters) text += fmt::format("{}{}={}\n", kIntentPrefix, name, value);
    return text;
}

// The file's bytes; std::nullopt with a reason when it cannot be read.
std::optional<std::string> readSmallFile(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // The size is checked before anything is read, so a large file is never loaded.
    if (size > kMaximumFileSize) {
        error = fmt::format("file is too large ({} bytes)", size);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

}  // namespace

InstanceStore::InstanceStore(std::filesystem::path directory, IntentDefinition definition)
    : directory_(std::move(directory)), definition_(std::move(definition)) {}

std::filesystem::path InstanceStore::defaultDirectory(std::string_view application) {
    return userConfigDirectory() / "areolux" / std::string(application);
}

// Accepts 1 to 64 letters, digits, '.', '_' and '-', not starting with '.'; this rules out '/',
// ".." and hidden files, so a checked name keeps pathFor inside the directory.
bool InstanceStore::isValidInstanceName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == '.') return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::filesystem::path InstanceStore::pathFor(std::string_view name) const {
    return directory_ / (std::string(name) + ".conf");
}

InstanceLoadResult InstanceStore::load(std::string_view name, const InstanceConfiguration& defaults) const {
    // A missing file is not an error: the defaults come back with found set to false.
    InstanceLoadResult result{defaults, false, {}};
    const auto path = pathFor(name);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return result;
    result.found = true;

    std::string problem;
    const auto text = readSmallFile(path, problem);
    InstanceConfiguration parsed = defaults;
    // The file's position and parameters replace those of the defaults instead of merging with
    // them; kind and family keep their defaults unless the file sets them.
    parsed.position.reset();
    parsed.parameters.clear();
    // A NUL byte marks the file as not text before any parsing.
    if (text && text->find('\0') != std::string::npos) problem = "not a text file";
    // When the read failed, problem already holds the reason and parsing is skipped.
    if (text && problem.empty()) problem = parse(*text, definition_, parsed);
    // With a non-empty default kind, a file of another kind is refused.
    if (problem.empty() && !defaults.kind.empty() && parsed.kind != defaults.kind) {
        problem = fmt::format("kind '{}' is not '{}'", parsed.kind, defaults.kind);
    }
    if (!problem.empty()) {
        // On any problem, found stays true and the configuration stays the defaults, with the path
        // and the reason in error.
        result.error = fmt::format("{}: {}; using the defaults", path.string(), problem);
        return result;
    }
    result.configuration = std::move(parsed);
    return result;
}

std::string InstanceStore::save(std::string_view name, const InstanceConfiguration& configuration) const {
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    if (ec) return fmt::format("{}: cannot create the directory: {}", directory_.string(), ec.message());

    const auto path = pathFor(name);
    if (std::filesystem::exists(path, ec)) {
        std::string problem;
        const auto text = readSmallFile(path, problem);
        InstanceConfiguration scratch;
        // Before a file that no longer parses is overwritten, a copy is kept as
        // <name>.conf.malformed, replacing any older copy; a failure to copy is ignored.
        if (text && !parse(*text, definition_, scratch).empty()) {
            std::filesystem::copy_file(path, path.string() + ".malformed",
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
    }

    QSaveFile file(QString::fromStdString(path.string()));
    const std::string text = serialise(configuration);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit()) {
        return fmt::format("{}: cannot be written: {}", path.string(), file.errorString().toStdString());
    }
    return {};
}

bool InstanceStore::remove(std::string_view name) const {
    std::error_code ec;
    std::filesystem::remove(pathFor(name), ec);
    // Success means the file is gone afterwards, so removing a missing instance returns true.
    return !std::filesystem::exists(pathFor(name), ec);
}

}  // namespace platform::widgetkit

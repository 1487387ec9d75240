/*
 * Checks that each folder of the tree depends only on what a layers table lets it use.
 * LayerTable::parse turns "folder: folders it may use" lines into rules and "forbid name: folders"
 * lines into bans; ruleFor picks a folder's rule, and allows follows may-use entries from rule to
 * rule through reaches. checkIncludes resolves every #include of every code file to a folder and
 * asks allows, while checkTargets does the same for build-target links read by parseTargetGraph,
 * and also reports exposed source folders and banned imported targets. Every finding is one
 * sentence appended to a Violations list, and cycles separately lists named folders that may use
 * each other.
 */
#include "layering_check.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

namespace areolux::layering {
namespace fs = std::filesystem;

namespace {

// Strips spaces, tabs and carriage returns, so CRLF files parse; a blank line becomes empty.
std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Drops a lone "-", which marks a rule that may use nothing; describe prints it back for an empty
// list.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string word; in >> word;) {
    if (word != "-") out.push_back(word);
  }
  return out;
}

bool isPattern(const std::string& pattern) { return pattern.size() > 2 && pattern.ends_with("/*"); }

std::string join(const std::vector<std::string>& items, const char* separator) {
  std::string out;
  for (const auto& item : items) {
    if (!out.empty()) out += separator;
    out += item;
  }
  return out;
}

}  // namespace

bool matches(const std::string& pattern, const std::string& folder) {
  if (!isPattern(pattern)) return pattern == folder;
  const std::string base = pattern.substr(0, pattern.size() - 2);
  return folder == base || folder.starts_with(base + "/");
}

std::optional<LayerTable> LayerTable::parse(const std::string& text, std::string& error) {
  LayerTable table;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    // Everything after '#' is a comment and is removed before trimming.
    line = trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    // The colon that ends the head; "::" belongs to an imported target's name.
    std::size_t colon = line.find(':');
    // Skips each "::" pair: in "forbid Foo::Bar: src" the colon after Bar ends the head.
    while (colon != std::string::npos && colon + 1 < line.size() && line[colon + 1] == ':') {
      colon = line.find(':', colon + 2);
    }
    if (colon == std::string::npos) {
      error = "line " + std::to_string(number) + ": no ':' in \"" + line + "\"";
      return std::nullopt;
    }
    const std::string head = trim(line.substr(0, colon));
    const auto tail = words(line.substr(colon + 1));
    // A ban names an imported target and the folders whose targets may not reach it; bans are not
    // rules, so they skip the one-folder and duplicate checks.
    if (head.starts_with("forbid ")) {
      table.bans_.push_back({trim(head.substr(7)), tail, number});
      continue;
    }
    if (head.find(' ') != std::string::npos || head.empty()) {
      error = "line " + std::to_string(number) + ": \"" + head + "\" is not one folder";
      return std::nullopt;
    }
    if (std::any_of(table.rules_.begin(), table.rules_.end(), [&](const auto& r) { return r.folder == head; })) {
      error = "line " + std::to_string(number) + ": a second rule for " + head;
      return std::nullopt;
    }
    table.rules_.push_back({head, tail, number});
  }
  return table;
}

const LayerRule* LayerTable::ruleFor(const std::string& folder) const {
  const LayerRule* best = nullptr;
  std::size_t bestLength = 0;
  for (const auto& rule : rules_) {
    if (rule.folder == folder) return &rule;
    if (isPattern(rule.folder) && matches(rule.folder, folder) && rule.folder.size() > bestLength) {
      best = &rule;
      bestLength = rule.folder.size();
    }
  }
  return best;
}

// Depth-first search; seen stops a folder being visited twice, so cycles in the table end, and a
// folder without a rule reaches nothing.
bool LayerTable::reaches(const std::string& from, const std::string& to, std::set<std::string>& seen) const {
  if (!seen.insert(from).second) return false;
  const LayerRule* rule = ruleFor(from);
  if (rule == nullptr) return false;
  for (const auto& used : rule->mayUse) {
    if (matches(used, to)) return true;
    // What a named folder may use in turn; a pattern names every ruled folder below it.
    std::vector<std::string> next;
    if (!isPattern(used)) {
      next.push_back(used);
    } else {
      for (const auto& other : rules_) {
        if (!isPattern(other.folder) && matches(used, other.folder)) next.push_back(other.folder);
      }
    }
    for (const auto& folder : next) {
      if (reaches(folder, to, seen)) return true;
    }
  }
  return false;
}

// A folder may always use itself.
bool LayerTable::allows(const std::string& from, const std::string& to) const {
  if (from == to) return true;
  std::set<std::string> seen;
  return reaches(from, to, seen);
}

std::string LayerTable::describe(const LayerRule& rule) {
  return "rule \"" + rule.folder + ": " + (rule.mayUse.empty() ? "-" : join(rule.mayUse, " ")) +
         "\" (layers.txt line " + std::to_string(rule.line) + ")";
}

// For each named rule and each named folder it uses, checks whether that folder reaches back; with
// "a: b" and "b: a" both "a and b" and "b and a" are reported.
std::vector<std::string> LayerTable::cycles() const {
  std::vector<std::string> out;
  for (const auto& rule : rules_) {
    if (isPattern(rule.folder)) continue;  // programs, tools and tests may use their own kind
    for (const auto& used : rule.mayUse) {
      std::set<std::string> seen;
      if (used != rule.folder && !isPattern(used) && reaches(used, rule.folder, seen)) {
        out.push_back(rule.folder + " and " + used + " may use each other");
      }
    }
  }
  return out;
}

namespace {

const std::set<std::string> kCodeExtensions = {".h", ".hpp", ".c", ".cc", ".cpp"};

// The file's directory relative to the root, with forward slashes.
std::string folderOf(const fs::path& root, const fs::path& file) {
  return fs::relative(file.parent_path(), root).generic_string();
}

// The folder of the header an include names, or nothing for a header from outside the tree.
std::optional<std::string> includedFolder(const fs::path& root, const fs::path& file, const std::string& name) {
  // Tried in order: next to the including file, then under src, tests, tools and the root; the
  // first existing file wins.
  const fs::path candidates[] = {file.parent_path() / name, root / "src" / name, root / "tests" / name,
                                 root / "tools" / name, root / name};
  for (const auto& candidate : candidates) {
    std::error_code error;
    if (fs::is_regular_file(candidate, error)) {
      return folderOf(root, fs::weakly_canonical(candidate));
    }
  }
  // No file found but its directory exists under src: the header is taken as generated there, so
  // "imaging/x.h" belongs to "src/imaging"; anything else, such as a system header, is ignored.
  const fs::path directory = fs::path(name).parent_path();
  if (!directory.empty() && fs::is_directory(root / "src" / directory)) {
    return ("src" / directory).generic_string();  // a header the build generates
  }
  return std::nullopt;
}

}  // namespace

Violations checkIncludes(const fs::path& sourceRoot, const std::vector<std::string>& topFolders,
                         const LayerTable& table) {
  // The root is canonical so that relative paths of canonical candidates come out within it.
  const fs::path root = fs::weakly_canonical(sourceRoot);
  // Captures the name between quotes or angle brackets, allowing spaces around '#'.
  const std::regex include(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
  Violations out;
  std::set<std::string> unruled;
  for (const auto& top : topFolders) {
    if (!fs::is_directory(root / top)) continue;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      if (entry.is_regular_file() && kCodeExtensions.count(entry.path().extension().string())) {
        files.push_back(entry.path());
      }
    }
    // Sorted so the findings come out in a stable order.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      const std::string folder = folderOf(root, file);
      const LayerRule* rule = table.ruleFor(folder);
      if (rule == nullptr) {
        // A folder without a rule is reported once, and its files are not scanned.
        if (unruled.insert(folder).second) out.push_back(folder + ": no rule in layers.txt for this folder");
        continue;
      }
      std::ifstream in(file);
      int number = 0;
      for (std::string line; std::getline(in, line);) {
        ++number;
        std::smatch match;
        if (!std::regex_search(line, match, include)) continue;
        const auto target = includedFolder(root, file, match[1].str());
        if (!target || table.allows(folder, *target)) continue;
        out.push_back(fs::relative(file, root).generic_string() + ":" + std::to_string(number) + ": includes \"" +
                      match[1].str() + "\" from " + *target + ", which " + LayerTable::describe(*rule) +
                      " does not allow");
      }
    }
  }
  return out;
}

// Each line is name|folder|…|links|exposed folders, with links and folders comma-separated; field
// 2 is not read, lines under three fields are skipped, and a repeated name keeps its last line.
TargetGraph parseTargetGraph(const std::string& text) {
  TargetGraph graph;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string field; std::getline(parts, field, '|');) fields.push_back(field);
    if (fields.size() < 3) continue;
    const auto list = [&](std::size_t index) {
      std::vector<std::string> items;
      std::istringstream text(index < fields.size() ? fields[index] : "");
      for (std::string item; std::getline(text, item, ',');) {
        if (!item.empty()) items.push_back(item);
      }
      return items;
    };
    Target target{fields[1], list(3), list(4)};
    graph[fields[0]] = target;
  }
  return graph;
}

Violations checkTargets(const TargetGraph& graph, const LayerTable& table) {
  Violations out;
  for (const auto& [name, target] : graph) {
    const LayerRule* rule = table.ruleFor(target.folder);
    if (rule == nullptr) {
      out.push_back("target " + name + " in " + target.folder + ": no rule in layers.txt for this folder");
      continue;
    }
    for (const auto& link : target.links) {
      const auto used = graph.find(link);
      // Links to names outside the graph, imported targets, are left to the bans below.
      if (used == graph.end() || table.allows(target.folder, used->second.folder)) continue;
      out.push_back("target " + name + " (" + target.folder + ") links " + link + " (" + used->second.folder +
                    "), which " + LayerTable::describe(*rule) + " does not allow");
    }
  }
  for (const auto& [name, target] : graph) {
    // Only targets in src or below are held to this, and each exposed folder is one finding.
    if (!matches("src/*", target.folder)) continue;
    for (const auto& folder : target.exposedSourceFolders) {
      out.push_back("target " + name + " (" + target.folder + ") exposes the source folder " + folder +
                    " to what links it; a library of src/ exposes its own headers (areolux_public_headers)");
    }
  }
  // Imported targets reached through the project's own link graph.
  for (const auto& ban : table.bans()) {
    for (const auto& [name, target] : graph) {
      // Only targets in one of the ban's folders are searched.
      if (std::none_of(ban.folders.begin(), ban.folders.end(),
                       [&](const auto& folder) { return matches(folder, target.folder); })) {
        continue;
      }
      std::vector<std::string> path{name};
      std::set<std::string> seen{name};
      // Depth-first search along links: path holds the chain from the start, seen stops revisits,
      // and a link outside the graph is followed only if it is the banned name itself.
      std::function<bool(const std::string&)> reachesBanned = [&](const std::string& current) {
        for (const auto& link : graph.at(current).links) {
          if (link == ban.imported) {
            path.push_back(link);
            return true;
          }
          if (graph.count(link) && seen.insert(link).second) {
            path.push_back(link);
            if (reachesBanned(link)) return true;
            path.pop_back();
          }
        }
        return false;
      };
      // The chain reads like "app -> core -> Imported::Lib".
      if (reachesBanned(name)) {
        out.push_back("target " + name + " (" + target.folder + ") links " + ban.imported + " through " +
                      join(path, " -> ") + ", which \"forbid " + ban.imported + "\" (layers.txt line " +
                      std::to_string(ban.line) + ") does not allow");
      }
    }
  }
  return out;
}

}  // namespace areolux::layering

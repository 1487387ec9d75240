#pragma once

// The layering check: a table of which folder may use which (tests/layering/layers.txt), and the
// two kinds of edge it judges — an #include from a file to a header in another folder, and a
// link from a target to another target or to an imported library. Folders are paths relative
// to the source tree ("src/globe/view", "tests/app").

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace areolux::layering {

// One rule of the table: the folder pattern it governs and what that folder may use.
// A pattern is a folder, or "<folder>/*" for the folder and everything below it.
struct LayerRule {
  std::string folder;
  std::vector<std::string> mayUse;
  int line = 0;  // in the table, from 1
};

// "forbid <imported target>: <folder>...": no target of those folders links it, even through
// other targets of the project.
struct LinkBan {
  std::string imported;
  std::vector<std::string> folders;
  int line = 0;
};

class LayerTable {
 public:
  // Reads the table text; on a malformed line, returns no table and says why in `error`.
  static std::optional<LayerTable> parse(const std::string& text, std::string& error);

  // The most precise rule for the folder (an exact rule before any pattern, a longer pattern
  // before a shorter one), or none when the table forgets the folder.
  const LayerRule* ruleFor(const std::string& folder) const;

  // Whether `from` may use `to`: the same folder, a folder its rule names, or one those may use.
  bool allows(const std::string& from, const std::string& to) const;

  // The rule as it reads in the table, with its line, for messages.
  static std::string describe(const LayerRule& rule);

  // Folders whose rules reach back to themselves through other folders' rules.
  std::vector<std::string> cycles() const;

  const std::vector<LinkBan>& bans() const { return bans_; }

 private:
  bool reaches(const std::string& from, const std::string& to, std::set<std::string>& seen) const;

  std::vector<LayerRule> rules_;
  std::vector<LinkBan> bans_;
};

// Whether a folder falls under a pattern ("src/platform/*" holds "src/platform/scene/gl").
bool matches(const std::string& pattern, const std::string& folder);

// One edge that breaks the table, said as a sentence naming the file or target and the rule.
using Violations = std::vector<std::string>;

// Every #include of every C and C++ file under the given top folders of `sourceRoot` whose
// header lies in another folder that the including folder may not use. Quoted includes are
// looked up as the compiler would for this tree: beside the file, then from src/, tests/,
// tools/ and the source root; a path that names a folder of src/ whose header is generated at
// build time counts as that folder.
Violations checkIncludes(const std::filesystem::path& sourceRoot, const std::vector<std::string>& topFolders,
                         const LayerTable& table);

// One target of the configured graph.
struct Target {
  std::string folder;
  std::vector<std::string> links;
  std::vector<std::string> exposedSourceFolders;  // public include directories in the source tree
};
using TargetGraph = std::map<std::string, Target>;

// Reads the graph the configure step writes (one target a line:
// name|folder|type|link,link...|exposed folder,...).
TargetGraph parseTargetGraph(const std::string& text);

// Links between the project's targets that break the table, imported targets linked where a
// "forbid" rule bans them, and libraries of src/ that expose a folder of the source tree (which
// would make every header below it includable) instead of their own headers.
Violations checkTargets(const TargetGraph& graph, const LayerTable& table);

}  // namespace areolux::layering

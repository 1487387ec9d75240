#pragma once
// Command lines of the command-line tools, read with CLI11 under the project's convention:
//   -h, --help   the help on standard output; exit status 0
//   --version    "<program> <project version>" on standard output; exit status 0
//   a mistake    one line "<program>: <what is wrong, naming the argument>" on standard
//                error; exit status 2
// A tool builds its CLI::App with makeApp(), adds its options and subcommands, and calls
// parse(); when parse() returns a status the tool exits with it at once.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::commandline {

inline constexpr int kExitUsage = 2;

// An application named `program` (as it is typed) with -h/--help and --version. Options
// added to it are not allowed more than once, unless an option says otherwise.
std::unique_ptr<CLI::App> makeApp(const std::string& program, const std::string& description);

// Parses `arguments` (without the program name). Returns the exit status when the program
// must stop now: 0 after writing the help or the version to `out`, kExitUsage after writing
// the one error line to `err`. std::nullopt when the command line is good.
std::optional<int> parse(CLI::App& app, std::vector<std::string> arguments, std::FILE* out = stdout,
                         std::FILE* err = stderr);
std::optional<int> parse(CLI::App& app, int argc, const char* const* argv, std::FILE* out = stdout,
                         std::FILE* err = stderr);

// For mistakes found after parsing (values that only make sense together): writes
// "<program>: <message>" to `err` and returns kExitUsage.
int usageError(const CLI::App& app, const std::string& message, std::FILE* err = stderr);

}  // namespace platform::commandline

#pragma once
// mars-measure: lengths, azimuths, areas and the layers' profile of a path on Mars, from a
// terminal. The logic is a library so that tests run it in-process.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace measure::cli {

inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_FAILURE_TO_RUN = 1;  // the resources or the output failed; one line on `err`
inline constexpr int EXIT_USAGE = 2;           // a bad argument or point; one line on `err` names it

// Runs mars-measure with `arguments` (without the program name). `resources` is the resource
// directory holding regions.db (for names) and surface_grids.bin (for profiles); none: names
// and profiles are refused. Results go to `out`, the one error line to `err`.
int run(std::span<const std::string_view> arguments, const std::optional<std::filesystem::path>& resources,
        std::FILE* out, std::FILE* err);

}  // namespace measure::cli

#pragma once

#include <cstdio>
#include <span>
#include <string_view>

namespace marstime::cli {

// Exit statuses of `mars-time`.
inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_USAGE = 2;  // a bad argument; one line on `err` names it

// Runs `mars-time` with `arguments` (without the program name). `now` is the current instant
// in seconds since 1970, used when no --at is given. Results go to `out`, argument errors to
// `err`. The leap-second table's diagnostic line for instants before 1961 goes to standard
// output, ahead of the results.
int run(std::span<const std::string_view> arguments, double now, std::FILE* out, std::FILE* err);

}  // namespace marstime::cli

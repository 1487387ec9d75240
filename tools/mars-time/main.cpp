#include "mars_time_cli.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const double now = std::chrono::duration<double>(sinceEpoch).count();
    int status = 0;
    try {
        status = marstime::cli::run(arguments, now, stdout, stderr);
    } catch (const std::exception& error) {  // fmt reports failed writes by throwing
        std::fprintf(stderr, "mars-time: %s\n", error.what());
        return 1;
    }
    // A full disk or a closed pipe must not pass for success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("mars-time: cannot write the output\n", stderr);
        return 1;
    }
    return status;
}

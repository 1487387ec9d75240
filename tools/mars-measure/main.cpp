#include "mars_measure_cli.h"

#include "platform/resources/resource_directory.h"

#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    int status = 0;
    try {
        status = measure::cli::run(arguments, platform::ResourceDirectory::located(), stdout, stderr);
    } catch (const std::exception& error) {  // fmt reports failed writes by throwing
        std::fprintf(stderr, "mars-measure: %s\n", error.what());
        return measure::cli::EXIT_FAILURE_TO_RUN;
    }
    // A full disk or a closed pipe must not pass for success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("mars-measure: cannot write the output\n", stderr);
        return measure::cli::EXIT_FAILURE_TO_RUN;
    }
    return status;
}

#include "mars_time_cli.h"

#include <chrono>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const double now = std::chrono::duration<double>(sinceEpoch).count();
    return marstime::cli::run(arguments, now, stdout, stderr);
}

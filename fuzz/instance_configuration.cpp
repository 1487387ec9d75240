// Fuzz target: the widget host's instance configuration files. What the reader accepts must be
// written back and read back the same; what it refuses must survive the next save beside the
// new file, so that a hand edit gone wrong is never lost.
// Links: platform_widgetkit widget

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/widgetkit/instance_store.h"
#include "support/fuzz_check.h"
#include "support/scratch_directory.h"
#include "widget/mars_day_configuration_intent.h"

namespace fs = std::filesystem;
using namespace platform::widgetkit;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const InstanceStore store(scratchDirectory(), widget::MarsDayConfigurationIntent::definition());
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fs::remove(scratchDirectory() / "fuzz.conf.malformed");
    const fs::path file = writeScratchFile("fuzz.conf", bytes);
    FUZZ_CHECK(file == store.pathFor("fuzz"), "the store looks for %s", store.pathFor("fuzz").c_str());

    InstanceConfiguration defaults;
    defaults.kind = "MarsDay";
    const InstanceLoadResult loaded = store.load("fuzz", defaults);
    FUZZ_CHECK(loaded.found, "the file was not found");
    FUZZ_CHECK(loaded.error.find('\n') == std::string::npos, "the error is more than one line: %s",
               loaded.error.c_str());

    if (loaded.error.empty()) {
        FUZZ_CHECK(store.save("fuzz", loaded.configuration).empty(), "an accepted configuration cannot be saved");
        FUZZ_CHECK(!fs::exists(file.string() + ".malformed"), "a good file was kept as malformed");
        const InstanceLoadResult again = store.load("fuzz", defaults);
        FUZZ_CHECK(again.error.empty(), "what was written does not read back: %s", again.error.c_str());
        FUZZ_CHECK(again.configuration == loaded.configuration, "the configuration changed on its way back");
    } else {
        FUZZ_CHECK(loaded.configuration == defaults, "a refused file did not give the defaults");
        FUZZ_CHECK(store.save("fuzz", defaults).empty(), "the defaults cannot be saved");
        FUZZ_CHECK(readFile(file.string() + ".malformed") == bytes, "the refused file was lost on save (%s)",
                   loaded.error.c_str());
    }
    return 0;
}

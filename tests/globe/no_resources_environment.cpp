// The globe's unit tests build scenes from their meshes alone: they point the resource
// directory at an empty folder before any lookup, so that no picture is decoded. Scenes then
// build in milliseconds, also under the sanitizers. The pictures themselves are covered by the
// offscreen render test, which uses the shipped resources.

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

namespace {

class NoResourcesEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        const std::filesystem::path empty = std::filesystem::temp_directory_path() / "globe-tests-no-resources";
        std::filesystem::create_directories(empty);
        ::setenv("AREOLUX_RESOURCES", empty.c_str(), 1);
    }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new NoResourcesEnvironment);

}  // namespace

/*
 * Exercises ResourceDirectory against a small temporary tree. It covers lookup by name and type in
 * the root and its subdirectories, the refusal of names and types that would reach outside the
 * root, the environment variable that sets the location, and an empty root. Each test builds a
 * fresh tree and removes it afterwards.
 */
#include "platform/resources/resource_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;
using platform::ResourceDirectory;

namespace {

class ResourceDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart, and remove_all clears any tree of the same
        // name before the tree is rebuilt.
        root = fs::temp_directory_path() / ("areolux-resources-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "maps");
        fs::create_directories(root / "widget");
        touch(root / "regions.db");
        touch(root / "maps" / "mola_elevation.jpg");
        touch(root / "widget" / "mola_elevation.jpg");  // a later subdirectory loses
        touch(root / "README");
        // This file lies beside the root, not inside it, so only a lookup that climbs out with
        // '..' could reach it.
        touch(root.parent_path() / "secret.db");
    }
    void TearDown() override { fs::remove_all(root); }
    static void touch(const fs::path& p) { std::ofstream(p) << "x"; }
    fs::path root;
};

TEST_F(ResourceDirectoryTest, FindsByNameAndTypeInRootThenSubdirectoriesInOrder) {
    ResourceDirectory dir(root);
    EXPECT_EQ(dir.find("regions", "db"), root / "regions.db");
    EXPECT_EQ(dir.find("mola_elevation", "jpg"), root / "maps" / "mola_elevation.jpg");
    // An empty type matches a file with no extension.
    EXPECT_EQ(dir.find("README", ""), root / "README");
    EXPECT_FALSE(dir.find("regions", "sqlite"));
    // maps exists under root, but only as a directory, so it is not found.
    EXPECT_FALSE(dir.find("maps", ""));  // directories are not resources
    // No png exists anywhere, so the jpg under maps is the one returned.
    EXPECT_EQ(dir.findAny("mola_elevation", {"png", "jpg"}), root / "maps" / "mola_elevation.jpg");
}

TEST_F(ResourceDirectoryTest, RefusesNamesThatLeaveTheDirectory) {
    ResourceDirectory dir(root);
    for (const char* name : {"../secret", "..", ".", "", "maps/mola_elevation", "/etc/passwd",
                             "..\\secret", "a\nb"}) {
        EXPECT_FALSE(dir.find(name, "db")) << name;
        EXPECT_FALSE(ResourceDirectory::isSafeComponent(name)) << name;
    }
    // The type is checked as strictly as the name: separators or '..' in the type find nothing.
    EXPECT_FALSE(dir.find("secret", "/../../secret.db"));
    EXPECT_FALSE(dir.find("regions", "db/.."));
    // A space and a dot inside a single name are accepted.
    EXPECT_TRUE(ResourceDirectory::isSafeComponent("Gale crater.jpg"));
}

TEST_F(ResourceDirectoryTest, EnvironmentVariableOverridesTheLocation) {
    // The old value is copied into keep at once, because later setenv calls may invalidate the
    // pointer getenv returned.
    const char* saved = std::getenv("AREOLUX_RESOURCES");
    std::string keep = saved ? saved : "";
    ::setenv("AREOLUX_RESOURCES", root.c_str(), 1);
    EXPECT_EQ(ResourceDirectory::located(), root);
    ::setenv("AREOLUX_RESOURCES", (root / "missing").c_str(), 1);
    // A location that does not exist yields no directory.
    EXPECT_FALSE(ResourceDirectory::located());
    if (saved) ::setenv("AREOLUX_RESOURCES", keep.c_str(), 1); else ::unsetenv("AREOLUX_RESOURCES");
}

TEST(ResourceDirectoryEmpty, EmptyRootFindsNothing) {
    // A default-constructed path as the root finds nothing.
    EXPECT_FALSE(ResourceDirectory(fs::path()).find("regions", "db"));
}

}  // namespace

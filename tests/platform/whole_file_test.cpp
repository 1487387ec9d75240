// Files written whole or not at all: the new contents replace the old in one step, a link at
// the target is replaced rather than followed, a name planted where the temporary file goes is
// never written through, and a failure half way (a file size limit) leaves the old file as it
// was and nothing beside it.
#include "platform/foundation/whole_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "folder_listing.h"

namespace fs = std::filesystem;

namespace {

class WholeFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("areolux-whole-file-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static void put(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::span<const std::uint8_t> bytes(const std::string& text) {
        return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    }
    fs::path dir;
};

TEST_F(WholeFile, WritesAndReplacesInOneStep) {
    const fs::path target = dir / "picture.png";
    EXPECT_EQ(platform::writeWholeFile(target, bytes("first")), std::nullopt);
    EXPECT_EQ(read(target), "first");
    EXPECT_EQ(platform::writeWholeFile(target, bytes("second, longer")), std::nullopt);
    EXPECT_EQ(read(target), "second, longer");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"picture.png"});
}

TEST_F(WholeFile, ALinkAtTheTargetIsReplacedNeverWrittenThrough) {
    const fs::path victim = dir / "victim.txt", target = dir / "out.png";
    put(victim, "precious");
    fs::create_symlink(victim, target);
    EXPECT_EQ(platform::writeWholeFile(target, bytes("picture")), std::nullopt);
    EXPECT_EQ(read(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(read(target), "picture");
}

TEST_F(WholeFile, ANamePlantedWhereTheTemporaryFileGoesIsLeftAlone) {
    const fs::path victim = dir / "victim.txt", target = dir / "out.png";
    put(victim, "precious");
    // The first name the writer would try, as someone who can predict it would plant it.
    fs::create_symlink(victim, target.string() + ".partial-" + std::to_string(::getpid()) + "-0");
    EXPECT_EQ(platform::writeWholeFile(target, bytes("picture")), std::nullopt);
    EXPECT_EQ(read(victim), "precious");
    EXPECT_EQ(read(target), "picture");
}

TEST_F(WholeFile, AFailureHalfWayLeavesTheOldFileAndNothingElse) {
    const fs::path target = dir / "out.png";
    put(target, "old picture");
    // A file size limit makes the write fail part of the way through, as a full disk would.
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string big(100'000, 'x');
    const auto failure = platform::writeWholeFile(target, bytes(big));
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find(target.string()), std::string::npos) << *failure;
    EXPECT_EQ(read(target), "old picture");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"out.png"});
}

TEST_F(WholeFile, AFailingWriterLeavesTheOldFile) {
    const fs::path target = dir / "out.png";
    put(target, "old picture");
    const auto failure = platform::writeWholeFile(target, [](int descriptor) -> std::optional<std::string> {
        if (::write(descriptor, "half", 4) != 4) return "the write failed";
        return "the encoder ran out of memory";
    });
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("the encoder ran out of memory"), std::string::npos);
    EXPECT_EQ(read(target), "old picture");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"out.png"});
}

TEST_F(WholeFile, RefusesFoldersAndMissingFoldersWithTheirName) {
    const auto folder = platform::writeWholeFile(dir, bytes("x"));
    ASSERT_TRUE(folder);
    EXPECT_NE(folder->find("is a folder"), std::string::npos) << *folder;
    const auto missing = platform::writeWholeFile(dir / "no-such-folder" / "out.png", bytes("x"));
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("no-such-folder"), std::string::npos) << *missing;
}

}  // namespace

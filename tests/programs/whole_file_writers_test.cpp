// The programs that write pictures write them whole or not at all: a link planted at the output
// is replaced, never written through, and a failure half way (a file size limit, as a full disk
// would) leaves the old output as it was and no partial file beside it. Runs in its own X
// server: the globe and model snapshots draw with OpenGL.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <unistd.h>

#include "folder_listing.h"
#include "program_list.h"

namespace fs = std::filesystem;

namespace {

struct Writer {
    std::string program;
    std::vector<std::string> arguments;  // "OUT" stands for the output file
};

// Each program's way of writing a picture; every one is large enough to pass 8 KB.
const Writer kWriters[] = {
    {"solwidget", {"render", "--family", "large", "--scale", "3", "--at", "2024-01-01T00:00:00Z", "--out", "OUT"}},
    {"areolux-preview", {"--snapshot", "OUT", "--size", "400x300", AREOLUX_TEST_RESOURCE_DIR "/Phobos.usdz"}},
    {"globe-snapshot", {"--out", "OUT", "--size", "320x200"}},
    {"uq-scope", {AREOLUX_TEST_RESOURCE_DIR "/maps/mola_elevation.jpg", "--out", "OUT"}},
};

std::string pathOf(const std::string& program) {
    for (const Program& p : registeredPrograms())
        if (p.name == program) return p.path;
    return program;
}

std::string commandFor(const Writer& writer, const fs::path& out) {
    std::vector<std::string> arguments = writer.arguments;
    for (std::string& a : arguments)
        if (a == "OUT") a = out.string();
    return commandLine(pathOf(writer.program), arguments);
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class WholeFileWriters : public ::testing::TestWithParam<Writer> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("areolux-writers-" + std::to_string(::getpid()) + "-" + GetParam().program);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_P(WholeFileWriters, ReplaceALinkAtTheOutputAndNeverWriteThroughIt) {
    const fs::path victim = dir / "victim.txt", out = dir / "out.png";
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, out);
    const ProgramRun run = runCommand(commandFor(GetParam(), out));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(contents(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(out));
    EXPECT_FALSE(QImage(QString::fromStdString(out.string())).isNull());
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"out.png", "victim.txt"}));
}

TEST_P(WholeFileWriters, LeaveTheOldOutputWhenTheWriteFailsHalfWay) {
    const fs::path out = dir / "out.png";
    std::ofstream(out) << "the old picture";
    // Writes past 8 KB fail (SIGXFSZ ignored, so the write returns an error as on a full disk).
    const ProgramRun run = runCommand("bash -c " + shellQuoted("trap '' XFSZ; ulimit -f 8; exec " + commandFor(GetParam(), out)));
    EXPECT_NE(run.status, 0);
    EXPECT_THAT(run.err, ::testing::HasSubstr(out.string())) << run.err;
    EXPECT_EQ(contents(out), "the old picture");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"out.png"});
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, WholeFileWriters, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& info) {
                             std::string name = info.param.program;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace

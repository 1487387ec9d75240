// The areolux program's command line, as a user types it.

#include "program_run.h"

#include <gtest/gtest.h>

namespace {

// AREOLUX_PROGRAM is a preprocessor macro holding the program's path; each run passes through the
// shell, so it is quoted before use.
const std::string program = AREOLUX_PROGRAM;

TEST(AreoluxProgram, HelpAndVersionExitZero)
{
    const ProgramRun help = runCommand(shellQuoted(program) + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: "), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    EXPECT_EQ(help.out.find("startup-report"), std::string::npos);  // not for users
    EXPECT_EQ(help.out.find("platform"), std::string::npos);

    const ProgramRun version = runCommand(shellQuoted(program) + " --version");
    EXPECT_EQ(version.status, 0);
    // String literal concatenation builds the exact expected text: name, one space, the version,
    // one newline, and nothing else.
    EXPECT_EQ(version.out, "areolux " AREOLUX_VERSION "\n");
}

TEST(AreoluxProgram, UnknownArgumentsAreRefusedOnOneLineWithStatusTwo)
{
    // A bare file name and a known option given a value are refused just like an unknown option.
    for (const char* arguments : {"--no-such-option", "somefile.db", "--help=yes"}) {
        const ProgramRun run = runCommand(shellQuoted(program) + " " + arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
        ASSERT_FALSE(run.err.empty()) << arguments;
        // The first newline is the last character only when the message has exactly one line, e.g.
        // "areolux: x\n" has size 11 and its newline at 10.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;  // one line
        // rfind from position 0 only matches at the start, so this checks the prefix.
        EXPECT_EQ(run.err.rfind("areolux: ", 0), 0u) << run.err;
    }
}

TEST(AreoluxProgram, WithoutADisplayItSaysSo)
{
    // Status 1 for a missing display keeps it apart from status 2 for bad arguments.
    const ProgramRun run = runCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + shellQuoted(program));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
}

}  // namespace

// Every program follows one command-line convention, with no display and none of our
// environment: --help and --version answer on standard output with status 0; an unknown option
// or a bad value is one line on standard error that names the argument, status 2, and nothing
// on standard output.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "program_list.h"

// Test names and failures show the program's name.
void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The display and our resource directory stay out, so that answering the command line
// provably needs neither.
ProgramRun runPlain(const Program& program, const std::vector<std::string>& arguments) {
    // env -u drops each named variable, so the program gets no display, no Qt platform choice and
    // no resource directory from the shell that runs the tests.
    return runCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u AREOLUX_RESOURCES " +
                      commandLine(program.path, arguments));
}

// Counts newline characters, so "x: bad\n" is one line, and text with no newline counts as zero
// lines.
std::size_t lineCount(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

class CommandLineConvention : public ::testing::TestWithParam<Program> {};

// --help must succeed with a usage text of more than three lines that mentions --version, and -h
// must print exactly the same text.
TEST_P(CommandLineConvention, HelpDescribesTheProgram) {
    const ProgramRun run = runPlain(GetParam(), {"--help"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("Usage"));
    EXPECT_THAT(run.out, HasSubstr("--version"));
    EXPECT_GT(lineCount(run.out), 3u);
    EXPECT_EQ(runPlain(GetParam(), {"-h"}).out, run.out);
    // Qt's parser knows --help-all too; where it exists it is the help, elsewhere an unknown option.
    const ProgramRun all = runPlain(GetParam(), {"--help-all"});
    // Either answer passes, but an unknown --help-all must still keep the unknown-option rule:
    // status 2, with the option named on standard error.
    if (all.status == 0) {
        EXPECT_THAT(all.out, HasSubstr("Usage"));
    } else {
        EXPECT_EQ(all.status, 2);
        EXPECT_THAT(all.err, HasSubstr("--help-all"));
    }
}

// The whole output must be the program's name, a space, the project version and one newline, with
// nothing else.
TEST_P(CommandLineConvention, VersionIsTheProjectVersion) {
    const ProgramRun run = runPlain(GetParam(), {"--version"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, GetParam().name + " " + PROJECT_VERSION_TEXT + "\n");
}

// Three kinds of unknown option: a bare one, one with a value, and one that begins like --help,
// which must not be taken for it.
TEST_P(CommandLineConvention, AnUnknownOptionIsOneLineAndStatusTwo) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--no-such-option"}, {"--no-such-option=3"}, {"--help-me"}}) {
        const ProgramRun run = runPlain(GetParam(), arguments);
        SCOPED_TRACE(arguments.front());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_THAT(run.err, StartsWith(GetParam().name + ": "));
        // The part before '=' must appear, so for "--no-such-option=3" that is "--no-such-option".
        // Without an '=', find gives npos and substr keeps the whole argument.
        EXPECT_THAT(run.err, HasSubstr(arguments.front().substr(0, arguments.front().find('='))));
        EXPECT_EQ(lineCount(run.err), 1u) << run.err;
    }
}

// A bad value for each program, and the words its error line must contain.
const std::map<std::string, std::vector<std::pair<std::vector<std::string>, std::string>>> kBadValues = {
    {"mars-time", {{{"--at", "yesterday"}, "--at"}, {{"--west-longitude", "400"}, "--west-longitude"}}},
    {"catalogue-tool", {{{"dump"}, "--db"}, {{"parse-location"}, "TEXT"}, {{"teleport"}, "teleport"},
                        {{"search", "gale", "--limit", "0"}, "--limit"}}},
    {"uq3d-export", {{{"sphere", "1", "x", "2"}, "\"x\""}, {{"cone", "1", "--format", "xml"}, "xml"}}},
    {"mars-measure", {{{"1,2"}, "POINT"}, {{"--profile", "1", "0,0", "1,1"}, "--profile"}, {{"0,0", "91,0"}, "'91'"}}},
    {"solwidget", {{{"print", "--rover", "9"}, "--rover"}, {{"render", "--scale", "99", "--out", "x.png"}, "--scale"},
                   {{"--instance", "../x"}, "--instance"}, {{"teleport"}, "teleport"}}},
    {"globe-snapshot", {{{"--out", "x.png", "--size", "0x0"}, "--size"}, {{"--out", "x.png", "--map", "-1"}, "--map"},
                        {{"--size", "10x10"}, "--out"}, {{"--out", "x.png", "--landmark", "gale", "--select", "1"}, "--landmark"}}},
    {"dot-looks", {{{}, "RESOURCES"}, {{"a", "b"}, "\"b\""}}},
    {"moon-models", {{{}, "OUTPUT"}}},
    {"regions-sql", {{{}, "MARS-FEATURES.CSV"}}},
    {"mars-maps", {{{"data"}, "RESOURCES"}}},
    {"mars-labels", {{{"data"}, "RESOURCES"}}},
    {"landmark-pictures", {{{"regions.db", "maps"}, "OUTPUT"}}},
    {"asset-review", {{{}, "RESOURCES"}}},
    {"areolux", {{{"somefile.db"}, "somefile.db"}, {{"--help=yes"}, "--help"}}},
    {"areolux-preview", {{{"--snapshot", "x.jpg", "file.usdz"}, "--snapshot"}, {{"--size"}, "--size"}}},
    {"uq-scope", {{{"in.png", "--out", "x.png", "--type", "vivid"}, "--type"}, {{"in.png"}, "--out"},
                  {{"in.png", "--histogram", "--out", "x.png"}, "--out"}}},
};

// A program with no entry in kBadValues is skipped, not failed. An empty argument list is itself a
// case: running with no arguments must be refused and name what is missing, such as RESOURCES.
TEST_P(CommandLineConvention, ABadValueIsOneLineNamingItAndStatusTwo) {
    const auto cases = kBadValues.find(GetParam().name);
    if (cases == kBadValues.end()) GTEST_SKIP() << "no bad-value cases for " << GetParam().name;
    // `mentions` must be a substring of the error line, usually the option or value at fault.
    for (const auto& [arguments, mentions] : cases->second) {
        const ProgramRun run = runPlain(GetParam(), arguments);
        SCOPED_TRACE(mentions);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_THAT(run.err, StartsWith(GetParam().name + ": "));
        EXPECT_THAT(run.err, HasSubstr(mentions));
        EXPECT_EQ(lineCount(run.err), 1u) << run.err;
    }
}

// Test names come from program names with '-' replaced by '_', since gtest accepts only letters,
// digits and underscores in a parameter's name.
INSTANTIATE_TEST_SUITE_P(EveryProgram, CommandLineConvention, ::testing::ValuesIn(registeredPrograms()),
                         [](const ::testing::TestParamInfo<Program>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Each listed name must be registered; further registered programs are allowed. A program left out
// of registeredPrograms fails here, while the parameterized tests would simply never run for it.
TEST(CommandLineConvention, EveryProgramOfTheProjectIsRegistered) {
    std::vector<std::string> names;
    for (const Program& program : registeredPrograms()) names.push_back(program.name);
    for (const char* expected : {"areolux", "areolux-preview", "mars-time", "mars-measure", "catalogue-tool", "uq3d-export",
                                 "uq-scope", "solwidget", "globe-snapshot",
                                 "dot-looks", "moon-models", "regions-sql", "mars-maps", "mars-labels",
                                 "landmark-pictures", "asset-review"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    }
}

}  // namespace

// The solwidget program end to end: print, render (leaves one PNG per family in the build
// tree), bad arguments, and a malformed instance file.

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The environment is taken by value, so the variables inserted here do not leak into the caller's
// copy.
ProgramRun solwidget(const QStringList& arguments, QProcessEnvironment environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("AREOLUX_RESOURCES", AREOLUX_TEST_RESOURCE_DIR);
    process.setProcessEnvironment(environment);
    process.start(SOLWIDGET_PROGRAM, arguments);
    // A hung program fails the test after 30 seconds, and whatever exit code and output exist are
    // still returned.
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(SolwidgetProgram, PrintsTheWidgetText) {
    const struct {
        const char* rover;
        const char* text;
    } cases[] = {
        {"0", "PERSEVERANCE Sol 1018 19:23\n"},
        {"1", "OPPORTUNITY Sol 7087 13:12\n"},
        {"2", "CURIOSITY Sol 4053 23:23\n"},
        {"3", "PERSEVERANCE Sol 1018 19:23\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = solwidget({"print", "--rover", c.rover, "--at", "2024-01-01T00:00:00Z"});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, c.text);
    }
    // Without an offset the instant is UTC; with one it is honoured.
    EXPECT_EQ(solwidget({"print", "--rover", "2", "--at", "2024-01-01T00:00:00"}).out, "CURIOSITY Sol 4053 23:23\n");
    // Local 01:00 at +01:00 is the same instant as midnight UTC, so the output matches the line
    // above.
    EXPECT_EQ(solwidget({"print", "--rover", "2", "--at", "2024-01-01T01:00:00+01:00"}).out, "CURIOSITY Sol 4053 23:23\n");
    // Without --at the current time is used, so only the fixed prefix can be checked.
    EXPECT_TRUE(solwidget({"print"}).out.startsWith("PERSEVERANCE Sol "));
    // The sol number is padded to at least three digits, as "001" shows.
    EXPECT_EQ(solwidget({"print", "--rover", "1", "--at", "2004-01-24T15:08:59Z"}).out, "OPPORTUNITY Sol 001 00:00\n");
}

TEST(SolwidgetProgram, RendersEachFamilyToAPng) {
    const std::filesystem::path dir = std::filesystem::path(AREOLUX_BINARY_DIR) / "tests" / "widget";
    std::filesystem::create_directories(dir);
    const struct {
        const char* family;
        const char* rover;
        const char* bg;
        QSize size;
    } cases[] = {
        {"small", "3", "5", {340, 340}},
        {"medium", "2", "2", {728, 340}},
        {"large", "1", "6", {728, 764}},
    };
    for (const auto& c : cases) {
        const QString out = QString::fromStdString((dir / ("solwidget-" + std::string(c.family) + ".png")).string());
        // Removing the old PNG first keeps a stale file from a previous run from passing the size
        // check.
        std::filesystem::remove(out.toStdString());
        const ProgramRun run = solwidget({"render", "--family", c.family, "--rover", c.rover, "--bg", c.bg, "--at",
                                   "2024-01-01T00:00:00Z", "--out", out, "--scale", "2"});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QImage image(out);
        // At --scale 2 each size is twice the family's logical size.
        EXPECT_EQ(image.size(), c.size) << c.family;
    }
}

TEST(SolwidgetProgram, BadArgumentsExitWithStatusTwoAndOneLine) {
    const QStringList cases[] = {
        {"--bogus"},
        {"--instance", "../escape"},
        {"--instance"},
        {"print", "--rover", "4"},
        {"print", "--rover", "one"},
        {"print", "--at", "yesterday"},
        {"print", "--at", "1799-12-31T23:59:59Z"},
        {"render", "--out", "x.png", "--at", "3000-01-01T00:00:00Z"},
        {"render", "--family", "small"},  // no --out
        {"render", "--out", "x.png", "--family", "huge"},
        {"render", "--out", "x.png", "--bg", "8"},
        {"render", "--out", "x.png", "--bg", "-1"},
        {"render", "--out", "x.png", "--scale", "0"},
        {"render", "--out", "x.png", "stray"},
    };
    // Each case is a usage error: exit status 2, exactly one stderr line starting with the program
    // name, and nothing on stdout.
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ProgramRun run = solwidget(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.startsWith("solwidget: ")) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // --help is not an error and exits with 0.
    EXPECT_EQ(solwidget({"--help"}).exitCode, 0);
}

TEST(SolwidgetProgram, UnwritableOutputIsAnErrorNotACrash) {
    const ProgramRun run = solwidget({"render", "--out", "/nonexistent-dir/x.png"});
    // A failure at run time exits with 1, distinct from the 2 used for bad arguments.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("/nonexistent-dir/x.png"));
}

TEST(SolwidgetProgram, AMalformedInstanceFileIsReportedAndLeftForTheUser) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // This matches the directory layout under XDG_CONFIG_HOME checked in the instance store test,
    // so the program finds the planted file.
    const std::filesystem::path dir = std::filesystem::path(config.path().toStdString()) / "areolux" / "solwidget";
    std::filesystem::create_directories(dir);
    const std::string text = "kind=MarsDay\nintent.bgColor=12\n";
    std::ofstream(dir / "desk.conf") << text;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", config.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("AREOLUX_RESOURCES", AREOLUX_TEST_RESOURCE_DIR);
    QProcess process;
    process.setProcessEnvironment(environment);
    // With --instance the program keeps running, so stderr is polled for the report and the
    // process is then killed.
    process.start(SOLWIDGET_PROGRAM, {"--instance", "desk"});
    ASSERT_TRUE(process.waitForStarted());
    QByteArray err;
    // Polls for up to about 10 seconds, stopping as soon as the report naming the file has
    // arrived.
    for (int i = 0; i < 100 && !err.contains("desk.conf"); ++i) {
        process.waitForReadyRead(100);
        err += process.readAllStandardError();
    }
    process.kill();
    process.waitForFinished();
    // value(0) yields an empty string when no line names the file, so the checks below fail
    // instead of indexing past the end.
    const QString line = QString::fromUtf8(err).split('\n').filter("desk.conf").value(0);
    EXPECT_TRUE(line.contains("bgColor 12 is not one of")) << err.toStdString();
    EXPECT_TRUE(line.contains("using the defaults"));
    std::ifstream kept(dir / "desk.conf");
    // Loading must leave the refused file exactly as written, for the user to correct.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), text);
}

}  // namespace

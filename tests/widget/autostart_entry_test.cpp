// The login item of a widget instance: the entry's text, checked by the desktop's own validator,
// and its file written and removed again.

#include "platform/widgetkit/autostart_entry.h"

#include "program_run.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace platform::widgetkit {
namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ProgramRun validate(const std::filesystem::path& file) {
    return runCommand(std::string(DESKTOP_FILE_VALIDATE) + " " + shellQuoted(file.string()));
}

TEST(AutostartEntry, IsWrittenValidatedAndRemoved) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const std::filesystem::path file =
        std::filesystem::path(config.path().toStdString()) / "autostart" / "org.areolux.SolWidget.desk.desktop";
    const AutostartEntry entry(file, {"/usr/bin/solwidget", {"--instance", "desk"}, "SolWidget (desk)",
                                      "The sol and local time of a Mars rover on the desktop",
                                      "org.areolux.SolWidget"});
    EXPECT_FALSE(entry.isEnabled());
    EXPECT_EQ(entry.disable(), "");  // nothing to remove is no error

    ASSERT_EQ(entry.enable(), "");  // creates the autostart directory too
    EXPECT_TRUE(entry.isEnabled());
    EXPECT_EQ(readFile(file),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=SolWidget (desk)\n"
              "Comment=The sol and local time of a Mars rover on the desktop\n"
              "Exec=\"/usr/bin/solwidget\" \"--instance\" \"desk\"\n"
              "Icon=org.areolux.SolWidget\n"
              "Terminal=false\n"
              "X-GNOME-Autostart-enabled=true\n");
    const ProgramRun check = validate(file);
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_EQ(check.out + check.err, "");

    ASSERT_EQ(entry.disable(), "");
    EXPECT_FALSE(entry.isEnabled());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(AutostartEntry, QuotesEveryCharacterTheDesktopWouldReadAsSyntax) {
    // A program installed under a path with spaces, quotes, a dollar, a backtick, a backslash
    // and a percent sign must still start, so the Exec line escapes each the way the freedesktop.org
    // Desktop Entry format says.
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const std::filesystem::path file = std::filesystem::path(config.path().toStdString()) / "odd.desktop";
    const AutostartEntry entry(file, {R"(/opt/My "Mars" $HOME `x` back\slash 100%/solwidget)",
                                      {"--instance", "a.b_c-1"}, "SolWidget", "", ""});
    EXPECT_EQ(desktopExecArgument(R"(a "b" $c `d` e\f 5%)"), R"("a \"b\" \$c \`d\` e\\f 5%%")");
    ASSERT_EQ(entry.enable(), "");
    const std::string text = readFile(file);
    EXPECT_NE(text.find(R"(Exec="/opt/My \\"Mars\\" \\$HOME \\`x\\` back\\\\slash 100%%/solwidget" "--instance" "a.b_c-1")"
                        "\n"),
              std::string::npos)
        << text;
    const ProgramRun check = validate(file);
    EXPECT_EQ(check.status, 0) << check.out << check.err;
}

TEST(AutostartEntry, ReportsADirectoryItCannotCreate) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const std::filesystem::path blocker = std::filesystem::path(config.path().toStdString()) / "autostart";
    std::ofstream(blocker) << "a file where the directory should be";
    const AutostartEntry entry(blocker / "x.desktop", {"/usr/bin/solwidget", {}, "SolWidget", "", ""});
    const std::string error = entry.enable();
    EXPECT_NE(error.find(blocker.string()), std::string::npos) << error;
    EXPECT_FALSE(entry.isEnabled());
}

}  // namespace
}  // namespace platform::widgetkit

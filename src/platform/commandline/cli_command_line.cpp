#include "platform/commandline/cli_command_line.h"

#include "platform/commandline/project_version.h"

#include <algorithm>

namespace platform::commandline {
namespace {

const CLI::App& root(const CLI::App& app) {
    const CLI::App* top = &app;
    while (top->get_parent() != nullptr) top = top->get_parent();
    return *top;
}

// A stray argument is named first, whatever CLI11 found wrong after it: a mistyped option
// often causes the rest (a value it should have given, a required argument it swallowed).
// CLI11's own words for it are "The following argument was not expected"; naming it as an
// option or as a value reads better, and only the first one matters.
std::string describe(const CLI::App& app, const CLI::ParseError& error) {
    {
        const std::vector<std::string> extras = app.remaining(true);
        if (!extras.empty()) {
            const std::string& first = extras.front();
            const bool looksLikeOption = first.size() > 1 && first.front() == '-';
            return (looksLikeOption ? "unknown option \"" : "unexpected argument \"") + first + "\"";
        }
    }
    std::string message = error.what();
    std::replace(message.begin(), message.end(), '\n', ' ');
    return message;
}

}  // namespace

std::unique_ptr<CLI::App> makeApp(const std::string& program, const std::string& description) {
    auto app = std::make_unique<CLI::App>(description, program);
    app->set_version_flag("--version", program + " " + kProjectVersion, "Print the version and exit");
    app->set_help_flag("-h,--help", "Print this help and exit");
    app->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    return app;
}

std::optional<int> parse(CLI::App& app, std::vector<std::string> arguments, std::FILE* out, std::FILE* err) {
    std::reverse(arguments.begin(), arguments.end());  // CLI11 takes them from the back
    try {
        app.parse(arguments);
        return std::nullopt;
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), out);
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        std::fputs(app.help("", CLI::AppFormatMode::All).c_str(), out);
        return 0;
    } catch (const CLI::CallForVersion& version) {
        std::fprintf(out, "%s\n", version.what());
        return 0;
    } catch (const CLI::ParseError& error) {
        return usageError(app, describe(app, error), err);
    }
}

std::optional<int> parse(CLI::App& app, int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
    return parse(app, std::vector<std::string>(argv + std::min(argc, 1), argv + argc), out, err);
}

int usageError(const CLI::App& app, const std::string& message, std::FILE* err) {
    std::fprintf(err, "%s: %s\n", root(app).get_name().c_str(), message.c_str());
    return kExitUsage;
}

}  // namespace platform::commandline

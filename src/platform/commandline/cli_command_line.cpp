#include "platform/commandline/cli_command_line.h"

#include "platform/commandline/project_version.h"

#include <algorithm>
#include <cctype>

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
        std::vector<std::string> extras = app.remaining(true);
        std::erase(extras, "--");  // CLI11 keeps the end of the options among them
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

// The option `word` names in `command`, or in the commands it falls through to; null for none.
const CLI::Option* namedOption(const CLI::App& command, const std::string& word) {
    std::string name = word.substr(0, word.find('='));
    if (name.size() > 2 && name[1] != '-') name.resize(2);  // "-n5": the short option and its value
    for (const CLI::App* at = &command; at; at = at->get_fallthrough() ? at->get_parent() : nullptr) {
        if (const CLI::Option* option = at->get_option_no_throw(name); option && !option->get_positional()) return option;
    }
    return nullptr;
}

const CLI::App* namedSubcommand(const CLI::App& command, const std::string& word) {
    for (const CLI::App* sub : command.get_subcommands([](const CLI::App*) { return true; }))
        if (sub->check_name(word)) return sub;
    return nullptr;
}

bool startsWithDash(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

// CLI11's own reading of an option's values: the option's least number of them whatever they look
// like, then more, up to its most, while they do not look like options.
std::size_t valuesTaken(const CLI::Option& option, const std::vector<std::string>& words, std::size_t at) {
    const std::string& word = words[at];
    const bool valueAttached = word.find('=') != std::string::npos || (word[1] != '-' && word.size() > 2);
    if (valueAttached || option.get_items_expected_max() == 0) return 0;
    const auto least = static_cast<std::size_t>(std::max(0, std::min(option.get_type_size_min(), option.get_items_expected_min())));
    const auto most = static_cast<std::size_t>(std::max(0, option.get_items_expected_max()));
    std::size_t taken = std::min(least, words.size() - at - 1);
    while (taken < most && at + taken + 1 < words.size()) {
        const std::string& next = words[at + taken + 1];
        if (next == "--" || (startsWithDash(next) && !(next[1] >= '0' && next[1] <= '9'))) break;
        ++taken;
    }
    return taken;
}

// CLI11 takes a word that starts with '-' for an option unless a digit follows the dash, so a
// position ("-.5, -.5", "--12.3, 45.6", "-+12.3, 45.6") or a number such as -.5 given as an
// argument would be refused as an unknown option. An argument is an argument whatever its first
// character: a word that names none of the command's options (and is not "--" and a letter,
// which reads as a mistyped option) is moved behind a "--" after the options, the arguments
// keeping their order. Option values are left where they are: CLI11 takes those as they come.
std::vector<std::string> withDashedArguments(const CLI::App& app, std::vector<std::string> words) {
    const CLI::App* command = &app;
    std::size_t commandStart = 0;  // where the innermost command's own words begin
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "--") break;
        if (const CLI::Option* option = startsWithDash(words[i]) ? namedOption(*command, words[i]) : nullptr) {
            i += valuesTaken(*option, words, i);
        } else if (const CLI::App* sub = namedSubcommand(*command, words[i])) {
            command = sub;
            commandStart = i + 1;
        }
    }
    std::vector<std::string> options, arguments;
    bool dashed = false;
    for (std::size_t i = commandStart; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--") {
            arguments.insert(arguments.end(), words.begin() + static_cast<std::ptrdiff_t>(i) + 1, words.end());
            break;
        }
        const bool looksLikeOption = startsWithDash(word) && !(word[1] >= '0' && word[1] <= '9');
        const CLI::Option* option = looksLikeOption ? namedOption(*command, word) : nullptr;
        const bool mistypedOption = word.size() > 2 && word[1] == '-' && std::isalpha(static_cast<unsigned char>(word[2]));
        if (option || (looksLikeOption && mistypedOption)) {
            const std::size_t last = i + (option ? valuesTaken(*option, words, i) : 0);
            options.insert(options.end(), words.begin() + static_cast<std::ptrdiff_t>(i),
                           words.begin() + static_cast<std::ptrdiff_t>(last) + 1);
            i = last;
        } else {
            dashed = dashed || looksLikeOption;
            arguments.push_back(word);
        }
    }
    if (!dashed) return words;
    words.resize(commandStart);
    words.insert(words.end(), options.begin(), options.end());
    words.push_back("--");
    words.insert(words.end(), arguments.begin(), arguments.end());
    return words;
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
    arguments = withDashedArguments(app, std::move(arguments));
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

// uq3d-export: prints one of the geometry kit's meshes (JSON or OBJ) or evaluates one of its
// scene-math functions (JSON), for looking at them outside the app.
//
// Standard output carries only the result. The kit's log lines go to its log sink (the system
// log); a mesh the kit refuses to build is reported on standard error with exit status 2, like
// any other bad argument.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "arguments.h"
#include "geometry/uq3d_log.h"
#include "math_command.h"
#include "mesh_command.h"
#include "mesh_output.h"
#include "platform/commandline/cli_command_line.h"

namespace {

using uq3d_export::UsageError;

struct CommandLine {
    std::string format = "json";
    std::string selector;            // math only
    std::vector<std::string> values;  // the primitive's or the selector's arguments
};

CLI::Validator formatCheck() {
    return CLI::Validator(
        [](const std::string& format) -> std::string {
            return format == "json" || format == "obj" ? "" : "unknown format \"" + format + "\": json or obj";
        },
        "");
}

std::unique_ptr<CLI::App> makeCommandLine(CommandLine& line) {
    auto app = platform::commandline::makeApp(
        "uq3d-export",
        "Prints one of the geometry kit's meshes (JSON or OBJ) or evaluates one of its scene-math functions (JSON).\n"
        "Numbers JSON cannot hold print as the bare tokens Infinity, -Infinity and NaN (as JavaScript and JSON5\n"
        "write them). Every primitive and math takes its own --help.");
    app->add_option("--format", line.format, "How meshes are printed: json (default) or obj")
        ->type_name("json|obj")
        ->check(formatCheck());
    app->fallthrough();  // --format may follow the primitive's arguments
    for (const uq3d_export::PrimitiveSignature& primitive : uq3d_export::primitiveSignatures()) {
        CLI::App* command = app->add_subcommand(primitive.name, primitive.arguments);
        command->add_option("ARGUMENTS", line.values, primitive.arguments)->type_name("");
    }
    CLI::App* math = app->add_subcommand("math", "SELECTOR ARGUMENTS... evaluates a scene-math function");
    math->add_option("SELECTOR", line.selector, "The function's selector, e.g. vectorFromTheta:phi:orbit:")->required();
    math->add_option("ARGUMENTS", line.values, "Its arguments, vectors and points flattened in order")->type_name("");
    math->footer("Selectors and their arguments:\n" + uq3d_export::mathUsage());
    return app;
}

int run(int argc, char** argv) {
    CommandLine line;
    const auto app = makeCommandLine(line);
    if (const auto status = platform::commandline::parse(*app, argc, argv)) return *status;
    const std::vector<CLI::App*> chosen = app->get_subcommands();
    if (chosen.empty()) throw UsageError("no primitive given (try --help)");
    const std::string& name = chosen.front()->get_name();

    if (name == "math") {
        if (line.format != "json") throw UsageError("math prints JSON only");
        const std::string json = uq3d_export::evaluateMath(line.selector, line.values);
        std::fputs(json.c_str(), stdout);
        return 0;
    }

    // Keep the kit's lines in the system log, and remember why a build was refused.
    std::string refusal;
    UQ3DSetLogSink([&refusal](int level, std::string_view text) {
        UQ3DSystemLogSink(level, text);
        const std::string prefix = "UQ3D : ERROR : ";
        if (level == UQ3DLogLevelError && refusal.empty() && text.substr(0, prefix.size()) == prefix)
            refusal = text.substr(prefix.size());
    });
    auto mesh = uq3d_export::buildPrimitive(name, line.values);
    UQ3DSetLogSink({});
    if (!refusal.empty()) throw UsageError(refusal);

    const std::string text = line.format == "obj" ? uq3d_export::meshObj(*mesh, name) : uq3d_export::meshJson(*mesh);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const int status = run(argc, argv);
        if (std::fflush(stdout) != 0) {
            std::fprintf(stderr, "uq3d-export: cannot write the output: %s\n", std::strerror(errno));
            return 1;
        }
        return status;
    } catch (const UsageError& error) {
        UQ3DSetLogSink({});
        std::fprintf(stderr, "uq3d-export: %s\n", error.what());
        return platform::commandline::kExitUsage;
    } catch (const std::exception& error) {
        UQ3DSetLogSink({});
        std::fprintf(stderr, "uq3d-export: %s\n", error.what());
        return 1;
    }
}

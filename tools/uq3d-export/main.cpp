// uq3d-export: prints one of the geometry kit's meshes (JSON or OBJ) or evaluates one of its
// scene-math functions (JSON), for looking at them outside the app.
//
// Standard output carries only the result. The kit's log lines go to its log sink (the system
// log); a mesh the kit refuses to build is reported on standard error with exit status 2, like
// any other bad argument.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "arguments.h"
#include "geometry/uq3d_log.h"
#include "math_command.h"
#include "mesh_command.h"
#include "mesh_output.h"

namespace {

using uq3d_export::UsageError;

void printUsage() {
    std::string usage =
        "usage: uq3d-export PRIMITIVE ARGUMENTS... [--format json|obj]\n"
        "       uq3d-export math SELECTOR ARGUMENTS...\n\nPrimitives:\n";
    usage += uq3d_export::primitiveUsage();
    usage += "\nMath selectors (vector and point arguments flattened in order):\n";
    usage += uq3d_export::mathUsage();
    std::fputs(usage.c_str(), stdout);
}

struct CommandLine {
    std::vector<std::string> words;  // without the options
    std::string format = "json";
};

CommandLine parse(int argc, char** argv) {
    CommandLine line;
    bool formatGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        std::string format;
        if (word == "--format") {
            if (i + 1 >= argc) throw UsageError("--format needs a value: json or obj");
            format = argv[++i];
        } else if (word.rfind("--format=", 0) == 0) {
            format = word.substr(9);
        } else if (word.rfind("--", 0) == 0 && word != "--help") {
            throw UsageError("unknown option \"" + word + "\" (try --help)");
        } else {
            line.words.push_back(word);
            continue;
        }
        if (format != "json" && format != "obj") throw UsageError("unknown format \"" + format + "\": json or obj");
        if (formatGiven) throw UsageError("--format given twice");
        formatGiven = true;
        line.format = format;
    }
    if (formatGiven && !line.words.empty() && line.words.front() == "math" && line.format != "json")
        throw UsageError("math prints JSON only");
    return line;
}

int run(int argc, char** argv) {
    const CommandLine line = parse(argc, argv);
    if (line.words.empty()) throw UsageError("no primitive given (try --help)");
    for (const std::string& word : line.words) {
        if (word == "--help" || word == "-h") {
            printUsage();
            return 0;
        }
    }
    const std::vector<std::string> values(line.words.begin() + 1, line.words.end());

    if (line.words.front() == "math") {
        if (values.empty()) throw UsageError("math needs a selector (try --help)");
        const std::string json =
            uq3d_export::evaluateMath(values.front(), std::vector<std::string>(values.begin() + 1, values.end()));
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
    const std::string& name = line.words.front();
    auto mesh = uq3d_export::buildPrimitive(name, values);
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
        return 2;
    } catch (const std::exception& error) {
        UQ3DSetLogSink({});
        std::fprintf(stderr, "uq3d-export: %s\n", error.what());
        return 1;
    }
}

/*
 * Runs code and captures what it prints. runCommand goes through popen: it reads standard output
 * from the pipe, while the shell sends standard error to a temporary file that is read back
 * afterwards. runCapturingOutput calls a function in this process with memory streams. Both fill a
 * ProgramRun, whose status stays −1 when the command could not start or did not exit normally.
 */
#include "program_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

std::string readAll(FILE* file) {
    std::string text;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) text.append(buffer.data(), n);
    return text;
}

}  // namespace

ProgramRun runCommand(const std::string& commandLine) {
    // One file per process and call: ctest runs the cases of a program side by side.
    static std::atomic<int> counter{0};
    const std::string errFile =
        ::testing::TempDir() + "program-run-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".err";
    ProgramRun run;
    FILE* pipe = popen((commandLine + " 2>" + errFile).c_str(), "r");
    if (!pipe) return run;
    run.out = readAll(pipe);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (FILE* err = std::fopen(errFile.c_str(), "r")) {
        run.err = readAll(err);
        std::fclose(err);
    }
    std::remove(errFile.c_str());
    return run;
}

std::string shellQuoted(const std::string& argument) {
    std::string quoted = "'";
    // Each quote closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
    for (char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

ProgramRun runCapturingOutput(const std::function<int(std::FILE* out, std::FILE* err)>& run) {
    ProgramRun result;
    char* outBuffer = nullptr;
    char* errBuffer = nullptr;
    std::size_t outSize = 0;
    std::size_t errSize = 0;
    std::FILE* out = open_memstream(&outBuffer, &outSize);
    std::FILE* err = open_memstream(&errBuffer, &errSize);
    result.status = run(out, err);
    std::fclose(out);
    std::fclose(err);
    // The memory buffers and their sizes are valid only once the streams are closed.
    result.out.assign(outBuffer, outSize);
    result.err.assign(errBuffer, errSize);
    std::free(outBuffer);
    std::free(errBuffer);
    return result;
}

#pragma once
// Runs a shell command line and keeps what a user would see: standard output, standard error
// and the exit status (−1 when the program did not exit normally).

#include <cstdio>
#include <functional>
#include <string>

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

ProgramRun runCommand(const std::string& commandLine);

// Runs a command in this process, its standard output and error written to memory: `run` gets
// the two streams and returns the exit status.
ProgramRun runCapturingOutput(const std::function<int(std::FILE* out, std::FILE* err)>& run);

// The argument quoted for the shell, so that any text arrives as one argument.
std::string shellQuoted(const std::string& argument);

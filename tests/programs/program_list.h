#pragma once
// The programs the build registered (see cmake/AreoluxInstall.cmake), and small helpers for
// looking at what they print.

#include <string>
#include <vector>

#include "program_run.h"

struct Program {
    std::string name;
    std::string path;  // in the build tree
};

// Every program that follows the command-line convention.
std::vector<Program> registeredPrograms();
// The names of the programs `cmake --install` puts into bin/.
std::vector<std::string> installedProgramNames();

// `path` with `arguments`, each quoted for the shell.
std::string commandLine(const std::string& path, const std::vector<std::string>& arguments);

// The whole file, or "" when it cannot be read.
std::string readTextFile(const std::string& path);

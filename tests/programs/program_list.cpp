/*
 * Reads the build's program lists into name/path pairs and name lists, and builds quoted shell
 * command lines for running them. Both list readers go through readTextFile, so an unreadable list
 * gives an empty result.
 */
#include "program_list.h"

#include <fstream>
#include <sstream>

std::vector<Program> registeredPrograms() {
    std::vector<Program> programs;
    std::istringstream lines(readTextFile(PROGRAM_LIST));
    std::string line;
    while (std::getline(lines, line)) {
        const auto tab = line.find('\t');
        // A line without a tab is skipped; the name ends at the first tab, so "a\tb\tc" gives name
        // "a" and path "b\tc".
        if (tab != std::string::npos) programs.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return programs;
}

std::vector<std::string> installedProgramNames() {
    std::vector<std::string> names;
    std::istringstream lines(readTextFile(INSTALLED_PROGRAM_LIST));
    std::string line;
    while (std::getline(lines, line)) {
        // Blank lines, such as a trailing one, are not taken as names.
        if (!line.empty()) names.push_back(line);
    }
    return names;
}

std::string commandLine(const std::string& path, const std::vector<std::string>& arguments) {
    std::string command = shellQuoted(path);
    for (const std::string& argument : arguments) command += " " + shellQuoted(argument);
    return command;
}

std::string readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

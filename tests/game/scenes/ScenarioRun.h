#pragma once
// What the scenario tests share: each runs the real program headless on a script, in a fresh
// folder of its own, and reads back its log and event trace line by line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdlib.h>
#include <string>
#include <vector>

namespace scenario {

using Lines = std::vector<std::string>;

inline Lines readLines(const std::filesystem::path& path) {
    Lines lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

inline Lines withPrefix(const Lines& lines, const std::string& prefix) {
    Lines found;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                 [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    return found;
}

inline long countOf(const Lines& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

class ScenarioRun : public testing::Test {
protected:
    explicit ScenarioRun(const std::string& name = "scenario") {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / (name + "-XXXXXX")).string();
        dir = ::mkdtemp(pattern.data());
    }
    ~ScenarioRun() override { std::filesystem::remove_all(dir); }

    // The program's wait status. It runs headless with `arguments`, on the scenario script
    // `script` (none: the built-in demo), its writable folder, screenshots and event trace in the
    // test's folder, its standard output and error into log.txt; `log` and `events` are read
    // back afterwards.
    int runProgram(const std::string& script, const std::string& arguments) {
        std::string command = std::string("'") + SPARKLE_SALON_PROGRAM + "' --headless " + arguments +
                              " --writable '" + (dir / "writable").string() + "' --screenshots '" +
                              (dir / "shots").string() + "' --events '" + (dir / "events.txt").string() + "'";
        if (!script.empty()) {
            command += std::string(" --script '") + SPARKLE_SCENARIOS + "/" + script + "'";
        }
        command += " > '" + (dir / "log.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        log = readLines(dir / "log.txt");
        events = readLines(dir / "events.txt");
        return status;
    }

    std::filesystem::path dir;
    Lines log;
    Lines events;
};

} // namespace scenario

// Every scenario script run through the real program twice, drawing every frame: once redrawing
// only what changed between frames, once redrawing whole frames. Each screenshot must be the
// same file, byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> scenarioScripts() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(SPARKLE_SCENARIOS)) {
        if (entry.path().extension() == ".txt") {
            names.push_back(entry.path().filename().string());
        }
    }
    // Directory order is unspecified; sorting keeps the order of the tests the same from run to
    // run.
    std::sort(names.begin(), names.end());
    return names;
}

// The device a script was written for, told by its name as the other scenario tests run it.
std::string deviceArguments(const std::string& script) {
    if (script.rfind("android", 0) == 0) {
        return "--device android";
    }
    // A match anywhere in the name counts here, while "android" must begin it. A name with none of
    // these, such as choose-by-node.txt, falls through to iphone5.
    for (const char* device : {"ipad", "iphone4"}) {
        if (script.find(device) != std::string::npos) {
            return std::string("--platform ios --device ") + device;
        }
    }
    return "--platform ios --device iphone5";
}

std::string contentsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string testNameOf(const testing::TestParamInfo<std::string>& script) {
    std::string name = fs::path(script.param).stem().string();
    // gtest accepts only letters, digits and underscores in a parameter's name, so
    // "choose-by-node" becomes "choose_by_node". Names must still differ after this, as gtest
    // needs them unique.
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

class DamageTrackingScenarioTest : public testing::TestWithParam<std::string> {
protected:
    DamageTrackingScenarioTest() {
        std::string pattern = (fs::path(testing::TempDir()) / "damage-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs the string's own writable
        // buffer.
        dir = ::mkdtemp(pattern.data());
    }
    ~DamageTrackingScenarioTest() override { fs::remove_all(dir); }

    // The program's exit status; screenshots go to dir/NAME/shots.
    int run(const std::string& name, const std::string& extra) {
        // Each run gets its own writable folder, so nothing the first run saves there can affect
        // the second.
        const fs::path root = dir / name;
        // The log lies beside the run's folder, not in it: the shell opens it before the program
        // starts, when that folder need not exist yet.
        const std::string command =
            std::string("'") + SPARKLE_SALON_PROGRAM + "' --headless " + deviceArguments(GetParam()) +
            " --draw-every-frame " + extra + " --script '" + SPARKLE_SCENARIOS + "/" + GetParam() +
            "' --writable '" + (root / "writable").string() + "' --screenshots '" +
            (root / "shots").string() + "' --events '" + (root / "events.txt").string() + "' > '" +
            (root.string() + ".log") + "' 2>&1";
        // This is the raw wait status; the test relies only on zero, which means a normal exit
        // with status 0.
        return std::system(command.c_str());
    }

    fs::path dir;
};

TEST_P(DamageTrackingScenarioTest, ScreenshotsAreTheSameWithDamageTrackingOnAndOff) {
    ASSERT_EQ(run("tracked", ""), 0) << contentsOf(dir / "tracked.log");
    ASSERT_EQ(run("whole", "--no-damage-tracking"), 0) << contentsOf(dir / "whole.log");
    std::vector<std::string> tracked, whole;
    for (const auto& [name, list] : {std::pair{"tracked", &tracked}, std::pair{"whole", &whole}}) {
        // Iterating a missing folder would throw, so a run without one counts as having no
        // screenshots.
        if (fs::exists(dir / name / "shots")) {
            for (const auto& entry : fs::directory_iterator(dir / name / "shots")) {
                list->push_back(entry.path().filename().string());
            }
        }
        std::sort(list->begin(), list->end());
    }
    // Stops here if one run has a screenshot the other lacks, so the loop can open each name in
    // both folders.
    ASSERT_EQ(tracked, whole);
    for (const std::string& shot : tracked) {
        SCOPED_TRACE(shot);
        // Comparing inside EXPECT_TRUE keeps the binary contents out of the failure message; the
        // trace names the file.
        EXPECT_TRUE(contentsOf(dir / "tracked" / "shots" / shot) ==
                    contentsOf(dir / "whole" / "shots" / shot));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScenario, DamageTrackingScenarioTest, testing::ValuesIn(scenarioScripts()),
                         testNameOf);

} // namespace

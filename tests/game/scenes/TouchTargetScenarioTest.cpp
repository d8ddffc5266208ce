// Every node a child presses is at least 88 x 88 points (44 points is the platforms' smallest
// target for a finger, in their points; a child's finger is no smaller), on every device class:
// the real program visits every scene and panel and dumps it, and each dump is checked.

#include "ScenarioRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace sparkle {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr double MIN_TARGET = 88;

struct Device {
    const char* name;
    const char* arguments;
};

class TouchTargetScenarioTest : public scenario::ScenarioRun, public testing::WithParamInterface<Device> {
protected:
    TouchTargetScenarioTest() : ScenarioRun("touch-targets") {}
};

// A node a child presses: shown and taking touches, either offered them by its parent or a tool
// or button that its bench hands them to.
bool pressed(const Json& node) {
    if (!node.value("shown", false) || !node.contains("touch") || !node["touch"].is_object()) {
        return false;
    }
    const Json& touch = node["touch"];
    if (!touch.value("enabled", false)) {
        return false;
    }
    const std::string className = node.value("class", "");
    return touch.value("responder", false) || className == "ToolLayer" || className == "ButtonLayer";
}

void collectSmall(const Json& node, const std::string& dump, std::set<std::string>& small) {
    if (pressed(node)) {
        const Json& box = node["box"];
        const double width = box[2].get<double>(), height = box[3].get<double>();
        if (width < MIN_TARGET - 0.01 || height < MIN_TARGET - 0.01) {
            const std::string picture =
                node["picture"].is_string() ? node["picture"].get<std::string>() : "-";
            small.insert(node.value("class", "") + " " + picture + " tag " +
                         std::to_string(node.value("tag", 0)) + ": " +
                         std::to_string(static_cast<int>(width)) + " x " +
                         std::to_string(static_cast<int>(height)) + " in " + dump);
        }
    }
    if (node.contains("children")) {
        for (const Json& child : node["children"]) {
            collectSmall(child, dump, small);
        }
    }
}

TEST_P(TouchTargetScenarioTest, EveryNodeAChildPressesIsAtLeast88PointsEachWay) {
    ASSERT_EQ(runProgram("touch-targets.txt", GetParam().arguments), 0) << (dir / "log.txt");
    std::set<std::string> small;
    int dumps = 0;
    for (const auto& entry : fs::directory_iterator(dir / "shots")) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        ++dumps;
        std::ifstream in(entry.path());
        const Json dump = Json::parse(in);
        collectSmall(dump["root"], entry.path().filename().string(), small);
    }
    int scripted = 0;
    for (const std::string& line : scenario::readLines(fs::path(SPARKLE_SCENARIOS) / "touch-targets.txt")) {
        scripted += line.rfind("dump ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(dumps, scripted) << "every scene and panel of the script was dumped";
    for (const std::string& node : small) {
        ADD_FAILURE() << node;
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, TouchTargetScenarioTest,
                         testing::Values(Device{"iphone4", "--platform ios --device iphone4 --demo-feed"},
                                         Device{"iphone5", "--platform ios --device iphone5 --demo-feed"},
                                         Device{"ipad", "--platform ios --device ipad --demo-feed"},
                                         Device{"android", "--device android --demo-feed"}),
                         [](const testing::TestParamInfo<Device>& device) {
                             return std::string(device.param.name);
                         });

} // namespace
} // namespace sparkle

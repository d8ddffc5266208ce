// The real program on the sample feed, headless: HTTP answers are handed over at fixed frames of
// the virtual clock, so the button and the list look the same at the same time in every run.

#include "tests/game/scenes/ScenarioRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace sparkle {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using scenario::Lines;

Json readJson(const fs::path& path) {
    std::ifstream in(path);
    return Json::parse(in, nullptr, false);
}

// Every node of the class, in drawing order.
void collect(const Json& node, const std::string& className, std::vector<const Json*>& found) {
    if (node["class"] == className) {
        found.push_back(&node);
    }
    for (const Json& child : node["children"]) {
        collect(child, className, found);
    }
}
std::vector<const Json*> nodesOf(const Json& dump, const std::string& className) {
    std::vector<const Json*> found;
    collect(dump["root"], className, found);
    return found;
}

// The sample server takes another port when its own is in use by a test beside this one.
Lines withoutPort(Lines lines) {
    const std::regex origin("http://127\\.0\\.0\\.1:[0-9]+");
    for (std::string& line : lines) {
        line = std::regex_replace(line, origin, "ORIGIN");
    }
    return lines;
}

class MoreGamesScenarioTest : public scenario::ScenarioRun {
protected:
    MoreGamesScenarioTest() : ScenarioRun("more-games") {}

    struct Run {
        Lines events;
        std::vector<Json> dumps;
    };
    Run play() {
        fs::remove_all(dir / "writable");
        fs::remove_all(dir / "shots");
        EXPECT_EQ(runProgram("more-games-feed.txt", "--demo-feed"), 0) << (log.empty() ? "" : log.back());
        Run run{withoutPort(events), {}};
        for (const char* name : {"home-first-icon.json", "home-second-icon.json", "list.json"}) {
            run.dumps.push_back(readJson(dir / "shots" / name));
        }
        return run;
    }
    std::string icon(const std::string& name) const {
        return (dir / "writable" / "more-games-icons" / name).string();
    }
};

TEST_F(MoreGamesScenarioTest, TheButtonCyclesTheSampleIconsAndTheListHoldsThreeGamesTheSameInEveryRun) {
    const Run first = play();
    ASSERT_EQ(first.dumps.size(), 3u);
    EXPECT_EQ(scenario::countOf(first.events, "http-get \"ORIGIN/feed?app=sparkle-salon&format=json\""), 1);
    for (const char* name : {"pony-parlour.png", "cafe-cupcakes.png", "starlight-ballet.png"}) {
        EXPECT_EQ(scenario::countOf(first.events, "http-get \"ORIGIN/icons/" + std::string(name) +
                                                      "\" file=\"more-games-icons/" + name + "\""),
                  1);
    }
    EXPECT_TRUE(scenario::withPrefix(first.events, "message-box").empty());

    const char* shown[] = {"pony-parlour.png", "cafe-cupcakes.png"};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(shown[i]);
        const auto buttons = nodesOf(first.dumps[i], "MoreGamesButton");
        ASSERT_EQ(buttons.size(), 1u);
        EXPECT_EQ((*buttons[0])["picture"], icon(shown[i]));
        EXPECT_EQ((*buttons[0])["shown"], true);
    }

    // The cells from the first game down, each with its own icon.
    const auto lists = nodesOf(first.dumps[2], "SidebarLayer");
    ASSERT_EQ(lists.size(), 1u);
    std::vector<std::string> icons;
    std::vector<const Json*> sprites;
    collect(*lists[0], "Sprite", sprites);
    for (const Json* sprite : sprites) {
        const std::string picture =
            (*sprite)["picture"].is_string() ? (*sprite)["picture"].get<std::string>() : "";
        if (picture.rfind(icon(""), 0) == 0) {
            icons.push_back(picture);
        }
    }
    EXPECT_EQ(icons, (std::vector<std::string>{icon("starlight-ballet.png"), icon("cafe-cupcakes.png"),
                                               icon("pony-parlour.png")}));
    std::vector<const Json*> names;
    collect(*lists[0], "Label", names);
    EXPECT_EQ(names.size(), 3u);

    const Run second = play();
    EXPECT_EQ(second.events, first.events);
    EXPECT_EQ(second.dumps, first.dumps);
}

} // namespace
} // namespace sparkle

// The whole game through the real program, headless: the play-through script on every device
// class, the built-in demo and the show stage's own scripts, read back from the event trace, the
// log, the album and the screenshots.

#include "ScenarioRun.h"
#include "engine/render/Codec.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <stdlib.h>
#include <string>
#include <vector>

namespace sparkle {
namespace {

using scenario::countOf;
using scenario::Lines;
using scenario::withPrefix;

// From the first `from` to the first `to` after it (the end when there is none).
Lines between(const Lines& lines, const std::string& from, const std::string& to) {
    auto begin = std::find(lines.begin(), lines.end(), from);
    auto end = begin == lines.end() ? begin : std::find(begin + 1, lines.end(), to);
    return Lines(begin, end);
}

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::exists(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            files.push_back(entry.path());
        }
    }
    return files;
}

// Lines of a run that went wrong somewhere: an error handler's trace or a complaint.
Lines troubleIn(const Lines& log) {
    const std::regex trouble("(-{40})|.*([Ee]rror|[Cc]annot|[Mm]issing|[Ff]ail|[Uu]nknown|sparkle-salon:).*");
    Lines found;
    std::copy_if(log.begin(), log.end(), std::back_inserter(found),
                 [&trouble](const std::string& line) { return std::regex_match(line, trouble); });
    return found;
}

using Json = nlohmann::json;

Json readJson(const std::filesystem::path& path) {
    std::ifstream file(path);
    return Json::parse(file, nullptr, false);
}

// The centre of the box of the first node, in drawing order, showing the picture.
std::optional<std::pair<double, double>> centreOfPicture(const Json& node, const std::string& picture) {
    if (node.value("picture", Json()) == picture) {
        const Json& box = node["box"];
        return std::make_pair(box[0].get<double>() + box[2].get<double>() / 2,
                              box[1].get<double>() + box[3].get<double>() / 2);
    }
    for (const Json& child : node.value("children", Json::array())) {
        if (auto found = centreOfPicture(child, picture)) {
            return found;
        }
    }
    return std::nullopt;
}

struct Device {
    const char* name;
    int shotWidth; // the saved picture, in pixels
    int shotHeight;
};
const Device kDevices[] = {{"iphone4", 640, 960}, {"iphone5", 640, 1136}, {"ipad", 1536, 2048}};

class PlayThroughScenarioTest : public scenario::ScenarioRun {
protected:
    PlayThroughScenarioTest() : ScenarioRun("play-through") {}

    // The program's exit status; `script` empty plays the built-in demo.
    int run(const std::string& script, const std::string& device) {
        std::filesystem::remove_all(dir / "writable");
        std::filesystem::remove_all(dir / "shots");
        return runProgram(script, "--platform ios --device " + device);
    }

    // The album's one picture, read back; its size is checked by the caller.
    std::shared_ptr<Image> onlyAlbumPicture() const {
        const auto pictures = filesIn(dir / "writable" / "album");
        EXPECT_EQ(pictures.size(), 1u);
        if (pictures.size() != 1) {
            return nullptr;
        }
        auto picture = loadImage(pictures.front().string());
        EXPECT_TRUE(picture) << pictures.front();
        return picture ? picture.value() : nullptr;
    }
};

TEST_F(PlayThroughScenarioTest, TheWholeGamePlaysThroughOnEveryDeviceClass) {
    const char* const shots[] = {"home.png",      "characters.png", "characters2.png", "spa-1.png",
                                 "spa-9.png",     "makeup.png",     "dress.png",       "show.png",
                                 "show-save.png", "show-saved.png", "spa-again.png",   "home-again.png"};
    for (const Device& device : kDevices) {
        SCOPED_TRACE(device.name);
        ASSERT_EQ(run("play-through.txt", device.name), 0) << testing::PrintToString(log);
        EXPECT_EQ(troubleIn(log), Lines{});
        // Dress-up goes to the stage through a fade; every other change through the loading scene.
        EXPECT_EQ(withPrefix(events, "scene "),
                  (Lines{"scene home", "scene loading", "scene characters", "scene loading",
                         "scene characters2", "scene loading", "scene spa", "scene loading", "scene makeup",
                         "scene loading", "scene dress", "scene show", "scene loading", "scene spa",
                         "scene loading", "scene home"}));
        for (const char* shot : shots) {
            EXPECT_GT(std::filesystem::file_size(dir / "shots" / shot), 0u) << shot;
        }

        // Dragged by her body, she follows the finger to the rate-us button and stays there.
        const Json arrived = readJson(dir / "shots" / "show-arrived.json");
        const Json dropped = readJson(dir / "shots" / "show.json");
        const auto before = centreOfPicture(arrived["root"], "dress/model/3.png");
        const auto after = centreOfPicture(dropped["root"], "dress/model/3.png");
        const auto button = centreOfPicture(dropped["root"], "menu/4.png");
        ASSERT_TRUE(before && after && button);
        EXPECT_NE(*before, *after);
        EXPECT_NEAR(after->first, button->first, 1.0);
        EXPECT_NEAR(after->second, button->second, 1.0);

        // The stage plays its music; the drag that ends over the rate-us button opens nothing.
        const Lines stage = between(events, "scene show", "screenshot show.png");
        EXPECT_EQ(countOf(stage, "music \"sfx/bgs/Show_music.mp3\" loop=1"), 1);
        EXPECT_EQ(countOf(stage, "effect \"sfx/endpage/young now.mp3\" loop=0"), 1);
        EXPECT_EQ(countOf(stage, "effect \"sfx/common/menu-item-click.mp3\" loop=0"), 0);
        EXPECT_EQ(countOf(stage, "ad hideBannerAd"), 0);

        // One picture saved, told, and in the album at the device's pixel size.
        EXPECT_EQ(withPrefix(events, "album-save ").size(), 1u);
        EXPECT_EQ(
            countOf(events,
                    "message-box \"Photo Saved!\" \"Your image was saved to your Camera Roll!\" \"Ok\""),
            1);
        if (auto picture = onlyAlbumPicture()) {
            EXPECT_EQ(picture->width(), device.shotWidth);
            EXPECT_EQ(picture->height(), device.shotHeight);
        }

        // The spa from the stage brings the game's music back before it leaves.
        const Lines leaving = between(events, "screenshot show-saved.png", "scene loading");
        const auto stop = std::find(leaving.begin(), leaving.end(), "music-stop release=0");
        const auto play = std::find(leaving.begin(), leaving.end(), "music \"sfx/bgs/BG Music.mp3\" loop=1");
        EXPECT_NE(stop, leaving.end());
        EXPECT_NE(play, leaving.end());
        EXPECT_LT(stop, play);
    }
}

TEST_F(PlayThroughScenarioTest, TheBuiltInDemoPlaysTheWholeGameAndPhotographsEveryScene) {
    ASSERT_EQ(run("", "iphone5"), 0) << testing::PrintToString(log);
    EXPECT_EQ(troubleIn(log), Lines{});
    const Lines scenes = withPrefix(events, "scene ");
    for (const char* scene : {"scene spa", "scene makeup", "scene dress", "scene show"}) {
        EXPECT_EQ(countOf(scenes, scene), 1) << scene;
    }
    const char* const shots[] = {"demo-home.png",        "demo-loading.png",   "demo-characters.png",
                                 "demo-characters2.png", "demo-spa.png",       "demo-makeup.png",
                                 "demo-dress.png",       "demo-show.png",      "demo-save.png",
                                 "demo-saved.png",       "demo-home-again.png"};
    for (const char* shot : shots) {
        EXPECT_TRUE(std::filesystem::exists(dir / "shots" / shot)) << shot;
    }
    if (auto picture = onlyAlbumPicture()) {
        EXPECT_EQ(picture->width(), 640);
        EXPECT_EQ(picture->height(), 1136);
    }
}

// The script runs in well under a second of real time, so the two pictures are usually saved in
// the same second: each still gets a file of its own.
TEST_F(PlayThroughScenarioTest, TheStageSavesTwoPicturesInOneSecondAndADoubleTapLeavesOnce) {
    ASSERT_EQ(run("show-stage.txt", "iphone5"), 0) << testing::PrintToString(log);
    EXPECT_EQ(troubleIn(log), Lines{});
    const auto pictures = filesIn(dir / "writable" / "album");
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_NE(pictures[0], pictures[1]);
    for (const auto& picture : pictures) {
        EXPECT_TRUE(loadImage(picture.string())) << picture;
    }
    EXPECT_EQ(
        countOf(events, "message-box \"Photo Saved!\" \"Your image was saved to your Camera Roll!\" \"Ok\""),
        2);

    const Lines leaving = between(events, "note the makeup button twice", "");
    EXPECT_EQ(countOf(leaving, "effect \"sfx/common/menu-item-click.mp3\" loop=0"), 1);
    EXPECT_EQ(countOf(leaving, "music-stop release=0"), 1);
    EXPECT_EQ(countOf(leaving, "music \"sfx/bgs/BG Music.mp3\" loop=1"), 1);
    EXPECT_EQ(withPrefix(leaving, "scene "), (Lines{"scene loading", "scene makeup"}));
}

TEST_F(PlayThroughScenarioTest, HomeFromTheStageLeavesTheMusicToTheHome) {
    ASSERT_EQ(run("show-home.txt", "iphone5"), 0) << testing::PrintToString(log);
    EXPECT_EQ(troubleIn(log), Lines{});
    const Lines fromTap = between(events, "note home", "");
    const auto home = std::find(fromTap.begin(), fromTap.end(), "scene home");
    ASSERT_NE(home, fromTap.end());
    const Lines leaving(fromTap.begin(), home);
    EXPECT_EQ(countOf(leaving, "effect \"sfx/common/menu-item-click.mp3\" loop=0"), 1);
    // Preloading the home's music is not playing it.
    EXPECT_EQ(withPrefix(leaving, "music ").size() + withPrefix(leaving, "music-stop").size(), 0u);
    ASSERT_GE(fromTap.end() - home, 3);
    EXPECT_EQ(Lines(home + 1, home + 3),
              (Lines{"music-stop release=1", "music \"sfx/bgs/BG Music.mp3\" loop=1"}));
}

} // namespace
} // namespace sparkle

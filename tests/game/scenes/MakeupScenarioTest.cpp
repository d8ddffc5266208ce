// Runs the real program headless through the makeup scene on the scenario scripts, and reads its
// event trace, its log and its screenshots.

#include "ScenarioRun.h"
#include "engine/platform/Random.h"
#include "engine/render/Codec.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace sparkle {
namespace {

using scenario::countOf;
using scenario::Lines;
using Json = nlohmann::json;

// The lines between the screenshot markers `from` and `to` (either may be empty: the start or end).
Lines between(const Lines& lines, const std::string& from, const std::string& to) {
    auto begin = from.empty() ? lines.begin() : std::find(lines.begin(), lines.end(), "screenshot " + from);
    auto end = to.empty() ? lines.end() : std::find(begin, lines.end(), "screenshot " + to);
    return Lines(begin, end);
}

const std::array<const char*, 7> kPraise = {
    "sfx/makeup/5 - Fantastic!.mp3", "sfx/makeup/2 - Cool!.mp3",
    "sfx/makeup/3 - Gorgious!.mp3",  "sfx/makeup/6 - That's really pretty.mp3",
    "sfx/makeup/7 - I like it.mp3",  "sfx/makeup/8 - Perfect.mp3",
    "sfx/makeup/9 - Wow.mp3"};

Lines praiseIn(const Lines& lines) {
    Lines found;
    for (const std::string& line : lines) {
        for (const char* clip : kPraise) {
            if (line == std::string("effect \"") + clip + "\" loop=0") {
                found.push_back(clip);
            }
        }
    }
    return found;
}

// The first node in drawing order with this class and tag.
const Json* findNode(const Json& node, const std::string& className, int tag) {
    if (node["class"] == className && node["tag"] == tag) {
        return &node;
    }
    for (const Json& child : node["children"]) {
        if (const Json* found = findNode(child, className, tag)) {
            return found;
        }
    }
    return nullptr;
}

class MakeupScenarioTest : public scenario::ScenarioRun {
protected:
    MakeupScenarioTest() : ScenarioRun("makeup") {}
    int run(const std::string& script, const std::string& arguments) {
        std::filesystem::remove_all(dir / "shots");
        return runProgram(script, arguments);
    }
    Json dump(const std::string& name) const {
        std::ifstream in(dir / "shots" / name);
        return Json::parse(in, nullptr, false);
    }
    std::shared_ptr<Image> shot(const std::string& name) {
        auto image = loadImage((dir / "shots" / name).string());
        EXPECT_TRUE(image.ok()) << name;
        return image.ok() ? image.value() : Image::create(1, 1);
    }
};

struct DeviceCase {
    const char* device;
    // Screenshot pixels (top-left origin) in the left iris, off its centre, and on the lips.
    int irisX, irisY;
    int lipsX, lipsY;
};

TEST_F(MakeupScenarioTest, PauseEyeColourEarringPraiseResetAndDoneOnIPhone5AndIPad) {
    const DeviceCase cases[] = {{"iphone5", 290, 586, 360, 758}, {"ipad", 311, 505, 380, 669}};
    const std::string click = "effect \"sfx/common/bottom icon click.mp3\" loop=0";
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.device);
        ASSERT_EQ(run(std::string("makeup-") + c.device + ".txt",
                      std::string("--platform ios --seed 7 --device ") + c.device),
                  0);
        Lines scenes;
        std::copy_if(events.begin(), events.end(), std::back_inserter(scenes),
                     [](const std::string& line) { return line.rfind("scene ", 0) == 0; });
        EXPECT_EQ(scenes, (Lines{"scene home", "scene loading", "scene characters", "scene loading",
                                 "scene characters2", "scene loading", "scene makeup", "scene loading",
                                 "scene dress"}));
        EXPECT_EQ(countOf(events, "effect \"sfx/makeup/bright things as well.mp3\" loop=0"), 1);

        // The makeup was on the stage before the first marker, and the touch that followed at
        // once did nothing: no sound, no pop-up, the same picture.
        EXPECT_EQ(countOf(between(events, "", "makeup-entry.png"), "scene makeup"), 1);
        const Lines paused = between(events, "makeup-entry.png", "makeup-paused.png");
        EXPECT_EQ(countOf(paused, click), 0);
        EXPECT_EQ(countOf(paused, "ad hideBannerAd"), 0);
        auto entry = shot("makeup-entry.png");
        auto untouched = shot("makeup-paused.png");
        EXPECT_EQ(untouched->pixel(c.irisX, c.irisY), entry->pixel(c.irisX, c.irisY));
        EXPECT_EQ(untouched->pixel(c.lipsX, c.lipsY), entry->pixel(c.lipsX, c.lipsY));

        // After the pause the same touch opens the pop-up over a dimmed scene.
        const Lines opened = between(events, "makeup-paused.png", "makeup-eye-popup.png");
        EXPECT_EQ(countOf(opened, click), 1);
        EXPECT_EQ(countOf(opened, "ad hideBannerAd"), 1);
        auto popup = shot("makeup-eye-popup.png");
        EXPECT_LT(popup->pixel(c.lipsX, c.lipsY) & 0xff, entry->pixel(c.lipsX, c.lipsY) & 0xff);

        // Eye colour 3 changes the irises at once; reset brings the character's own back.
        auto eye3 = shot("makeup-eye-3.png");
        EXPECT_NE(eye3->pixel(c.irisX, c.irisY), entry->pixel(c.irisX, c.irisY));
        auto reset = shot("makeup-reset.png");
        EXPECT_EQ(reset->pixel(c.irisX, c.irisY), entry->pixel(c.irisX, c.irisY));
        EXPECT_EQ(reset->pixel(c.lipsX, c.lipsY), entry->pixel(c.lipsX, c.lipsY));
        EXPECT_EQ(countOf(log, "resetHandler"), 1);

        // The third earring choice praises, with the clip the seed gives.
        Random seeded(7);
        EXPECT_EQ(praiseIn(between(events, "", "makeup-earrings-2.png")), Lines{});
        EXPECT_EQ(praiseIn(between(events, "makeup-earrings-2.png", "makeup-earrings-3.png")),
                  Lines{kPraise[static_cast<size_t>(seeded.between(0, 6))]});
        EXPECT_EQ(praiseIn(between(events, "makeup-earrings-3.png", "")), Lines{});

        // Done: the surfaces let their pictures go as the makeup scene leaves, before the
        // dress-up's lists load.
        const auto lastLoad = std::find_if(log.rbegin(), log.rend(), [](const std::string& line) {
                                  return line.rfind("loaded ", 0) == 0;
                              }).base();
        for (int tag : {201, 202, 205, 206, 207, 208}) {
            const auto cleanup =
                std::find(log.begin(), log.end(),
                          "cleanup the scratch layer (tag " + std::to_string(tag) + ") on exit");
            EXPECT_LT(cleanup, lastLoad) << tag;
        }
    }
}

TEST_F(MakeupScenarioTest, ByNodeTheLipstickPaintsTheLipsAndThePupilsFollowTheBlusherOnEveryDevice) {
    struct Device {
        const char* name;
        const char* arguments;
    };
    const Device devices[] = {{"iphone4", "--platform ios --device iphone4"},
                              {"iphone5", "--platform ios --device iphone5"},
                              {"ipad", "--platform ios --device ipad"},
                              {"android", "--device android"}};
    for (const Device& device : devices) {
        SCOPED_TRACE(device.name);
        const int status = run("makeup-by-node.txt", device.arguments);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << (log.empty() ? "" : log.back());

        // The tube took shade 5, and the lips changed where it passed, inside their box.
        const Json lips = dump("makeup-lips.json");
        ASSERT_FALSE(lips.is_discarded());
        const Json* tube = findNode(lips["root"], "ToolLayer", 20002);
        ASSERT_TRUE(tube);
        EXPECT_EQ((*tube)["picture"], "makeup/7b/5.png");
        const Json* surface = findNode(lips["root"], "ScratchLayer", 207);
        ASSERT_TRUE(surface);
        EXPECT_EQ((*surface)["picture"], "makeup/lipstick/5.png");
        auto before = shot("makeup-entry.png");
        auto after = shot("makeup-lips.png");
        const Json& box = (*surface)["box"];
        const int height = before->height();
        const int left = box[0].get<int>(), width = box[2].get<int>();
        const int top = height - box[1].get<int>() - box[3].get<int>(), rows = box[3].get<int>();
        int changedInside = 0;
        for (int y = top; y < top + rows; ++y) {
            for (int x = left; x < left + width; ++x) {
                changedInside += before->pixel(x, y) != after->pixel(x, y);
            }
        }
        EXPECT_GT(changedInside, 50);

        // Held far to the right, the pupils stand 8 points (times the model's scale) right of
        // rest; released, they are back.
        const Json entry = dump("makeup-entry.json");
        const Json held = dump("makeup-held.json");
        const Json released = dump("makeup-released.json");
        const Json* rest = findNode(entry["root"], "SpriteLayer", 204);
        const Json* looking = findNode(held["root"], "SpriteLayer", 204);
        const Json* back = findNode(released["root"], "SpriteLayer", 204);
        ASSERT_TRUE(rest && looking && back);
        const double scale = (*rest)["box"][2].get<double>() / 320;
        const double dx = (*looking)["box"][0].get<double>() - (*rest)["box"][0].get<double>();
        const double dy = (*looking)["box"][1].get<double>() - (*rest)["box"][1].get<double>();
        EXPECT_NEAR(std::hypot(dx, dy), 8 * scale, 0.05);
        EXPECT_GT(dx, 7.5 * scale);
        EXPECT_EQ((*back)["box"], (*rest)["box"]);
    }
}

} // namespace
} // namespace sparkle

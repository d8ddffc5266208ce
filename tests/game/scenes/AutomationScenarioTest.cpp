// The real program driven by scripts that address what is on screen instead of coordinates: the
// same script on every device class, and the scene dumps checked against the screenshots.

#include "ScenarioRun.h"
#include "engine/render/Codec.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace sparkle {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using scenario::Lines;
using scenario::readLines;
using scenario::withPrefix;

struct Device {
    const char* name;
    const char* arguments;
};
const Device kDevices[] = {
    {"iphone4", "--platform ios --device iphone4"},
    {"iphone5", "--platform ios --device iphone5"},
    {"ipad", "--platform ios --device ipad"},
    {"android", "--device android"},
};

// The first node, in drawing order, of the class that shows the picture.
const Json* findNode(const Json& node, const std::string& className, const std::string& picture) {
    if (node["class"] == className && node["picture"] == picture) {
        return &node;
    }
    for (const Json& child : node["children"]) {
        if (const Json* found = findNode(child, className, picture)) {
            return found;
        }
    }
    return nullptr;
}

struct Premultiplied {
    double r, g, b, a;
};

// The picture's pixel (premultiplied, 0-1) at a world point inside its box, which may be the
// picture scaled.
Premultiplied pictureAt(const Image& picture, const Json& box, double x, double y) {
    const double u = (x - box[0].get<double>()) / box[2].get<double>();
    const double v = (y - box[1].get<double>()) / box[3].get<double>();
    const int column = std::clamp(static_cast<int>(u * picture.width()), 0, picture.width() - 1);
    const int row = std::clamp(static_cast<int>((1 - v) * picture.height()), 0, picture.height() - 1);
    const Color4B c = unpremultiply(picture.pixel(column, row));
    const double a = c.a / 255.0;
    return {c.r / 255.0 * a, c.g / 255.0 * a, c.b / 255.0 * a, a};
}

double distance(const Color4B& shot, const Premultiplied& expected) {
    return std::max({std::abs(shot.r / 255.0 - expected.r), std::abs(shot.g / 255.0 - expected.g),
                     std::abs(shot.b / 255.0 - expected.b)});
}

double gap(const Premultiplied& a, const Premultiplied& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

class AutomationScenarioTest : public testing::Test {
protected:
    AutomationScenarioTest() {
        std::string pattern = (fs::path(testing::TempDir()) / "automation-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
    }
    ~AutomationScenarioTest() override { fs::remove_all(dir); }

    // The program's exit status; its standard error and events are read into `errors` and
    // `events`, the screenshots and dumps go to shots/DEVICE.
    int run(const std::string& script, const Device& device) {
        shots = dir / "shots" / device.name;
        const std::string command =
            std::string("'") + SPARKLE_SALON_PROGRAM + "' --headless " + device.arguments + " --script '" +
            SPARKLE_SCENARIOS + "/" + script + "' --writable '" + (dir / "writable" / device.name).string() +
            "' --screenshots '" + shots.string() + "' --events '" + (dir / "events.txt").string() + "' > '" +
            (dir / "log.txt").string() + "' 2> '" + (dir / "errors.txt").string() + "'";
        const int status = std::system(command.c_str());
        events = readLines(dir / "events.txt");
        errors = readLines(dir / "errors.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    Json dump(const std::string& name) const {
        std::ifstream in(shots / name);
        return Json::parse(in, nullptr, false);
    }

    fs::path dir;
    fs::path shots;
    Lines events;
    Lines errors;
};

TEST_F(AutomationScenarioTest, TheCharacterChoiceIsReachedByTouchesAddressedToNodesOnEveryDevice) {
    // The script names no point: every touch goes to a node.
    for (const std::string& line : readLines(fs::path(SPARKLE_SCENARIOS) / "choose-by-node.txt")) {
        for (const char* command : {"tap ", "down ", "move ", "up ", "drag "}) {
            EXPECT_NE(line.rfind(command, 0), 0u) << line;
        }
    }
    for (const Device& device : kDevices) {
        SCOPED_TRACE(device.name);
        ASSERT_EQ(run("choose-by-node.txt", device), 0) << testing::PrintToString(errors);
        EXPECT_EQ(withPrefix(events, "scene "), (Lines{"scene home", "scene loading", "scene characters",
                                                       "scene loading", "scene characters2"}));
        EXPECT_EQ(
            withPrefix(events, "note "),
            (Lines{"note home: play", "note activity choice: dress-up, then next", "note character choice"}));
        const Json choice = dump("characters2.json");
        ASSERT_FALSE(choice.is_discarded());
        EXPECT_EQ(choice["scene"], "characters2");
        // The three characters of the chosen activity are there to be chosen.
        for (const char* picture : {"characters/3/1.png", "characters/3/2.png", "characters/3/3.png"}) {
            const Json* character = findNode(choice["root"], "ButtonLayer", picture);
            ASSERT_NE(character, nullptr) << picture;
            EXPECT_TRUE((*character)["shown"].get<bool>()) << picture;
            EXPECT_EQ((*character)["touch"]["responder"], true) << picture;
        }
    }
}

TEST_F(AutomationScenarioTest, TheHomeDumpHasThePictureAndBoxThatTheScreenshotShows) {
    struct Control {
        const char* name;
        const char* className;
        const char* picture;
        int tag;
    };
    const Control controls[] = {
        {"play button", "ButtonLayer", "home/2.png", 2},
        {"sound toggle", "ButtonLayer", "home/3a.png", 5},
        {"title", "SpriteLayer", "home/1a.png", 1},
    };
    for (const Device& device : kDevices) {
        SCOPED_TRACE(device.name);
        ASSERT_EQ(run("choose-by-node.txt", device), 0) << testing::PrintToString(errors);
        const Json home = dump("home.json");
        ASSERT_FALSE(home.is_discarded());
        EXPECT_EQ(home["scene"], "home");
        Result<std::shared_ptr<Image>> shot = loadImage((shots / "home.png").string());
        ASSERT_TRUE(shot.ok()) << shot.error();
        const Image& frame = *shot.value();
        // The background is the home's first layer; its picture is the device's own.
        const Json& background = home["root"]["children"][0];
        ASSERT_TRUE(background["picture"].is_string());
        Result<std::shared_ptr<Image>> backgroundPicture = loadImage(
            std::string(SPARKLE_ASSETS) + "/assets/iPhone/" + background["picture"].get<std::string>());
        ASSERT_TRUE(backgroundPicture.ok()) << backgroundPicture.error();

        for (const Control& control : controls) {
            SCOPED_TRACE(control.name);
            const Json* node = findNode(home["root"], control.className, control.picture);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ((*node)["tag"], control.tag);
            EXPECT_TRUE((*node)["shown"].get<bool>());
            Result<std::shared_ptr<Image>> picture =
                loadImage(std::string(SPARKLE_ASSETS) + "/assets/iPhone/" + control.picture);
            ASSERT_TRUE(picture.ok()) << picture.error();
            const Json& box = (*node)["box"];
            // The box has the picture's proportions (the title is scaled on the smaller screens).
            EXPECT_NEAR(box[2].get<double>() / box[3].get<double>(),
                        static_cast<double>(picture.value()->width()) / picture.value()->height(), 0.01);

            // The pixel whose lower-left corner is the box's centre: the picture's own pixel there
            // over the background, and not the background alone.
            const double x = box[0].get<double>() + box[2].get<double>() / 2;
            const double y = box[1].get<double>() + box[3].get<double>() / 2;
            const Premultiplied over = pictureAt(*picture.value(), box, x, y);
            const Premultiplied under = pictureAt(*backgroundPicture.value(), background["box"], x, y);
            const Premultiplied expected{over.r + under.r * (1 - over.a), over.g + under.g * (1 - over.a),
                                         over.b + under.b * (1 - over.a), 1};
            const Color4B seen =
                unpremultiply(frame.pixel(static_cast<int>(x), frame.height() - 1 - static_cast<int>(y)));
            EXPECT_LT(distance(seen, expected), 0.01) << "at " << x << ", " << y;
            // Even the title's centre, a faint glow, is not the background's pixel (where the
            // picture's pixel there differs from the background's at all).
            if (gap(expected, under) > 0.04) {
                EXPECT_GT(distance(seen, under), 0.04) << "at " << x << ", " << y;
            }
        }
    }
}

} // namespace
} // namespace sparkle

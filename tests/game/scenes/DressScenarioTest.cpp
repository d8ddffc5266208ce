// Runs the real program headless through the dress-up scene on the scenario scripts, and reads
// its event trace, its log, its scene dumps and its screenshots.

#include "ScenarioRun.h"
#include "engine/render/Codec.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdlib.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace sparkle {
namespace {

using scenario::countOf;
using scenario::Lines;
using scenario::withPrefix;
using Json = nlohmann::json;

// The first node, in drawing order, that the test accepts.
const Json* findNode(const Json& node, const std::function<bool(const Json&)>& accept) {
    if (accept(node)) {
        return &node;
    }
    for (const Json& child : node["children"]) {
        if (const Json* found = findNode(child, accept)) {
            return found;
        }
    }
    return nullptr;
}

// The child of `parent` with the tag.
const Json* childOf(const Json* parent, int tag) {
    if (!parent) {
        return nullptr;
    }
    for (const Json& child : (*parent)["children"]) {
        if (child["tag"] == tag) {
            return &child;
        }
    }
    return nullptr;
}

// The dress-up model layer: the sprite layer tagged 2 in the background layer tagged 1.
const Json* dressModel(const Json& dump) {
    const Json* background = findNode(dump["root"], [](const Json& node) {
        return node["class"] == "Layer" && node["tag"] == 1 && node["z"] == -1000;
    });
    return childOf(background, 2);
}

// The picture a sprite layer shows (its sprite's, tag 10086) or a node's own.
std::string pictureOf(const Json* node) {
    if (!node) {
        return "";
    }
    if (const Json* sprite = childOf(node, 10086);
        sprite && sprite->contains("picture") && (*sprite)["picture"].is_string()) {
        return (*sprite)["picture"];
    }
    return (*node)["picture"].is_string() ? std::string((*node)["picture"]) : std::string();
}

bool visible(const Json* node) {
    return node && (*node)["visible"] == true;
}

struct Box {
    double x, y, width, height;
    double centreX() const { return x + width / 2; }
    double centreY() const { return y + height / 2; }
};
Box boxOf(const Json* node) {
    if (!node) {
        return {};
    }
    const Json& b = (*node)["box"];
    return {b[0], b[1], b[2], b[3]};
}

// A screenshot pixel at a world point, the screenshot covering the scene's box.
uint32_t pixelAt(const Image& shot, const Json& dump, double x, double y) {
    const Box scene = boxOf(&dump["root"]);
    const double sx = shot.width() / scene.width;
    const double sy = shot.height() / scene.height;
    return shot.pixel(static_cast<int>(std::floor((x - scene.x) * sx)),
                      shot.height() - 1 - static_cast<int>(std::floor((y - scene.y) * sy)));
}

int channelDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        d = std::max(d,
                     std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
    }
    return d;
}

// All shown nodes of a class, in drawing order.
void collect(const Json& node, const std::string& className, std::vector<const Json*>& out) {
    if (node["class"] == className && node["shown"] == true) {
        out.push_back(&node);
    }
    for (const Json& child : node["children"]) {
        collect(child, className, out);
    }
}

bool overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// No button lies over her head: the boxes of the plain head, the made-up face, both hair surfaces
// and the crown are clear of every shown button's box.
void expectButtonsClearOfHerHead(const Json& dump) {
    const Json* model = dressModel(dump);
    ASSERT_TRUE(model);
    std::vector<const Json*> buttons;
    collect(dump["root"], "ButtonLayer", buttons);
    EXPECT_GE(buttons.size(), 5u);
    for (const int tag : {299, 214, 1999, 211, 108}) {
        const Json* piece = childOf(model, tag);
        if (!piece || (*piece)["shown"] != true) {
            continue;
        }
        for (const Json* button : buttons) {
            EXPECT_FALSE(overlap(boxOf(button), boxOf(piece)))
                << "tag " << tag << " under " << pictureOf(button) << " at " << (*button)["box"].dump();
        }
    }
}

class DressScenarioTest : public scenario::ScenarioRun {
protected:
    DressScenarioTest() : ScenarioRun("dress") {}

    // True when the program ran the whole script; its log, events, dumps and shots are kept.
    // `device` as the host names it; Android runs on its own platform, the others on iOS.
    bool run(const std::string& script, const std::string& device) {
        std::filesystem::remove_all(dir / "shots");
        const std::string platform = device == "android" ? "" : "--platform ios ";
        const int status = runProgram(script, platform + "--device " + device);
        if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            ADD_FAILURE() << script << " on " << device << ": " << (log.empty() ? "" : log.back());
            return false;
        }
        return true;
    }
    Json dump(const std::string& name) const {
        std::ifstream in(dir / "shots" / name);
        return Json::parse(in, nullptr, false);
    }
    std::shared_ptr<Image> shot(const std::string& name) const {
        auto image = loadImage((dir / "shots" / name).string());
        EXPECT_TRUE(image.ok()) << name;
        return image.ok() ? image.value() : Image::create(1, 1);
    }
};

TEST_F(DressScenarioTest, ByNodeADressTheHairTheDyeBrushCapeAndStaffThenTheStageOnEveryDevice) {
    // Android takes the iPhone 5 values.
    const double modelScales[] = {0.95, 1.1, 1.0, 1.1};
    const char* const devices[] = {"iphone4", "iphone5", "ipad", "android"};
    for (int d = 0; d < 4; ++d) {
        SCOPED_TRACE(devices[d]);
        ASSERT_TRUE(run("dress-by-node.txt", devices[d]));
        EXPECT_EQ(withPrefix(events, "scene "),
                  (Lines{"scene home", "scene loading", "scene characters", "scene loading",
                         "scene characters2", "scene loading", "scene dress", "scene show"}));
        EXPECT_EQ(countOf(events, "effect \"sfx/dress/a perfect outfit.mp3\" loop=0"), 1);

        // The touch during the entrance opened nothing.
        const Json entry = dump("dress-entry.json");
        ASSERT_FALSE(entry.is_discarded());
        const Json* popup =
            findNode(entry["root"], [](const Json& n) { return n["class"] == "popItemsLayer"; });
        EXPECT_FALSE(visible(popup));

        // A dress hides the top; clearing it brings the top back.
        const Json withDress = dump("dress-5.json");
        EXPECT_TRUE(visible(childOf(dressModel(withDress), 101)));
        EXPECT_EQ(pictureOf(childOf(dressModel(withDress), 101)), "dress/dress/5.png");
        EXPECT_FALSE(visible(childOf(dressModel(withDress), 111)));
        const Json cleared = dump("dress-cleared.json");
        EXPECT_FALSE(visible(childOf(dressModel(cleared), 101)));
        EXPECT_TRUE(visible(childOf(dressModel(cleared), 111)));

        // Hair style 3, front and back, and the style number kept on the front hair.
        const Json hair = dump("hair-3.json");
        const Json* front = childOf(dressModel(hair), 1999);
        ASSERT_TRUE(front);
        EXPECT_EQ((*front)["picture"], "dress/hair/3/1.png");
        EXPECT_EQ((*front)["values"]["styleIndex"], 3);
        EXPECT_EQ(pictureOf(childOf(dressModel(hair), 211)), "dress/hair/3/1-1.png");
        EXPECT_EQ(countOf(log, "hairStyleIndex=3"), 1);
        EXPECT_EQ(countOf(log, "color click"), 1);
        EXPECT_EQ(withPrefix(log, "p:").size(), 2u);

        // The dye brush changed the screen only along the way its tip went: from its tip at rest
        // to the crown, within the brush's reach, scaled with the model layer.
        const Json before = dump("before-dye.json");
        const Json* tool = findNode(before["root"], [](const Json& n) { return n["class"] == "ToolLayer"; });
        const Json* crown = childOf(dressModel(before), 108);
        ASSERT_TRUE(tool && crown);
        const double fromX = boxOf(tool).x + 12;
        const double fromY = boxOf(tool).y + 185;
        const double toX = boxOf(crown).centreX();
        const double toY = boxOf(crown).centreY();
        auto brush = loadImage(std::string(SPARKLE_ASSETS) + "/assets/iPhone/dot-medium.png");
        ASSERT_TRUE(brush.ok());
        const double reach =
            std::hypot(brush.value()->width(), brush.value()->height()) / 2 * modelScales[d] + 3;
        auto beforeShot = shot("before-dye.png");
        auto afterShot = shot("after-dye.png");
        const Box scene = boxOf(&before["root"]);
        const double perPixel = scene.width / beforeShot->width();
        int changed = 0;
        int strays = 0;
        for (int y = 0; y < beforeShot->height(); ++y) {
            for (int x = 0; x < beforeShot->width(); ++x) {
                if (beforeShot->pixel(x, y) == afterShot->pixel(x, y)) {
                    continue;
                }
                ++changed;
                const double wx = scene.x + (x + 0.5) * perPixel;
                const double wy = scene.y + (beforeShot->height() - y - 0.5) * perPixel;
                const double vx = toX - fromX;
                const double vy = toY - fromY;
                const double t =
                    std::clamp(((wx - fromX) * vx + (wy - fromY) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
                const double distance = std::hypot(wx - (fromX + t * vx), wy - (fromY + t * vy));
                strays += distance > reach ? 1 : 0;
            }
        }
        EXPECT_GT(changed, 300);
        EXPECT_EQ(strays, 0);

        // Cape 4 and staff 4 with their second pieces: the cape's front over the dress, the
        // staff's back piece behind the body.
        const Json dressed = dump("dressed.json");
        const Json* model = dressModel(dressed);
        struct Piece {
            int tag;
            const char* picture;
            int z;
        };
        for (const Piece& piece :
             {Piece{209, "dress/cape/4.png", 0}, Piece{207, "dress/cape/4a.png", 50},
              Piece{301, "dress/sticks/4.png", 2}, Piece{302, "dress/sticks/4a.png", 0}}) {
            SCOPED_TRACE(piece.picture);
            const Json* node = childOf(model, piece.tag);
            EXPECT_TRUE(visible(node));
            EXPECT_EQ(pictureOf(node), piece.picture);
            EXPECT_EQ(node ? (*node)["z"] : Json(), piece.z);
        }

        // Done: the model layer, dressed, is on the stage (found by what it holds).
        const Json show = dump("show.json");
        EXPECT_EQ(show["scene"], "show");
        const Json* onStage = findNode(show["root"], [](const Json& n) {
            return n["class"] == "SpriteLayer" && childOf(&n, 1999) != nullptr;
        });
        ASSERT_TRUE(onStage);
        EXPECT_TRUE(visible(childOf(onStage, 209)));
        EXPECT_TRUE(visible(childOf(onStage, 1999)));
        EXPECT_TRUE(visible(childOf(onStage, 211)));
    }
}

TEST_F(DressScenarioTest, NoButtonCoversHerHeadHairOrCrownOnEveryDevice) {
    for (const char* device : {"iphone4", "iphone5", "ipad", "android"}) {
        SCOPED_TRACE(device);
        ASSERT_TRUE(run("dress-head-clear.txt", device));
        for (const char* name : {"first.json", "second.json", "third.json"}) {
            SCOPED_TRACE(name);
            const Json entry = dump(name);
            ASSERT_FALSE(entry.is_discarded());
            expectButtonsClearOfHerHead(entry);
        }
    }
}

// Reset tapped, and one frame later the dye brush taken up, which slides the navigation away:
// the reset still happens and the button is back at its own size, ready to bounce again.
TEST_F(DressScenarioTest, AResetTappedJustBeforeTheDyeBrushIsTakenUpStillHappensOnEveryDevice) {
    for (const char* device : {"iphone4", "iphone5", "ipad", "android"}) {
        SCOPED_TRACE(device);
        ASSERT_TRUE(run("dress-reset-while-brushing.txt", device));
        // The reset button, not the category button 1-2 of the same tag.
        auto resetButton = [](const Json& dump) {
            return findNode(dump["root"], [](const Json& n) {
                return n["class"] == "ButtonLayer" && n["tag"] == 1002 && n["touch"]["priority"] == 20;
            });
        };
        const Json before = dump("before-reset.json");
        const Json after = dump("after-reset.json");
        const Json bouncing = dump("bouncing.json");
        ASSERT_TRUE(resetButton(before) && resetButton(after) && resetButton(bouncing));
        const Json* brushBefore =
            findNode(before["root"], [](const Json& n) { return n["class"] == "ToolLayer"; });
        EXPECT_TRUE(visible(brushBefore));

        // The reset: the brush put away, the character's own hair whole again.
        const Json* brushAfter =
            findNode(after["root"], [](const Json& n) { return n["class"] == "ToolLayer"; });
        EXPECT_FALSE(visible(brushAfter));
        const Json* front = childOf(dressModel(after), 1999);
        ASSERT_TRUE(front);
        EXPECT_EQ((*front)["picture"], "dress/hair/2/2.png");
        EXPECT_EQ((*front)["values"]["styleIndex"], 2);
        // The button at its own size, and bouncing at the next press.
        const Box rest = boxOf(resetButton(before));
        EXPECT_EQ(boxOf(resetButton(after)).width, rest.width);
        EXPECT_EQ(boxOf(resetButton(after)).height, rest.height);
        EXPECT_GT(boxOf(resetButton(bouncing)).width, rest.width);
    }
}

// The categories, as the dumps show them: the main layer's tag, its picture pattern and the
// first and last items.
struct Category {
    int tag;
    const char* pictures;
    int last;
    const char* madeUpPictures; // on the made-up character, in the handed-over layer
    int madeUpHolder;
};
const Category kCategories[] = {
    {101, "dress/dress/%d.png", 18, nullptr, 0},
    {209, "dress/cape/%d.png", 10, nullptr, 0},
    {207, "dress/cape/%da.png", 10, nullptr, 0},
    {108, "dress/crown/%d.png", 17, nullptr, 0},
    {203, "dress/earring/%d.png", 16, "makeup/earring/%d.png", 213},
    {104, "dress/necklace/%d.png", 10, "makeup/necklace/%d.png", 215},
    {210, "dress/collar/%d.png", 10, nullptr, 0},
    {208, "dress/gloves/%d.png", 10, nullptr, 0},
    {105, "dress/shoes/%d.png", 16, nullptr, 0},
    {301, "dress/sticks/%d.png", 10, nullptr, 0},
    {302, "dress/sticks/%da.png", 10, nullptr, 0},
};

std::string numbered(const char* pattern, int k) {
    std::string text = pattern;
    const auto at = text.find("%d");
    return text.substr(0, at) + std::to_string(k) + text.substr(at + 2);
}

// Each character, plain and made up, in every category's first item and then its last.
void checkOutfits(const std::function<Json(const std::string&)>& dumpNamed, const std::string& variant) {
    for (int character = 1; character <= 3; ++character) {
        for (const bool first : {true, false}) {
            const std::string name =
                "c" + std::to_string(character) + "-" + variant + "-" + (first ? "first" : "last") + ".json";
            SCOPED_TRACE(name);
            const Json outfit = dumpNamed(name);
            ASSERT_FALSE(outfit.is_discarded());
            const Json* model = dressModel(outfit);
            ASSERT_TRUE(model);
            for (const Category& category : kCategories) {
                const int item = first ? 1 : category.last;
                const bool madeUp = variant == "madeup" && category.madeUpPictures;
                const Json* holder = madeUp ? childOf(model, category.madeUpHolder) : model;
                const Json* node = childOf(holder, category.tag);
                EXPECT_TRUE(visible(node)) << category.tag;
                EXPECT_EQ(pictureOf(node),
                          numbered(madeUp ? category.madeUpPictures : category.pictures, item));
                if (madeUp) {
                    // The model's own piece stays off: the made-up one replaces it.
                    EXPECT_FALSE(visible(childOf(model, category.tag))) << category.tag;
                }
            }
            const int style = first ? 1 : 6;
            const Json* front = childOf(model, 1999);
            ASSERT_TRUE(front);
            EXPECT_EQ((*front)["values"]["styleIndex"], style);
            EXPECT_EQ((*front)["picture"],
                      "dress/hair/" + std::to_string(style) + "/" + (first ? "1" : "4") + ".png");
            EXPECT_FALSE(visible(childOf(model, 111))) << "the dress replaces the top";
        }
    }
}

TEST_F(DressScenarioTest, EveryCategorysFirstAndLastItemOnEachCharacterOnIPhone5AndIPad) {
    for (const char* device : {"iphone5", "ipad"}) {
        SCOPED_TRACE(device);
        ASSERT_TRUE(run("dress-outfits.txt", device));
        EXPECT_EQ(countOf(events, "scene dress"), 3);
        checkOutfits([this](const std::string& name) { return dump(name); }, "plain");
        for (int character = 1; character <= 3; ++character) {
            EXPECT_GT(std::filesystem::file_size(dir / "shots" /
                                                 ("c" + std::to_string(character) + "-plain-last.png")),
                      0u);
        }
    }
}

// The makeup scene's lips, earrings and necklace arrive over the dress-up head: the lips' paint
// probed in both screenshots at the same point of the face.
TEST_F(DressScenarioTest, TheMadeUpFaceFromTheMakeupSceneLiesOnTheHeadOnIPhone5AndIPad) {
    struct Device {
        const char* name;
        double makeupScale;
        double dressScale;
    };
    for (const Device& device : {Device{"iphone5", 1.0, 1.1}, Device{"ipad", 0.98, 1.0}}) {
        SCOPED_TRACE(device.name);
        ASSERT_TRUE(run("dress-made-up.txt", device.name));
        EXPECT_EQ(countOf(events, "scene makeup"), 3);
        EXPECT_EQ(countOf(events, "scene dress"), 3);
        for (int character = 1; character <= 3; ++character) {
            SCOPED_TRACE(character);
            const std::string c = "c" + std::to_string(character);
            const Json makeup = dump(c + "-makeup.json");
            const Json dress = dump(c + "-made-up-entry.json");
            ASSERT_FALSE(makeup.is_discarded() || dress.is_discarded());

            // In the makeup scene: the face layer (tag 1 in the model layer) and its lips (207).
            const Json* makeupModel = findNode(makeup["root"], [](const Json& n) {
                return n["class"] == "SpriteLayer" && n["tag"] == 2 && n["z"] == 1000;
            });
            const Json* makeupFace = childOf(makeupModel, 1);
            const Json* makeupLips = childOf(makeupFace, 207);
            ASSERT_TRUE(makeupLips);
            // In the dress-up scene: the same layer, tag 214 in the model layer.
            const Json* model = dressModel(dress);
            const Json* face = childOf(model, 214);
            const Json* lips = childOf(face, 207);
            ASSERT_TRUE(lips);
            EXPECT_EQ((*face)["z"], 138);
            EXPECT_EQ((*childOf(model, 213))["z"], 160);
            EXPECT_EQ((*childOf(model, 215))["z"], 50);

            // Shrunk by the hand-over scale, from the makeup model's scale to the dress model's.
            const double shrink = 0.21875 * device.dressScale / device.makeupScale;
            EXPECT_NEAR(boxOf(lips).width, boxOf(makeupLips).width * shrink, 0.5);
            EXPECT_NEAR(boxOf(lips).height, boxOf(makeupLips).height * shrink, 0.5);
            // At the same place of the face, the same paint shows.
            const Box mFace = boxOf(makeupFace);
            const Box dFace = boxOf(face);
            auto makeupShot = shot(c + "-makeup.png");
            auto dressShot = shot(c + "-made-up-entry.png");
            int probes = 0;
            int alike = 0;
            for (double u = 0.35; u <= 0.651; u += 0.15) {
                for (double v = 0.4; v <= 0.61; v += 0.2) {
                    const Box m = boxOf(makeupLips);
                    const double mx = m.x + u * m.width;
                    const double my = m.y + v * m.height;
                    const double dx = dFace.x + (mx - mFace.x) * shrink;
                    const double dy = dFace.y + (my - mFace.y) * shrink;
                    ++probes;
                    alike += channelDistance(pixelAt(*makeupShot, makeup, mx, my),
                                             pixelAt(*dressShot, dress, dx, dy)) <= 40
                                 ? 1
                                 : 0;
                }
            }
            EXPECT_GE(alike, probes - 1);
            // The made-up face is as clear of the buttons as her own.
            expectButtonsClearOfHerHead(dress);
            // The towel is gone, the makeup's earrings are on.
            const Json* upper = childOf(model, 213);
            EXPECT_FALSE(visible(childOf(upper, 105)));
            EXPECT_TRUE(visible(childOf(upper, 203)));
            EXPECT_EQ(pictureOf(childOf(upper, 203)), "makeup/earring/3.png");
        }
        checkOutfits([this](const std::string& name) { return dump(name); }, "madeup");
    }
}

} // namespace
} // namespace sparkle

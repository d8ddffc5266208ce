// Runs the real program headless on the spa's scenario scripts and reads its dumps, log and
// event trace: which pictures show, which sounds play, which scenes come.

#include "ScenarioRun.h"
#include "tests/art/ArtPicture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

using scenario::countOf;
using scenario::Lines;
using Json = nlohmann::json;

std::string effect(const std::string& sound) {
    return "effect \"" + sound + "\" loop=0";
}

// Foam-white pixels of a screenshot below the eyes, on cheeks, nose and mouth (the iPhone 5
// class's points; the face there has no white of its own).
long whitesUnderTheEyes(const std::filesystem::path& file) {
    const auto picture = arttest::readPicture(file);
    if (!picture) {
        ADD_FAILURE() << "no screenshot " << file;
        return -1;
    }
    long whites = 0;
    for (int y = 330; y < 450; ++y) {
        for (int x = 200; x < 480; ++x) {
            const size_t at = (static_cast<size_t>(picture->height - 1 - y) * picture->width + x) * 4;
            const auto* p = &picture->rgba[at];
            whites += p[0] > 235 && p[1] > 235 && p[2] > 235;
        }
    }
    return whites;
}

// The lines between the script's notes `from` and `to`.
Lines between(const Lines& events, const std::string& from, const std::string& to) {
    auto begin = std::find(events.begin(), events.end(), "note " + from);
    auto end = std::find(begin, events.end(), "note " + to);
    return begin == events.end() ? Lines{} : Lines(begin, end);
}

// The scene lines from the first "scene spa" on.
Lines scenesFromSpa(const Lines& events) {
    Lines scenes;
    bool inSpa = false;
    for (const std::string& line : events) {
        inSpa = inSpa || line == "scene spa";
        if (inSpa && line.rfind("scene ", 0) == 0) {
            scenes.push_back(line);
        }
    }
    return scenes;
}

void collect(const Json& node, std::vector<const Json*>& out) {
    out.push_back(&node);
    for (const Json& child : node["children"]) {
        collect(child, out);
    }
}

class Dump {
public:
    explicit Dump(const std::filesystem::path& file) {
        std::ifstream in(file);
        if (in) {
            json_ = Json::parse(in, nullptr, false);
        }
        if (json_.is_object() && json_.contains("root") && json_["root"].is_object()) {
            collect(json_["root"], nodes_);
        }
    }
    bool loaded() const { return !nodes_.empty(); }
    // The nodes with this tag, and this class and picture when given.
    std::vector<const Json*> find(int tag, const std::string& className = "",
                                  const std::string& picture = "") const {
        std::vector<const Json*> found;
        for (const Json* node : nodes_) {
            if ((*node)["tag"] == tag && (className.empty() || (*node)["class"] == className) &&
                (picture.empty() || ((*node)["picture"].is_string() && (*node)["picture"] == picture))) {
                found.push_back(node);
            }
        }
        return found;
    }
    // The model picture or surface with this tag (one of the face's own tags).
    const Json& face(int tag) const {
        for (const Json* node : nodes_) {
            if ((*node)["tag"] == tag && (*node)["class"] != "ButtonLayer" && (*node)["class"] != "Sprite") {
                return *node;
            }
        }
        static const Json none = Json::object({{"visible", false}, {"opacity", -1}});
        return none;
    }
    bool visible(int tag) const { return face(tag)["visible"].get<bool>(); }
    int opacity(int tag) const { return face(tag)["opacity"].get<int>(); }
    // The water drops that slide in: the plain sprite of "spa/water.png" in the model.
    bool dropsVisible() const {
        for (const Json* node : find(-1, "Sprite", "spa/water.png")) {
            if ((*node)["visible"].get<bool>()) {
                return true;
            }
        }
        return false;
    }
    // Tools still held: raised to the held z-order or still holding the touch's priority.
    std::vector<std::string> heldTools() const {
        std::vector<std::string> held;
        for (const Json* node : nodes_) {
            if ((*node)["class"] == "ToolLayer" &&
                ((*node)["z"] == 100860 || (*node)["touch"]["priority"] == 99999999)) {
                held.push_back((*node)["picture"].is_string() ? (*node)["picture"].get<std::string>() : "?");
            }
        }
        return held;
    }
    // How many tools showing `picture` are visible.
    long toolsShown(const std::string& picture) const {
        long n = 0;
        for (const Json* node : nodes_) {
            if ((*node)["class"] == "ToolLayer" && (*node)["picture"] == picture &&
                (*node)["visible"].get<bool>()) {
                ++n;
            }
        }
        return n;
    }
    // "open" or "closed" as the eye pictures show them (tags 52 and 55 to 57).
    std::string eyes() const {
        if (visible(52) && visible(57) && !visible(55)) {
            return "closed";
        }
        return visible(55) && !visible(52) ? "open" : "other";
    }

private:
    Json json_;
    std::vector<const Json*> nodes_;
};

class SpaScenarioTest : public scenario::ScenarioRun {
protected:
    SpaScenarioTest() : ScenarioRun("spa-scenario") {}
    int run(const std::string& script, const std::string& device = "iphone5") {
        return runProgram(script, "--platform ios --device " + device);
    }
    Dump dump(const std::string& name) const { return Dump(dir / "shots" / name); }
};

TEST_F(SpaScenarioTest, EveryToolDoesItsWorkWithItsSoundsAndDoneLeadsToTheMakeup) {
    ASSERT_EQ(run("spa-tools.txt"), 0) << testing::PrintToString(log);
    EXPECT_EQ(scenesFromSpa(events), (Lines{"scene spa", "scene loading", "scene makeup"}));
    EXPECT_EQ(countOf(events, effect("sfx/spa/making another nightmare.mp3")), 1);
    EXPECT_EQ(countOf(events, effect("sfx/spa/2 - I like bubbles.mp3")), 3);
    EXPECT_EQ(countOf(events, "effect \"sfx/spa/p1_p2_p4_shower.mp3\" loop=1"), 1);
    EXPECT_EQ(countOf(events, effect("sfx/spa/3 - Cool!.mp3")), 1);
    EXPECT_EQ(countOf(events, effect("sfx/spa/4 - A facial mask is girl's favorite.mp3")), 2);
    EXPECT_EQ(countOf(events, effect("sfx/spa/p4_cucumber eye mask on & off eyes.mp3")), 4);
    EXPECT_EQ(countOf(events, effect("sfx/spa/5 - spa is so much fun.mp3")), 1);
    EXPECT_EQ(countOf(events, effect("sfx/spa/6 - wow, the pimples are gone.mp3")), 1);
    EXPECT_EQ(countOf(events, effect("sfx/spa/p3_forcep sound on eyebrow.mp3")), 8);
    EXPECT_EQ(countOf(log, "all eyebrow hairs plucked"), 1);
    EXPECT_EQ(countOf(events, effect("sfx/spa/8 - Eww, I really need blackhead removal!.mp3")), 1);
    EXPECT_EQ(countOf(events, effect("sfx/spa/9 - Gorgious!.mp3")), 1);

    // Foam painted by the soap, then wiped by the towel.
    const long clean = whitesUnderTheEyes(dir / "shots" / "p1-before.png");
    const long foamed = whitesUnderTheEyes(dir / "shots" / "p1-soap.png");
    const long wiped = whitesUnderTheEyes(dir / "shots" / "p1-towel.png");
    EXPECT_LT(clean, 50);
    EXPECT_GT(foamed, 1000);
    EXPECT_LT(wiped, foamed * 6 / 10);

    const Dump enter = dump("enter.json");
    ASSERT_TRUE(enter.loaded());
    EXPECT_EQ(enter.eyes(), "open");
    EXPECT_FALSE(enter.visible(46)) << "the water surface starts hidden";

    // The drops slide in and become the surface 0.55 s after the shower is released.
    const Dump half = dump("water-0.5.json");
    EXPECT_FALSE(half.visible(46));
    EXPECT_TRUE(half.dropsVisible());
    const Dump later = dump("water-0.6.json");
    EXPECT_TRUE(later.visible(46));
    EXPECT_FALSE(later.dropsVisible());

    const Dump on = dump("masks-on.json");
    EXPECT_TRUE(on.visible(100));
    EXPECT_TRUE(on.visible(101));
    EXPECT_EQ(on.toolsShown("spa/tools/15a.png"), 0);
    EXPECT_EQ(on.eyes(), "closed") << "3 s after: no blinking under the masks";
    const Dump oneOff = dump("one-mask-off.json");
    EXPECT_NE(oneOff.visible(100), oneOff.visible(101));
    EXPECT_EQ(oneOff.eyes(), "closed");
    const Dump off = dump("masks-off.json");
    EXPECT_FALSE(off.visible(100));
    EXPECT_FALSE(off.visible(101));
    EXPECT_EQ(off.toolsShown("spa/tools/15a.png"), 2);
    EXPECT_EQ(off.eyes(), "open");

    const Dump plucked = dump("plucked.json");
    for (int tag = 2001; tag <= 2008; ++tag) {
        EXPECT_EQ(plucked.opacity(tag), 0) << tag;
    }

    const Dump stripOn = dump("strip-on.json");
    EXPECT_TRUE(stripOn.visible(103));
    EXPECT_TRUE(stripOn.visible(102));
    EXPECT_EQ(stripOn.toolsShown("spa/tools/10c.png"), 0);
    const Dump peeling = dump("strip-peeling.json");
    EXPECT_TRUE(peeling.visible(103));
    EXPECT_FALSE(peeling.visible(102));
    const Dump peeled = dump("strip-done.json");
    EXPECT_FALSE(peeled.visible(103));
    EXPECT_FALSE(peeled.visible(102));
    EXPECT_EQ(peeled.toolsShown("spa/tools/10c.png"), 1) << "the tool is back 1.7 s after the tap";
    // The second tap came while the strip peeled: one tap sound only.
    EXPECT_EQ(countOf(between(events, "page 8: nose strip", "page 9: BB cream"),
                      effect("sfx/spa/p1_sponge select.mp3")),
              1);

    const Dump bb = dump("bb.json");
    EXPECT_EQ(bb.opacity(53), 0);
    EXPECT_EQ(bb.opacity(120), 0);
}

TEST_F(SpaScenarioTest, APageChangeClearsWaterAndMasksAndKeepsHairsNoseAndBBCream) {
    ASSERT_EQ(run("spa-page-change.txt"), 0) << testing::PrintToString(log);
    // The foam is gone with the page, and the water that the shower had left pending too.
    EXPECT_GT(whitesUnderTheEyes(dir / "shots" / "foam.png"), 1000);
    EXPECT_LT(whitesUnderTheEyes(dir / "shots" / "after-next.png"), 50);
    // Next pressed at once after the shower: its pending step is gone with the page.
    const Dump afterNext = dump("water-after-next.json");
    ASSERT_TRUE(afterNext.loaded());
    EXPECT_FALSE(afterNext.visible(46));
    EXPECT_FALSE(afterNext.dropsVisible());

    const Dump page8 = dump("page8.json");
    EXPECT_FALSE(page8.visible(46));
    EXPECT_FALSE(page8.visible(100));
    EXPECT_FALSE(page8.visible(101));
    EXPECT_EQ(page8.toolsShown("spa/tools/15a.png"), 2);
    EXPECT_EQ(page8.opacity(2001), 0) << "a plucked hair stays plucked";
    EXPECT_FALSE(page8.visible(102)) << "the blackheads stay gone";
    EXPECT_EQ(page8.opacity(53), 0) << "the BB cream's fade stays";
}

TEST_F(SpaScenarioTest, TheMasksDelayedStepsSurviveNoPageChangeAndNoSecondTap) {
    ASSERT_EQ(run("spa-mask-timing.txt"), 0) << testing::PrintToString(log);
    const Dump afterChange = dump("after-page-change.json");
    ASSERT_TRUE(afterChange.loaded());
    EXPECT_FALSE(afterChange.visible(100));
    EXPECT_EQ(afterChange.toolsShown("spa/tools/15a.png"), 2);
    // The next single mask on and off ends with the eyes open and blinking.
    const Dump again = dump("blinking-again.json");
    EXPECT_EQ(again.eyes(), "open");
    EXPECT_EQ(countOf(events, effect("sfx/spa/5 - spa is so much fun.mp3")), 1);
    // Both on, the right one tapped twice while it slid: it came off once, the left stays on.
    const Dump doubleTap = dump("after-double-tap.json");
    EXPECT_TRUE(doubleTap.visible(100));
    EXPECT_FALSE(doubleTap.visible(101));
    EXPECT_EQ(doubleTap.eyes(), "closed");
    EXPECT_EQ(countOf(events, effect("sfx/spa/p4_cucumber eye mask on & off eyes.mp3")), 7);
}

// An eye takes its mask at the first step that brings the tool's tip into a rectangle of the
// table's size centred on that eye's mask picture, as each screen lays the face out.
TEST_F(SpaScenarioTest, AnEyeTakesItsMaskWhereTheTipEntersARectangleCentredOnTheMaskOnEveryDevice) {
    struct Device {
        const char* name;
        double width, height; // of the rectangle
    };
    const std::string onOff = effect("sfx/spa/p4_cucumber eye mask on & off eyes.mp3");
    for (const Device& device : {Device{"iphone4", 148, 150}, Device{"iphone5", 148, 150},
                                 Device{"ipad", 168, 170}, Device{"android", 148, 150}}) {
        SCOPED_TRACE(device.name);
        const std::string name = device.name;
        ASSERT_EQ(runProgram("spa-eye-masks.txt",
                             name == "android" ? "--device android" : "--platform ios --device " + name),
                  0)
            << testing::PrintToString(log);
        const Dump masks = dump("masks.json");
        ASSERT_TRUE(masks.loaded());
        auto centreOf = [&masks](int tag) {
            const Json& box = masks.face(tag)["box"];
            return std::pair{box[0].get<double>() + box[2].get<double>() / 2,
                             box[1].get<double>() + box[3].get<double>() / 2};
        };
        // The step whose note first follows the mask's sound, after the note `from`.
        auto takenAt = [&](const std::string& from, const std::string& prefix) {
            const Lines after = between(events, from, "no such note");
            const auto sound = std::find(after.begin(), after.end(), onOff);
            const auto note = std::find_if(sound, after.end(), [&prefix](const std::string& line) {
                return line.rfind("note " + prefix, 0) == 0;
            });
            return note == after.end() ? -1 : std::stoi(note->substr(prefix.size() + 5));
        };

        // The left mask rises at x 250 in 4-point steps from y 380.
        const auto [leftX, leftY] = centreOf(100);
        ASSERT_LE(std::abs(250 - leftX), device.width / 2);
        int expectedY = 380;
        while (expectedY < leftY - device.height / 2) {
            expectedY += 4;
        }
        EXPECT_EQ(takenAt("left eye, from below", "left y "), expectedY);
        // The right one comes in at y 510 in 4-point steps from x 620.
        const auto [rightX, rightY] = centreOf(101);
        ASSERT_LE(std::abs(510 - rightY), device.height / 2);
        int expectedX = 620;
        while (expectedX > rightX + device.width / 2) {
            expectedX -= 4;
        }
        EXPECT_EQ(takenAt("right eye, from the right", "right x "), expectedX);

        const Dump worn = dump("worn.json");
        EXPECT_TRUE(worn.visible(100));
        EXPECT_TRUE(worn.visible(101));
        EXPECT_EQ(countOf(events, onOff), 2);
    }
}

// A drag over the page's empty space takes page 1's tools along with the finger; after the lift
// they glide back in 0.2 s, and nothing sounds.
TEST_F(SpaScenarioTest, APageFollowsAFingerOverItsEmptySpaceAndGlidesBackOnEveryDevice) {
    for (const char* device : {"iphone4", "iphone5", "ipad", "android"}) {
        SCOPED_TRACE(device);
        const std::string name = device;
        ASSERT_EQ(runProgram("spa-page-follows.txt",
                             name == "android" ? "--device android" : "--platform ios --device " + name),
                  0)
            << testing::PrintToString(log);
        const Dump rest = dump("rest.json");
        const Dump held = dump("held.json");
        const Dump gliding = dump("gliding.json");
        const Dump back = dump("back.json");
        ASSERT_TRUE(rest.loaded() && held.loaded() && gliding.loaded() && back.loaded());
        // The finger went down in the middle of the towel wrap, and ended at x 460.
        const std::vector<const Json*> towel = rest.find(0, "SpriteLayer", "spa/towel1.png");
        ASSERT_EQ(towel.size(), 1u);
        const double shift =
            460 - ((*towel[0])["box"][0].get<double>() + (*towel[0])["box"][2].get<double>() / 2);
        ASSERT_GT(shift, 60);
        // Page 1's tools (tag 1, the page's position), as each dump has them.
        auto tools = [](const Dump& dump) {
            std::vector<Json> boxes;
            for (const char* picture : {"spa/tools/3a.png", "spa/tools/1c.png", "spa/tools/4a.png",
                                        "spa/tools/1a.png", "spa/tools/1b.png"}) {
                for (const Json* node : dump.find(1, "ToolLayer", picture)) {
                    boxes.push_back((*node)["box"]);
                }
            }
            return boxes;
        };
        const std::vector<Json> atRest = tools(rest);
        ASSERT_EQ(atRest.size(), 5u);
        ASSERT_EQ(tools(held).size(), 5u);
        ASSERT_EQ(tools(gliding).size(), 5u);
        for (size_t i = 0; i < atRest.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(tools(held)[i][0].get<double>(), atRest[i][0].get<double>() + shift, 0.01);
            EXPECT_EQ(tools(held)[i][1], atRest[i][1]);
            const double glided = tools(gliding)[i][0].get<double>() - atRest[i][0].get<double>();
            EXPECT_GT(glided, 0.5);
            EXPECT_LT(glided, shift);
            EXPECT_EQ(tools(back)[i], atRest[i]);
        }
        for (const std::string& line : between(events, "drag over the page", "back")) {
            EXPECT_NE(line.rfind("effect", 0), 0u) << line;
        }
    }
}

TEST_F(SpaScenarioTest, HomeThenDoneWithinATenthOfASecondMakeOneSceneChange) {
    ASSERT_EQ(run("spa-home-then-done.txt"), 0) << testing::PrintToString(log);
    EXPECT_EQ(scenesFromSpa(events), (Lines{"scene spa", "scene loading", "scene home"}));
}

TEST_F(SpaScenarioTest, AMinuteOfRandomDragsOverEveryPageLeavesNoToolInTheHand) {
    ASSERT_EQ(run("spa-random.txt"), 0) << testing::PrintToString(log);
    for (int page = 1; page <= 9; ++page) {
        SCOPED_TRACE(page);
        const Dump seen = dump("page-" + std::to_string(page) + ".json");
        ASSERT_TRUE(seen.loaded());
        EXPECT_EQ(seen.heldTools(), std::vector<std::string>{});
    }
    EXPECT_EQ(scenesFromSpa(events), (Lines{"scene spa", "scene loading", "scene makeup"}));
}

TEST_F(SpaScenarioTest, TheToolsWorkOnTheIPadToo) {
    ASSERT_EQ(run("spa-ipad.txt", "ipad"), 0) << testing::PrintToString(log);
    EXPECT_EQ(countOf(events, effect("sfx/spa/5 - spa is so much fun.mp3")), 1);
    const Dump on = dump("masks-on.json");
    ASSERT_TRUE(on.loaded());
    EXPECT_TRUE(on.visible(100));
    EXPECT_TRUE(on.visible(101));
    EXPECT_EQ(dump("masks-off.json").eyes(), "open");
    EXPECT_EQ(dump("bb.json").opacity(53), 0);
    EXPECT_EQ(scenesFromSpa(events), (Lines{"scene spa", "scene loading", "scene makeup"}));
}

} // namespace

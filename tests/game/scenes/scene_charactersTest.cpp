/*
 * Taps through the activity choice and the character choice that follows it, and checks what each
 * tap leaves behind. Tests reach the first scene from the home through toActivityChoice; those
 * that go further tap an activity, then next, to get to the characters. The choices travel between
 * scenes in the globals __G__sceneId and __G__characterId, which the tests read beside the check
 * marks. Timing is part of what is checked: voices are compared by frame, and taps in a row are
 * spaced over a second apart.
 */
#include "game/scenes/scene_characters.h"

#include "OpeningFixture.h"
#include "game/kit/config_bench.h"
#include "game/scenes/scene_characters2.h"
#include "game/scenes/scene_home.h"
#include "game/widgets/SpriteLayer.h"

namespace sparkle {
namespace {

// Tag 2 is the upper centre button in the activity choice, but in the character choice all three
// buttons carry it.
constexpr int kUpperCentre = 2;

class SceneCharactersTest : public OpeningFixture {
protected:
    // From the home through the loading scene to the activity choice.
    void toActivityChoice() {
        start();
        wait(2.2f);
        tap(centreOf(scene_home::PLAY_TAG));
        ASSERT_TRUE(waitForScene("characters"));
        entered = frame;
    }
    // Both choice scenes tag their marks 100 to 102 in place order, so this serves either one;
    // call it only while one of them runs.
    std::vector<bool> checkMarks() const {
        return {child(100)->isVisible(), child(101)->isVisible(), child(102)->isVisible()};
    }
    // The three choice buttons in place order: upper centre, lower left, lower right.
    std::vector<std::shared_ptr<ButtonLayer>> choices() const {
        std::vector<std::shared_ptr<ButtonLayer>> buttons;
        auto layer = root();
        if (!layer) {
            return buttons;
        }
        for (const auto& node : layer->getChildren()) {
            auto button = std::dynamic_pointer_cast<ButtonLayer>(node);
            // With equal tags in the character choice, a button's index here comes from the order
            // of the root's children, not from its tag.
            if (button && node->getTag() >= 2 && node->getTag() <= 4) {
                buttons.push_back(button);
            }
        }
        return buttons;
    }
    // Needed where centreOf(tag) cannot tell the buttons apart. Half the content size is a point
    // in the button's own space, so the conversion brings in its scale and position.
    Vec2 centreOfButton(const std::shared_ptr<ButtonLayer>& button) const {
        const Size size = button->getContentSize();
        return button->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // Frame at which the activity choice was seen running, the base for the voice's expected
    // frame; 0 until toActivityChoice gets that far.
    int entered = 0;
};

TEST_F(SceneCharactersTest, ActivityChoiceSpeaksThenMovesCheckMarkAndSetsTheActivity) {
    toActivityChoice();
    // Half a second runs well past the sixth frame, where the voice is due.
    wait(0.5f);
    EXPECT_EQ(frameOf("effect \"sfx/characters/1 - Choose a session to start playing.mp3\" loop=0"),
              entered + 6);
    EXPECT_EQ(checkMarks(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(child(scene_characters::NEXT_TAG)->isVisible());

    struct Case {
        int tag;
        int sceneId;
        std::vector<bool> marks;
        const char* voice;
    };
    // The scene id is the tag less one and the mark's index the tag less two: tag 3 gives id 2 and
    // the middle mark.
    const Case cases[] = {
        {3, 2, {false, true, false}, "effect \"sfx/characters/3 - MAKEUP.mp3\" loop=0"},
        {2, 1, {true, false, false}, "effect \"sfx/characters/2 - SPA.mp3\" loop=0"},
        {4, 3, {false, false, true}, "effect \"sfx/characters/4 - DRESSUP.mp3\" loop=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.voice);
        // Taken before the tap, so the count below covers this tap's trace and not the earlier
        // ones.
        const int from = frame;
        tap(centreOf(c.tag));
        EXPECT_EQ(__G__sceneId, c.sceneId);
        EXPECT_EQ(checkMarks(), c.marks);
        EXPECT_TRUE(child(scene_characters::NEXT_TAG)->isVisible());
        const std::vector<std::string> lines = traceSince(from);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), c.voice), 1);
        // Outlasts the one second in which a further touch is ignored; without it the next case's
        // tap would do nothing.
        wait(1.1f);
    }
}

TEST_F(SceneCharactersTest, HiddenNextCannotBeTouchedAndASecondTouchWithinASecondDoesNothing) {
    toActivityChoice();
    tap(centreOf(scene_characters::NEXT_TAG));
    frames(2);
    EXPECT_EQ(runningName(), "characters");

    tap(centreOf(4));
    EXPECT_EQ(__G__sceneId, 3);
    // A repeated tap would leave the id at 3 either way, so the mark is hidden by hand: a handled
    // touch would show it again.
    child(102)->setVisible(false);
    tap(centreOf(4));
    EXPECT_FALSE(child(102)->isVisible()) << "the second touch within 1 s was handled";
}

TEST_F(SceneCharactersTest, CharacterChoiceSilencesTheActivityClipThenSpeaksAndUsesTheActivityPictures) {
    toActivityChoice();
    tap(centreOf(3)); // makeup
    wait(1.1f);
    tap(centreOf(scene_characters::NEXT_TAG));
    ASSERT_TRUE(waitForScene("characters2"));
    const int entry = frame;
    wait(0.5f);
    const int stopped = frameOf("effect-stop-all");
    const int voice = frameOf("effect \"sfx/characters/Choose your favorite mode.mp3\" loop=0");
    // The silencing may be traced one frame before the new scene is seen running.
    EXPECT_GE(stopped, entry - 1);
    EXPECT_EQ(voice, stopped + 6);

    const std::vector<std::shared_ptr<ButtonLayer>> buttons = choices();
    ASSERT_EQ(buttons.size(), 3u);
    const char* pictures[] = {"characters/2/1.png", "characters/2/2.png", "characters/2/3.png"};
    for (size_t i = 0; i < 3; ++i) {
        // Matched as a part of the key, so a path in front of it does not matter. The folder
        // number is the activity's id, 2 for makeup.
        const std::string& key = buttons[i]->getSprite()->getTexture()->key;
        EXPECT_NE(key.find(pictures[i]), std::string::npos) << key;
        EXPECT_EQ(buttons[i]->getTag(), kUpperCentre);
        EXPECT_FLOAT_EQ(buttons[i]->getScale(), 1.1f);
    }
    EXPECT_FALSE(child(scene_characters2::NEXT_TAG)->isVisible());

    struct Case {
        size_t button;
        int characterId;
        std::vector<bool> marks;
    };
    // Place and character number differ: upper centre is character 3, lower left 1, lower right 2.
    const Case cases[] = {
        {0, 3, {true, false, false}},
        {1, 1, {false, true, false}},
        {2, 2, {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.characterId);
        tap(centreOfButton(buttons[c.button]));
        EXPECT_EQ(__G__characterId, c.characterId);
        EXPECT_EQ(checkMarks(), c.marks);
        EXPECT_TRUE(child(scene_characters2::NEXT_TAG)->isVisible());
        wait(1.1f);
    }
}

TEST_F(SceneCharactersTest, NextOpensTheChosenActivityWithItsListsAndItsHomeButtonLeadsHome) {
    struct Case {
        int activityTag;
        const char* scene;
        // How the log line of the scene's preload must begin; the rest of the line is free.
        const char* model;
        const char* folder;
        float settle; // the scene takes touches after this long
    };
    const Case cases[] = {
        {2, "spa", "loaded 72 images, 16 sounds and 0 musics", "spa", 0.2f},
        {3, "makeup", "loaded 170 images, 8 sounds and 0 musics", "makeup", 1.8f},
        {4, "dress", "loaded 118 images, 10 sounds and 0 musics", "dress", 1.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        toActivityChoice();
        tap(centreOf(c.activityTag));
        wait(1.1f);
        tap(centreOf(scene_characters::NEXT_TAG));
        ASSERT_TRUE(waitForScene("characters2"));
        wait(0.2f);
        tap(centreOfButton(choices()[2]));
        wait(1.1f);
        // Drops earlier load lines, so a match below can come only from the change to the
        // activity.
        log.clear();
        tap(centreOf(scene_characters2::NEXT_TAG));
        ASSERT_TRUE(waitForScene(c.scene));
        const bool preloaded =
            std::any_of(log.lines().begin(), log.lines().end(),
                        [&c](const std::string& line) { return line.rfind(c.model, 0) == 0; });
        EXPECT_TRUE(preloaded);
        // The lower right button chose character 2 just before the change, and its model came.
        const std::string model = std::string(c.folder) + "/model/";
        EXPECT_TRUE(TextureCache::getInstance().textureForKey(model + "2.png")) << model;
        // A list built for character 1 instead of the one just chosen would have loaded this
        // picture.
        EXPECT_FALSE(TextureCache::getInstance().textureForKey(model + "1.png")) << model;
        wait(c.settle);
        tap(centreOf(config_bench::_tagHome));
        ASSERT_TRUE(waitForScene("home"));
        // Character 2 was chosen above, so 1 shows that the way home set the choice back.
        EXPECT_EQ(__G__characterId, 1);
    }
}

TEST_F(SceneCharactersTest, NextIgnoresAnUnknownActivity) {
    toActivityChoice();
    // Outside the ids 1 to 3 that the buttons set. The function is called directly, and two frames
    // give a wrong scene change time to show.
    __G__sceneId = 7;
    scene_characters2::openChosenActivity();
    frames(2);
    EXPECT_EQ(runningName(), "characters");
}

} // namespace
} // namespace sparkle

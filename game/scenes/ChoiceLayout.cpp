/*
 * Turns a place and the device class into layout records, and a list of records into a finished
 * scene. Every position starts from choiceCorner, so a choice and its check mark move together.
 * The check marks and the next button start hidden; a screen's click handlers reveal them later,
 * finding them by tag among the root's children.
 */
#include "game/scenes/ChoiceLayout.h"

#include "engine/scene/Scene.h"
#include "game/shell/Globals.h"
#include "game/widgets/ButtonLayer.h"

namespace sparkle::choice_layout {
namespace {

// Lower-left corners by device class: iPhone 4 (640 x 960), iPhone 5 (640 x 1136) and iPad
// (768 x 1024). The choice pictures are 230 x 250 (the characters 220 x 280) and drawn at 1.1;
// each check mark overlaps the upper right corner of its choice.
Vec2 choiceCorner(Place place) {
    switch (place) {
    case Place::UpperCentre:
        return __G__iOSValue(Vec2{205, 500}, Vec2{205, 620}, Vec2{269, 560});
    case Place::LowerLeft:
        return __G__iOSValue(Vec2{60, 150}, Vec2{60, 220}, Vec2{124, 190});
    case Place::LowerRight:
        break;
    }
    // LowerRight leaves the switch and ends here, so every path returns a corner.
    return __G__iOSValue(Vec2{350, 150}, Vec2{350, 220}, Vec2{414, 190});
}

} // namespace

std::string backgroundPicture() {
    return __G__iOSValue(std::string("characters/i4bg.png"), std::string("characters/i5bg.png"),
                         std::string("characters/ipadbg.png"));
}

LayoutRecord background() {
    LayoutRecord r = layoutRecord("SpriteLayer", {0, 0}, CHOICE_Z, BACKGROUND_TAG, -1);
    r.image = backgroundPicture();
    return r;
}

LayoutRecord choice(Place place, int tag, std::string image, std::function<void(ButtonLayer&)> click) {
    LayoutRecord r = layoutRecord("ButtonLayer", choiceCorner(place), CHOICE_Z, tag, 1);
    r.image = std::move(image);
    r.scale = CHOICE_SCALE;
    r.attributes = {{"minClickInterval", static_cast<double>(MIN_CLICK_INTERVAL)},
                    {"clickHandler", std::move(click)}};
    return r;
}

LayoutRecord checkMark(Place place) {
    const Vec2 corner = choiceCorner(place);
    // The offset stays inside the scaled choice, which is 253 x 275 for a 230 x 250 picture. For
    // the upper choice at (205, 500) the mark lands at (395, 700).
    LayoutRecord r = layoutRecord("SpriteLayer", {corner.x + 190, corner.y + 200}, CHECK_Z,
                                  FIRST_CHECK_TAG + static_cast<int>(place), -1);
    r.image = "characters/7.png";
    r.visible = false;
    return r;
}

LayoutRecord nextButton(int tag, std::function<void(ButtonLayer&)> click) {
    const Vec2 corner = __G__iOSValue(Vec2{502, 840}, Vec2{502, 1016}, Vec2{630, 904});
    LayoutRecord r = layoutRecord("ButtonLayer", corner, CHOICE_Z, tag, 1);
    r.image = "menu/1b.png";
    r.visible = false;
    r.attributes = {{"minClickInterval", static_cast<double>(MIN_CLICK_INTERVAL)},
                    {"clickHandler", std::move(click)}};
    return r;
}

void showOnlyCheckMark(Layer& root, int tag) {
    // Marks that are absent are skipped, and a `tag` outside 100 to 102 hides all three.
    for (int check = FIRST_CHECK_TAG; check < FIRST_CHECK_TAG + 3; ++check) {
        if (auto mark = root.getChildByTag(check)) {
            mark->setVisible(check == tag);
        }
    }
}

std::shared_ptr<Scene> buildScreen(const std::string& name, const std::vector<LayoutRecord>& records,
                                   std::function<void(Layer&)> onEnter) {
    // The sound is shared by the whole class, so it is set just while the records become nodes and
    // emptied straight after. Left set, it would also apply to buttons made later by other scenes.
    ButtonLayer::classDefaultTouchSound = "sfx/common/menu-item-click.mp3";
    auto root = Layer::create();
    root->layout(records);
    ButtonLayer::classDefaultTouchSound.clear();
    // Stored here, not called: the screen's own entry work waits until the root enters.
    root->onEnterReplacement = std::move(onEnter);
    root->enableTouchDispatching(true);

    auto scene = Scene::create();
    scene->setName(name);
    scene->addChild(root);
    return scene;
}

} // namespace sparkle::choice_layout

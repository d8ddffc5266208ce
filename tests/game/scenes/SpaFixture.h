#pragma once
// The real spa on the generated resources: started as the game starts, entered through the
// loading scene for a chosen character, and its tools dragged by their tips to model points.

#include "OpeningFixture.h"
#include "game/kit/config_bench.h"
#include "game/kit/config_bench_spa.h"
#include "game/kit/toolsFunc.h"
#include "game/loadings/VESKOR/scene_loading.h"
#include "game/scenes/scene_spa.h"
#include "game/shell/config_preload.h"
#include "game/widgets/ScratchLayer.h"
#include "game/widgets/ToolLayer.h"

#include <string>
#include <vector>

namespace sparkle {

inline const OpeningDevice kIPad{TargetDevice::IPad, {1536, 2048}};

class SpaFixture : public OpeningFixture {
public:
    Vec2 world(Vec2 modelPoint) const { return model()->convertToWorldSpace(modelPoint); }

protected:
    void enterSpa(int character, const OpeningDevice& device = kIPhone5) {
        start(device);
        wait(2.5f);
        __G__sceneId = 1;
        __G__characterId = character;
        scene_loading::replaceWith(config_preload::spa(), [] { return scene_spa::create(); });
        ASSERT_TRUE(waitForScene("spa"));
        wait(0.1f);
        state = scene_spa::current();
        ASSERT_TRUE(state);
    }

    std::shared_ptr<SpriteLayer> model() const { return state->_layerModel.lock(); }
    std::shared_ptr<BenchLayer3> bench() const { return state->_layerBench.lock(); }
    std::shared_ptr<ToolLayer> tool(int page, int index) const {
        return std::dynamic_pointer_cast<ToolLayer>(bench()->getTool(page, index));
    }
    template <typename T = Node> std::shared_ptr<T> onModel(int tag) const {
        return model()->getChildByTag<T>(tag);
    }
    // The canvas's share of pixels whose alpha is below `alpha` (the game's own measure at 0.01;
    // a wipe at opacity 0.7 lowers alpha stroke by stroke, so its progress shows at 0.5).
    float share(int tag, float alpha = 0.01f) const {
        auto surface = onModel<ScratchLayer>(tag);
        return surface ? surface->getPercentageTransparent(alpha) : -1.0f;
    }
    bool shown(int tag) const {
        auto node = onModel(tag);
        return node && node->isVisible();
    }
    // The water drops sliding in from the shower.
    bool dropsShown() const {
        auto drops = state->_waterAnimateLayer.lock();
        return drops && drops->isVisible();
    }
    // The eyes as the pictures show them: "open", "half" or "closed".
    std::string eyes() const {
        if (shown(scene_spa::_tagClosedEye) && shown(scene_spa::_tagEyeLash3)) {
            return "closed";
        }
        if (shown(scene_spa::_tagClosedEyeHalf) && shown(scene_spa::_tagEyeLash2)) {
            return "half";
        }
        return shown(scene_spa::_tagEyeLash1) ? "open" : "?";
    }

    Vec2 centre(const std::shared_ptr<Node>& node) const {
        const Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    void touch(TouchPhase phase, Vec2 point) { Director::instance().handleTouch(phase, point, 1); }

    // Takes the tool at `grab` (its centre by default) and moves it so that its tip passes the
    // world points in order, a frame apart; lifts unless `lift` is false.
    void dragTip(const std::shared_ptr<ToolLayer>& t, const std::vector<Vec2>& tips, bool lift = true,
                 std::optional<Vec2> grab = std::nullopt) {
        Vec2 finger = grab.value_or(centre(t));
        touch(TouchPhase::Began, finger);
        frames(1);
        for (const Vec2& tip : tips) {
            // Twice: the first move picks the tool up, and its pick-up scale moves the tip.
            for (int k = 0; k < 2; ++k) {
                finger = tip + (finger - t->workingPoint(finger).value_or(finger));
                touch(TouchPhase::Moved, finger);
            }
            frames(1);
        }
        if (lift) {
            touch(TouchPhase::Ended, finger);
            frames(1);
        }
        lastFinger = finger;
    }
    // Points from a to b, `step` apart.
    static std::vector<Vec2> line(Vec2 a, Vec2 b, float step = 8) {
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        const int n = std::max(1, static_cast<int>(length / step));
        std::vector<Vec2> points;
        for (int i = 0; i <= n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            points.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
        return points;
    }
    // A zig-zag over the face between model points, as world points.
    std::vector<Vec2> scrub(Vec2 low, Vec2 high, int rows = 6) const {
        std::vector<Vec2> points;
        for (int r = 0; r <= rows; ++r) {
            const float y = low.y + (high.y - low.y) * static_cast<float>(r) / static_cast<float>(rows);
            const Vec2 a = world({r % 2 ? high.x : low.x, y});
            const Vec2 b = world({r % 2 ? low.x : high.x, y});
            for (const Vec2& p : line(a, b)) {
                points.push_back(p);
            }
        }
        return points;
    }
    void next() { pressButton(config_bench::_tagNextBtn); }
    void previous() { pressButton(config_bench::_tagPreBtn); }
    // A tap on the button, then time for its bounce and the page slide, and for the throttle.
    void pressButton(int tag) {
        tap(centreOf(tag));
        wait(1.1f);
    }
    void toPage(int page) {
        while (config_bench::curPage < page) {
            next();
        }
    }
    size_t effects(const std::string& sound) const { return count("effect \"" + sound + "\" loop=0"); }

    std::shared_ptr<scene_spa::SpaState> state;
    Vec2 lastFinger;
};

} // namespace sparkle

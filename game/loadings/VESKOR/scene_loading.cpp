#include "game/loadings/VESKOR/scene_loading.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/director/Director.h"
#include "engine/platform/ResourceFetch.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/shell/Globals.h"
#include "game/widgets/Layout.h"
#include "game/widgets/SpriteLayer.h"
#include "native/AdsPopupManager.h"

namespace sparkle::scene_loading {
namespace {

// One loading scene's progress. The root's timers own it; it points back at nothing strongly.
struct LoadingState {
    PreloadLists lists;
    SceneFactory nextSceneCreateFunc;
    bool done = false;
    Node::TimerId check = 0;
};

void fadeOutThenReplace(Layer& root, const std::shared_ptr<LoadingState>& state) {
    auto background = root.getChildByTag<SpriteLayer>(BACKGROUND_TAG);
    std::shared_ptr<Node> target =
        background ? std::static_pointer_cast<Node>(background->getSprite()) : nullptr;
    if (!target) {
        target = background;
    }
    auto replace = CallFunc::create([state] {
        // Called once: the fade runs once, and the factory is let go with the scene.
        if (!state->nextSceneCreateFunc) {
            return;
        }
        auto next = state->nextSceneCreateFunc();
        state->nextSceneCreateFunc = nullptr;
        if (next) {
            Director::instance().replaceScene(next);
        }
    });
    if (!target) {
        root.runAction(replace);
        return;
    }
    target->runAction(Sequence::create({FadeOut::create(FADE_DURATION), replace}));
}

std::vector<std::string> namesIn(const PreloadLists& lists) {
    std::vector<std::string> names;
    for (const PreloadList* list : {&lists.images, &lists.sounds, &lists.musics}) {
        if (*list) {
            names.insert(names.end(), (*list)->begin(), (*list)->end());
        }
    }
    return names;
}

} // namespace

std::string backgroundPicture() {
    const std::string size =
        __G__iOSValue(std::string("640x960"), std::string("640x1136"), std::string("768x1024"));
    return __G__isOrientationLandscape ? "loadings/VESKOR/landscape/" + size + ".png"
                                       : "loadings/VESKOR/portrait/" + size + ".jpg";
}

std::shared_ptr<Scene> create(const PreloadList& images, const PreloadList& sounds, const PreloadList& musics,
                              SceneFactory nextSceneCreateFunc) {
    auto state = std::make_shared<LoadingState>();
    state->lists = {images, sounds, musics};
    state->nextSceneCreateFunc = std::move(nextSceneCreateFunc);

    // The root takes no touches: it never enables dispatching.
    auto root = Layer::create();
    LayoutRecord background;
    background.className = "SpriteLayer";
    background.tag = BACKGROUND_TAG;
    background.image = backgroundPicture();
    root->layout({background});

    root->onEnterReplacement = [](Layer&) { AdsPopupManager::sharedManager().hideBannerAd(); };
    root->onEnterTransitionFinishReplacement = [state](Layer& self) {
        Layer* rootPointer = &self;
        state->check = self.schedule(
            [state, rootPointer](float) {
                if (!state->done) {
                    return;
                }
                state->done = false;
                rootPointer->unschedule(state->check);
                fadeOutThenReplace(*rootPointer, state);
            },
            CHECK_INTERVAL);
        self.scheduleOnce(
            [state] {
                // Where files arrive late (a web page), the lists' files are fetched first; on
                // disk they are there and this runs at once.
                fetchResources(namesIn(state->lists), [state] {
                    // The previous scene is gone by now, so its pictures are released before
                    // the next scene's are loaded.
                    TextureCache::getInstance().removeUnusedTextures();
                    __G__loadResources(state->lists);
                    state->done = true;
                });
            },
            PRELOAD_DELAY);
    };
    root->onExitReplacement = [](Layer&) {};
    root->onExitTransitionStartReplacement = [](Layer&) {};
    root->onCleanupReplacement = [](Layer&) {};

    auto scene = Scene::create();
    scene->setName("loading");
    scene->addChild(root);
    return scene;
}

std::shared_ptr<Scene> create(const PreloadLists& lists, SceneFactory nextSceneCreateFunc) {
    return create(lists.images, lists.sounds, lists.musics, std::move(nextSceneCreateFunc));
}

void replaceWith(const PreloadLists& lists, SceneFactory nextSceneCreateFunc) {
    Director::instance().replaceScene(create(lists, std::move(nextSceneCreateFunc)));
}

} // namespace sparkle::scene_loading

#include "game/loadings/VESKOR/scene_loading.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/platform/ResourceFetch.h"
#include "engine/render/PictureLoader.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/shell/Cclog.h"
#include "game/shell/Globals.h"
#include "game/widgets/Layout.h"
#include "game/widgets/SpriteLayer.h"
#include "native/AdsPopupManager.h"

#include <chrono>
#include <optional>

namespace sparkle::scene_loading {
namespace {

SliceClock& sliceClock() {
    static SliceClock clock = [] { return std::chrono::steady_clock::now(); };
    return clock;
}

// A list triple loaded a slice per frame, as __G__loadResources loads it in one go: the pictures
// (decoded on spare cores and a slice at a time here), then a few sounds a frame, then the music,
// and the same log line at the end with the time its slices took.
class SlicedPreload {
public:
    explicit SlicedPreload(const PreloadLists& lists) : lists_(lists) {
        const auto start = std::chrono::steady_clock::now();
        if (lists_.images) {
            // A picture a step: the slice is measured in time, as the bytes of a file say little
            // of how long it takes to decode.
            pictures_.emplace(*lists_.images, 1);
        }
        spent_ += std::chrono::steady_clock::now() - start;
    }

    // True once everything is loaded.
    bool step() {
        if (logged_) {
            return true;
        }
        const auto start = std::chrono::steady_clock::now();
        if (pictures_ && !pictures_->isFinished()) {
            // Pictures while the next one, taken to be as long as the last (the largest come
            // first), still fits in the slice's time; always one.
            const SliceClock& clock = sliceClock();
            const auto sliceStart = clock();
            auto last = sliceStart;
            bool finished = pictures_->step();
            auto now = clock();
            while (!finished && (now - sliceStart) + (now - last) < SLICE_TIME) {
                last = now;
                finished = pictures_->step();
                now = clock();
            }
            if (!finished) {
                spent_ += std::chrono::steady_clock::now() - start;
                return false;
            }
        }
        AudioEngine& audio = AudioEngine::getInstance();
        for (int i = 0; i < SOUNDS_PER_STEP && sound_ < size(lists_.sounds); ++i) {
            audio.preloadEffect((*lists_.sounds)[sound_++]);
        }
        if (sound_ == size(lists_.sounds)) {
            for (; music_ < size(lists_.musics); ++music_) {
                audio.preloadBackgroundMusic((*lists_.musics)[music_]);
            }
        }
        spent_ += std::chrono::steady_clock::now() - start;
        if (sound_ < size(lists_.sounds)) {
            return false;
        }
        logged_ = true;
        cclog("loaded %d images, %d sounds and %d musics in %.2f seconds",
              pictures_ ? static_cast<int>(pictures_->loadedCount()) : 0,
              static_cast<int>(size(lists_.sounds)), static_cast<int>(size(lists_.musics)),
              std::chrono::duration<double>(spent_).count());
        return true;
    }

    void finish() {
        if (pictures_) {
            const auto start = std::chrono::steady_clock::now();
            pictures_->finish();
            spent_ += std::chrono::steady_clock::now() - start;
        }
        while (!step()) {
        }
    }

private:
    static constexpr int SOUNDS_PER_STEP = 2;
    // What one frame gives the pictures, on top of drawing the fading picture.
    static constexpr std::chrono::microseconds SLICE_TIME{2000};
    static size_t size(const PreloadList& list) { return list ? list->size() : 0; }

    PreloadLists lists_;
    std::optional<PictureLoader> pictures_;
    size_t sound_ = 0;
    size_t music_ = 0;
    bool logged_ = false;
    std::chrono::steady_clock::duration spent_{};
};

// One loading scene's progress. The root's timers own it; it points back at nothing strongly.
struct LoadingState {
    PreloadLists lists;
    SceneFactory nextSceneCreateFunc;
    bool done = false;
    Node::TimerId check = 0;
    std::unique_ptr<SlicedPreload> preload;
    Node::TimerId slices = 0;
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
        // Whatever the slices have not loaded yet is loaded now: the next scene expects it all.
        if (state->preload) {
            state->preload->finish();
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

void setSliceClock(SliceClock clock) {
    sliceClock() = clock ? std::move(clock) : SliceClock([] { return std::chrono::steady_clock::now(); });
}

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
            [state, rootPointer] {
                // Where files arrive late (a web page), the lists' files are fetched first; on
                // disk they are there and this runs at once. The answer may come after the
                // scene has gone.
                std::weak_ptr<Node> alive = rootPointer->shared_from_this();
                fetchResources(namesIn(state->lists), [state, alive, rootPointer] {
                    if (alive.expired()) {
                        return;
                    }
                    // The previous scene is gone by now, so its pictures are released before
                    // the next scene's are loaded.
                    TextureCache::getInstance().removeUnusedTextures();
                    // A slice now and one every frame after, through the check and the fade, so
                    // that no frame carries the whole list; the fade's end takes whatever is left.
                    state->preload = std::make_unique<SlicedPreload>(state->lists);
                    state->done = true;
                    if (!state->preload->step()) {
                        state->slices = rootPointer->schedule(
                            [state, rootPointer](float) {
                                if (state->preload->step()) {
                                    rootPointer->unschedule(state->slices);
                                }
                            },
                            0);
                    }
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

#include "engine/director/Director.h"

#include "engine/base/EventTrace.h"

#include "engine/base/Log.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace sparkle {

namespace {

std::unique_ptr<Director>& slot() {
    static std::unique_ptr<Director> director;
    return director;
}

constexpr double TIME_EPSILON = 1e-6;

// Backgrounds are drawn for a screen a point or two shorter than some (a 16:9 phone is 1137.8
// points tall against 1136-point pictures), which leaves a thin strip at the top and bottom.
// Those few edge rows start clear; after drawing, whatever the scene left uncovered there shows
// the nearest fully covered row, the background's own edge, instead of a black line. A scene
// that does not reach them within the few rows keeps the black.
constexpr int EDGE_ROWS = 4;

uint32_t over(uint32_t top, uint32_t below) {
    const uint32_t keep = 255 - (top >> 24);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t channel = ((top >> shift) & 0xff) + multiplyChannel((below >> shift) & 0xff, keep);
        out |= std::min(channel, 255u) << shift;
    }
    return out;
}

bool rowIsCovered(const Image& frame, int y) {
    const uint32_t* row = frame.row(y);
    return std::all_of(row, row + frame.width(), [](uint32_t pixel) { return (pixel >> 24) == 0xff; });
}

void fillEdgeRows(Image& frame) {
    if (frame.empty()) {
        return;
    }
    const int rows = std::min(EDGE_ROWS, frame.height() / 2);
    for (const bool top : {true, false}) {
        const auto rowAt = [&](int k) { return top ? k : frame.height() - 1 - k; };
        // The edge rows the scene left uncovered before its first fully covered one.
        int uncovered = 0;
        while (uncovered <= rows && !rowIsCovered(frame, rowAt(uncovered))) {
            ++uncovered;
        }
        const bool reached = uncovered <= rows;
        for (int k = 0; k < rows; ++k) {
            const uint32_t below = reached && k < uncovered ? 0u : 0xff000000u;
            const uint32_t* edge = below == 0 ? frame.row(rowAt(uncovered)) : nullptr;
            uint32_t* row = frame.row(rowAt(k));
            for (int x = 0; x < frame.width(); ++x) {
                row[x] = over(row[x], edge ? edge[x] : below);
            }
        }
    }
}

} // namespace

Director& Director::instance() {
    auto& director = slot();
    if (!director) {
        director = std::make_unique<Director>();
    }
    return *director;
}

void Director::reset() {
    // The old director exits its scenes while instance() already answers with the new one,
    // so that exit handlers asking for geometry do not resurrect the old.
    auto old = std::move(slot());
    slot() = std::make_unique<Director>();
    old.reset();
}

Director::Director() = default;

Director::~Director() {
    if (outgoing_) {
        outgoing_->onExit();
        outgoing_->cleanup();
    }
    if (running_) {
        exitScene(running_);
    }
}

// --- Geometry ---

void Director::setFrameSize(Size pixels) {
    frameSize_ = pixels;
    updateVisibleArea();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    designSize_ = {width, height};
    policy_ = policy;
    hasDesignSize_ = true;
    updateVisibleArea();
}

void Director::updateVisibleArea() {
    visibleOrigin_ = {0, 0};
    if (!hasDesignSize_ || frameSize_.width <= 0) {
        visibleSize_ = frameSize_;
        return;
    }
    visibleSize_ = {designSize_.width, frameSize_.height * designSize_.width / frameSize_.width};
    // Within 1 % of the design's height counts as fitting: a 16:9 frame shows 639 of the 640
    // points of a 1136 x 640 design, and keeps fixed width.
    constexpr float FIT_TOLERANCE = 0.99f;
    if (policy_ == ResolutionPolicy::ShowAll && visibleSize_.height < designSize_.height * FIT_TOLERANCE) {
        visibleSize_ = designSize_;
    }
}

// --- Scenes ---

void Director::traceSceneChange(const Scene& scene) {
    EventTrace::record("scene", scene.getName().empty() ? "(unnamed)" : scene.getName());
}

void Director::runWithScene(std::shared_ptr<Scene> scene) {
    if (!scene) {
        log("Director::runWithScene: null scene ignored");
        return;
    }
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    running_ = std::move(scene);
    traceSceneChange(*running_);
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
    replaceScene(std::move(scene), 0);
}

void Director::replaceScene(std::shared_ptr<Scene> scene, float fadeSeconds) {
    if (!scene) {
        log("Director::replaceScene: null scene ignored");
        return;
    }
    pending_ = PendingChange{std::move(scene), std::max(0.0f, fadeSeconds)};
}

void Director::exitScene(const std::shared_ptr<Scene>& scene) {
    scene->onExitTransitionDidStart();
    scene->onExit();
    scene->cleanup();
}

void Director::applyPendingChange() {
    if (!pending_) {
        return;
    }
    PendingChange change = std::move(*pending_);
    pending_.reset();
    // A change during a fade ends that fade first.
    if (outgoing_) {
        finishFade();
    }
    if (change.scene == running_) {
        return;
    }
    auto old = std::move(running_);
    heldTouch_.reset();
    const bool fading = change.fadeSeconds > 0 && old;
    if (fading) {
        // The transition out of the old scene starts with the fade; it exits at the fade's end,
        // which is also when the new scene's transition in finishes.
        old->onExitTransitionDidStart();
        outgoing_ = std::move(old);
        fadeDuration_ = change.fadeSeconds;
        fadeElapsed_ = 0;
    } else if (old) {
        exitScene(old);
    }
    running_ = std::move(change.scene);
    traceSceneChange(*running_);
    running_->onEnter();
    if (!fading) {
        running_->onEnterTransitionDidFinish();
    }
}

void Director::finishFade() {
    auto old = std::move(outgoing_);
    old->onExit();
    old->cleanup();
    if (running_) {
        running_->onEnterTransitionDidFinish();
    }
}

// --- Time ---

void Director::post(std::function<void()> call) {
    std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.push_back(std::move(call));
}

void Director::tick(float dt) {
    ++frames_;
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        calls.swap(posted_);
    }
    for (auto& call : calls) {
        if (call) {
            call();
        }
    }

    if (!paused_) {
        std::vector<std::shared_ptr<Node>> roots;
        if (outgoing_) {
            roots.push_back(outgoing_);
        }
        if (running_) {
            roots.push_back(running_);
        }
        Scheduler::update(roots, dt);
        if (outgoing_) {
            fadeElapsed_ += dt;
            if (fadeElapsed_ + TIME_EPSILON >= fadeDuration_) {
                finishFade();
            }
        }
    }
    applyPendingChange();
}

// --- Drawing ---

std::shared_ptr<Image> Director::renderFrame() {
    const int width = static_cast<int>(std::lround(visibleSize_.width));
    const int height = static_cast<int>(std::lround(visibleSize_.height));
    // One buffer kept across frames, unless whoever took the last frame still holds it.
    if (!frame_ || frame_.use_count() > 1 || frame_->width() != width || frame_->height() != height) {
        frame_ = Image::create(width, height);
    }
    const std::shared_ptr<Image>& frame = frame_;
    // Black, unless the first draw is an opaque picture over the whole frame; the edge rows start
    // transparent so that fillEdgeRows can tell what the scene left uncovered there.
    frame->fillDeferred(premultiply({0, 0, 0, 255}), EDGE_ROWS);
    if (outgoing_) {
        // Through black: the old scene darkens over the first half, the new one brightens over
        // the second.
        const double progress = fadeDuration_ > 0 ? std::min(1.0, fadeElapsed_ / fadeDuration_) : 1.0;
        Scene& shown = progress < 0.5 ? *outgoing_ : *running_;
        Renderer::drawTree(shown, *frame, visibleOrigin_);
        fillEdgeRows(*frame);
        const double darkness = progress < 0.5 ? progress * 2 : (1 - progress) * 2;
        const auto alpha = static_cast<uint8_t>(std::lround(std::clamp(darkness, 0.0, 1.0) * 255));
        fillRect(*frame, visibleSize_.width, visibleSize_.height, {0, 0, 0, alpha}, DrawOptions{});
    } else if (running_) {
        Renderer::drawTree(*running_, *frame, visibleOrigin_);
        fillEdgeRows(*frame);
    } else {
        fillEdgeRows(*frame);
    }
    return frame;
}

// --- Touches ---

bool Director::handleTouch(TouchPhase phase, Vec2 worldPoint, int touchId) {
    if (phase == TouchPhase::Began) {
        if (heldTouch_) {
            // A finger down while another is held: a second finger, refused, unless the held
            // touch's end was lost (the same finger again, or the host knows it is up). Then the
            // stale touch is cancelled and the new one delivered.
            const bool stale = heldTouch_->id == touchId || (touchIsDown_ && !touchIsDown_(heldTouch_->id));
            if (!stale) {
                return false;
            }
            handleTouch(TouchPhase::Cancelled, worldPoint, heldTouch_->id);
        }
        if (!running_) {
            return false;
        }
        // Topmost first; a snapshot, as a handler may change the scene's children.
        const auto children = running_->getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            const std::shared_ptr<Node>& receiver = *it;
            if (!receiver->isTouchDispatchingEnabled() || receiver->getParent() != running_.get()) {
                continue;
            }
            if (receiver->onTouch(TouchPhase::Began, worldPoint)) {
                heldTouch_ = HeldTouch{touchId, receiver};
                return true;
            }
        }
        return false;
    }
    if (!heldTouch_ || heldTouch_->id != touchId) {
        return false;
    }
    auto receiver = heldTouch_->receiver.lock();
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        heldTouch_.reset();
    }
    if (!receiver) {
        return false;
    }
    receiver->onTouch(phase, worldPoint);
    return true;
}

} // namespace sparkle

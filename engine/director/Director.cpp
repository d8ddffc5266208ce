#include "engine/director/Director.h"

#include "engine/base/EventTrace.h"

#include "engine/base/Log.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <atomic>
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

// Gives whether the scene covered every edge row itself (and so nothing needed filling).
bool fillEdgeRows(Image& frame) {
    if (frame.empty()) {
        return true;
    }
    bool allCovered = true;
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
            // A covered row shows through whatever is put under it.
            if (k >= uncovered && rowIsCovered(frame, rowAt(k))) {
                continue;
            }
            allCovered = false;
            const uint32_t below = reached && k < uncovered ? 0u : 0xff000000u;
            const uint32_t* edge = below == 0 ? frame.row(rowAt(uncovered)) : nullptr;
            uint32_t* row = frame.row(rowAt(k));
            for (int x = 0; x < frame.width(); ++x) {
                row[x] = over(row[x], edge ? edge[x] : below);
            }
        }
    }
    return allCovered;
}

bool isOpaqueArea(const Image& frame, const IntRect& r) {
    for (int y = r.y; y < r.y + r.height; ++y) {
        const uint32_t* row = frame.row(y) + r.x;
        uint32_t all = 0xff000000u;
        for (int x = 0; x < r.width; ++x) {
            all &= row[x];
        }
        if ((all >> 24) != 0xff) {
            return false;
        }
    }
    return true;
}

// Whether the first draw is an opaque picture, unturned and unscaled, at full opacity and without
// tint or clip, over every pixel of the frame: it replaces whatever was there. The words of the
// record's key follow the compositor's order: kind, source rectangle, transform, opacity and
// tint, blend, clip.
bool coversTheFrame(const std::vector<DrawRecord>& draws, const Image& frame) {
    if (draws.empty()) {
        return false;
    }
    const DrawRecord& first = draws.front();
    constexpr uint32_t IMAGE_DRAW = 1;
    return first.source && first.key[0] == IMAGE_DRAW &&
           first.box == IntRect{0, 0, frame.width(), frame.height()} && first.placement.isTranslationOnly() &&
           first.key[11] == 0xffffffffu && first.key[12] == static_cast<uint32_t>(BlendMode::Normal) &&
           first.key[13] == 0 && first.source->isOpaque();
}

std::atomic<bool> damageTracking{true};

// Beyond this share of the frame, or this many changed boxes, one full redraw costs less. The
// boxes are drawn in one walk of the tree, as one region, so many small ones (sparkles) cost
// little.
constexpr size_t MAX_DAMAGE_AREAS = 256;
constexpr double MAX_DAMAGE_SHARE = 0.6;
// The old road, for benchmarks: a handful of areas, merged where they touch, each drawn in a walk
// of its own, and any damage near the edge rows redrawing everything.
std::atomic<bool> damageRegions{true};
constexpr size_t OLD_MAX_DAMAGE_AREAS = 6;

int64_t area(const IntRect& r) {
    return int64_t{r.width} * r.height;
}

IntRect unite(const IntRect& a, const IntRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool touches(const IntRect& a, const IntRect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

// The same draw of the same picture whose content alone changed: the target pixels the changed
// source pixels reach, or null when that is not known.
std::optional<IntRect> changedPart(const DrawRecord& before, const DrawRecord& now) {
    if (before.key != now.key || before.box != now.box || before.clipSensitive != now.clipSensitive ||
        now.sourceId == 0 || before.sourceId != now.sourceId || !now.source) {
        return std::nullopt;
    }
    const std::optional<IntRect> changed = now.source->changedSince(before.sourceStamp);
    if (!changed) {
        return std::nullopt;
    }
    const IntRect& from = now.sourceRect;
    const int x0 = std::max(changed->x, from.x), y0 = std::max(changed->y, from.y);
    const int x1 = std::min(changed->x + changed->width, from.x + from.width);
    const int y1 = std::min(changed->y + changed->height, from.y + from.height);
    if (x1 <= x0 || y1 <= y0) {
        return IntRect{};
    }
    // A filtered sample reaches a pixel beyond what it lands on: a pixel more on each side of the
    // source, and the bounds rounded out with another.
    const float left = float(x0 - from.x - 1), top = float(y0 - from.y - 1);
    const float right = float(x1 - from.x + 1), bottom = float(y1 - from.y + 1);
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (const Vec2 corner : {Vec2{left, top}, Vec2{right, top}, Vec2{left, bottom}, Vec2{right, bottom}}) {
        const Vec2 p = now.placement.apply(corner);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return std::nullopt;
        }
        minX = first ? p.x : std::min(minX, p.x);
        minY = first ? p.y : std::min(minY, p.y);
        maxX = first ? p.x : std::max(maxX, p.x);
        maxY = first ? p.y : std::max(maxY, p.y);
        first = false;
    }
    const auto clampToInt = [](double v) { return static_cast<int>(std::clamp(v, -1e8, 1e8)); };
    const int bx0 = std::max(now.box.x, clampToInt(std::floor(minX)) - 1);
    const int by0 = std::max(now.box.y, clampToInt(std::floor(minY)) - 1);
    const int bx1 = std::min(now.box.x + now.box.width, clampToInt(std::ceil(maxX)) + 1);
    const int by1 = std::min(now.box.y + now.box.height, clampToInt(std::ceil(maxY)) + 1);
    if (bx1 <= bx0 || by1 <= by0) {
        return IntRect{};
    }
    return IntRect{bx0, by0, bx1 - bx0, by1 - by0};
}

// Rectangles covering every pixel that a draw changing between the two frames may reach: a draw
// whose record differs, or that only one frame has, marks both its old and its new area. Where
// every draw reaching a pixel is the same, in the same order, the pixel comes out the same.
std::vector<IntRect> damagedAreas(const std::vector<DrawRecord>& before, const std::vector<DrawRecord>& now,
                                  const IntRect& bounds) {
    std::vector<IntRect> areas;
    const auto add = [&](IntRect box) {
        // A pixel of margin: filtered edges, rounding.
        box = {box.x - 1, box.y - 1, box.width + 2, box.height + 2};
        const int x0 = std::max(box.x, bounds.x), y0 = std::max(box.y, bounds.y);
        const int x1 = std::min(box.x + box.width, bounds.x + bounds.width);
        const int y1 = std::min(box.y + box.height, bounds.y + bounds.height);
        if (x1 <= x0 || y1 <= y0) {
            return;
        }
        box = {x0, y0, x1 - x0, y1 - y0};
        if (damageRegions.load()) {
            // Overlaps are resolved when the boxes become one region.
            areas.push_back(box);
            return;
        }
        // Merge with whatever it touches, again until nothing more touches.
        for (bool merged = true; merged;) {
            merged = false;
            for (auto it = areas.begin(); it != areas.end(); ++it) {
                if (touches(*it, box)) {
                    box = unite(*it, box);
                    areas.erase(it);
                    merged = true;
                    break;
                }
            }
        }
        areas.push_back(box);
    };
    const size_t common = std::min(before.size(), now.size());
    for (size_t i = 0; i < common; ++i) {
        if (!(before[i] == now[i])) {
            if (const std::optional<IntRect> part = changedPart(before[i], now[i])) {
                if (!part->empty()) {
                    add(*part);
                }
                continue;
            }
            // A draw that moved a little: one box for both places, where that wastes no more than
            // the two overlap (fewer, larger parts cost less to draw through).
            const IntRect both = unite(before[i].box, now[i].box);
            if (damageRegions.load() &&
                area(both) <= 2 * (area(before[i].box) + area(now[i].box)) - area(both)) {
                add(both);
            } else {
                add(before[i].box);
                add(now[i].box);
            }
        }
    }
    for (size_t i = common; i < before.size(); ++i) {
        add(before[i].box);
    }
    for (size_t i = common; i < now.size(); ++i) {
        add(now[i].box);
    }
    // Too many: join the pair whose union wastes least, until few enough.
    if (damageRegions.load()) {
        if (areas.size() > MAX_DAMAGE_AREAS) {
            areas.assign(1, bounds);
        }
        return areas;
    }
    while (areas.size() > OLD_MAX_DAMAGE_AREAS) {
        size_t bestA = 0, bestB = 1;
        int64_t bestWaste = -1;
        for (size_t a = 0; a < areas.size(); ++a) {
            for (size_t b = a + 1; b < areas.size(); ++b) {
                const int64_t waste = area(unite(areas[a], areas[b])) - area(areas[a]) - area(areas[b]);
                if (bestWaste < 0 || waste < bestWaste) {
                    bestWaste = waste;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        const IntRect joined = unite(areas[bestA], areas[bestB]);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bestB));
        areas[bestA] = joined;
        // The joined one may now overlap others; overlapping areas would be drawn twice, which
        // is still exact (each starts from black), only slower.
    }
    return areas;
}

} // namespace

void Director::setDamageRegions(bool enabled) {
    damageRegions.store(enabled);
}

void Director::setDamageTracking(bool enabled) {
    damageTracking.store(enabled);
}

bool Director::isDamageTracking() {
    return damageTracking.load();
}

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
    bool freshBuffer = false;
    if (!frame_ || frame_.use_count() > 1 || frame_->width() != width || frame_->height() != height) {
        frame_ = Image::create(width, height);
        freshBuffer = true;
    }
    const std::shared_ptr<Image>& frame = frame_;
    lastRedrawnShare_ = 1;
    lastChange_ = FrameChange{};
    if (redrawDamage(*frame, freshBuffer)) {
        endCompositorFrame();
        return frame;
    }
    edgeRowsCovered_ = false;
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
        edgeRowsCovered_ = fillEdgeRows(*frame);
    } else {
        fillEdgeRows(*frame);
    }
    endCompositorFrame();
    return frame;
}

bool Director::redrawDamage(Image& frame, bool freshBuffer) {
    if (!isDamageTracking() || outgoing_ || !running_ || frame.empty()) {
        lastDrawsValid_ = false;
        return false;
    }
    // What this frame would draw, noted without drawing.
    std::vector<DrawRecord> draws;
    {
        DrawRecording recording(frame, draws);
        Renderer::drawTree(*running_, frame, visibleOrigin_);
    }
    const bool comparable = lastDrawsValid_ && !freshBuffer && lastDrawnScene_.lock() == running_;
    std::vector<IntRect> areas;
    if (comparable) {
        areas = damagedAreas(lastDraws_, draws, {0, 0, frame.width(), frame.height()});
    }
    const bool exact =
        std::none_of(draws.begin(), draws.end(), [](const DrawRecord& r) { return r.clipSensitive; });
    lastDraws_ = std::move(draws);
    lastDrawsValid_ = true;
    lastDrawnScene_ = running_;
    if (!comparable || !exact) {
        return false;
    }
    if (!damageRegions.load()) {
        return redrawDamageInAreas(frame, areas);
    }
    const std::vector<IntRect> region = disjointUnion(areas);
    int64_t pixels = 0;
    for (const IntRect& r : region) {
        pixels += area(r);
    }
    const double share = static_cast<double>(pixels) / (static_cast<double>(frame.width()) * frame.height());
    if (share > MAX_DAMAGE_SHARE) {
        return false;
    }
    // The edge rows are filled from what the whole frame shows there, which changes nothing
    // where the scene covers them. So damage there is redrawn in part only while the scene covers
    // them all: the last frame did, and what is redrawn there now does, starting clear as a full
    // frame's edge rows do. Elsewhere each part starts black, as a full frame does.
    const int rows = std::min(EDGE_ROWS, frame.height() / 2);
    const auto inEdgeRows = [&](int y) { return y < rows || y >= frame.height() - rows; };
    bool nearEdge = false;
    for (const IntRect& r : region) {
        nearEdge = nearEdge || inEdgeRows(r.y) || inEdgeRows(r.y + r.height - 1);
    }
    if (nearEdge && !edgeRowsCovered_) {
        return false;
    }
    // Under an opaque picture drawn first over the whole frame (a background) what each part
    // starts from does not show.
    if (!coversTheFrame(lastDraws_, frame)) {
        const uint32_t black = premultiply({0, 0, 0, 255});
        uint32_t* out = frame.pixels();
        for (const IntRect& r : region) {
            for (int y = r.y; y < r.y + r.height; ++y) {
                uint32_t* row = out + static_cast<size_t>(y) * frame.stridePixels() + r.x;
                std::fill(row, row + r.width, inEdgeRows(y) ? 0u : black);
            }
        }
    }
    Renderer::drawTree(*running_, frame, visibleOrigin_, region);
    for (const IntRect& r : region) {
        for (const IntRect& edge :
             {IntRect{0, 0, frame.width(), rows}, IntRect{0, frame.height() - rows, frame.width(), rows}}) {
            const int y0 = std::max(r.y, edge.y), y1 = std::min(r.y + r.height, edge.y + edge.height);
            if (y0 < y1 && !isOpaqueArea(frame, {r.x, y0, r.width, y1 - y0})) {
                // Drawn over by the full frame that follows.
                return false;
            }
        }
    }
    lastRedrawnShare_ = share;
    lastChange_.whole = false;
    lastChange_.areas = region;
    return true;
}

bool Director::redrawDamageInAreas(Image& frame, const std::vector<IntRect>& areas) {
    // The edge rows are filled from what the whole frame shows there: damage near them redraws
    // everything.
    const int band = std::min(EDGE_ROWS, frame.height() / 2) + 1;
    int64_t pixels = 0;
    for (const IntRect& r : areas) {
        if (r.y < band || r.y + r.height > frame.height() - band) {
            return false;
        }
        pixels += area(r);
    }
    const double share = static_cast<double>(pixels) / (static_cast<double>(frame.width()) * frame.height());
    if (share > MAX_DAMAGE_SHARE) {
        return false;
    }
    // Each area starts black, as a full frame does away from its edge rows, and is drawn through
    // a clip of its own.
    const uint32_t black = premultiply({0, 0, 0, 255});
    for (const IntRect& r : areas) {
        for (int y = r.y; y < r.y + r.height; ++y) {
            uint32_t* row = frame.row(y) + r.x;
            std::fill(row, row + r.width, black);
        }
        Renderer::drawTree(*running_, frame, visibleOrigin_,
                           Rect{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                                static_cast<float>(r.height)});
    }
    lastRedrawnShare_ = share;
    lastChange_.whole = false;
    lastChange_.areas = std::move(areas);
    return true;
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

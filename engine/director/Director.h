#pragma once
// The director runs one scene at a time: it changes scenes (at once or through a fade to black),
// keeps the screen geometry, advances time for timers and actions, delivers touches to the
// running scene and draws frames. The host owns the clock and calls tick(dt).

#include "engine/math/Vec2.h"
#include "engine/render/Compositor.h"
#include "engine/scene/Node.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace sparkle {

class Image;
class Scene;

// FixedWidth: the design width is kept and the height follows the frame's proportions.
// ShowAll: the same, except on a frame shorter than the design's proportions (by more than 1 %),
// where the visible area is the design itself, scaled to the frame's height and centred (bars
// at the sides).
enum class ResolutionPolicy { FixedWidth, ShowAll };
enum class Platform { Desktop, IOS, Android };

class Director {
public:
    static Director& instance();
    // Drops the running scenes (they exit and are cleaned up) and starts a fresh director.
    static void reset();

    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // --- Geometry ---
    // The frame in pixels; before a design resolution is set, one point per pixel.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return visibleOrigin_; }
    Size getWinSize() const { return visibleSize_; }

    void setTargetPlatform(Platform platform) { platform_ = platform; }
    Platform getTargetPlatform() const { return platform_; }

    // --- Scenes ---
    // Enters the first scene at once (enter, then enter-transition-finished).
    void runWithScene(std::shared_ptr<Scene> scene);
    // The change happens at the end of the current or next tick: the old scene's
    // exit-transition-start, exit and cleanup, then the new scene's enter and
    // enter-transition-finished.
    void replaceScene(std::shared_ptr<Scene> scene);
    // A fade through black lasting fadeSeconds. When it starts, the old scene gets
    // exit-transition-start and the new scene enters; the new one is the running scene from then
    // on, and both run their timers and actions during the fade. At its end the old scene gets
    // exit and cleanup, then the new scene enter-transition-finished. Touches go to the new scene
    // only.
    void replaceScene(std::shared_ptr<Scene> scene, float fadeSeconds);
    std::shared_ptr<Scene> getRunningScene() const { return running_; }
    bool isInTransition() const { return outgoing_ != nullptr; }

    // Paused, timers, actions and fades stand still; posted calls, scene changes and drawing go on.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    // --- Time ---
    // One frame: posted calls, then timers and actions of the scenes, then fade progress and
    // pending scene changes.
    void tick(float dt);
    // Thread-safe: the call runs on the engine's thread at the start of the next tick.
    void post(std::function<void()> call);
    uint64_t getTotalFrames() const { return frames_; }

    // --- Drawing ---
    // The frame at the visible size in points, one pixel per point, origin at the top left.
    // Read it, do not write into it: the next frame redraws only what changed over it (unless it
    // is still held, when a new buffer is taken).
    std::shared_ptr<Image> renderFrame();
    // Damage tracking (on unless turned off): a frame redraws only the parts that differ from
    // the last one, found by comparing what each draw would do with what it did last frame.
    // A scene change, a fade, a new buffer or damage near the edge rows redraw everything. For
    // the whole process, so that it outlives reset().
    static void setDamageTracking(bool enabled);
    // Off, the old road for benchmarks: a few merged areas, each drawn in a walk of the tree of
    // its own, and damage near the edge rows redrawing everything. The frames are the same.
    static void setDamageRegions(bool enabled);
    static bool isDamageTracking();
    // The share of the frame's pixels the last renderFrame() redrew (1 for a full redraw).
    double lastRedrawnShare() const { return lastRedrawnShare_; }
    // What the last renderFrame() changed in the buffer it returned, for a host that shows it:
    // possibly every pixel (`whole`: a full redraw, a new buffer), else only `areas` (in frame
    // pixels, top-left origin), or nothing at all when the frame is the one before again.
    struct FrameChange {
        bool whole = true;
        std::vector<IntRect> areas;
        bool any() const { return whole || !areas.empty(); }
    };
    const FrameChange& lastFrameChange() const { return lastChange_; }

    // --- Touches ---
    // One touch at a time reaches the running scene: a "began" goes to the scene's children that
    // enabled touch dispatching, topmost first, until one accepts it; only that touch's later
    // phases then reach that node. A second finger while a touch is held is not delivered, nor
    // are later phases of a touch whose "began" nobody accepted. Returns whether it was
    // delivered (for "began": accepted). A scene change lets go of the held touch: its later
    // phases are dropped and the next "began" is delivered again.
    bool handleTouch(TouchPhase phase, Vec2 worldPoint, int touchId);
    // The host's answer to "is this touch still down?", asked when a "began" arrives while
    // another touch is held; without it only the held touch's own id counts as lost.
    void setTouchIsDown(std::function<bool(int touchId)> isDown) { touchIsDown_ = std::move(isDown); }
    // Whether a touch is held: its "began" was accepted and its end has not come.
    bool isHoldingTouch() const { return heldTouch_.has_value(); }

private:
    struct PendingChange {
        std::shared_ptr<Scene> scene;
        float fadeSeconds = 0;
    };
    struct HeldTouch {
        int id = 0;
        std::weak_ptr<Node> receiver;
    };

    void updateVisibleArea();
    void applyPendingChange();
    static void traceSceneChange(const Scene& scene);
    void finishFade();
    void exitScene(const std::shared_ptr<Scene>& scene);
    // Redraws only what changed since the last frame, when that is known and worth it.
    bool redrawDamage(Image& frame, bool freshBuffer);
    bool redrawDamageInAreas(Image& frame, const std::vector<IntRect>& areas);

    Size frameSize_{640, 1136};
    Size designSize_{640, 1136};
    bool hasDesignSize_ = false;
    ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
    Size visibleSize_{640, 1136};
    Vec2 visibleOrigin_;
    Platform platform_ = Platform::Desktop;

    std::shared_ptr<Scene> running_;
    std::shared_ptr<Scene> outgoing_;
    float fadeDuration_ = 0;
    double fadeElapsed_ = 0;
    std::optional<PendingChange> pending_;
    bool paused_ = false;
    uint64_t frames_ = 0;
    std::shared_ptr<Image> frame_;
    // What the last frame drew into frame_, for damage tracking; empty and invalid when unknown.
    std::vector<DrawRecord> lastDraws_;
    bool lastDrawsValid_ = false;
    std::weak_ptr<Scene> lastDrawnScene_;
    double lastRedrawnShare_ = 1;
    // Whether the scene covered every edge row of the frame now in frame_ (so none was filled).
    bool edgeRowsCovered_ = false;
    FrameChange lastChange_;

    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;

    std::optional<HeldTouch> heldTouch_;
    std::function<bool(int)> touchIsDown_;
};

} // namespace sparkle

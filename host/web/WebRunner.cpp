#include "host/web/WebRunner.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/EventTrace.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/ResourceFetch.h"
#include "engine/render/Image.h"
#include "host/common/DemoScene.h"
#include "host/common/EngineSetup.h"
#include "host/common/Letterbox.h"
#include "host/web/WebAudioBackend.h"
#include "host/web/WebPageServices.h"
#include "host/web/WebResourceFetcher.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace sparkle {
namespace {

// A stall (a slow load, a tab that was away) must not jump the animations ahead.
constexpr float MAX_STEP = 1.0f / 20.0f;

// `areas` holds `count` rectangles (x, y, width, height, in frame pixels) that changed; a count
// below zero: every pixel may have.
EM_JS(void, presentFrame, (const uint8_t* pixels, int width, int height, const int* areas, int count),
      { SparkleWeb.present(pixels, width, height, areas, count); });
EM_JS(int, pointerIsDown, (int id), { return SparkleWeb.pointerIsDown(id) ? 1 : 0; });
EM_JS(void, gameStarted, (), { SparkleWeb.gameStarted(); });

// The game's state in the page, alive from start() for as long as the page is open.
struct Page {
    Director& director = Director::instance();
    Application& application = Application::getInstance();
    std::shared_ptr<WebMessageBoxPresenter> messageBoxes;
    double previousMilliseconds = -1;
    bool away = false;
    bool clockWasPaused = false;
    bool touching = false;
    Vec2 lastPoint;
    int lastId = 0;
    // The frame as the canvas takes it: bytes R, G, B, A.
    std::vector<uint32_t> rgba;
    std::vector<int> areas;

    void deliver(TouchPhase phase, Vec2 world, int id) {
        lastPoint = world;
        lastId = id;
        if (EventTrace::enabled()) {
            static const char* const names[] = {"began", "moved", "ended", "cancelled"};
            EventTrace::record("touch",
                               formatString("%s %.1f %.1f", names[static_cast<int>(phase)],
                                            static_cast<double>(world.x), static_cast<double>(world.y)));
        }
        director.handleTouch(phase, world, id);
    }

    // A point on the canvas in device pixels, with the canvas's size in device pixels.
    void pointer(int phase, float x, float y, float canvasWidth, float canvasHeight, int id) {
        const Size visible = director.getVisibleSize();
        const Vec2 origin = director.getVisibleOrigin();
        const Letterbox box = Letterbox::fit(visible, Size(canvasWidth, canvasHeight));
        const Vec2 point{x, y};
        if (phase == 0) {
            if (const auto world = box.toWorld(point, visible, origin)) {
                touching = true;
                deliver(TouchPhase::Began, *world, id);
            }
            return;
        }
        if (!touching) {
            return;
        }
        const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended,
                                     TouchPhase::Cancelled};
        const TouchPhase touchPhase = phases[std::clamp(phase, 0, 3)];
        deliver(touchPhase, box.toWorldClamped(point, visible, origin), id);
    }

    // A hidden tab is a game gone to the background, as on a phone: its clock, music and effects
    // stand still until it comes back. What the game had paused itself stays paused.
    void leave() {
        if (away) {
            return;
        }
        away = true;
        if (touching) {
            touching = false;
            deliver(TouchPhase::Cancelled, lastPoint, lastId);
        }
        application.enterBackground();
        clockWasPaused = director.isPaused();
        director.pause();
        AudioEngine& audio = AudioEngine::getInstance();
        audio.pauseBackgroundMusic();
        audio.pauseAllEffects();
        EventTrace::record("clock", "paused");
        persistWritableFolder();
    }
    void comeBack() {
        if (!away) {
            return;
        }
        away = false;
        if (!clockWasPaused) {
            director.resume();
        }
        AudioEngine& audio = AudioEngine::getInstance();
        audio.resumeBackgroundMusic();
        audio.resumeAllEffects();
        EventTrace::record("clock", "running");
        application.enterForeground();
        previousMilliseconds = -1;
    }

    void frame(double milliseconds) {
        const float dt = previousMilliseconds < 0
                             ? 0.0f
                             : std::clamp(static_cast<float>((milliseconds - previousMilliseconds) / 1000.0),
                                          0.0f, MAX_STEP);
        previousMilliseconds = milliseconds;
        director.tick(dt);
        if (away) {
            return;
        }
        const std::shared_ptr<const Image> image = director.renderFrame();
        if (!image) {
            return;
        }
        const size_t count = static_cast<size_t>(image->width()) * static_cast<size_t>(image->height());
        const Director::FrameChange& change = director.lastFrameChange();
        const bool whole = change.whole || rgba.size() != count;
        rgba.resize(count);
        areas.clear();
        if (whole) {
            convert(*image, IntRect{0, 0, image->width(), image->height()});
        } else {
            // Only what changed is converted and handed to the canvas; nothing at all when the
            // frame is the one before.
            for (const IntRect& area : change.areas) {
                convert(*image, area);
                areas.insert(areas.end(), {area.x, area.y, area.width, area.height});
            }
        }
        presentFrame(reinterpret_cast<const uint8_t*>(rgba.data()), image->width(), image->height(),
                     areas.data(), whole ? -1 : static_cast<int>(areas.size() / 4));
    }

    // Our words are 0xAARRGGBB, the canvas's bytes R, G, B, A. The frame is opaque (drawn over
    // black), so its premultiplied colours are the canvas's straight ones.
    void convert(const Image& image, IntRect area) {
        const int right = std::min(image.width(), area.x + area.width);
        const int bottom = std::min(image.height(), area.y + area.height);
        for (int y = std::max(0, area.y); y < bottom; ++y) {
            const uint32_t* source = image.row(y);
            uint32_t* target = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width());
            for (int x = std::max(0, area.x); x < right; ++x) {
                const uint32_t p = source[x];
                target[x] = 0xff000000u | (p & 0x0000ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
            }
        }
    }
};

Page* page = nullptr;

EM_BOOL onAnimationFrame(double milliseconds, void*) {
    page->frame(milliseconds);
    return EM_TRUE;
}

} // namespace

int WebRunner::start(GameEntry entry) {
    if (!options_.events.empty()) {
        if (Status status = EventTrace::openFile(options_.events); !status) {
            std::fprintf(stderr, "sparkle-salon: %s\n", status.error().c_str());
            return 2;
        }
    }
    if (Status status = setUpEngine(options_); !status) {
        std::fprintf(stderr, "sparkle-salon: %s\n", status.error().c_str());
        return 2;
    }
    AudioEngine::getInstance().setBackend(std::make_unique<WebAudioBackend>());
    page = new Page;
    Director& director = page->director;
    director.setTouchIsDown([](int id) { return pointerIsDown(id) != 0; });
    setResourceFetcher(std::make_unique<WebResourceFetcher>(
        [&director](std::function<void()> call) { director.post(std::move(call)); }));
    page->messageBoxes = std::make_shared<WebMessageBoxPresenter>(
        [&director](std::function<void()> call) { director.post(std::move(call)); });
    HostContext context{launchOptionsOf(options_), director, page->application, page->messageBoxes};
    context.links = std::make_shared<WebLinkOpener>();
    context.albumSaved = [](const std::filesystem::path& copy) {
        offerDownload(copy);
        persistWritableFolder();
    };
    if (entry && !options_.demo) {
        if (Status started = entry(context); !started) {
            std::fprintf(stderr, "sparkle-salon: %s\n", started.error().c_str());
            return 1;
        }
    } else {
        runDemoScene(director);
    }
    page->application.finishLaunching();
    emscripten_request_animation_frame_loop(onAnimationFrame, nullptr);
    gameStarted();
    return 0;
}

} // namespace sparkle

extern "C" {
// The page's pointer events: phase 0 down, 1 move, 2 up, 3 cancel; points in device pixels.
EMSCRIPTEN_KEEPALIVE void sparkle_web_pointer(int phase, float x, float y, float canvasWidth,
                                              float canvasHeight, int id) {
    if (sparkle::page) {
        sparkle::page->pointer(phase, x, y, canvasWidth, canvasHeight, id);
    }
}
// The tab was hidden (0) or shown again (1).
EMSCRIPTEN_KEEPALIVE void sparkle_web_visibility(int visible) {
    if (sparkle::page) {
        visible ? sparkle::page->comeBack() : sparkle::page->leave();
    }
}
}

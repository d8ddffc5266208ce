#include "host/desktop/DesktopRunner.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/EventTrace.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/render/Codec.h"
#include "engine/render/Image.h"
#include "host/common/DemoScene.h"
#include "host/common/EngineSetup.h"
#include "host/common/Letterbox.h"
#include "host/desktop/InWindowMessageBox.h"
#include "host/desktop/MixerAudioBackend.h"
#include "host/desktop/ScaledPaint.h"
#include "host/desktop/SdlMessageBoxPresenter.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace sparkle {

namespace {

// A stall (a slow load, a dragged window) must not jump the animations ahead.
constexpr float MAX_STEP = 1.0f / 20.0f;
constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr int MOUSE_TOUCH_ID = 0;

struct SdlDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

// The window starts as large as fits the display's usable area with the frame's shape.
Size initialWindowSize(Size frame) {
    SDL_Rect usable{0, 0, 1280, 800};
    SDL_GetDisplayUsableBounds(0, &usable);
    const float scale = std::min({1.0f, 0.92f * static_cast<float>(usable.w) / frame.width,
                                  0.92f * static_cast<float>(usable.h) / frame.height});
    return {std::max(1.0f, frame.width * scale), std::max(1.0f, frame.height * scale)};
}

// Whether the renderer's OpenGL is one of Mesa's software rasterisers (or SDL's own software
// renderer): there every pixel a draw covers costs CPU time, and a present redraws the whole
// window, however little of the frame changed. The renderer's context is current here.
bool drawsInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) {
        return false;
    }
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        return true;
    }
    if (!info.name || std::strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext()) {
        return false;
    }
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
    if (!name) {
        return false;
    }
    const std::string drawnBy = reinterpret_cast<const char*>(name);
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
        if (drawnBy.find(software) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class Window {
public:
    bool open(Size frame) {
        const Size size = initialWindowSize(frame);
        window_.reset(SDL_CreateWindow("Sparkle Salon", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       static_cast<int>(size.width), static_cast<int>(size.height),
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (!window_) {
            return false;
        }
        renderer_.reset(
            SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        if (!renderer_ || drawsInSoftware(renderer_.get())) {
            // Without a GPU the window's own surface is cheaper: only the changed part is scaled
            // and sent to the display. SDL would otherwise back that surface with a renderer too.
            renderer_.reset();
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
            if (surface && canPaintScaled(surface->format->format)) {
                return true;
            }
            renderer_.reset(
                SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        }
        if (!renderer_) {
            renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        }
        if (!renderer_) {
            return false;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_.get(), &info);
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        return true;
    }

    // The program's own icon for the title bar and the task switcher: from the build's tree, or
    // from the icon theme beside an installed resource root. None found leaves the system's.
    void setIcon(const std::string& resourceRoot) {
        const std::string icon = "/icons/hicolor/64x64/apps/org.sparklesalon.SparkleSalon.png";
        for (const std::string& path : {resourceRoot + "/desktop" + icon, resourceRoot + "/.." + icon}) {
            Result<std::shared_ptr<Image>> picture = loadImage(path);
            if (!picture) {
                continue;
            }
            const Image& image = *picture.value();
            // Icons take straight alpha; our pictures keep theirs premultiplied.
            std::vector<uint32_t> pixels;
            pixels.reserve(static_cast<size_t>(image.width()) * static_cast<size_t>(image.height()));
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const Color4B c = unpremultiply(image.pixel(x, y));
                    pixels.push_back(uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
                }
            }
            SDL_Surface* surface =
                SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), image.width(), image.height(), 32,
                                                   image.width() * 4, SDL_PIXELFORMAT_ARGB8888);
            if (surface) {
                SDL_SetWindowIcon(window_.get(), surface);
                SDL_FreeSurface(surface);
            }
            return;
        }
    }

    bool hasVsync() const { return vsync_; }
    SDL_Window* sdlWindow() const { return window_.get(); }

    // Full screen is a borderless window over the whole display rather than the window
    // manager's full-screen state: without a window manager that state is never granted, yet SDL
    // would draw for it, leaving a slice of a screen-sized frame in the small window. Leaving it
    // puts back the window's own border, size and place.
    void toggleFullScreen() {
        SDL_Window* window = window_.get();
        if (!fullScreen_) {
            SDL_Rect bounds{0, 0, 0, 0};
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds) != 0) {
                return;
            }
            SDL_GetWindowSize(window, &windowedWidth_, &windowedHeight_);
            SDL_GetWindowPosition(window, &windowedX_, &windowedY_);
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
            SDL_SetWindowSize(window, bounds.w, bounds.h);
            SDL_RaiseWindow(window);
            fullScreen_ = true;
        } else {
            SDL_SetWindowBordered(window, SDL_TRUE);
            SDL_SetWindowSize(window, windowedWidth_, windowedHeight_);
            SDL_SetWindowPosition(window, windowedX_, windowedY_);
            fullScreen_ = false;
        }
        askRedraw();
    }

    // In window coordinates, the ones mouse events use.
    Letterbox letterbox(Size frame) const {
        int width = 0, height = 0;
        SDL_GetWindowSize(window_.get(), &width, &height);
        return Letterbox::fit(frame, Size(static_cast<float>(width), static_cast<float>(height)));
    }

    // Shows what changed of the frame. Nothing changed and nothing asked for a redraw (an exposed
    // or resized window) leaves the screen as it is, which is what keeps a window at rest almost
    // free. Returns whether it presented.
    bool show(const Image& frame, const Director::FrameChange& change) {
        return renderer_ ? render(frame, change) : paint(frame, change);
    }
    // The next show() presents even an unchanged frame: the window was exposed, resized or
    // switched to full screen, or the renderer lost what it had.
    void askRedraw() { redrawAsked_ = true; }
    bool redrawAsked() const { return redrawAsked_; }

private:
    // With a renderer: the changed areas are uploaded into a texture of the frame, and the whole
    // of it is drawn scaled into the window, which a GPU does for next to nothing.
    bool render(const Image& frame, const Director::FrameChange& change) {
        bool wholeUpload = change.whole;
        if (!texture_ || textureWidth_ != frame.width() || textureHeight_ != frame.height()) {
            // Our pixels are 0xAARRGGBB words, which is what ARGB8888 means to SDL.
            texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, frame.width(), frame.height()));
            textureWidth_ = frame.width();
            textureHeight_ = frame.height();
            if (texture_) {
                SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
            }
            wholeUpload = true;
        }
        if (!texture_) {
            return false;
        }
        if (wholeUpload) {
            SDL_UpdateTexture(texture_.get(), nullptr, frame.pixels(), frame.width() * 4);
        } else {
            for (const IntRect& area : change.areas) {
                const SDL_Rect rect{area.x, area.y, area.width, area.height};
                SDL_UpdateTexture(texture_.get(), &rect, frame.row(area.y) + area.x, frame.width() * 4);
            }
        }
        if (!wholeUpload && change.areas.empty() && !redrawAsked_) {
            return false;
        }
        redrawAsked_ = false;
        // The drawable follows the window as it is now (a size change may not have been
        // reported yet), and the whole of it is drawn on.
        int outputWidth = 0, outputHeight = 0;
        SDL_GetRendererOutputSize(renderer_.get(), &outputWidth, &outputHeight);
        SDL_RenderSetViewport(renderer_.get(), nullptr);
        const IntRect box = frameRectangle(frame.width(), frame.height(), outputWidth, outputHeight);
        const SDL_Rect destination{box.x, box.y, box.width, box.height};
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
        SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &destination);
        SDL_RenderPresent(renderer_.get());
        return true;
    }

    // On the window's own surface: only the window pixels the changed areas reach are scaled
    // again and sent to the display.
    bool paint(const Image& frame, const Director::FrameChange& change) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
        if (!surface || !canPaintScaled(surface->format->format)) {
            return false;
        }
        // A resized window gets a new, blank surface.
        const bool whole = change.whole || redrawAsked_ || surface != surface_ ||
                           surface->w != surfaceWidth_ || surface->h != surfaceHeight_;
        if (!whole && change.areas.empty()) {
            return false;
        }
        redrawAsked_ = false;
        surface_ = surface;
        surfaceWidth_ = surface->w;
        surfaceHeight_ = surface->h;
        const IntRect box = frameRectangle(frame.width(), frame.height(), surface->w, surface->h);
        std::vector<IntRect> rects;
        if (whole) {
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
            rects.push_back(box);
        } else {
            for (const IntRect& area : change.areas) {
                if (const IntRect reach = reachOf(area, box, frame.width(), frame.height()); !reach.empty()) {
                    rects.push_back(reach);
                }
            }
        }
        paintScaled(frame, box, rects, surface->format->format, surface->pixels, surface->w, surface->h,
                    surface->pitch);
        if (whole) {
            SDL_UpdateWindowSurface(window_.get());
        } else {
            std::vector<SDL_Rect> shown;
            for (const IntRect& rect : rects) {
                shown.push_back({rect.x, rect.y, rect.width, rect.height});
            }
            SDL_UpdateWindowSurfaceRects(window_.get(), shown.data(), static_cast<int>(shown.size()));
        }
        return true;
    }

    std::unique_ptr<SDL_Window, SdlDeleter> window_;
    std::unique_ptr<SDL_Renderer, SdlDeleter> renderer_;
    std::unique_ptr<SDL_Texture, SdlDeleter> texture_;
    // The window surface last painted on, without a renderer.
    SDL_Surface* surface_ = nullptr;
    int surfaceWidth_ = 0, surfaceHeight_ = 0;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    bool vsync_ = false;
    bool redrawAsked_ = true;
    bool fullScreen_ = false;
    int windowedWidth_ = 0, windowedHeight_ = 0, windowedX_ = 0, windowedY_ = 0;
};

// The finger: the left mouse button, or a touch screen. SDL also reports touches as mouse
// events; those copies are dropped so that one contact is one finger.
class TouchInput {
public:
    explicit TouchInput(Director& director) : director_(director) {
        // Lets the director tell a second finger from a touch whose end was lost.
        director_.setTouchIsDown([](int id) { return isDown(id); });
    }
    ~TouchInput() { director_.setTouchIsDown(nullptr); }
    TouchInput(const TouchInput&) = delete;
    TouchInput& operator=(const TouchInput&) = delete;

    void handle(const SDL_Event& event, const Window& window) {
        const Size visible = director_.getVisibleSize();
        const Vec2 origin = director_.getVisibleOrigin();
        const Letterbox box = window.letterbox(visible);
        switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                const auto world = box.toWorld(windowPoint(event.button.x, event.button.y), visible, origin);
                if (world) {
                    mouseDown_ = true;
                    deliver(TouchPhase::Began, *world, MOUSE_TOUCH_ID);
                }
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID) {
                deliver(TouchPhase::Moved,
                        box.toWorldClamped(windowPoint(event.motion.x, event.motion.y), visible, origin),
                        MOUSE_TOUCH_ID);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (mouseDown_ && event.button.which != SDL_TOUCH_MOUSEID &&
                event.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = false;
                deliver(TouchPhase::Ended,
                        box.toWorldClamped(windowPoint(event.button.x, event.button.y), visible, origin),
                        MOUSE_TOUCH_ID);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int width = 0, height = 0;
            SDL_GetWindowSize(SDL_GetWindowFromID(event.tfinger.windowID), &width, &height);
            const Vec2 point{event.tfinger.x * static_cast<float>(width),
                             event.tfinger.y * static_cast<float>(height)};
            // Finger ids are any number; keep clear of the mouse's id.
            const int id = static_cast<int>(event.tfinger.fingerId & 0x3fffffff) + 1;
            if (event.type == SDL_FINGERDOWN) {
                if (const auto world = box.toWorld(point, visible, origin)) {
                    deliver(TouchPhase::Began, *world, id);
                }
            } else {
                deliver(event.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved,
                        box.toWorldClamped(point, visible, origin), id);
            }
            break;
        }
        default:
            break;
        }
    }

    // A window that loses the finger (it was hidden or lost focus mid-drag) cancels the touch.
    void cancel() {
        if (mouseDown_) {
            mouseDown_ = false;
            deliver(TouchPhase::Cancelled, lastPoint_, MOUSE_TOUCH_ID);
        }
    }

private:
    static bool isDown(int id) {
        if (id == MOUSE_TOUCH_ID) {
            return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
        }
        for (int device = 0; device < SDL_GetNumTouchDevices(); ++device) {
            const SDL_TouchID touchDevice = SDL_GetTouchDevice(device);
            for (int index = 0; index < SDL_GetNumTouchFingers(touchDevice); ++index) {
                const SDL_Finger* finger = SDL_GetTouchFinger(touchDevice, index);
                if (finger && static_cast<int>(finger->id & 0x3fffffff) + 1 == id) {
                    return true;
                }
            }
        }
        return false;
    }

    static Vec2 windowPoint(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

    void deliver(TouchPhase phase, Vec2 world, int id) {
        lastPoint_ = world;
        if (EventTrace::enabled()) {
            static const char* const names[] = {"began", "moved", "ended", "cancelled"};
            EventTrace::record("touch",
                               formatString("%s %.1f %.1f", names[static_cast<int>(phase)],
                                            static_cast<double>(world.x), static_cast<double>(world.y)));
        }
        director_.handleTouch(phase, world, id);
    }

    Director& director_;
    bool mouseDown_ = false;
    Vec2 lastPoint_;
};

// A minimised window is a game gone to the background, as on a phone: its clock, music and
// effects stand still until it comes back. What the game had paused itself stays paused.
class TimeAway {
public:
    void leave(Director& director) {
        clockWasPaused_ = director.isPaused();
        director.pause();
        AudioEngine& audio = AudioEngine::getInstance();
        audio.pauseBackgroundMusic();
        audio.pauseAllEffects();
        EventTrace::record("clock", "paused");
    }
    void comeBack(Director& director) {
        if (!clockWasPaused_) {
            director.resume();
        }
        AudioEngine& audio = AudioEngine::getInstance();
        audio.resumeBackgroundMusic();
        audio.resumeAllEffects();
        EventTrace::record("clock", "running");
    }

private:
    bool clockWasPaused_ = false;
};

// SDL falls back to drivers that draw nowhere when no display server answers; a window there
// would be a game nobody sees. They count as a display only when asked for by name.
bool hasRealDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_GetNumVideoDisplays() < 1) {
        return false;
    }
    const std::string name = driver;
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (requested && name == requested) {
        return true;
    }
    return name != "offscreen" && name != "dummy" && name != "evdev";
}

} // namespace

int DesktopRunner::run(GameEntry entry) {
    // A landscape window would leave buttons off the screen: every scene is laid out for portrait.
    if (options_.landscape) {
        std::fprintf(stderr,
                     "sparkle-salon: the window shows the game in portrait only, as its scenes are laid "
                     "out for portrait; --landscape works with --headless, to try the start-up geometry\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || !hasRealDisplay()) {
        std::fprintf(stderr, "sparkle-salon: no display to open a window on; to play without one, run "
                             "./play --headless (see ./play --help)\n");
        SDL_Quit();
        return 3;
    }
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
    // Touch screens report real touches; we make mouse events of them ourselves, never twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    AudioEngine::getInstance().setBackend(std::make_unique<MixerAudioBackend>());

    Director& director = Director::instance();
    Window window;
    if (!window.open(director.getFrameSize())) {
        std::fprintf(stderr, "sparkle-salon: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 3;
    }
    window.setIcon(options_.assets);

    Application& application = Application::getInstance();
    auto messageBoxes = std::make_shared<SdlMessageBoxPresenter>(
        [&director](std::function<void()> call) { director.post(std::move(call)); });
    messageBoxes->setWindow(window.sdlWindow());
    InWindowMessageBox inWindowBox;
    messageBoxes->setFallback([&inWindowBox, &window](const std::string& title, const std::string& text,
                                                      const std::string& button,
                                                      std::function<void()> closed) {
        inWindowBox.open(title, text, button, std::move(closed));
        window.askRedraw();
    });
    const HostContext context{launchOptionsOf(options_), director, application, messageBoxes};
    if (entry && !options_.demo) {
        if (Status started = entry(context); !started) {
            std::fprintf(stderr, "sparkle-salon: %s\n", started.error().c_str());
            EventTrace::close();
            AudioEngine::getInstance().setBackend(nullptr);
            SDL_Quit();
            return 1;
        }
    } else {
        runDemoScene(director);
    }
    application.finishLaunching();

    TouchInput touches(director);
    TimeAway away;
    bool running = true;
    bool minimised = false;
    // Windows may report being hidden before they first appear; that is no trip away.
    bool shown = false;
    // While a box is drawn in the window, the frame shown is a copy with the box over it.
    std::shared_ptr<Image> boxed;
    const auto runLater = [&director](std::function<void()> call) { director.post(std::move(call)); };
    const auto closeBox = [&] {
        window.askRedraw();
        touches.cancel();
    };
    Uint64 previous = SDL_GetPerformanceCounter();
    const Uint64 start = previous;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                running = false;
            } else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11) {
                window.toggleFullScreen();
            } else if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
                window.askRedraw();
            } else if (event.type == SDL_WINDOWEVENT) {
                const Uint8 what = event.window.event;
                // Only a window drawn on the screen has appeared: on X11 the first mapping may
                // report shown, hidden and shown again before that.
                if (what == SDL_WINDOWEVENT_EXPOSED) {
                    shown = true;
                }
                if (what == SDL_WINDOWEVENT_EXPOSED || what == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    what == SDL_WINDOWEVENT_RESIZED || what == SDL_WINDOWEVENT_SHOWN ||
                    what == SDL_WINDOWEVENT_RESTORED || what == SDL_WINDOWEVENT_MAXIMIZED) {
                    window.askRedraw();
                }
                if ((what == SDL_WINDOWEVENT_MINIMIZED || what == SDL_WINDOWEVENT_HIDDEN) && shown &&
                    !minimised) {
                    minimised = true;
                    touches.cancel();
                    application.enterBackground();
                    away.leave(director);
                } else if ((what == SDL_WINDOWEVENT_RESTORED || what == SDL_WINDOWEVENT_SHOWN) && minimised) {
                    minimised = false;
                    away.comeBack(director);
                    application.enterForeground();
                }
            } else if (inWindowBox.isOpen()) {
                // The box is modal: the game gets no touch until it is closed.
                if (event.type == SDL_KEYDOWN &&
                    (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER ||
                     event.key.keysym.sym == SDLK_ESCAPE)) {
                    inWindowBox.pressButton(runLater);
                    closeBox();
                } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
                    const Size visible = director.getVisibleSize();
                    const auto world = window.letterbox(visible).toWorld(
                        Vec2{static_cast<float>(event.button.x), static_cast<float>(event.button.y)}, visible,
                        Vec2{});
                    if (world && inWindowBox.press({world->x, visible.height - world->y}, runLater)) {
                        closeBox();
                    }
                }
            } else {
                touches.handle(event, window);
            }
        }

        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt =
            std::clamp(static_cast<float>(static_cast<double>(now - previous) / frequency), 0.0f, MAX_STEP);
        previous = now;
        director.tick(dt);
        bool presented = false;
        if (!minimised) {
            if (std::shared_ptr<Image> frame = director.renderFrame()) {
                if (inWindowBox.isOpen()) {
                    if (director.lastFrameChange().any() || window.redrawAsked()) {
                        inWindowBox.drawOver(*frame, boxed);
                        presented = window.show(*boxed, Director::FrameChange{});
                    }
                } else {
                    presented = window.show(*frame, director.lastFrameChange());
                }
            }
        }
        // Vsync paces a presented frame; any other frame waits out its own share of the second.
        if (!presented || !window.hasVsync()) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
            if (spent < FRAME_SECONDS) {
                SDL_Delay(static_cast<Uint32>((FRAME_SECONDS - spent) * 1000.0));
            }
        }
        if (options_.seconds &&
            static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency >= *options_.seconds) {
            running = false;
        }
    }
    EventTrace::close();
    AudioEngine::getInstance().setBackend(nullptr);
    SDL_Quit();
    return 0;
}

} // namespace sparkle

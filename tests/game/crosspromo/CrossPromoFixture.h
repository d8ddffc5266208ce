/*
 * Provides the pieces the cross-promotion tests are built from: a scripted HTTP server, a fixture
 * that sets up and clears the game's shared state, and builders for feed JSON. A test tells the
 * server what to answer, starts a request, and calls until() or settle(), whose ticks run the
 * answers posted to the director. Frames and touches then drive the scene on the test's own
 * thread. Requests are handled on the server's threads, so data crossing between threads is
 * guarded by a mutex.
 */
#pragma once
// A real feed server on loopback (cpp-httplib) that answers each path as told and counts the
// requests, and a game fixture whose Utils posts HTTP answers to the director: tests wait for
// answers in real time with ticks of zero length, then step exact 1/60 s frames.

#include "engine/audio/AudioEngine.h"
#include "engine/base/EventTrace.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/crosspromo/MoreGamesData.h"
#include "game/crosspromo/ParentalGate.h"
#include "game/shell/Globals.h"
#include "game/widgets/ButtonLayer.h"
#include "game/widgets/Layer.h"
#include "native/Utils.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <thread>
#include <vector>

namespace sparkle::testing {

// A file that cannot be opened gives an empty string and no error.
inline std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A generated picture, served as an icon.
inline std::string iconPicture(const std::string& name = "pony-parlour.png") {
    return readWholeFile(std::filesystem::path(SPARKLE_ASSETS) / "demo-feed" / "icons" / name);
}

// Answers by path from tables that a test may change while the server runs. A path marked as
// hanging comes before a stream, a stream before a plain reply, and an unknown path gets 404.
class FeedServer {
public:
    struct Reply {
        int status = 200;
        std::string contentType = "application/json";
        std::string body;
    };

    FeedServer() {
        server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            // A unique_lock, because the wait below must give up the mutex; otherwise one hanging
            // request would block all others and the counters too.
            std::unique_lock lock(mutex_);
            // Counted before an answer is chosen, so hanging and 404 requests count as well.
            ++hits_[request.path];
            // The target keeps the query string, which the path used for the tables does not
            // contain.
            targets_.push_back(request.target);
            if (hanging_.count(request.path)) {
                // Holds the connection until the server goes.
                released_.wait(lock, [this] { return isReleased_; });
                response.status = 503;
                return;
            }
            if (const auto stream = streams_.find(request.path); stream != streams_.end()) {
                startStream(request.path, stream->second, response);
                return;
            }
            const auto reply = replies_.find(request.path);
            if (reply == replies_.end()) {
                response.status = 404;
                response.set_content("not here", "text/plain");
                return;
            }
            response.status = reply->second.status;
            response.set_content(reply->second.body, reply->second.contentType);
        });
        // Binding takes any free port, so test runs side by side do not collide. It is done before
        // the thread starts, so port_ is known when the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Returning earlier would let the destructor's stop() come before the listening loop had
        // begun.
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Hanging handlers are released first, because each occupies a server thread and the join
    // would otherwise wait for them. The flag is set under the mutex so that no waiting handler
    // can miss the notification.
    ~FeedServer() {
        {
            std::lock_guard lock(mutex_);
            isReleased_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }

    // A body of `size` bytes sent piece by piece, announced by its Content-Length or not
    // (chunked); streamed() counts what the server managed to send of it.
    struct Stream {
        std::string contentType;
        size_t size = 0;
        bool announced = true;
    };
    // Takes precedence over a plain reply for the same path and starts its byte count again from
    // zero.
    void serveStream(const std::string& path, Stream stream) {
        std::lock_guard lock(mutex_);
        streams_[path] = std::move(stream);
        streamed_[path] = 0;
    }
    // Counts bytes after each successful write, so it may still grow during a transfer, and it
    // shows how far one got when the client broke off. A path never streamed gives 0.
    size_t streamed(const std::string& path) const {
        std::lock_guard lock(mutex_);
        const auto it = streamed_.find(path);
        return it == streamed_.end() ? 0 : it->second;
    }
    // Requests for the path get no answer while the server lives.
    void serveHanging(const std::string& path) {
        std::lock_guard lock(mutex_);
        hanging_.insert(path);
    }

    // Dropping the stream lets the new reply take effect; a hanging path stays hanging. Hit counts
    // carry on, so a test can change an answer between two requests and still count both.
    void serve(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        streams_.erase(path);
        replies_[path] = std::move(reply);
    }
    void serveJson(const std::string& path, const std::string& body) {
        serve(path, {200, "application/json", body});
    }
    void serveIcon(const std::string& path, const std::string& picture = iconPicture()) {
        serve(path, {200, "image/png", picture});
    }
    int hits(const std::string& path) const {
        std::lock_guard lock(mutex_);
        const auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second;
    }
    int totalHits() const {
        std::lock_guard lock(mutex_);
        // targets_ gains one entry per request, whatever the path or answer.
        return static_cast<int>(targets_.size());
    }
    // Returns a copy, since the server's threads may append to the list at any time.
    std::vector<std::string> targets() const {
        std::lock_guard lock(mutex_);
        return targets_;
    }
    std::string url(const std::string& path) const { return origin() + path; }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    static constexpr size_t kPiece = 64u << 10;

    // Called with the mutex held; the provider runs later, after the handler has returned.
    void startStream(const std::string& path, const Stream& stream, httplib::Response& response) {
        const size_t size = stream.size;
        // Captures the path by value because the request it came from may be gone when the
        // provider runs. It takes the mutex itself, which is free by then.
        auto sent = [this, path](size_t bytes) {
            std::lock_guard lock(mutex_);
            streamed_[path] += bytes;
        };
        // Shared, so the block lives as long as a provider still uses it.
        const auto piece = std::make_shared<std::string>(kPiece, 'x');
        if (stream.announced) {
            response.set_content_provider(size, stream.contentType,
                                          [piece, sent](size_t, size_t length, httplib::DataSink& sink) {
                                              // `length` is what remains of the announced size, so
                                              // the last piece is cut to fit: 100000 bytes go out
                                              // as 65536 and then 34464.
                                              const size_t bytes = std::min(length, piece->size());
                                              if (!sink.write(piece->data(), bytes)) {
                                                  // Returning false ends the transfer when the client
                                                  // has closed the connection.
                                                  return false;
                                              }
                                              sent(bytes);
                                              return true;
                                          });
            return;
        }
        // Sends whole pieces only, so the total is rounded up: for a size of 100000 the offsets 0
        // and 65536 each send 65536 bytes, 131072 in all, and the next call ends the body.
        response.set_chunked_content_provider(stream.contentType,
                                              [piece, sent, size](size_t offset, httplib::DataSink& sink) {
                                                  if (offset >= size) {
                                                      sink.done();
                                                      return true;
                                                  }
                                                  if (!sink.write(piece->data(), piece->size())) {
                                                      return false;
                                                  }
                                                  sent(piece->size());
                                                  return true;
                                              });
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    // Guards the tables, counters and release flag below. Mutable, so that the const readers can
    // lock it.
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::map<std::string, int> hits_;
    std::vector<std::string> targets_;
    std::map<std::string, Stream> streams_;
    std::map<std::string, size_t> streamed_;
    std::set<std::string> hanging_;
    std::condition_variable released_;
    bool isReleased_ = false;
};

// Gives each test a fresh director, audio engine and writable folder. Much of the state is global,
// so what SetUp() changes must be undone in TearDown() or set anew for the next test.
class CrossPromoTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "crosspromo-XXXXXX").string();
        writable = ::mkdtemp(pattern.data());
        // The sink may be called from more than one thread, hence the lock. The view is copied
        // into a string because it need not outlive the call.
        EventTrace::setSink([this](std::string_view line) {
            std::lock_guard lock(traceMutex);
            trace.emplace_back(line);
        });
        FileUtils& files = FileUtils::getInstance();
        files.setResourceRoot(SPARKLE_ASSETS);
        // Replaces any earlier list; the iPhone folder is then added ahead of the general one.
        files.setSearchPaths({""});
        files.addSearchPath("assets/iPhone");
        files.addSearchPath("assets");
        // A failure here ends the set-up, and GoogleTest then skips the test body.
        ASSERT_TRUE(files.setWritablePath(writable.string()).ok());
        Director::reset();
        AudioEngine::getInstance().reset();
        Director::instance().setFrameSize({640, 1136});
        UtilsServices services;
        // Looks up the director at the time of the call, so an answer goes to the current one even
        // after a reset.
        services.post = [](std::function<void()> call) { Director::instance().post(std::move(call)); };
        Utils::configure(std::move(services));
        __G__initialiseGlobals(TargetDevice::IPhone);
        __G__setDesignResolutionSize(640, 1136);
        // Off by default, so that taps reach their targets directly; a test of the gate switches
        // it on, and TearDown() switches it off again.
        ParentalGate::setEnabled(false);
        ButtonLayer::classDefaultTouchSound.clear();
        Layer::setGlobalTouchIntercepted(false);
    }

    void TearDown() override {
        __G__moreGamesData.reset();
        ParentalGate::setEnabled(false);
        Director::reset();
        // Cancels whatever is still under way before the server goes.
        Utils::configure({});
        AudioEngine::getInstance().reset();
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().setSearchPaths({""});
        FileUtils::getInstance().setResourceRoot("");
        // The sink captures this fixture, so it must be gone before the fixture is destroyed.
        EventTrace::setSink({});
        std::filesystem::remove_all(writable);
    }

    // Runs posted answers (ticks of no time) until `done`; the real-time bound only keeps a
    // broken client from hanging the run.
    bool until(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Zero time lets posted calls run without moving the game's clock, so later frame
            // counts stay exact however long the network took.
            Director::instance().tick(0);
        }
        return true;
    }
    // Waits for the refresh to end, whether it succeeded or failed; the caller checks the outcome.
    bool settle(const std::shared_ptr<MoreGamesData>& data) {
        return until([&data] { return !data->isRefreshing(); });
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            Director::instance().tick(kFrame);
        }
    }
    // Rounds to whole frames: 0.25 s gives 15 and 0.01 s gives 1, while less than half a frame
    // gives none.
    void wait(float seconds) { frames(static_cast<int>(std::lround(seconds * 60))); }

    // A running scene whose root layer covers the canvas and dispatches touches; `build` fills
    // the root before the scene runs.
    std::shared_ptr<Layer> runRoot(const std::function<void(const std::shared_ptr<Layer>&)>& build = {}) {
        auto scene = Scene::create();
        auto root = Layer::create();
        root->setContentSize(__G__canvasSize);
        root->enableTouchDispatching(true);
        if (build) {
            build(root);
        }
        scene->addChild(root);
        Director::instance().runWithScene(scene);
        return root;
    }
    void down(Vec2 point) { Director::instance().handleTouch(TouchPhase::Began, point, 1); }
    void up(Vec2 point) { Director::instance().handleTouch(TouchPhase::Ended, point, 1); }
    // A frame passes between press and release, but none after the release; call frames() to let
    // its effects play out.
    void tap(Vec2 point) {
        down(point);
        frames(1);
        up(point);
    }
    // Takes half the size in the node's own coordinates and converts it, so the position and scale
    // of its parents are accounted for.
    static Vec2 centreOf(const Node& node) {
        const Size size = node.getContentSize();
        return node.convertToWorldSpace({size.width / 2, size.height / 2});
    }

    // The whole line must be equal, not just a part of it.
    bool logged(const std::string& line) const {
        return std::find(log.lines().begin(), log.lines().end(), line) != log.lines().end();
    }
    size_t loggedCount(const std::string& line) const {
        return static_cast<size_t>(std::count(log.lines().begin(), log.lines().end(), line));
    }
    // Copies under the lock, so the caller can walk the lines while other threads still add to the
    // trace.
    std::vector<std::string> traceLines() {
        std::lock_guard lock(traceMutex);
        return trace;
    }
    size_t traced(const std::string& line) {
        const auto lines = traceLines();
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
    }

    std::filesystem::path writable;
    LogCapture log;
    std::mutex traceMutex;
    std::vector<std::string> trace;
};

// One app record of a feed.
inline std::string appRecord(const std::string& name, const std::string& icon,
                             const std::string& extra = "") {
    // Texts go in without escaping, so they must not contain bare quotes or backslashes. An empty
    // icon leaves the member out. `extra` is ready-made JSON without a leading comma: name A, no
    // icon and extra "x": 1 give {"name": "A", "x": 1}.
    std::string record = R"({"name": ")" + name + R"(")";
    if (!icon.empty()) {
        record += R"(, "icon": ")" + icon + R"(")";
    }
    if (!extra.empty()) {
        record += ", " + extra;
    }
    return record + "}";
}

inline std::string feedOf(const std::vector<std::string>& records) {
    std::string feed = R"({"apps": [)";
    for (size_t i = 0; i < records.size(); ++i) {
        // The separator goes before each record but the first, so an empty list still gives a
        // valid feed, {"apps": []}.
        feed += (i ? ", " : "") + records[i];
    }
    return feed + "]}";
}

} // namespace sparkle::testing

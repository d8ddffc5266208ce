#include "host/common/DemoFeedServer.h"

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace sparkle {
namespace {

namespace fs = std::filesystem;

// Where the feed file names the server: replaced by the origin when served.
constexpr std::string_view kOriginToken = "{{origin}}";

// The port the sample feed takes when it is free, so that the addresses in a headless run's
// event trace are the same from run to run; another free one when it is taken.
constexpr int kPreferredPort = 47613;

// Binary mode keeps the bytes as they are, which the icons need.
Result<std::string> readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Error{"cannot read " + path.string()};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The search goes on behind the inserted value, so a value that contains the token cannot loop
// forever: "ab" replaced by "abab" in "ab-ab" gives "abab-abab".
std::string replaceAll(std::string text, std::string_view token, const std::string& value) {
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size())) {
        text.replace(at, token.size(), value);
    }
    return text;
}

} // namespace

struct DemoFeedServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::string feed;
    std::map<std::string, std::string> icons;
};

Result<std::unique_ptr<DemoFeedServer>> DemoFeedServer::start(const std::string& resourceRoot) {
    const fs::path folder = fs::path(resourceRoot) / "demo-feed";
    auto impl = std::make_unique<Impl>();
    Result<std::string> feed = readWhole(folder / "feed.json");
    if (!feed) {
        return Error{"the sample feed is missing: " + feed.error()};
    }
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder / "icons", error)) {
        if (entry.is_regular_file()) {
            Result<std::string> icon = readWhole(entry.path());
            if (!icon) {
                return Error{icon.error()};
            }
            impl->icons[entry.path().filename().string()] = std::move(icon.value());
        }
    }
    if (error) {
        return Error{"the sample feed's icons are missing: " + (folder / "icons").string()};
    }

    Impl* state = impl.get();
    state->server.Get("/feed", [state](const httplib::Request&, httplib::Response& response) {
        response.set_content(state->feed, "application/json");
    });
    state->server.Get(R"(/icons/([A-Za-z0-9_.-]+))",
                      [state](const httplib::Request& request, httplib::Response& response) {
                          const auto icon = state->icons.find(request.matches[1].str());
                          if (icon == state->icons.end()) {
                              response.status = 404;
                              return;
                          }
                          response.set_content(icon->second, "image/png");
                      });
    state->server.Get("/click", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
    // Not httplib's default, which adds SO_REUSEPORT: a second server would then share the
    // preferred port with the first instead of taking another one.
    state->server.set_socket_options([](socket_t socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    state->port = state->server.bind_to_port("127.0.0.1", kPreferredPort)
                      ? kPreferredPort
                      : state->server.bind_to_any_port("127.0.0.1");
    if (state->port <= 0) {
        return Error{"cannot listen on a loopback port for the sample feed"};
    }
    state->feed =
        replaceAll(std::move(feed.value()), kOriginToken, "http://127.0.0.1:" + std::to_string(state->port));
    state->thread = std::thread([state] { state->server.listen_after_bind(); });
    // The socket accepts from the bind on; waiting here only lets the destructor's stop() find
    // the loop running.
    while (!state->server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::unique_ptr<DemoFeedServer>(new DemoFeedServer(std::move(impl)));
}

DemoFeedServer::DemoFeedServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// The thread uses the Impl, so it must have ended before impl_ is freed. Destroying a std::thread
// that is still joinable would also end the program.
DemoFeedServer::~DemoFeedServer() {
    impl_->server.stop();
    if (impl_->thread.joinable()) {
        impl_->thread.join();
    }
}

std::string DemoFeedServer::origin() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port);
}

std::string DemoFeedServer::feedURL() const {
    return origin() + "/feed?app=sparkle-salon";
}

} // namespace sparkle

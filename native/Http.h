#pragma once
// HTTP GET for the game: libcurl runs the requests on a small pool of worker threads fed from a
// queue, and each answer is handed to the rendering thread through the poster the director
// supplies, so callbacks always run there. A request delivers only while its handle lives: an
// owner that is gone hears nothing.

#include "engine/base/Result.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace sparkle {

// Queues a task to run on the rendering thread (the director's tick runs it).
using PostToRenderThread = std::function<void(std::function<void()> task)>;

// The answer of one GET: the HTTP status (200 is success; 0 when no HTTP answer came: a
// time-out, a refused connection, a body over the size cap, a refused file name), the response
// header as text, and the body text, or the saved file's full path for a download.
using HttpCallback = std::function<void(long status, const std::string& header, const std::string& body)>;

struct HttpSettings {
    PostToRenderThread post;
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};
    std::size_t maxTextBytes = 4u << 20;
    std::size_t maxFileBytes = 64u << 20;
    // Requests in flight at once; the rest wait in the queue, which holds at most
    // maxQueuedRequests (beyond that a request is refused with status 0).
    std::size_t workerCount = 4;
    std::size_t maxQueuedRequests = 256;
};

struct HttpRequestState;

// The owner's hold on one request. Destroying it, or cancel(), means the callback never runs.
// Used on the rendering thread, like the callback.
class HttpRequest {
public:
    HttpRequest() = default;
    HttpRequest(HttpRequest&&) noexcept = default;
    HttpRequest& operator=(HttpRequest&& other) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest();

    void cancel();
    // True until the callback has run or the request was cancelled.
    bool pending() const;

private:
    friend class HttpClient;
    explicit HttpRequest(std::shared_ptr<HttpRequestState> state) : state_(std::move(state)) {}
    std::shared_ptr<HttpRequestState> state_;
};

class HttpClient {
public:
    explicit HttpClient(HttpSettings settings);
    // Cancels every request and waits for the workers.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The body as text, cut off (status 0) beyond maxTextBytes.
    [[nodiscard]] HttpRequest get(const std::string& url, HttpCallback callback);
    // The body saved as `fileName` in `directory` (the writable one), through a temporary file
    // renamed once a 200 answer is complete; the callback's body is then the file's full path.
    [[nodiscard]] HttpRequest download(const std::string& url, const std::filesystem::path& directory,
                                       const std::string& fileName, HttpCallback callback);

    // A plain file name: not empty, not "." or "..", no "/", "\" or NUL.
    static Status checkFileName(std::string_view fileName);

private:
    struct Task {
        std::shared_ptr<HttpRequestState> state;
        std::function<void()> run;
    };

    HttpRequest start(const std::string& url, HttpCallback callback, const std::filesystem::path* directory,
                      const std::string& fileName);
    void work();

    HttpSettings settings_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> queue_;
    std::vector<std::thread> workers_; // started as requests come, up to workerCount
    std::size_t idleWorkers_ = 0;
    std::vector<std::shared_ptr<HttpRequestState>> running_;
    bool stopping_ = false;
};

} // namespace sparkle

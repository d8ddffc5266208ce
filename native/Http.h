#pragma once
// HTTP GET for the game: libcurl runs the requests on a small pool of worker threads fed from a
// queue, and each answer is handed to the rendering thread through the poster the director
// supplies, so callbacks always run there. A request delivers only while its handle lives: an
// owner that is gone hears nothing. A host on a virtual clock holds the answers back and hands
// them over at fixed points of its own clock (deliverAnswers).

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

// When answers reach the rendering thread: as soon as they arrive (a real clock), or only when
// the host asks for them, in the order the requests were sent (a virtual clock, where a frame
// takes no real time and an answer must land on the same frame in every run).
enum class HttpDelivery { OnArrival, WhenTheHostAsks };

enum class HttpPriority {
    Normal,
    // Requests whose answer nobody waits for: they wait behind every normal request and never
    // hold the last worker, so a server that hangs on them cannot hold up the others.
    Background,
};

// How one request is served; a field left at zero takes the client's setting.
struct HttpRequestOptions {
    // The body's cap, at most the client's: a Content-Length above it is refused before the
    // body comes, and a body that grows past it is cut off there (status 0).
    std::size_t maxBytes = 0;
    std::chrono::milliseconds connectTimeout{0};
    std::chrono::milliseconds totalTimeout{0};
    HttpPriority priority = HttpPriority::Normal;
    // A download's folder inside the writable directory (one plain name), instead of the
    // directory itself. Read by Utils, which knows the writable directory.
    std::string folder;

    // A request whose answer is ignored (a click callback): short time-outs, a small body, and
    // the background's place in the queue.
    static HttpRequestOptions fireAndForget();
};

struct HttpSettings {
    PostToRenderThread post;
    HttpDelivery delivery = HttpDelivery::OnArrival;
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

    // The body as text, cut off (status 0) beyond maxTextBytes or the request's own cap.
    [[nodiscard]] HttpRequest get(const std::string& url, HttpCallback callback,
                                  const HttpRequestOptions& options = {});
    // The body saved as `fileName` in `directory` (the writable one), through a temporary file
    // renamed once a 200 answer is complete; the callback's body is then the file's full path.
    [[nodiscard]] HttpRequest download(const std::string& url, const std::filesystem::path& directory,
                                       const std::string& fileName, HttpCallback callback,
                                       const HttpRequestOptions& options = {});

    // With HttpDelivery::WhenTheHostAsks: waits for the answer of every request sent so far, in
    // the order they were sent, and posts them in that order. A request still unanswered after
    // `limitPerRequest` of waiting is stopped and answered as a time-out (status 0).
    void deliverAnswers(std::chrono::milliseconds limitPerRequest);

    // A plain file name: not empty, not "." or "..", no "/", "\" or NUL.
    static Status checkFileName(std::string_view fileName);

private:
    struct Task {
        std::shared_ptr<HttpRequestState> state;
        std::function<void()> run;
        HttpPriority priority = HttpPriority::Normal;
    };

    HttpRequest start(const std::string& url, HttpCallback callback, const std::filesystem::path* directory,
                      const std::string& fileName, const HttpRequestOptions& options);
    void work();
    // The next task a free worker may take, or the queue's end. Called with the mutex held.
    std::deque<Task>::iterator nextTask();
    std::size_t backgroundWorkerLimit() const;

    HttpSettings settings_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> queue_;
    std::vector<std::thread> workers_; // started as requests come, up to workerCount
    std::size_t idleWorkers_ = 0;
    std::vector<std::shared_ptr<HttpRequestState>> running_;
    std::size_t runningBackground_ = 0;
    // Requests whose answers the host has not had yet, in the order they were sent (only with
    // HttpDelivery::WhenTheHostAsks).
    std::vector<std::shared_ptr<HttpRequestState>> unanswered_;
    bool stopping_ = false;
};

} // namespace sparkle

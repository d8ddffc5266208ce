/*
 * Carries out GET requests with libcurl on worker threads and brings each answer back through the
 * poster in the settings. A request's state is shared by its handle, its queued task and the task
 * posted back, so it outlives whichever lets go first. start checks the request and queues it,
 * work picks it up, perform makes the transfer, and deliver either posts the outcome or leaves it
 * for deliverAnswers. The client's mutex guards the queue and the worker counts and is released
 * during a transfer; a held answer has its own mutex. Cancelling sets a flag that the transfer
 * polls and the posted task checks again.
 */
#include "native/Http.h"

#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace sparkle {

namespace {

// What the callback will be told. Left as constructed it means failure, so each failing path can
// return or deliver an empty one and the caller sees status 0.
struct Outcome {
    long status = 0;
    std::string header;
    std::string body;
};

} // namespace

struct HttpRequestState {
    HttpRequestState(std::string address, HttpCallback answer, bool heldForTheHost)
        : url(std::move(address)), callback(std::move(answer)), held(heldForTheHost) {}

    // Const, because the worker and the rendering thread both read it without a lock.
    const std::string url;
    HttpCallback callback; // touched on the rendering thread only
    // Set by the handle or by the client's destructor and read by the worker in mid-transfer,
    // hence atomic.
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false}; // the worker is done with the request
    // The host stopped waiting for the answer: the transfer stops too.
    std::atomic<bool> abandoned{false};

    // With HttpDelivery::WhenTheHostAsks the worker leaves the answer here for deliverAnswers.
    const bool held;
    // Separate from the client's mutex, so waiting for one answer does not stop the workers from
    // taking tasks.
    std::mutex heldMutex;
    // Signalled by deliver and waited on by deliverAnswers.
    std::condition_variable heldArrived;
    std::optional<Outcome> heldOutcome; // guarded by heldMutex
};

namespace {

// The closure keeps the state alive until it has run, even if the handle and the client are gone
// by then.
void postAnswer(const PostToRenderThread& post, const std::shared_ptr<HttpRequestState>& state,
                Outcome outcome) {
    // The flag is checked again on the rendering thread: the owner may have let go of the
    // request while the task waited in the queue.
    post([state, outcome = std::move(outcome)] {
        if (state->cancelled || !state->callback) {
            return;
        }
        // Taken out of the state before the call: the callback may cancel or destroy its own
        // handle, which would otherwise destroy the function while it runs.
        HttpCallback callback = std::move(state->callback);
        // A moved-from std::function may hold anything, and pending() relies on this one being
        // empty.
        state->callback = nullptr;
        callback(outcome.status, outcome.header, outcome.body);
    });
}

// The one way out for an outcome, used by the workers after a transfer and by start for a refused
// request.
void deliver(const PostToRenderThread& post, const std::shared_ptr<HttpRequestState>& state,
             Outcome outcome) {
    if (state->cancelled) {
        return;
    }
    if (state->held) {
        std::lock_guard lock(state->heldMutex);
        // A time-out the host already gave stays the answer.
        if (!state->heldOutcome) {
            state->heldOutcome = std::move(outcome);
        }
        state->heldArrived.notify_all();
        return;
    }
    postAnswer(post, state, std::move(outcome));
}

// Working data of one transfer, living on the stack of perform and handed to the curl callbacks as
// their user pointer. overLimit and writeErrno record why onBody stopped, since curl itself would
// only report a failed write.
struct Transfer {
    HttpRequestState* state = nullptr;
    std::size_t limit = 0;
    std::size_t received = 0;
    bool overLimit = false;
    int fd = -1; // a download's temporary file, else the body goes to `body`
    int writeErrno = 0;
    std::string body;
    std::string header;
};

// Returning fewer bytes than were offered makes curl abort the transfer. With a limit of 100 and
// 90 bytes received, a chunk of 20 is turned down whole, while a chunk of 10 still fits.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->received + bytes > transfer->limit) {
        transfer->overLimit = true;
        return 0;
    }
    transfer->received += bytes;
    if (transfer->fd < 0) {
        transfer->body.append(data, bytes);
        return bytes;
    }
    size_t written = 0;
    // write may take only part of the chunk, so the rest is offered again; an interruption by a
    // signal is not an error.
    while (written < bytes) {
        const ssize_t n = ::write(transfer->fd, data + written, bytes - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            transfer->writeErrno = errno;
            return 0;
        }
        written += static_cast<size_t>(n);
    }
    return bytes;
}

// curl calls this once per header line, and the data has no terminating NUL, hence the length
// check before memcmp. A status line starts a new header.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // After a redirect only the last answer's header is wanted.
    if (bytes >= 5 && std::memcmp(data, "HTTP/", 5) == 0) {
        transfer->header.clear();
    }
    transfer->header.append(data, bytes);
    return bytes;
}

// curl calls this regularly, though only about once a second while nothing moves, so a cancelled
// transfer may take that long to stop.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero answer aborts the transfer once nobody waits for it.
    const HttpRequestState& state = *static_cast<Transfer*>(user)->state;
    return state.cancelled || state.abandoned ? 1 : 0;
}

// curl's global set-up belongs before any other use of it. The client's constructor calls this, so
// it is done before a worker exists, and a second client does not repeat it.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The limits already worked out for one request. The task holds a copy, so the worker does not
// depend on the caller's options.
struct Job {
    std::chrono::milliseconds connectTimeout;
    std::chrono::milliseconds totalTimeout;
    std::size_t limit = 0;
    std::filesystem::path finalPath; // empty for a text request
};

// Makes one blocking transfer on a worker, with no lock held. A download is written to a temporary
// file which is renamed at the end, so the final path does not show a half-written body. An
// outcome with a status other than 0 means the whole answer arrived, whatever that status is: a
// 404 comes back as 404.
Outcome perform(HttpRequestState& state, const Job& job) {
    Outcome outcome;
    Transfer transfer;
    transfer.state = &state;
    transfer.limit = job.limit;

    std::string temporaryPath;
    if (!job.finalPath.empty()) {
        // Its name does not grow with the file's, so the longest file names still download.
        Result<TemporaryFile> temporary = createTemporaryFileBeside(job.finalPath);
        if (!temporary) {
            log("HTTP: GET %s failed: %s", state.url.c_str(), temporary.error().c_str());
            return outcome;
        }
        // Copied out because the result ends with this block, while the path and descriptor are
        // needed to the end of the transfer.
        temporaryPath = temporary.value().path.string();
        transfer.fd = temporary.value().fd;
    }

    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        log("HTTP: GET %s failed: cannot start a transfer", state.url.c_str());
        if (transfer.fd >= 0) {
            ::close(transfer.fd);
            ::unlink(temporaryPath.c_str());
        }
        return outcome;
    }
    // curl writes into this buffer during the transfer, so it has to outlive the handle.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, state.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have their own list of protocols; this one keeps a redirect from leading out of
    // HTTP.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // curl_easy_setopt is variadic and reads a long here, so the cast and the L on the literals
    // matter: another width would be misread.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(job.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(job.totalTimeout.count()));
    // Stops a body whose announced length is too large before it is fetched; onBody catches one
    // that announces no length.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.limit));
    // Keeps curl from using signals for its time-outs, which does not work with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "SparkleSalon/1.0");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // Has to be read before the cleanup, which frees the handle.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    bool complete = code == CURLE_OK;
    // A transfer stopped on purpose also ends with an error code, but is not worth a log line.
    if (!complete && !state.cancelled && !state.abandoned) {
        if (transfer.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
            log("HTTP: GET %s failed: the body is larger than %zu bytes", state.url.c_str(), job.limit);
        } else if (transfer.writeErrno != 0) {
            log("HTTP: GET %s failed: cannot write %s: %s", state.url.c_str(), temporaryPath.c_str(),
                std::strerror(transfer.writeErrno));
        } else {
            log("HTTP: GET %s failed: %s", state.url.c_str(),
                errorText[0] != '\0' ? errorText : curl_easy_strerror(code));
        }
    }

    if (transfer.fd >= 0) {
        // Closed before the rename, because a delayed write error may show up only here. It is
        // logged only if the transfer had succeeded until now, so one failure gives one message.
        if (::close(transfer.fd) != 0 && complete) {
            log("HTTP: GET %s failed: cannot write %s: %s", state.url.c_str(), temporaryPath.c_str(),
                std::strerror(errno));
            complete = false;
        }
        // Only a whole 200 answer replaces the file; anything else leaves no trace.
        if (complete && status == 200) {
            std::error_code error;
            // The temporary file lies beside the final one, so the rename stays within the
            // directory and replaces an older file in one step.
            std::filesystem::rename(temporaryPath, job.finalPath, error);
            if (error) {
                log("HTTP: cannot rename %s to %s: %s", temporaryPath.c_str(), job.finalPath.c_str(),
                    error.message().c_str());
                ::unlink(temporaryPath.c_str());
                complete = false;
            } else {
                // onBody left the body empty for a download, so it can carry the path. With
                // another status, such as 404, it stays empty.
                transfer.body = job.finalPath.string();
            }
        } else {
            ::unlink(temporaryPath.c_str());
        }
    }

    if (!complete) {
        return outcome;
    }
    outcome.status = status;
    outcome.header = std::move(transfer.header);
    outcome.body = std::move(transfer.body);
    return outcome;
}

} // namespace

// The request held so far is cancelled, not left running without an owner. The test keeps a
// self-move from cancelling the request it should keep.
HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    if (this != &other) {
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

HttpRequest::~HttpRequest() {
    cancel();
}

// Clearing the callback at once releases whatever it captured, even if the worker needs a while to
// notice the flag. The worker's own share keeps the state alive; a second call finds no state and
// does nothing.
void HttpRequest::cancel() {
    if (state_) {
        state_->cancelled = true;
        state_->callback = nullptr;
        state_.reset();
    }
}

// A default-built or moved-from handle has no state and is not pending.
bool HttpRequest::pending() const {
    return state_ && !state_->cancelled && state_->callback;
}

HttpClient::HttpClient(HttpSettings settings) : settings_(std::move(settings)) {
    initialiseCurlOnce();
}

// Queued requests are dropped and running ones flagged, so that onProgress aborts them and the
// joins do not last for the full time-outs.
HttpClient::~HttpClient() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (Task& task : queue_) {
            task.state->cancelled = true;
        }
        queue_.clear();
        for (const auto& state : running_) {
            state->cancelled = true;
        }
        // Taken out under the lock but joined after it: a worker needs the mutex to see stopping_
        // and return.
        workers.swap(workers_);
    }
    wake_.notify_all();
    for (std::thread& worker : workers) {
        worker.join();
    }
}

HttpRequest HttpClient::get(const std::string& url, HttpCallback callback,
                            const HttpRequestOptions& options) {
    return start(url, std::move(callback), nullptr, {}, options);
}

HttpRequest HttpClient::download(const std::string& url, const std::filesystem::path& directory,
                                 const std::string& fileName, HttpCallback callback,
                                 const HttpRequestOptions& options) {
    return start(url, std::move(callback), &directory, fileName, options);
}

// Shared by get and download; a null directory means a text request. A refusal found after the
// poster check is answered through deliver with status 0, so the owner hears of it the same way as
// of a failed transfer.
HttpRequest HttpClient::start(const std::string& url, HttpCallback callback,
                              const std::filesystem::path* directory, const std::string& fileName,
                              const HttpRequestOptions& options) {
    const bool toFile = directory != nullptr;
    const bool held = settings_.delivery == HttpDelivery::WhenTheHostAsks;
    auto state = std::make_shared<HttpRequestState>(url, std::move(callback), held);
    if (!settings_.post) {
        log("HTTP: GET %s refused: no rendering thread to answer on", url.c_str());
        return HttpRequest(state);
    }
    // Registered before the checks below, so that a refused request also keeps its place in the
    // order of deliverAnswers.
    if (held) {
        std::lock_guard lock(mutex_);
        unanswered_.push_back(state);
    }
    // A request may ask for less than the client allows, never for more.
    const std::size_t clientCap = toFile ? settings_.maxFileBytes : settings_.maxTextBytes;
    Job job{options.connectTimeout.count() > 0 ? options.connectTimeout : settings_.connectTimeout,
            options.totalTimeout.count() > 0 ? options.totalTimeout : settings_.totalTimeout,
            options.maxBytes > 0 ? std::min(options.maxBytes, clientCap) : clientCap,
            {}};
    if (toFile) {
        if (Status name = checkFileName(fileName); !name) {
            std::string shown = fileName;
            // The log's %s would end at a NUL, so it is shown as a question mark.
            for (char& c : shown) {
                if (c == '\0') {
                    c = '?';
                }
            }
            log("HTTP: GET %s refused: file name \"%s\" is %s", url.c_str(), shown.c_str(),
                name.error().c_str());
            deliver(settings_.post, state, {});
            return HttpRequest(state);
        }
        if (directory->empty()) {
            log("HTTP: GET %s refused: no writable directory for %s", url.c_str(), fileName.c_str());
            deliver(settings_.post, state, {});
            return HttpRequest(state);
        }
        job.finalPath = *directory / fileName;
    }

    {
        std::lock_guard lock(mutex_);
        // Counted for each priority apart, so a full line of background requests does not cause a
        // normal one to be refused.
        const std::size_t waiting = static_cast<std::size_t>(
            std::count_if(queue_.begin(), queue_.end(),
                          [&options](const Task& task) { return task.priority == options.priority; }));
        if (waiting >= settings_.maxQueuedRequests) {
            log("HTTP: GET %s refused: %zu requests are already waiting", url.c_str(), waiting);
            deliver(settings_.post, state, {});
            return HttpRequest(state);
        }
        queue_.push_back(Task{state,
                              [state, job, post = settings_.post] {
                                  Outcome outcome = perform(*state, job);
                                  deliver(post, state, std::move(outcome));
                              },
                              options.priority});
        // A thread per request would let a burst of them start hundreds; a few do the work.
        std::size_t takeable = 0;
        // Counts the queued tasks that could run now. With four workers the background limit is
        // three: if two background tasks run and one normal and three background ones wait, two
        // are takeable, the normal one and one more background.
        std::size_t background = runningBackground_;
        for (const Task& task : queue_) {
            if (task.priority == HttpPriority::Normal) {
                ++takeable;
            } else if (background < backgroundWorkerLimit()) {
                ++takeable;
                ++background;
            }
        }
        // A worker that has been woken but has not run yet still counts as idle, and its task
        // still counts as queued, so the comparison stays balanced.
        if (takeable > idleWorkers_ && workers_.size() < std::max<std::size_t>(1, settings_.workerCount)) {
            workers_.emplace_back([this] { work(); });
        }
    }
    wake_.notify_all();
    return HttpRequest(state);
}

// Four workers give three for the background. A single worker gives one, or background requests
// would never run.
std::size_t HttpClient::backgroundWorkerLimit() const {
    const std::size_t workers = std::max<std::size_t>(1, settings_.workerCount);
    return std::max<std::size_t>(1, workers - 1);
}

// Normal requests first, in the order they came; a background one only while it would leave a
// worker free for them.
std::deque<HttpClient::Task>::iterator HttpClient::nextTask() {
    // When no normal task waits, this is the queue's end, which also serves as the answer when the
    // background has reached its limit.
    const auto normal = std::find_if(queue_.begin(), queue_.end(),
                                     [](const Task& task) { return task.priority == HttpPriority::Normal; });
    if (normal != queue_.end() || runningBackground_ >= backgroundWorkerLimit()) {
        return normal;
    }
    // No normal task is queued here, so the front is the oldest background one; for an empty queue
    // it equals the end.
    return queue_.begin();
}

// The mutex is held everywhere in this loop except while waiting and while the task runs.
void HttpClient::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        ++idleWorkers_;
        wake_.wait(lock, [this] { return stopping_ || nextTask() != queue_.end(); });
        --idleWorkers_;
        if (stopping_) {
            return;
        }
        const auto next = nextTask();
        Task task = std::move(*next);
        queue_.erase(next);
        if (task.state->cancelled || task.state->abandoned) {
            continue; // its owner, or the host, let go while it waited
        }
        const bool background = task.priority == HttpPriority::Background;
        if (background) {
            ++runningBackground_;
        }
        // Lets the destructor find and cancel the request while its transfer runs.
        running_.push_back(task.state);
        lock.unlock();
        task.run();
        task.state->finished = true;
        lock.lock();
        // Nobody needs waking for the freed background place: this worker looks at the queue
        // itself before it sleeps again.
        if (background) {
            --runningBackground_;
        }
        std::erase(running_, task.state);
    }
}

void HttpClient::deliverAnswers(std::chrono::milliseconds limitPerRequest) {
    std::vector<std::shared_ptr<HttpRequestState>> waiting;
    {
        std::lock_guard lock(mutex_);
        // Requests sent from here on belong to the next call, and the client's mutex is free while
        // this one waits.
        waiting.swap(unanswered_);
    }
    for (const auto& state : waiting) {
        // A cancelled request may get no outcome at all, and waiting for it would use up the whole
        // limit.
        if (state->cancelled) {
            continue;
        }
        Outcome outcome;
        {
            std::unique_lock lock(state->heldMutex);
            // The limit starts anew for each request: with 100 ms, three silent ones can hold the
            // caller for about 300 ms.
            if (!state->heldArrived.wait_for(lock, limitPerRequest,
                                             [&state] { return state->heldOutcome.has_value(); })) {
                // Stopped here, so that the worker and the connection are free again.
                state->abandoned = true;
                // Filling the place under the lock makes deliver drop an answer that comes later.
                state->heldOutcome = Outcome{};
                log("HTTP: GET %s failed: no answer within %lld ms", state->url.c_str(),
                    static_cast<long long>(limitPerRequest.count()));
            }
            // Moving the value out leaves the optional filled, so a late answer is still turned
            // away.
            outcome = std::move(*state->heldOutcome);
        }
        postAnswer(settings_.post, state, std::move(outcome));
    }
}

} // namespace sparkle

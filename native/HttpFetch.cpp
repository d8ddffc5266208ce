// HTTP GET in the browser: the page's own fetch does the request (the browser keeps its redirects
// and TLS), and its answer, which arrives on the page's only thread between frames, is handed to
// the director's queue like the answers of the native client's workers. The page cannot wait for
// the network inside a frame: a host that holds answers back gets, at each deliverAnswers, those
// that have come, in the order they were sent.

#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"
#include "native/Http.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace sparkle {
namespace {

// An outcome left as constructed has status 0, which is how refusals and failed fetches are
// reported.
struct Outcome {
    long status = 0;
    std::string header;
    std::string body;
};

} // namespace

// Shared by the handle, the running fetch and the posted task. No mutex is needed, because the
// browser's answers and the game's calls come on the same thread.
struct HttpRequestState {
    HttpRequestState(std::string address, HttpCallback answer, bool heldForTheHost)
        : url(std::move(address)), callback(std::move(answer)), held(heldForTheHost) {}

    const std::string url;
    HttpCallback callback;
    std::atomic<bool> cancelled{false};
    // Lets start clear the request out of running_, which is what makes room under the request
    // cap.
    std::atomic<bool> finished{false}; // the browser has answered
    // With HttpDelivery::WhenTheHostAsks the answer waits here for deliverAnswers.
    const bool held;
    // Empty until the browser has answered, and emptied again once deliverAnswers has posted it.
    std::optional<Outcome> heldOutcome;
};

namespace {

// Cancellation is checked when the task runs, not when it is posted, since the owner may let go in
// between.
void postAnswer(const PostToRenderThread& post, const std::shared_ptr<HttpRequestState>& state,
                Outcome outcome) {
    post([state, outcome = std::move(outcome)] {
        if (state->cancelled || !state->callback) {
            return;
        }
        // Moved out first, so that a callback which drops its own handle does not destroy itself
        // while running; pending() is already false during the call.
        HttpCallback callback = std::move(state->callback);
        state->callback = nullptr;
        callback(outcome.status, outcome.header, outcome.body);
    });
}

// Takes both the browser's answers and the refusals from start.
void deliver(const PostToRenderThread& post, const std::shared_ptr<HttpRequestState>& state,
             Outcome outcome) {
    // Set before the cancelled test, so a cancelled request gives up its place in running_ as
    // well.
    state->finished = true;
    if (state->cancelled) {
        return;
    }
    if (state->held) {
        state->heldOutcome = std::move(outcome);
        return;
    }
    postAnswer(post, state, std::move(outcome));
}

// Lives from the fetch's start to its end, whatever becomes of the client.
struct Transfer {
    std::shared_ptr<HttpRequestState> state;
    // A copy, because the client may be gone when the browser answers.
    PostToRenderThread post;
    std::size_t limit = 0;
    std::filesystem::path finalPath; // a download's file, else the body is text
};

// Turns a finished fetch into an outcome, and saves the file for a download. It copies what it
// needs, since the fetch is closed right afterwards. A download answered with something other than
// 200 writes no file and reports its status with an empty body.
Outcome outcomeOf(emscripten_fetch_t* fetch, const Transfer& transfer) {
    Outcome outcome;
    const auto bytes = static_cast<std::size_t>(fetch->numBytes);
    // No HTTP status means that no answer came, for instance after a time-out or a lost
    // connection.
    if (fetch->status == 0) {
        log("HTTP: GET %s failed: no answer", transfer.state->url.c_str());
        return outcome;
    }
    // The body has been loaded by now, so the cap decides only whether it is handed on or saved.
    if (bytes > transfer.limit) {
        log("HTTP: GET %s failed: the body is larger than %zu bytes", transfer.state->url.c_str(),
            transfer.limit);
        return outcome;
    }
    outcome.status = fetch->status;
    if (const std::size_t length = emscripten_fetch_get_response_headers_length(fetch); length > 0) {
        // The browser's header text is copied with a terminating NUL, which needs one more byte: a
        // length of 120 takes a buffer of 121, and the last resize cuts the string back to the
        // text itself.
        outcome.header.resize(length + 1);
        emscripten_fetch_get_response_headers(fetch, outcome.header.data(), outcome.header.size());
        outcome.header.resize(std::strlen(outcome.header.c_str()));
    }
    if (transfer.finalPath.empty()) {
        outcome.body.assign(fetch->data, bytes);
    } else if (outcome.status == 200) {
        if (Status saved = writeFileAtomically(transfer.finalPath, fetch->data, bytes); !saved) {
            log("HTTP: GET %s failed: %s", transfer.state->url.c_str(), saved.error().c_str());
            // A file that could not be saved counts as a failed request, so the status and header
            // already filled in are dropped and the callback gets status 0.
            return {};
        }
        outcome.body = transfer.finalPath.string();
    }
    return outcome;
}

// Serves as both the success and the error handler, because an HTTP error such as 404 arrives as
// an error yet still has a status to report. It takes back the Transfer that start released, which
// is freed on return.
void finish(emscripten_fetch_t* fetch) {
    std::unique_ptr<Transfer> transfer(static_cast<Transfer*>(fetch->userData));
    Outcome outcome = outcomeOf(fetch, *transfer);
    // Frees the fetch and its data, so the outcome has to be complete before this.
    emscripten_fetch_close(fetch);
    deliver(transfer->post, transfer->state, std::move(outcome));
}

} // namespace

// Cancels the request held so far before taking over the other; moving a handle onto itself
// changes nothing.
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

// The fetch goes on in the browser, but its answer will find the flag and be dropped. The callback
// is released now, with everything it captured.
void HttpRequest::cancel() {
    if (state_) {
        state_->cancelled = true;
        state_->callback = nullptr;
        state_.reset();
    }
}

// False as well for a handle that never had a request or was moved from.
bool HttpRequest::pending() const {
    return state_ && !state_->cancelled && state_->callback;
}

HttpClient::HttpClient(HttpSettings settings) : settings_(std::move(settings)) {}

HttpClient::~HttpClient() {
    // A fetch cannot be taken back from the browser: its answer, when it comes, finds the
    // request cancelled and is dropped.
    for (const auto& state : running_) {
        state->cancelled = true;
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

// The time limit is ignored, since blocking here would also keep the browser from delivering the
// answers waited for.
void HttpClient::deliverAnswers(std::chrono::milliseconds) {
    // In the order the requests were sent, as far as they have been answered.
    auto answered = unanswered_.begin();
    for (; answered != unanswered_.end(); ++answered) {
        const std::shared_ptr<HttpRequestState>& state = *answered;
        // Passed over and erased with the others, so a cancelled request does not block those
        // behind it.
        if (state->cancelled) {
            continue;
        }
        // An answer may not overtake an earlier request. If the first and third of three have
        // come, only the first is posted; the third stays until the second is answered or
        // cancelled.
        if (!state->heldOutcome) {
            break;
        }
        postAnswer(settings_.post, state, std::move(*state->heldOutcome));
        state->heldOutcome.reset();
    }
    unanswered_.erase(unanswered_.begin(), answered);
}

// There is no queue or worker here: a request that passes the checks goes to the browser at once,
// so its priority has no effect.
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
    // Comes before the checks, so that a refusal is also handed over in the order of sending.
    if (held) {
        unanswered_.push_back(state);
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->state = state;
    transfer->post = settings_.post;
    const std::size_t clientCap = toFile ? settings_.maxFileBytes : settings_.maxTextBytes;
    // A request can lower the client's cap but not raise it; zero takes the cap as it is.
    transfer->limit = options.maxBytes > 0 ? std::min(options.maxBytes, clientCap) : clientCap;
    if (toFile) {
        if (Status name = checkFileName(fileName); !name) {
            log("HTTP: GET %s refused: file name \"%s\" is %s", url.c_str(), fileName.c_str(),
                name.error().c_str());
            deliver(settings_.post, state, {});
            return HttpRequest(state);
        }
        if (directory->empty()) {
            log("HTTP: GET %s refused: no writable directory for %s", url.c_str(), fileName.c_str());
            deliver(settings_.post, state, {});
            return HttpRequest(state);
        }
        transfer->finalPath = *directory / fileName;
    }
    // Answered requests are cleared out only here, just before counting, so the cap applies to
    // fetches still under way.
    std::erase_if(running_, [](const auto& running) { return running->finished.load(); });
    if (running_.size() >= settings_.maxQueuedRequests) {
        log("HTTP: GET %s refused: %zu requests are already waiting", url.c_str(), running_.size());
        deliver(settings_.post, state, {});
        return HttpRequest(state);
    }
    running_.push_back(state);

    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    // The method is a character array inside the attributes, so the text is copied into it.
    std::strcpy(attributes.requestMethod, "GET");
    // Makes the browser hand over the whole body at once, as outcomeOf expects.
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // The fetch takes one time-out for everything, so the connect time-out is not used.
    const std::chrono::milliseconds timeout =
        options.totalTimeout.count() > 0 ? options.totalTimeout : settings_.totalTimeout;
    attributes.timeoutMSecs = static_cast<unsigned long>(timeout.count());
    // From here on finish owns the Transfer. The handle returned below uses the separate shared
    // state.
    attributes.userData = transfer.release();
    attributes.onsuccess = finish;
    attributes.onerror = finish;
    emscripten_fetch(&attributes, url.c_str());
    return HttpRequest(state);
}

} // namespace sparkle

// HTTP GET in the browser: the page's own fetch does the request (the browser keeps its time-outs,
// redirects and TLS), and its answer, which arrives on the page's only thread between frames, is
// handed to the director's queue like the answers of the native client's workers.

#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"
#include "native/Http.h"
#include "native/HttpRequestState.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace sparkle {
namespace {

struct Outcome {
    long status = 0;
    std::string header;
    std::string body;
};

void deliver(const PostToRenderThread& post, const std::shared_ptr<HttpRequestState>& state,
             Outcome outcome) {
    state->finished = true;
    if (state->cancelled) {
        return;
    }
    post([state, outcome = std::move(outcome)] {
        if (state->cancelled || !state->callback) {
            return;
        }
        HttpCallback callback = std::move(state->callback);
        state->callback = nullptr;
        callback(outcome.status, outcome.header, outcome.body);
    });
}

// Lives from the fetch's start to its end, whatever becomes of the client.
struct Transfer {
    std::shared_ptr<HttpRequestState> state;
    PostToRenderThread post;
    std::size_t limit = 0;
    std::filesystem::path finalPath; // a download's file, else the body is text
};

Outcome outcomeOf(emscripten_fetch_t* fetch, const Transfer& transfer) {
    Outcome outcome;
    const auto bytes = static_cast<std::size_t>(fetch->numBytes);
    if (fetch->status == 0 || bytes > transfer.limit) {
        if (bytes > transfer.limit) {
            log("HTTP: GET %s: the answer is over %zu bytes", transfer.state->url.c_str(), transfer.limit);
        }
        return outcome;
    }
    outcome.status = fetch->status;
    if (const std::size_t length = emscripten_fetch_get_response_headers_length(fetch); length > 0) {
        outcome.header.resize(length + 1);
        emscripten_fetch_get_response_headers(fetch, outcome.header.data(), outcome.header.size());
        outcome.header.resize(std::strlen(outcome.header.c_str()));
    }
    if (transfer.finalPath.empty()) {
        outcome.body.assign(fetch->data, bytes);
    } else if (outcome.status == 200) {
        if (Status saved = writeFileAtomically(transfer.finalPath, fetch->data, bytes); !saved) {
            log("HTTP: GET %s: cannot save %s: %s", transfer.state->url.c_str(), transfer.finalPath.c_str(),
                saved.error().c_str());
            return {};
        }
        outcome.body = transfer.finalPath.string();
    }
    return outcome;
}

void finish(emscripten_fetch_t* fetch) {
    std::unique_ptr<Transfer> transfer(static_cast<Transfer*>(fetch->userData));
    Outcome outcome = outcomeOf(fetch, *transfer);
    emscripten_fetch_close(fetch);
    deliver(transfer->post, transfer->state, std::move(outcome));
}

} // namespace

HttpClient::HttpClient(HttpSettings settings) : settings_(std::move(settings)) {}

HttpClient::~HttpClient() {
    // A fetch cannot be taken back from the browser: its answer, when it comes, finds the
    // request cancelled and is dropped.
    for (const auto& state : running_) {
        state->cancelled = true;
    }
}

HttpRequest HttpClient::start(const std::string& url, HttpCallback callback,
                              const std::filesystem::path* directory, const std::string& fileName) {
    const bool toFile = directory != nullptr;
    auto state = std::make_shared<HttpRequestState>(url, std::move(callback));
    if (!settings_.post) {
        log("HTTP: GET %s refused: no rendering thread to answer on", url.c_str());
        return HttpRequest(state);
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->state = state;
    transfer->post = settings_.post;
    transfer->limit = toFile ? settings_.maxFileBytes : settings_.maxTextBytes;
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
    std::erase_if(running_, [](const auto& running) { return running->finished.load(); });
    if (running_.size() >= settings_.maxQueuedRequests) {
        log("HTTP: GET %s refused: %zu requests are already waiting", url.c_str(), running_.size());
        deliver(settings_.post, state, {});
        return HttpRequest(state);
    }
    running_.push_back(state);

    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.timeoutMSecs = static_cast<unsigned long>(settings_.totalTimeout.count());
    attributes.userData = transfer.release();
    attributes.onsuccess = finish;
    attributes.onerror = finish;
    emscripten_fetch(&attributes, url.c_str());
    return HttpRequest(state);
}

} // namespace sparkle

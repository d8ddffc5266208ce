#include "native/Http.h"
#include "native/HttpRequestState.h"

#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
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
    if (state->cancelled) {
        return;
    }
    // The flag is checked again on the rendering thread: the owner may have let go of the
    // request while the task waited in the queue.
    post([state, outcome = std::move(outcome)] {
        if (state->cancelled || !state->callback) {
            return;
        }
        HttpCallback callback = std::move(state->callback);
        state->callback = nullptr;
        callback(outcome.status, outcome.header, outcome.body);
    });
}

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

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero answer aborts the transfer once nobody waits for it.
    return static_cast<Transfer*>(user)->state->cancelled ? 1 : 0;
}

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Job {
    std::chrono::milliseconds connectTimeout;
    std::chrono::milliseconds totalTimeout;
    std::size_t limit = 0;
    std::filesystem::path finalPath; // empty for a text request
};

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
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, state.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(job.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(job.totalTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.limit));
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
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    bool complete = code == CURLE_OK;
    if (!complete && !state.cancelled) {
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
        if (::close(transfer.fd) != 0 && complete) {
            log("HTTP: GET %s failed: cannot write %s: %s", state.url.c_str(), temporaryPath.c_str(),
                std::strerror(errno));
            complete = false;
        }
        // Only a whole 200 answer replaces the file; anything else leaves no trace.
        if (complete && status == 200) {
            std::error_code error;
            std::filesystem::rename(temporaryPath, job.finalPath, error);
            if (error) {
                log("HTTP: cannot rename %s to %s: %s", temporaryPath.c_str(), job.finalPath.c_str(),
                    error.message().c_str());
                ::unlink(temporaryPath.c_str());
                complete = false;
            } else {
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

HttpClient::HttpClient(HttpSettings settings) : settings_(std::move(settings)) {
    initialiseCurlOnce();
}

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
        workers.swap(workers_);
    }
    wake_.notify_all();
    for (std::thread& worker : workers) {
        worker.join();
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
    Job job{settings_.connectTimeout,
            settings_.totalTimeout,
            toFile ? settings_.maxFileBytes : settings_.maxTextBytes,
            {}};
    if (toFile) {
        if (Status name = checkFileName(fileName); !name) {
            std::string shown = fileName;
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
        if (queue_.size() >= settings_.maxQueuedRequests) {
            log("HTTP: GET %s refused: %zu requests are already waiting", url.c_str(), queue_.size());
            deliver(settings_.post, state, {});
            return HttpRequest(state);
        }
        queue_.push_back(Task{state, [state, job, post = settings_.post] {
                                  Outcome outcome = perform(*state, job);
                                  deliver(post, state, std::move(outcome));
                              }});
        // A thread per request would let a burst of them start hundreds; a few do the work.
        if (queue_.size() > idleWorkers_ &&
            workers_.size() < std::max<std::size_t>(1, settings_.workerCount)) {
            workers_.emplace_back([this] { work(); });
        }
    }
    wake_.notify_one();
    return HttpRequest(state);
}

void HttpClient::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        ++idleWorkers_;
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        --idleWorkers_;
        if (stopping_) {
            return;
        }
        Task task = std::move(queue_.front());
        queue_.pop_front();
        if (task.state->cancelled) {
            continue; // its owner let go while it waited
        }
        running_.push_back(task.state);
        lock.unlock();
        task.run();
        task.state->finished = true;
        lock.lock();
        std::erase(running_, task.state);
    }
}

} // namespace sparkle

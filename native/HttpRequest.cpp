// The parts of HTTP every client shares: the owner's handle and the file name check.

#include "native/Http.h"
#include "native/HttpRequestState.h"

namespace sparkle {

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    if (this != &other) {
        // The request held so far is cancelled first. Overwriting state_ alone would leave its
        // callback set with no handle left to cancel it.
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

HttpRequest::~HttpRequest() {
    cancel();
}

void HttpRequest::cancel() {
    if (state_) {
        state_->cancelled = true;
        // The client may still hold the state, so the callback is emptied here and not left to the
        // reset. The reset then makes a second cancel, or the destructor after it, do nothing.
        state_->callback = nullptr;
        state_.reset();
    }
}

bool HttpRequest::pending() const {
    return state_ && !state_->cancelled && state_->callback;
}

Status HttpClient::checkFileName(std::string_view fileName) {
    // The explicit length 3 keeps the null character in the set.
    if (fileName.empty() || fileName == "." || fileName == ".." ||
        fileName.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
        return Error{"not a plain file name"};
    }
    return Status::success();
}

HttpRequest HttpClient::get(const std::string& url, HttpCallback callback) {
    return start(url, std::move(callback), nullptr, {});
}

HttpRequest HttpClient::download(const std::string& url, const std::filesystem::path& directory,
                                 const std::string& fileName, HttpCallback callback) {
    return start(url, std::move(callback), &directory, fileName);
}

} // namespace sparkle

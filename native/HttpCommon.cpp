// The parts of the HTTP client that do not depend on how a transfer is made: shared by the
// libcurl build and the browser's fetch build.
#include "native/Http.h"

namespace sparkle {

HttpRequestOptions HttpRequestOptions::fireAndForget() {
    HttpRequestOptions options;
    options.maxBytes = 64u << 10;
    options.connectTimeout = std::chrono::milliseconds(3'000);
    options.totalTimeout = std::chrono::milliseconds(5'000);
    options.priority = HttpPriority::Background;
    return options;
}

Status HttpClient::checkFileName(std::string_view fileName) {
    if (fileName.empty() || fileName == "." || fileName == ".." ||
        fileName.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
        return Error{"not a plain file name"};
    }
    return Status::success();
}

} // namespace sparkle

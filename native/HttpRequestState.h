#pragma once
// What the owner's request handle and the client share about one request; seen by the HTTP
// clients only.

#include "native/Http.h"

#include <atomic>
#include <string>
#include <utility>

namespace sparkle {

struct HttpRequestState {
    explicit HttpRequestState(std::string address, HttpCallback answer)
        : url(std::move(address)), callback(std::move(answer)) {}

    const std::string url;
    HttpCallback callback; // touched on the rendering thread only
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false}; // the worker is done with the request
};

} // namespace sparkle

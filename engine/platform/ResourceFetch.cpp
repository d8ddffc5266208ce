/*
 * Holds the one installed fetcher and hands each request to it; with none installed, the callback
 * runs before fetchResources returns.
 */
#include "engine/platform/ResourceFetch.h"

#include <utility>

namespace sparkle {
namespace {

std::unique_ptr<ResourceFetcher>& installed() {
    // Built on first use, so a fetcher can be set even during static initialization.
    static std::unique_ptr<ResourceFetcher> fetcher;
    return fetcher;
}

} // namespace

void setResourceFetcher(std::unique_ptr<ResourceFetcher> fetcher) {
    installed() = std::move(fetcher);
}

void fetchResources(const std::vector<std::string>& names, std::function<void()> ready) {
    if (ResourceFetcher* fetcher = installed().get()) {
        fetcher->fetch(names, std::move(ready));
    } else if (ready) {
        ready();
    }
}

bool resourcesArriveLate() {
    return installed() != nullptr;
}

} // namespace sparkle

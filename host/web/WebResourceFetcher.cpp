#include "host/web/WebResourceFetcher.h"

#include "engine/platform/FileUtils.h"

#include <emscripten.h>

#include <string>
#include <utility>

namespace sparkle {
namespace {

WebResourceFetcher* installed = nullptr;

// `paths` holds one path of the file system a line: every place the names may be found.
EM_JS(void, fetchForPage, (int id, const char* paths), { SparkleWeb.fetchFor(id, UTF8ToString(paths)); });

} // namespace

WebResourceFetcher::~WebResourceFetcher() {
    if (installed == this) {
        installed = nullptr;
    }
}

WebResourceFetcher* WebResourceFetcher::current() {
    return installed;
}

void WebResourceFetcher::fetch(const std::vector<std::string>& names, std::function<void()> ready) {
    installed = this;
    // Each name may sit in any search path's folder; the page knows which of them exist.
    std::string paths;
    const FileUtils& files = FileUtils::getInstance();
    for (const std::string& name : names) {
        if (!name.empty() && name.front() == '/') {
            paths += name + '\n';
            continue;
        }
        for (const std::string& folder : files.getSearchPaths()) {
            paths += folder + name + '\n';
        }
    }
    const int id = next_++;
    waiting_[id] = std::move(ready);
    fetchForPage(id, paths.c_str());
}

void WebResourceFetcher::fetched(int id) {
    auto found = waiting_.find(id);
    if (found == waiting_.end()) {
        return;
    }
    std::function<void()> ready = std::move(found->second);
    waiting_.erase(found);
    if (ready) {
        post_(std::move(ready));
    }
}

} // namespace sparkle

extern "C" {
// Called by the page once the files of request `id` are in the file system.
EMSCRIPTEN_KEEPALIVE void sparkle_web_fetched(int id) {
    if (sparkle::WebResourceFetcher* fetcher = sparkle::WebResourceFetcher::current()) {
        fetcher->fetched(id);
    }
}
}

#pragma once
// The page's late files: the activities' pictures and sounds are not fetched before the first
// frame. A loading scene's request names its lists' files; the page fetches the groups of the site
// those files belong to first, then the rest of the late files (page/sparkle.js), and the loading
// goes on once they are in.

#include "engine/platform/ResourceFetch.h"

#include <functional>
#include <map>

namespace sparkle {

class WebResourceFetcher final : public ResourceFetcher {
public:
    explicit WebResourceFetcher(std::function<void(std::function<void()>)> post) : post_(std::move(post)) {}
    ~WebResourceFetcher() override;
    void fetch(const std::vector<std::string>& names, std::function<void()> ready) override;
    // The page's answer to request `id`.
    void fetched(int id);
    static WebResourceFetcher* current();

private:
    std::function<void(std::function<void()>)> post_;
    std::map<int, std::function<void()>> waiting_;
    int next_ = 1;
};

} // namespace sparkle

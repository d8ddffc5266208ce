#pragma once
// Resource files that may arrive after the start: a web page fetches an activity's pictures and
// sounds when its loading scene runs, not all before the first frame. A host whose files are all
// on disk installs no fetcher, and every request is ready at once, inside the call.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sparkle {

class ResourceFetcher {
public:
    virtual ~ResourceFetcher() = default;
    // `names` are resource names as the caches take them ("spa/tools/1c.png"); `ready` runs on
    // the engine's thread once the files they need are there (or could not be had: the loads
    // then report the missing ones as usual).
    virtual void fetch(const std::vector<std::string>& names, std::function<void()> ready) = 0;
};

// Replaces the fetcher; null: files are on disk.
void setResourceFetcher(std::unique_ptr<ResourceFetcher> fetcher);
void fetchResources(const std::vector<std::string>& names, std::function<void()> ready);
// Whether files may still be on their way (a fetcher is installed): a check that every shipped
// file is there cannot be made at the start then.
bool resourcesArriveLate();

} // namespace sparkle

#pragma once
// The sample more-games feed served on loopback, so that a player sees the list working without
// a network: the feed and the icons that the asset generator wrote under "demo-feed/", and an
// answer for the games' click callbacks. It serves from memory until destroyed, on a port of its
// own when that is free (the same in every run), else on any free one.

#include "engine/base/Result.h"

#include <memory>
#include <string>

namespace sparkle {

class DemoFeedServer {
public:
    // `resourceRoot` holds "demo-feed/feed.json" and "demo-feed/icons/".
    static Result<std::unique_ptr<DemoFeedServer>> start(const std::string& resourceRoot);
    ~DemoFeedServer();
    DemoFeedServer(const DemoFeedServer&) = delete;
    DemoFeedServer& operator=(const DemoFeedServer&) = delete;

    // The feed's base address, with its query part: the game appends "&format=json".
    std::string feedURL() const;
    // "http://127.0.0.1:PORT"
    std::string origin() const;

    struct Impl;

private:
    explicit DemoFeedServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace sparkle

// The game's program: `sparkle-salon [options]` plays in a window; `--headless` runs without
// one, on a virtual clock, for tests and automation (see --help).

#include "host/common/DemoFeedServer.h"
#include "host/common/GameLink.h"
#include "host/desktop/DesktopRunner.h"
#include "host/headless/HeadlessRunner.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#ifndef SPARKLE_DEFAULT_ASSETS
#define SPARKLE_DEFAULT_ASSETS "resources"
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    sparkle::Result<sparkle::HostOptions> options =
        sparkle::parseHostOptions(arguments, SPARKLE_DEFAULT_ASSETS);
    if (!options) {
        std::fprintf(stderr, "sparkle-salon: %s\n", options.error().c_str());
        return 2;
    }
    if (options.value().help) {
        std::fputs(sparkle::hostUsage("sparkle-salon").c_str(), stdout);
        return 0;
    }
    // The sample feed lives as long as the game runs.
    std::unique_ptr<sparkle::DemoFeedServer> demoFeed;
    if (options.value().demoFeed) {
        auto started = sparkle::DemoFeedServer::start(options.value().assets);
        if (!started) {
            std::fprintf(stderr, "sparkle-salon: %s\n", started.error().c_str());
            return 2;
        }
        demoFeed = std::move(started.value());
        options.value().feedURL = demoFeed->feedURL();
    }
    if (options.value().headless) {
        sparkle::HeadlessRunner runner(options.value());
        return runner.run(sparkle::linkedGameEntry());
    }
    sparkle::DesktopRunner runner(options.value());
    return runner.run(sparkle::linkedGameEntry());
}

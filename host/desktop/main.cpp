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
// These fallbacks apply only where the build has not defined its own values.
#define SPARKLE_DEFAULT_ASSETS "resources"
#endif
#ifndef SPARKLE_BUILD_PROGRAM_FOLDER
#define SPARKLE_BUILD_PROGRAM_FOLDER ""
#endif
#ifndef SPARKLE_INSTALLED_ASSETS
#define SPARKLE_INSTALLED_ASSETS "../share/sparkle-salon"
#endif
#ifndef SPARKLE_VERSION
// Must be a string literal, because the version line joins it to the program name at compile time.
#define SPARKLE_VERSION "unknown"
#endif

// Exit code 2 means bad options or a sample feed that did not start; help and version give 0, and
// otherwise the runner's code is passed on.
int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const sparkle::ResourceRoots roots{SPARKLE_BUILD_PROGRAM_FOLDER, SPARKLE_DEFAULT_ASSETS,
                                       SPARKLE_INSTALLED_ASSETS};
    // The default asset root is worked out first, for the parser to use as its default.
    sparkle::Result<sparkle::HostOptions> options = sparkle::parseHostOptions(
        arguments, sparkle::defaultResourceRoot(sparkle::runningProgram(), roots).string());
    if (!options) {
        std::fprintf(stderr, "sparkle-salon: %s\n", options.error().c_str());
        return 2;
    }
    if (options.value().help) {
        std::fputs(sparkle::hostUsage("sparkle-salon").c_str(), stdout);
        return 0;
    }
    if (options.value().version) {
        std::puts("sparkle-salon " SPARKLE_VERSION);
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
        // The feed's address has to be in the options before a runner is built from them.
        options.value().feedURL = demoFeed->feedURL();
    }
    if (options.value().headless) {
        sparkle::HeadlessRunner runner(options.value());
        return runner.run(sparkle::linkedGameEntry());
    }
    // This runner keeps a reference to the options, so they must outlive it; being declared
    // earlier, they are destroyed later.
    sparkle::DesktopRunner runner(options.value());
    return runner.run(sparkle::linkedGameEntry());
}

#pragma once
// The command line every host of the game understands (headless and desktop alike).

#include "engine/base/Result.h"
#include "engine/math/Vec2.h"
#include "native/HostContext.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sparkle {

struct HostOptions {
    bool headless = false;
    bool help = false;
    bool version = false;
    // The built-in demo scene instead of the game.
    bool demo = false;
    HostDevice device = HostDevice::IPhone5;
    bool landscape = false;
    // Headless: draw a frame on every tick, as the window does, not only for screenshots.
    bool drawEveryFrame = false;
    // Redraw whole frames instead of only what changed (to compare the two).
    bool noDamageTracking = false;
    // Headless, set in code by benchmarks: called after each frame's tick (and drawing).
    std::function<void()> afterEachFrame;
    HostPlatform platform = HostPlatform::Desktop;
    std::string assets;   // resource root
    std::string writable; // writable directory
    std::string script;
    std::string screenshots;
    std::string events;
    std::optional<double> seconds;
    std::optional<uint64_t> seed;
    // Headless: this many random events after the script (host/headless/Monkey.h).
    std::optional<uint64_t> monkey;
    // The more-games feed's address; empty: no feed.
    std::string feedURL;
    // Serve the sample feed on loopback and use it instead of feedURL.
    bool demoFeed = false;
    // Ask a grown-up's sum before a link leaves the game (also app.csv's parentalGate = 1).
    bool parentalGate = false;
    // Where the photo album copies saved pictures; empty: the platform's own.
    std::string album;
};

// `defaultAssets` is the generated resource tree of the build; the writable default is the
// user's data folder.
Result<HostOptions> parseHostOptions(const std::vector<std::string>& arguments,
                                     const std::string& defaultAssets);
std::string hostUsage(const std::string& program);
// The part of the options that the game reads.
LaunchOptions launchOptionsOf(const HostOptions& options);

// The device's screen in pixels, portrait unless landscape.
Size frameSizeInPixels(HostDevice device, bool landscape);
const char* deviceName(HostDevice device);
const char* platformName(HostPlatform platform);

// Where the program finds its resource tree when no --assets is given.
struct ResourceRoots {
    // The build's own program lives here and reads the tree the build generated.
    std::filesystem::path buildProgramFolder;
    std::filesystem::path buildTree;
    // Any other copy is an installed one: its tree is this path from the program's folder
    // ("../share/sparkle-salon"), so an installed tree still works after it is moved.
    std::filesystem::path installedFromProgram;
};
// `program` is the running program's file; empty when unknown, which means the build's tree.
std::filesystem::path defaultResourceRoot(const std::filesystem::path& program, const ResourceRoots& roots);
// The running program's file (from /proc), empty when the system does not say.
std::filesystem::path runningProgram();

// $XDG_DATA_HOME/sparkle-salon, else ~/.local/share/sparkle-salon, else ./sparkle-salon-data.
std::string defaultWritableDirectory();

} // namespace sparkle

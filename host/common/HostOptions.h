#pragma once
// The command line every host of the game understands (headless and desktop alike).

#include "engine/base/Result.h"
#include "engine/math/Geometry.h"
#include "native/HostContext.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sparkle {

struct HostOptions {
    bool headless = false;
    bool help = false;
    // The built-in demo scene instead of the game.
    bool demo = false;
    HostDevice device = HostDevice::IPhone5;
    bool landscape = false;
    // Headless: draw a frame on every tick, as the window does, not only for screenshots.
    bool drawEveryFrame = false;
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

// $XDG_DATA_HOME/sparkle-salon, else ~/.local/share/sparkle-salon, else ./sparkle-salon-data.
std::string defaultWritableDirectory();

} // namespace sparkle

#pragma once
// What a host hands the game when it starts it: the part of its options the game acts on, the
// director, the application object whose lifecycle hooks the game installs and the host's alert
// boxes. It sits in the native part, below both, so that the game knows no host.

#include "engine/base/Result.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace sparkle {

class Director;
class Application;
class MessageBoxPresenter;
class LinkOpener;

enum class HostDevice { IPhone4, IPhone5, IPad, Android };
enum class HostPlatform { Desktop, IOS, Android };

// The host's options that the game reads.
struct LaunchOptions {
    bool headless = false;
    HostDevice device = HostDevice::IPhone5;
    HostPlatform platform = HostPlatform::Desktop;
    // The more-games feed's address; empty: no feed.
    std::string feedURL;
    // Where the photo album copies saved pictures; empty: the platform's own.
    std::string album;
    // Ask a grown-up's sum before a link leaves the game.
    bool parentalGate = false;
};

struct HostContext {
    LaunchOptions options;
    Director& director;
    Application& application;
    // The host's own alert boxes (a real window's); null: boxes close at once.
    std::shared_ptr<MessageBoxPresenter> messageBoxes = nullptr;
    // The host's way of opening links (the browser's new tab); null: the system's opener, or
    // only the trace when headless.
    std::shared_ptr<LinkOpener> links = nullptr;
    // Told of each picture copied into the album (the browser offers it as a download).
    std::function<void(const std::filesystem::path& copy)> albumSaved = nullptr;
};

// The game's entry, which a host calls once its engine is set up.
// A failed start-up (already logged) gives its reason; the host then ends with a failure status.
using GameEntry = Status (*)(const HostContext& context);

} // namespace sparkle

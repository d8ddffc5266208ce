/*
 * Readies the engine's shared objects from the parsed options. A missing resource folder earns
 * only a warning, while a failed Android view or writable folder ends the set-up early with its
 * error. The file paths are set first, then the seed, then the director's platform and frame size,
 * which the desktop window reads afterwards.
 */
#include "host/common/EngineSetup.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "host/common/AndroidResourceView.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace sparkle {

Platform targetPlatformOf(HostPlatform platform) {
    switch (platform) {
    case HostPlatform::IOS:
        return Platform::IOS;
    case HostPlatform::Android:
        return Platform::Android;
    case HostPlatform::Desktop:
        // Leaves the switch, so desktop shares the final return.
        break;
    }
    return Platform::Desktop;
}

Status setUpEngine(const HostOptions& options) {
    // The Android flavour looks at a view of the tree, kept until the program ends.
    static std::unique_ptr<AndroidResourceView> androidView;
    androidView.reset();

    std::error_code error;
    std::string resourceRoot = options.assets;
    // The error-code overload does not throw; a folder that cannot be examined counts as missing.
    if (!std::filesystem::is_directory(options.assets, error)) {
        std::fprintf(stderr, "sparkle-salon: warning: resource folder not found: %s\n",
                     options.assets.c_str());
    } else if (options.platform == HostPlatform::Android) {
        Result<std::unique_ptr<AndroidResourceView>> view = AndroidResourceView::create(options.assets);
        if (!view) {
            return Error{view.error()};
        }
        androidView = std::move(view.value());
        // The root comes from the view now held by the static, not from the plain folder.
        resourceRoot = androidView->root();
    }
    FileUtils& files = FileUtils::getInstance();
    files.setResourceRoot(resourceRoot);
    files.addSearchPath("assets");
    if (Status status = files.setWritablePath(options.writable); !status) {
        return status;
    }
    // Without a seed the shared generator starts from 1; an explicit 0 stays 0.
    Random::shared().seed(options.seed.value_or(1));
    Director& director = Director::instance();
    director.setTargetPlatform(targetPlatformOf(options.platform));
    director.setFrameSize(frameSizeInPixels(options.device, options.landscape));
    if (options.landscape) {
        // Kept for trying the start-up geometry; the scenes themselves are portrait.
        log("landscape screen: the scenes are laid out for portrait, so parts of them fall outside it");
    }
    return Status::success();
}

} // namespace sparkle

#include "host/common/EngineSetup.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"

#include <cstdio>
#include <filesystem>

namespace sparkle {

Platform targetPlatformOf(HostPlatform platform) {
    switch (platform) {
    case HostPlatform::IOS:
        return Platform::IOS;
    case HostPlatform::Android:
        return Platform::Android;
    case HostPlatform::Desktop:
        break;
    }
    return Platform::Desktop;
}

Status setUpEngine(const HostOptions& options) {
    std::error_code error;
    if (!std::filesystem::is_directory(options.assets, error)) {
        std::fprintf(stderr, "sparkle-salon: warning: resource folder not found: %s\n",
                     options.assets.c_str());
    }
    FileUtils& files = FileUtils::getInstance();
    files.setResourceRoot(options.assets);
    files.addSearchPath("assets");
    if (Status status = files.setWritablePath(options.writable); !status) {
        return status;
    }
    Random::shared().seed(options.seed.value_or(1));
    Director& director = Director::instance();
    director.setTargetPlatform(targetPlatformOf(options.platform));
    director.setFrameSize(frameSizeInPixels(options.device, options.landscape));
    return Status::success();
}

} // namespace sparkle

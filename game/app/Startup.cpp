#include "game/app/Startup.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/Memory.h"
#include "engine/platform/ResourceFetch.h"
#include "engine/platform/ResourceManifest.h"
#include "game/app/SecondPhase.h"
#include "game/app/StartupLines.h"
#include "game/shell/Cclog.h"
#include "game/shell/Globals.h"
#include "game/shell/Trackback.h"
#include "native/Utils.h"

#include <memory>

namespace sparkle {
namespace {

std::unique_ptr<ConfigCSV>& configSlot() {
    static std::unique_ptr<ConfigCSV> config;
    return config;
}

std::string& variantSlot() {
    static std::string variant;
    return variant;
}

void firstPhase() {
    // C++ frees what a replaced scene drops the moment its last owner lets go; the allocator is
    // told to hand it back to the system as promptly.
    setEagerMemoryReclamation();

    const Size design = designResolutionFor(currentDeviceSelector(), __G__isOrientationLandscape);
    __G__setDesignResolutionSize(design.width, design.height);

    const Canvas canvas{__G__designResolutionSize, __G__canvasOrigin, __G__canvasSize, __G__canvasCenter,
                        __G__canvasScaleFactor};
    for (const std::string& line : geometryBlockLines(__G__frameSize, __G__visibleSize, canvas)) {
        cclog("%s", line.c_str());
    }

    variantSlot() = kStudioCode;

    for (const std::string& line : deviceLines(currentDeviceSelector(), __G__isOrientationLandscape)) {
        cclog("%s", line.c_str());
    }

    // Only an Android build looks elsewhere; elsewhere a packed resource file decides.
    const bool packed = !__G__isAndroid && Utils::isFileExist("assets.pak");
    FileUtils::getInstance().addSearchPath(deviceSearchPath(__G__isAndroid, packed));

    // A damaged install stops here, naming what it lost, rather than trapping a child in a
    // scene whose way out is an empty picture. A page's files arrive later: its site is whole.
    if (Status complete = resourcesArriveLate() ? Status{} : checkResourceManifest(); !complete) {
        throw GameError(complete.error());
    }

    configSlot().reset();
    if (!__G__isAndroid) {
        Result<ConfigCSV> config = ConfigCSV::create("app.csv");
        if (!config) {
            throw GameError(config.error());
        }
        configSlot() = std::make_unique<ConfigCSV>(std::move(config).value());
        __G__AppStoreID = configSlot()->string("appstore id").value_or("");
    }
}

} // namespace

void main() {
    firstPhase();
    secondPhase(startupConfig());
}

const ConfigCSV* startupConfig() {
    return configSlot().get();
}

const std::string& loadingSceneVariant() {
    return variantSlot();
}

} // namespace sparkle

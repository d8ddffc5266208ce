#include "game/app/GameEntry.h"

#include "engine/director/Director.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/FileUtils.h"
#include "game/app/Startup.h"
#include "game/crosspromo/MoreGamesData.h"
#include "game/crosspromo/ParentalGate.h"
#include "game/shell/Cclog.h"
#include "game/shell/Globals.h"
#include "game/shell/Trackback.h"
#include "native/AdsPopupManager.h"
#include "native/PhotoAlbum.h"
#include "native/Utils.h"

#include <filesystem>
#include <memory>

namespace sparkle {
namespace {

// The store page of this game that the Android rating request opens; a web address, so the
// link policy lets it through on every host.
constexpr const char* kStoreRatingURL =
    "https://play.google.com/store/apps/details?id=com.veskor.sparklesalon";

TargetDevice targetDeviceOf(const LaunchOptions& options) {
    if (options.device == HostDevice::Android || options.platform == HostPlatform::Android) {
        return TargetDevice::Android;
    }
    if (options.platform == HostPlatform::IOS) {
        return options.device == HostDevice::IPad ? TargetDevice::IPad : TargetDevice::IPhone;
    }
    return TargetDevice::DesktopPreview;
}

UtilsServices utilsServicesFor(const HostContext& context) {
    Director& director = context.director;
    UtilsServices services;
    services.post = [&director](std::function<void()> call) { director.post(std::move(call)); };
    services.pauseGame = [&director] { director.pause(); };
    services.resumeGame = [&director] { director.resume(); };
    if (context.options.headless) {
        // Headless runs open nothing and keep the player's own pictures folder untouched; the
        // event trace records what would have happened.
        services.links = std::make_shared<TracingLinkOpener>(nullptr);
        services.albumFolder = FileUtils::getInstance().getWritablePath() + "album";
        // Its clock is virtual: the host hands HTTP answers over at fixed frames.
        services.http.delivery = HttpDelivery::WhenTheHostAsks;
    } else {
        services.links = std::make_shared<SystemLinkOpener>();
    }
    if (!context.options.album.empty()) {
        services.albumFolder = context.options.album;
    }
    if (context.links) {
        services.links = context.links;
    }
    services.albumSaved = context.albumSaved;
    services.messageBoxes = context.messageBoxes;
    services.moreGamesURL = context.options.feedURL;
    services.storeRatingURL = kStoreRatingURL;
    return services;
}

// Writes cut off by a kill leave their temporary files in the folders we write to, the player's
// pictures among them; the start takes ours away.
void removeStaleTemporaryFilesOf(const UtilsServices& services) {
    const std::filesystem::path writable = FileUtils::getInstance().getWritablePath();
    const std::filesystem::path album = services.albumFolder.empty()
                                            ? PhotoAlbum::userAlbumFolder()
                                            : std::filesystem::path(services.albumFolder);
    for (const std::filesystem::path& folder : {writable, album}) {
        if (const size_t removed = removeStaleTemporaryFiles(folder)) {
            cclog("removed %zu unfinished temporary file%s from %s", removed, removed == 1 ? "" : "s",
                  (folder / "").parent_path().c_str());
        }
    }
}

} // namespace

Status runGame(const HostContext& context) {
    UtilsServices services = utilsServicesFor(context);
    removeStaleTemporaryFilesOf(services);
    Utils::configure(std::move(services));
    // Headless device runs stand in for a real advertising service; everything else has the
    // placeholder that shows nothing.
    const bool simulatedAds = context.options.headless && context.options.platform != HostPlatform::Desktop;
    AdsPopupManager::install(simulatedAds ? std::make_unique<SimulatedAdsPopupManager>() : nullptr);
    ParentalGate::requestedByHost = context.options.parentalGate;
    __G__initialiseGlobals(targetDeviceOf(context.options), createMoreGamesFeed);
    // A start-up that stopped would leave a black screen behind: the host must end instead.
    std::string reason;
    if (!runUnderTrackback([] { main(); }, &reason)) {
        return Error{"start-up failed: " + reason};
    }
    return Status::success();
}

} // namespace sparkle

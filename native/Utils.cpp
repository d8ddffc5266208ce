/*
 * Gives the game one shared object for files, HTTP, alerts, links, the photo album and picture
 * effects, passing each call to a service or helper. The host supplies the services through
 * configure; without it, the first sharedUtils call builds an instance from defaults. Many calls
 * also record an event in EventTrace before or after the work. The static functions reach the
 * services through the shared slot.
 */
#include "native/Utils.h"

#include "engine/base/EventTrace.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "native/PhotoAlbum.h"

#include <utility>

namespace sparkle {
namespace {

// A local static is built on first use, so it does not depend on the initialization order of other
// files. The slot stays empty until configure or sharedUtils fills it.
std::unique_ptr<Utils>& sharedSlot() {
    static std::unique_ptr<Utils> shared;
    return shared;
}

} // namespace

Utils::Utils(UtilsServices services) : services_(std::move(services)) {
    if (!services_.links) {
        // With no trace function this opener does nothing and reports success, so links_ needs no
        // null check later.
        services_.links = std::make_shared<TracingLinkOpener>(nullptr);
    }
    if (!services_.messageBoxes) {
        services_.messageBoxes = std::make_shared<ClosingMessageBoxPresenter>(services_.post);
    }
    // Replaces any queue set in the HTTP settings, so HTTP and the default message boxes use the
    // same one. It must precede building the client, which is given these settings.
    services_.http.post = services_.post;
    http_ = std::make_unique<HttpClient>(services_.http);
}

// References obtained from sharedUtils earlier are dangling after this call; fetch the instance
// again.
void Utils::configure(UtilsServices services) {
    // The old instance goes first, so its requests are cancelled before the new one starts.
    sharedSlot().reset();
    sharedSlot().reset(new Utils(std::move(services)));
}

Utils& Utils::sharedUtils() {
    if (!sharedSlot()) {
        sharedSlot().reset(new Utils(UtilsServices{}));
    }
    return *sharedSlot();
}

bool Utils::isFileExist(const std::string& path) {
    return FileUtils::getInstance().isFileExist(path);
}

// The file utilities log a missing or unreadable file with its path.
Result<std::string> Utils::getFileData(const std::string& path) {
    return FileUtils::getInstance().getStringFromFile(path);
}

HttpRequest Utils::httpGet(const std::string& url, HttpCallback callback, HttpGetMode mode,
                           const std::string& fileName, const HttpRequestOptions& options) {
    // Text mode ignores the file name and the folder option.
    if (mode == HttpGetMode::Text) {
        EventTrace::record("http-get", EventTrace::quoted(url));
        return http_->get(url, std::move(callback), options);
    }
    std::filesystem::path directory = FileUtils::getInstance().getWritablePath();
    std::string shownName = fileName;
    if (!options.folder.empty()) {
        // Used for the trace only: folder "cards" and file "a.png" show as "cards/a.png", while
        // the client gets the folder as part of the directory and the bare file name.
        shownName = options.folder + "/" + fileName;
        if (!HttpClient::checkFileName(options.folder)) {
            // The client then refuses the download: it never writes into an empty directory.
            log("HTTP: GET %s refused: folder \"%s\" is not a plain name", url.c_str(),
                options.folder.c_str());
            directory.clear();
        } else if (!directory.empty()) {
            // An empty writable path stays empty. Appending to it would give the relative folder
            // "cards" and get past the client's refusal of empty directories.
            directory /= options.folder;
        }
    }
    EventTrace::record("http-get", EventTrace::quoted(url) + " file=" + EventTrace::quoted(shownName));
    return http_->download(url, directory, fileName, std::move(callback), options);
}

void Utils::deliverHttpAnswers(std::chrono::milliseconds limitPerRequest) {
    // Without an instance there are no requests to answer, so none is created just for this.
    if (sharedSlot()) {
        sharedSlot()->http_->deliverAnswers(limitPerRequest);
    }
}

void Utils::messageBox(const std::string& title, const std::string& text, const std::string& button,
                       std::function<void()> callback) {
    EventTrace::record("message-box", EventTrace::quoted(title) + " " + EventTrace::quoted(text) + " " +
                                          EventTrace::quoted(button));
    services_.messageBoxes->show(title, text, button, std::move(callback));
}

void Utils::openURL(const std::string& url) {
    // This check only picks the event to record; the call below checks again and does the
    // refusing.
    if (!isOpenableURL(url)) {
        EventTrace::record("open-url-refused", EventTrace::quoted(url));
    } else {
        EventTrace::record("open-url", EventTrace::quoted(url));
    }
    // Refusals are logged there.
    (void)sparkle::openURL(*services_.links, url);
}

void Utils::rateUsGP() {
    Utils& utils = sharedUtils();
    if (utils.services_.storeRatingURL.empty()) {
        log("Utils: rateUsGP has no store page to open");
        return;
    }
    utils.openURL(utils.services_.storeRatingURL);
}

void Utils::saveToPhotosAlbum(const std::string& path,
                              const std::function<void(const std::string& event)>& callback) {
    // The album is built for each call; an empty albumFolder selects the user's own album.
    PhotoAlbum album(services_.albumFolder.empty() ? PhotoAlbum::userAlbumFolder() : services_.albumFolder);
    // The lambda may capture by reference because the album calls it before returning. A wrapper
    // is always passed, so the result is traced even when the caller gave no callback.
    album.saveToPhotosAlbum(
        path,
        [&path, &callback](const std::string& event) {
            EventTrace::record("album-save", EventTrace::quoted(path) +
                                                 (event == kSaveToPhotosAlbumSuccess ? " ok" : " failed"));
            if (callback) {
                callback(event);
            }
        },
        services_.albumSaved);
}

void Utils::setColorDim(const std::shared_ptr<Node>& node, bool on) {
    // The dimmer keeps the original colours under this root, so pass the same node to restore
    // them. Repeating a state changes nothing.
    dimmer_.setDim(node, on);
}

bool Utils::transparentHitTest(const Node& node, Vec2 screenPoint) {
    // The screen point is used as a world point, without conversion.
    return isTransparentAt(node, screenPoint);
}

void Utils::pauseGame() {
    // An unset hook makes the call do nothing.
    if (const auto& pause = sharedUtils().services_.pauseGame) {
        pause();
    }
}

void Utils::resumeGame() {
    if (const auto& resume = sharedUtils().services_.resumeGame) {
        resume();
    }
}

std::string Utils::moreGamesURL() {
    return sharedUtils().services_.moreGamesURL;
}

} // namespace sparkle

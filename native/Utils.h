#pragma once
// Utils, the application's native utility object: resource files, HTTP, message boxes, links,
// the photo album and pausing. The host hands it the platform's services once at start; every
// call is made on the rendering thread, and every call a player could notice is traced.

#include "engine/base/Result.h"
#include "native/Http.h"
#include "native/LinkPolicy.h"
#include "native/MessageBox.h"
#include "native/NodePictures.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace sparkle {

struct UtilsServices {
    // The director's queue to the rendering thread: HTTP answers and closed boxes arrive there.
    PostToRenderThread post;
    std::function<void()> pauseGame;
    std::function<void()> resumeGame;
    // The system's opener on the desktop; headless runs leave the default, which opens nothing.
    std::shared_ptr<LinkOpener> links;
    // A real box on the desktop; the default closes at once.
    std::shared_ptr<MessageBoxPresenter> messageBoxes;
    // Empty: the user's own album.
    std::filesystem::path albumFolder;
    // Told of each copy the album saved.
    std::function<void(const std::filesystem::path& copy)> albumSaved;
    // The more-games feed's base address, with its query part; empty by default.
    std::string moreGamesURL;
    // The store page rateUsGP opens, if any.
    std::string storeRatingURL;
    // Time-outs and size caps; `post` above is used for the answers.
    HttpSettings http;
};

enum class HttpGetMode { Text, RawFile };

class Utils {
public:
    // Replaces the services of the shared instance; requests still running are cancelled.
    static void configure(UtilsServices services);
    static Utils& sharedUtils();

    // A resource name found through the search paths, or a full path.
    static bool isFileExist(const std::string& path);
    // The whole file as text; an error, logged with the path, when it cannot be read.
    static Result<std::string> getFileData(const std::string& path);

    // One GET. The callback runs once on the rendering thread with the status, the header and
    // the body, or with a download's full path in the writable directory (or in the options'
    // folder inside it); it does not run once the returned request is let go.
    [[nodiscard]] HttpRequest httpGet(const std::string& url, HttpCallback callback,
                                      HttpGetMode mode = HttpGetMode::Text, const std::string& fileName = {},
                                      const HttpRequestOptions& options = {});
    // A host on a virtual clock, before each frame: hands over the answers of the requests sent
    // so far (HttpClient::deliverAnswers). Nothing without a shared instance.
    static void deliverHttpAnswers(std::chrono::milliseconds limitPerRequest);

    void messageBox(const std::string& title, const std::string& text, const std::string& button,
                    std::function<void()> callback);
    // Opens only http, https and itms-apps links.
    void openURL(const std::string& url);
    static void rateUsGP();
    // Copies the picture into the album; the callback hears "saveToPhotosAlbumSuccess" or
    // "saveToPhotosAlbumFailed".
    void saveToPhotosAlbum(const std::string& path,
                           const std::function<void(const std::string& event)>& callback);

    // True shows the node's pictures darker; false gives them their own colours back.
    void setColorDim(const std::shared_ptr<Node>& node, bool on);
    // True where the node's rendered picture is transparent at the point (world space, which is
    // where touches arrive).
    static bool transparentHitTest(const Node& node, Vec2 screenPoint);

    static void pauseGame();
    static void resumeGame();
    static std::string moreGamesURL();

private:
    explicit Utils(UtilsServices services);

    UtilsServices services_;
    std::unique_ptr<HttpClient> http_;
    ColorDimmer dimmer_;
};

} // namespace sparkle

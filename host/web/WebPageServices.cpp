/*
 * Passes dialogs, links, downloads and storage requests to the page. A dialog is a round trip:
 * show() keeps the callback under a new id and sends the id along, the page hands it back through
 * sparkle_web_dialog_closed, and closed() queues the callback through post_ rather than running it
 * inside the page's call.
 */
#include "host/web/WebPageServices.h"

#include <emscripten.h>

#include <utility>

namespace sparkle {
namespace {

// The presenter that showed a box last; the page's answers go to it. Null until the first show().
WebMessageBoxPresenter* currentPresenter = nullptr;

EM_JS(void, showDialog, (int id, const char* title, const char* text, const char* button),
      { SparkleWeb.showDialog(id, UTF8ToString(title), UTF8ToString(text), UTF8ToString(button)); });
EM_JS(int, openTab, (const char* url), { return SparkleWeb.openLink(UTF8ToString(url)) ? 1 : 0; });
EM_JS(void, download, (const char* path), { SparkleWeb.offerDownload(UTF8ToString(path)); });
EM_JS(void, persist, (), { SparkleWeb.persist(); });

} // namespace

WebMessageBoxPresenter::~WebMessageBoxPresenter() {
    // A later presenter may have taken over by now; its registration must survive this one's end.
    if (currentPresenter == this) {
        currentPresenter = nullptr;
    }
}

WebMessageBoxPresenter* WebMessageBoxPresenter::current() {
    return currentPresenter;
}

void WebMessageBoxPresenter::show(const std::string& title, const std::string& text,
                                  const std::string& button, std::function<void()> closed) {
    currentPresenter = this;
    const int id = next_++;
    // Stored before the page hears of the id, so an answer always finds its entry.
    open_[id] = std::move(closed);
    showDialog(id, title.c_str(), text.c_str(), button.c_str());
}

void WebMessageBoxPresenter::closed(int id) {
    auto found = open_.find(id);
    if (found == open_.end()) {
        return;
    }
    std::function<void()> callback = std::move(found->second);
    // Erased before the callback is posted: a second answer for the same id finds nothing, so the
    // callback is posted at most once.
    open_.erase(found);
    if (callback) {
        post_(std::move(callback));
    }
}

Status WebLinkOpener::open(const std::string& url) {
    if (openTab(url.c_str()) == 0) {
        return Error{"the browser did not open a tab for " + url};
    }
    return Status::success();
}

void offerDownload(const std::filesystem::path& file) {
    download(file.c_str());
}

void persistWritableFolder() {
    persist();
}

} // namespace sparkle

extern "C" {
// Called by the page when the player closes a dialog.
EMSCRIPTEN_KEEPALIVE void sparkle_web_dialog_closed(int id) {
    if (sparkle::WebMessageBoxPresenter* presenter = sparkle::WebMessageBoxPresenter::current()) {
        presenter->closed(id);
    }
}
}

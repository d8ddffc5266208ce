#pragma once
// The page's own services that the game reaches through the native part: alert boxes drawn in
// the page, links opened in a new tab, and saved pictures offered as downloads.

#include "native/LinkPolicy.h"
#include "native/MessageBox.h"

#include <filesystem>
#include <functional>
#include <map>

namespace sparkle {

// A one-button dialog over the canvas; its button (or Escape) closes it and the callback runs on
// the next frame, as a closed box's does on the desktop.
class WebMessageBoxPresenter final : public MessageBoxPresenter {
public:
    explicit WebMessageBoxPresenter(PostToRenderThread post) : post_(std::move(post)) {}
    ~WebMessageBoxPresenter() override;
    void show(const std::string& title, const std::string& text, const std::string& button,
              std::function<void()> closed) override;
    // The page's answer: the box `id` was closed.
    void closed(int id);
    static WebMessageBoxPresenter* current();

private:
    PostToRenderThread post_;
    std::map<int, std::function<void()>> open_;
    int next_ = 1;
};

// A new tab, with no way back to the game's page (noopener).
class WebLinkOpener final : public LinkOpener {
public:
    Status open(const std::string& url) override;
};

// Offers a file of the page's file system as a download under its own name.
void offerDownload(const std::filesystem::path& file);
// Writes the writable folder back to the browser's storage (IndexedDB) now.
void persistWritableFolder();

} // namespace sparkle

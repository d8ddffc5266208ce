#pragma once
// The generated tree holds assets/ (sounds, app.csv...) and assets/iPhone/ (pictures). On Android
// the game looks its pictures up under "assets/assets/iPhone", as its package nests them one
// level deeper. A host running the Android flavour therefore shows the game a view of the tree
// laid out that way: symbolic links in a temporary folder, removed with the view.

#include "engine/base/Result.h"

#include <memory>
#include <string>

namespace sparkle {

class AndroidResourceView {
public:
    static Result<std::unique_ptr<AndroidResourceView>> create(const std::string& root);
    ~AndroidResourceView();
    AndroidResourceView(const AndroidResourceView&) = delete;
    AndroidResourceView& operator=(const AndroidResourceView&) = delete;

    // The view's root, to use as the resource root.
    const std::string& root() const { return root_; }

private:
    explicit AndroidResourceView(std::string root) : root_(std::move(root)) {}
    std::string root_;
};

} // namespace sparkle

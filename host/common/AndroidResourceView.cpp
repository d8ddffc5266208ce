/*
 * Builds a temporary folder of symbolic links in which the files of the source's assets/ can be
 * reached both under assets/ and under assets/assets/. Once the folder exists it belongs to the
 * view object, whose destructor deletes it, so a later failure in create() cleans up as well.
 */
#include "host/common/AndroidResourceView.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace sparkle {

namespace fs = std::filesystem;

Result<std::unique_ptr<AndroidResourceView>> AndroidResourceView::create(const std::string& root) {
    std::error_code error;
    // The links store this path. A relative target would be looked up from the link's own folder,
    // not from the working directory, so it must be absolute.
    const fs::path source = fs::absolute(root, error).lexically_normal();
    if (error || !fs::is_directory(source, error)) {
        return Error{"resource folder not found: " + root};
    }
    std::string pattern = (fs::temp_directory_path(error) / "sparkle-android-XXXXXX").string();
    // mkdtemp() writes the name it chose over the X's, so from here on `pattern` is the real
    // folder.
    if (!mkdtemp(pattern.data())) {
        return Error{"cannot make a folder for the Android resource view: " + pattern};
    }
    std::unique_ptr<AndroidResourceView> view(new AndroidResourceView(pattern));
    const fs::path viewRoot = pattern;
    const auto fail = [&](const fs::path& at) -> Result<std::unique_ptr<AndroidResourceView>> {
        return Error{"cannot lay out the Android resource view at " + at.string() + ": " + error.message()};
    };

    // Everything at the top of the tree but assets/ appears as it is.
    for (const fs::directory_entry& entry : fs::directory_iterator(source, error)) {
        const fs::path at = viewRoot / entry.path().filename();
        // create_symlink() returns nothing; the comma makes the condition test `error` right after
        // the call.
        if (entry.path().filename() != "assets" && (fs::create_symlink(entry.path(), at, error), error)) {
            return fail(at);
        }
    }
    // assets/ holds what the tree's assets/ holds, and assets/assets/ is the tree's assets/ again.
    const fs::path assets = viewRoot / "assets";
    // A real folder, not a link: the entries added below would otherwise land in the source tree
    // itself.
    if (!fs::create_directory(assets, error)) {
        return fail(assets);
    }
    if (fs::is_directory(source / "assets", error)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(source / "assets", error)) {
            const fs::path at = assets / entry.path().filename();
            if (fs::create_symlink(entry.path(), at, error), error) {
                return fail(at);
            }
        }
        if (fs::create_directory_symlink(source / "assets", assets / "assets", error), error) {
            return fail(assets / "assets");
        }
    }
    return view;
}

AndroidResourceView::~AndroidResourceView() {
    // Removes the links only, never what they point to.
    std::error_code error;
    fs::remove_all(root_, error);
}

} // namespace sparkle

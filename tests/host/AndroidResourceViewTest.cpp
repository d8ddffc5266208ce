/*
 * Checks a temporary view of a resource folder in which the iPhone pictures sit under a second
 * assets folder while the other files keep their paths. The view lives as long as its object, and
 * the source tree must survive it.
 */
#include "host/common/AndroidResourceView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace sparkle {
namespace {

namespace fs = std::filesystem;

TEST(AndroidResourceView, NestsThePicturesOneLevelDeeperAndLeavesTheTreeAlone) {
    std::string pattern = (fs::temp_directory_path() / "sparkle-tree-XXXXXX").string();
    // mkdtemp() writes the final name into pattern itself.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path tree = pattern;
    fs::create_directories(tree / "assets/iPhone");
    fs::create_directories(tree / "assets/sfx");
    std::ofstream(tree / "assets/app.csv") << "csv";
    std::ofstream(tree / "assets/sfx/a.mp3") << "mp3";
    std::ofstream(tree / "assets/iPhone/p.png") << "png";
    std::ofstream(tree / "top.txt") << "top";

    fs::path viewRoot;
    {
        Result<std::unique_ptr<AndroidResourceView>> view = AndroidResourceView::create(tree.string());
        ASSERT_TRUE(view.ok()) << view.error();
        // Copied out so that the path can still be tested after the view is destroyed at the end
        // of this scope.
        viewRoot = view.value()->root();
        for (const char* name :
             {"assets/app.csv", "assets/sfx/a.mp3", "assets/assets/iPhone/p.png", "top.txt"}) {
            EXPECT_TRUE(fs::is_regular_file(viewRoot / name)) << name;
        }
    }
    EXPECT_FALSE(fs::exists(viewRoot));
    // Cleaning up the view must not reach through to the source files.
    EXPECT_TRUE(fs::is_regular_file(tree / "assets/iPhone/p.png"));
    EXPECT_TRUE(fs::is_regular_file(tree / "top.txt"));
    fs::remove_all(tree);
}

TEST(AndroidResourceView, MissingTreeIsAnError) {
    Result<std::unique_ptr<AndroidResourceView>> view = AndroidResourceView::create("/nonexistent/tree");
    ASSERT_FALSE(view.ok());
    EXPECT_EQ(view.error(), "resource folder not found: /nonexistent/tree");
}

} // namespace
} // namespace sparkle

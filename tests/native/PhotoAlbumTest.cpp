/*
 * Copies a small picture into album folders below a temporary directory and checks the names and
 * bytes of the copies, the errors returned and the events reported. The fixture's clock stands
 * still, so repeated saves within a test compete for one name. Failures are provoked for real: a
 * size limit stops a write, a source is absent, or a plain file stands where a folder is needed.
 * The last test instead passes folder settings in as text and compares the resulting path.
 */
#include "native/PhotoAlbum.h"
#include "engine/base/Log.h"
#include "tests/engine/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <vector>

namespace sparkle {
namespace {

std::string contentOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

class PhotoAlbumTest : public testing::Test {
protected:
    PhotoAlbumTest() {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string, not a constant.
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "album-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        picture = root / "screenshot.jpg";
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before a test reads it.
        std::ofstream(picture, std::ios::binary) << "jpeg bytes";
    }
    ~PhotoAlbumTest() override { std::filesystem::remove_all(root); }

    std::filesystem::path root;
    std::filesystem::path picture;
    LogCapture log;
    // A fixed clock, so every copy competes for the same time-stamped name.
    PhotoAlbum::Clock fixedClock = [] { return std::time_t(1766448000); };
};

TEST_F(PhotoAlbumTest, EverySaveMakesANewFileAndNeverOverwrites) {
    PhotoAlbum album(root / "Pictures" / "Sparkle Salon", fixedClock);
    const Result<std::filesystem::path> first = album.save(picture);
    const Result<std::filesystem::path> second = album.save(picture);
    const Result<std::filesystem::path> third = album.save(picture);
    ASSERT_TRUE(first.ok()) << first.error();
    ASSERT_TRUE(second.ok() && third.ok());
    // The later names are built from the first one's stem, so the test does not depend on how the
    // time is written.
    const std::string stem = first.value().stem().string();
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix check.
    EXPECT_EQ(stem.rfind("Sparkle Salon ", 0), 0u) << stem;
    EXPECT_EQ(first.value().extension(), ".jpg");
    EXPECT_EQ(second.value().filename(), stem + " (2).jpg");
    EXPECT_EQ(third.value().filename(), stem + " (3).jpg");
    EXPECT_EQ(first.value().parent_path(), root / "Pictures" / "Sparkle Salon");
    for (const auto& saved : {first.value(), second.value(), third.value()}) {
        EXPECT_EQ(contentOf(saved), "jpeg bytes");
    }
}

TEST_F(PhotoAlbumTest, AFileAlreadyHoldingTheNameIsKept) {
    PhotoAlbum album(root / "album", fixedClock);
    const std::filesystem::path taken = album.save(picture).value();
    // The first save reveals the name the fixed clock leads to; changed content then shows whether
    // the next save touches that file.
    std::ofstream(taken, std::ios::binary | std::ios::trunc) << "someone else's";
    const Result<std::filesystem::path> next = album.save(picture);
    ASSERT_TRUE(next.ok());
    EXPECT_NE(next.value(), taken);
    EXPECT_EQ(contentOf(taken), "someone else's");
}

TEST_F(PhotoAlbumTest, AFullDiskLeavesNoPartialPictureAndSaysWhy) {
    // 65536 bytes replace the short text, well above the limit of 1000 set below, so the second
    // copy cannot finish.
    std::ofstream(picture, std::ios::binary | std::ios::trunc) << std::string(64 * 1024, 'j');
    PhotoAlbum album(root / "album", fixedClock);
    ASSERT_TRUE(album.save(picture).ok()); // the album exists; its first picture stays
    Result<std::filesystem::path> saved = Error{""};
    {
        // The limit object lives only for this one save; the checks and the folder scan run after
        // its scope has ended.
        FileSizeLimit disk(1000);
        saved = album.save(picture);
    }
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(saved.error().find(std::strerror(EFBIG)), std::string::npos) << saved.error();
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root / "album")) {
        // A cut-off copy would show up twice: by its size here and in the count below.
        EXPECT_EQ(std::filesystem::file_size(entry.path()), 64u * 1024) << entry.path();
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(PhotoAlbumTest, CallbackHearsSuccessOrFailure) {
    PhotoAlbum album(root / "album", fixedClock);
    std::vector<std::string> events;
    auto record = [&events](const std::string& event) { events.push_back(event); };
    album.saveToPhotosAlbum(picture.string(), record);
    // The source was never written, so this save must fail, and its log line must name the file.
    album.saveToPhotosAlbum((root / "missing.jpg").string(), record);
    EXPECT_EQ(events, (std::vector<std::string>{"saveToPhotosAlbumSuccess", "saveToPhotosAlbumFailed"}));
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[1].find("missing.jpg"), std::string::npos) << log.lines()[1];
}

TEST_F(PhotoAlbumTest, AlbumThatCannotBeCreatedFails) {
    std::ofstream(root / "file") << "x";
    // A directory cannot be made beneath a regular file, so creating the album fails.
    PhotoAlbum album(root / "file" / "album", fixedClock);
    EXPECT_FALSE(album.save(picture).ok());
}

TEST(PhotoAlbum, PicturesFolderFromUserDirs) {
    const std::filesystem::path home = "/home/kim";
    struct Case {
        const char* name;
        const char* userDirs;
        std::filesystem::path expected;
    };
    // A quoted value that is absolute once $HOME is replaced gets used: "$HOME/Bilder" with
    // /home/kim gives /home/kim/Bilder. Empty text, a bare "$HOME/", a missing quote or a relative
    // path falls back to Pictures in the home folder.
    const Case cases[] = {
        {"no file", "", "/home/kim/Pictures"},
        {"relative to home", "# written by xdg-user-dirs\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/kim/Bilder"},
        {"absolute", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"/data/photos\"\n",
         "/data/photos"},
        {"escaped quote", "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", "/home/kim/My \"Pics\""},
        {"switched off", "XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/kim/Pictures"},
        {"not quoted", "XDG_PICTURES_DIR=$HOME/Bilder\n", "/home/kim/Pictures"},
        {"relative path", "XDG_PICTURES_DIR=\"Bilder\"\n", "/home/kim/Pictures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PhotoAlbum::picturesFolder(home, c.userDirs), c.expected);
    }
}

} // namespace
} // namespace sparkle

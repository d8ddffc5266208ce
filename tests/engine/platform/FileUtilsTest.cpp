/*
 * Checks how file names are resolved against an ordered list of search paths, how missing files
 * are reported, and how the writable folder is set up. The fixture builds a small resource tree on
 * disk and makes it the resource root, which is itself the first search path. Tests then add
 * further paths and compare the full path found, where an empty string stands for not found. The
 * same picture name exists in two folders with different content, so the order of the search can
 * be seen.
 */
#include "engine/platform/FileUtils.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace sparkle {
namespace {

namespace fs = std::filesystem;

// A resource root holding:
//   app.csv  assets/a.mp3  assets/shared.png  assets/iPhone/shared.png  assets/iPhone/only.png
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sparkle-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        write("app.csv", "key,value\n");
        write("assets/a.mp3", "mp3");
        write("assets/shared.png", "generic");
        write("assets/iPhone/shared.png", "device");
        write("assets/iPhone/only.png", "only");
        files.setResourceRoot(root.string());
    }
    void TearDown() override { fs::remove_all(root); }

    void write(const std::string& name, const std::string& content) {
        // An ofstream does not create folders, so the parent must exist first. For "app.csv" the
        // parent is the root, which is already there.
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name, std::ios::binary) << content;
    }
    // An empty name gives the root with a slash at its end, the form in which search paths are
    // listed.
    std::string full(const std::string& name) const { return (root / name).string(); }

    fs::path root;
    FileUtils files;
};

TEST_F(FileUtilsTest, FirstSearchPathHoldingTheFileWins) {
    files.addSearchPath("assets");
    files.addSearchPath("assets/iPhone");
    struct Case {
        const char* name;
        std::string expected;
    };
    const Case cases[] = {
        {"app.csv", full("app.csv")},                        // the root itself comes first
        {"a.mp3", full("assets/a.mp3")},                     // found in the second path
        {"shared.png", full("assets/shared.png")},           // in both: the earlier path wins
        {"only.png", full("assets/iPhone/only.png")},        // only in the last path
        {"iPhone/only.png", full("assets/iPhone/only.png")}, // a name may hold folders
        {"missing.png", ""},
        {"", ""},
        {"../escape.png", ""},
    };
    // An empty expected path means not found, so one column serves both checks: isFileExist must
    // agree with fullPathForFilename for each name.
    for (const Case& c : cases) {
        EXPECT_EQ(files.fullPathForFilename(c.name), c.expected) << c.name;
        EXPECT_EQ(files.isFileExist(c.name), !c.expected.empty()) << c.name;
    }
}

TEST_F(FileUtilsTest, FrontPathIsSearchedFirstAndDuplicatesAreIgnored) {
    files.addSearchPath("assets");
    files.addSearchPath("assets/iPhone", SearchPathPosition::Front);
    files.addSearchPath("assets");
    files.addSearchPath("assets/");
    files.addSearchPath(root.string() + "/assets");
    // With a trailing slash, as an absolute path or plainly repeated, "assets" is still the same
    // entry. The repeats neither add a path nor move the first one: the list stays iPhone, root,
    // assets.
    EXPECT_EQ(files.getSearchPaths(),
              (std::vector<std::string>{full("assets/iPhone/"), full("") + "", full("assets/")}));
    EXPECT_EQ(files.fullPathForFilename("shared.png"), full("assets/iPhone/shared.png"));
}

TEST_F(FileUtilsTest, AbsoluteNamesAreTakenAsTheyAre) {
    EXPECT_EQ(files.fullPathForFilename(full("assets/a.mp3")), full("assets/a.mp3"));
    EXPECT_EQ(files.fullPathForFilename(full("assets/none.mp3")), "");
    EXPECT_FALSE(files.isFileExist(full("assets"))); // a folder is not a file
}

TEST_F(FileUtilsTest, FileDataGivesTheBytesOrAnErrorNamingTheFile) {
    files.addSearchPath("assets");
    Result<std::string> text = files.getStringFromFile("a.mp3");
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(text.value(), "mp3");

    // The capture starts after the successful read, and the exact comparison below allows one line
    // for the failed one.
    LogCapture capture;
    Result<std::vector<uint8_t>> data = files.getFileData("nothing.csv");
    EXPECT_FALSE(data.ok());
    EXPECT_NE(data.error().find("nothing.csv"), std::string::npos);
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"file not found: nothing.csv"});
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndEndsWithASlash) {
    const fs::path folder = root / "data" / "nested";
    ASSERT_TRUE(files.setWritablePath(folder.string()).ok());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(files.getWritablePath(), folder.string() + "/");

    // A file saved there is found by its full path, as the icon cache looks it up.
    std::ofstream(files.getWritablePath() + "icon.png") << "png";
    EXPECT_TRUE(files.isFileExist(files.getWritablePath() + "icon.png"));
}

TEST_F(FileUtilsTest, WritablePathThatCannotBeCreatedIsAnError) {
    // A folder cannot be made below a regular file, so this fails whatever the user's permissions
    // are.
    write("blocker", "a file, not a folder");
    LogCapture capture;
    EXPECT_FALSE(files.setWritablePath(full("blocker/data")).ok());
    // Counted before the call with an empty path, so this line covers the first failure alone.
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_FALSE(files.setWritablePath("").ok());
}

} // namespace
} // namespace sparkle

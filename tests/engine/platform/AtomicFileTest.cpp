/*
 * Checks that atomic writes, and the PNG and JPEG savers, either replace a file whole or leave the
 * old one as it was, and that a temporary file is committed only to a name nobody holds. Each test
 * works in a fresh folder of its own, so listing that folder shows exactly what a write left
 * behind. Failure is provoked by a limit on file size, and the same call is then repeated without
 * the limit to show that it can succeed.
 */
#include "engine/platform/AtomicFile.h"

#include "engine/render/Codec.h"
#include "engine/render/Image.h"
#include "tests/engine/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <vector>

namespace sparkle {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so only a comparison with non-empty text
// also proves that the file exists.
std::string contentOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// The order of a directory listing is unspecified, so callers compare a list of one name or only
// the number of names.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "atomic-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so after this call the pattern holds the real
        // folder name.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

TEST_F(AtomicFileTest, AWriteThatFailsHalfWayKeepsTheOldFileAndSaysWhy) {
    // The old picture stays whole, no partial file is left beside it, and the message gives the
    // system's reason: a full disk is told apart from a missing folder.
    const std::string big(64 * 1024, 'x');
    auto picture = Image::create(64, 64);
    for (int i = 0; i < 64; ++i) {
        picture->setPixel(i, i, 0xff102030u);
    }
    struct Case {
        const char* name;
        std::function<Status(const fs::path&)> write;
    };
    const Case cases[] = {
        {"bytes", [&](const fs::path& path) { return writeFileAtomically(path, big.data(), big.size()); }},
        {"png", [&](const fs::path& path) { return savePng(*picture, path.string()); }},
        {"jpeg", [&](const fs::path& path) { return saveJpeg(*picture, path.string(), 100); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = dir / "shot";
        std::ofstream(target, std::ios::binary) << "the old picture";
        Status status;
        {
            // The limit ends with this block, because the successful write further down goes to
            // the same target. Each case must produce more than 100 bytes, or it would not run
            // into the limit.
            FileSizeLimit disk(100);
            status = c.write(target);
        }
        ASSERT_FALSE(status.ok());
        EXPECT_NE(status.error().find(target.string()), std::string::npos) << status.error();
        EXPECT_NE(status.error().find(std::strerror(EFBIG)), std::string::npos) << status.error();
        EXPECT_EQ(contentOf(target), "the old picture");
        EXPECT_EQ(namesIn(dir), std::vector<std::string>{"shot"});
        // With room on the disk the same write replaces the file whole.
        ASSERT_TRUE(c.write(target).ok());
        EXPECT_NE(contentOf(target), "the old picture");
        EXPECT_EQ(namesIn(dir), std::vector<std::string>{"shot"});
    }
}

TEST_F(AtomicFileTest, TheLongestFileNameCanBeWritten) {
    // The temporary name does not grow with the target's, so 248 to 255 bytes still work.
    for (size_t length : {size_t(248), size_t(255)}) {
        const fs::path target = dir / std::string(length, 'n');
        ASSERT_TRUE(writeFileAtomically(target, "abc", 3).ok()) << length;
        EXPECT_EQ(contentOf(target), "abc");
        fs::remove(target);
    }
}

TEST_F(AtomicFileTest, CommittingIfFreeNeverReplacesAFile) {
    std::ofstream(dir / "taken") << "someone else's";
    Result<TemporaryFile> file = createTemporaryFileBeside(dir / "taken");
    ASSERT_TRUE(file.ok()) << file.error();
    ASSERT_TRUE(writeAllBytes(file.value().fd, "mine", 4).ok());
    // A taken name is an answer, not an error: the result is ok and holds false. The temporary
    // file survives the refusal, so the same one is offered to the free name next.
    Result<bool> first = commitTemporaryFileIfFree(file.value(), dir / "taken");
    ASSERT_TRUE(first.ok()) << first.error();
    EXPECT_FALSE(first.value());
    Result<bool> second = commitTemporaryFileIfFree(file.value(), dir / "free");
    ASSERT_TRUE(second.ok()) << second.error();
    EXPECT_TRUE(second.value());
    EXPECT_EQ(contentOf(dir / "taken"), "someone else's");
    EXPECT_EQ(contentOf(dir / "free"), "mine");
    // Just "taken" and "free" remain, so no temporary name is left after the commit.
    EXPECT_EQ(namesIn(dir).size(), 2u);
}

} // namespace
} // namespace sparkle

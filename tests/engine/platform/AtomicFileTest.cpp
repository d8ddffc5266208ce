/*
 * Checks writes that replace a file whole or leave it untouched, the removal of leftovers from
 * killed writes, and a commit that refuses to replace. The fixture gives each test a fresh folder,
 * so a test can list it and find any stray file. Failures are real ones: a file size limit stops
 * the write part way, and the test then looks at the returned error, at the old content and at the
 * names left in the folder.
 */
#include "engine/platform/AtomicFile.h"

#include "engine/render/Codec.h"
#include "engine/render/Image.h"
#include "tests/engine/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace sparkle {
namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string, just as an empty file does, so callers compare with the
// full text they expect.
std::string contentOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// The order of the entries is unspecified, so callers compare a list of one name, a count or
// emptiness.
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
        // mkdtemp writes the name it chose over the six X in place, so the pattern needs a buffer
        // of its own that can be changed.
        std::string pattern = (fs::path(::testing::TempDir()) / "atomic-XXXXXX").string();
        // A fatal failure here keeps the test body from running with an unset folder.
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
    // The three writers share one signature, so the raw bytes and both picture formats go through
    // the same checks.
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
        // The temporary stream closes at the end of the statement, so all 15 bytes are in the file
        // before the limit applies.
        std::ofstream(target, std::ios::binary) << "the old picture";
        Status status;
        {
            // The limit must be gone before the second write below, hence the inner block. 100
            // bytes leave room for the start of each output but not for its end: the plain one is
            // 65536 bytes.
            FileSizeLimit disk(100);
            status = c.write(target);
        }
        // Fatal, since the next checks read the error text of a failed status.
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

TEST_F(AtomicFileTest, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProgram) {
    // In this style the child process starts the test program afresh and runs this test from SetUp
    // on, so it has its own folder, and the signal and limit changes never reach the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path target = dir / "shot";
    // The child exits with 0 only if the write came back with the system's "file too large" text
    // and left its folder empty. Death by the signal is no exit code at all, so it fails too. Only
    // the soft limit is lowered, to 1024 bytes against the 102400 written.
    EXPECT_EXIT(
        {
            // As under `ulimit -f`: the default reaction to going past the limit ends the process.
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 1024;
            setrlimit(RLIMIT_FSIZE, &limit);
            const std::string big(100 * 1024, 'x');
            const Status status = writeFileAtomically(target, big.data(), big.size());
            const bool failedAsAFullDisk =
                !status.ok() && status.error().find(std::strerror(EFBIG)) != std::string::npos;
            std::exit(failedAsAFullDisk && namesIn(dir).empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Left by a write that was killed: ours, and old enough that nobody is still writing it.
TEST_F(AtomicFileTest, StaleTemporaryFilesOfOursAreRemovedAndNothingElse) {
    struct Case {
        const char* name;
        enum { File, Folder, Link } kind;
        bool old;
        bool removed;
    };
    // A name qualifies with the exact prefix and six letters or digits after it: five, seven, a
    // further extension or punctuation keep the file. "folder" and "linked" have six letters, so
    // there the name alone would not save the entry.
    const Case cases[] = {
        {".partial-a1B2c3", Case::File, true, true},
        {".partial-zzzzzz", Case::File, false, false}, // another copy of the game may be writing it
        {".partial-a1B2c", Case::File, true, false},
        {".partial-a1B2c34", Case::File, true, false},
        {".partial-a1B2c3.jpg", Case::File, true, false},
        {"partial-a1B2c3", Case::File, true, false},
        {".partial-a-b_c.", Case::File, true, false},
        {".partial-folder", Case::Folder, true, false},
        {".partial-linked", Case::Link, true, false},
        {"Sparkle Salon 2027-01-04.jpg", Case::File, true, false},
    };
    std::ofstream(dir / "elsewhere") << "kept";
    for (const Case& c : cases) {
        const fs::path path = dir / c.name;
        if (c.kind == Case::Folder) {
            fs::create_directory(path);
        } else if (c.kind == Case::Link) {
            fs::create_symlink(dir / "elsewhere", path);
        } else {
            std::ofstream(path) << "cut off";
        }
        // Setting the time follows a link and would age the file it points to, so links are passed
        // over.
        if (c.old && c.kind != Case::Link) {
            fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(2));
        }
    }
    EXPECT_EQ(removeStaleTemporaryFiles(dir), 1u);
    for (const Case& c : cases) {
        // The status of the link itself is asked for; a plain exists would answer for the file it
        // points to.
        EXPECT_EQ(!fs::exists(fs::symlink_status(dir / c.name)), c.removed) << c.name;
    }
    EXPECT_EQ(removeStaleTemporaryFiles(dir / "no such folder"), 0u);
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

// A taken name is an answer, false, and not an error, and the temporary file stays usable: the
// same one is then committed under a free name. Two names at the end show that the temporary name
// is gone.
TEST_F(AtomicFileTest, CommittingIfFreeNeverReplacesAFile) {
    std::ofstream(dir / "taken") << "someone else's";
    Result<TemporaryFile> file = createTemporaryFileBeside(dir / "taken");
    ASSERT_TRUE(file.ok()) << file.error();
    ASSERT_TRUE(writeAllBytes(file.value().fd, "mine", 4).ok());
    Result<bool> first = commitTemporaryFileIfFree(file.value(), dir / "taken");
    ASSERT_TRUE(first.ok()) << first.error();
    EXPECT_FALSE(first.value());
    Result<bool> second = commitTemporaryFileIfFree(file.value(), dir / "free");
    ASSERT_TRUE(second.ok()) << second.error();
    EXPECT_TRUE(second.value());
    EXPECT_EQ(contentOf(dir / "taken"), "someone else's");
    EXPECT_EQ(contentOf(dir / "free"), "mine");
    EXPECT_EQ(namesIn(dir).size(), 2u);
}

} // namespace
} // namespace sparkle

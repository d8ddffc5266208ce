// The generator's file writers report a write that did not reach the disk, so a full disk fails
// the build step instead of leaving a cut-off picture behind a finished stamp.

#include "core/Canvas.h"
#include "core/WriteFile.h"
#include "face/Sheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Pairs a writer with the label printed when it fails. The label is also its file name in
// AWrittenFileIsWhole, so labels must differ from each other and hold no slash.
struct Writer {
    const char* what;
    std::function<void(const fs::path&)> write;
};

std::vector<Writer> writers() {
    return {
        {"transparent png", [](const fs::path& f) { art::Canvas(64, 64).savePng(f); }},
        {"opaque png", [](const fs::path& f) { art::Canvas(64, 64).savePng(f, art::Opacity::Opaque); }},
        {"jpeg", [](const fs::path& f) { art::Canvas(64, 64).saveJpeg(f); }},
        {"sheet",
         [](const fs::path& f) {
             art::face::writeSheetPlist(f, {{"1.png", 0, 0, 8, 8}}, "a.png", 8, 8);
         }},
        {"bytes", [](const fs::path& f) { art::writeFile(f, std::string(32, 'x')); }},
    };
}

} // namespace

TEST(Writers, AFullDiskIsAnError) {
    // On Linux this device opens normally and then fails writes with a no-space error, so a writer
    // has to notice a failure that comes after the open. Without the device the loop would prove
    // something else, so the test stops here.
    ASSERT_TRUE(fs::exists("/dev/full"));
    for (const auto& writer : writers()) {
        EXPECT_THROW(writer.write("/dev/full"), std::runtime_error) << writer.what;
    }
}

TEST(Writers, AMissingFolderIsAnError) {
    for (const auto& writer : writers()) {
        EXPECT_THROW(writer.write("/nonexistent-folder/file"), std::runtime_error) << writer.what;
    }
}

TEST(Writers, AWrittenFileIsWhole) {
    // The process id keeps two runs at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("art-writers-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (const auto& writer : writers()) {
        const fs::path file = folder / writer.what;
        EXPECT_NO_THROW(writer.write(file)) << writer.what;
        // The bytes writer puts out 32 characters, so 20 is a floor that an empty file fails.
        EXPECT_GT(fs::file_size(file), 20u) << writer.what;
    }
    fs::remove_all(folder);
}

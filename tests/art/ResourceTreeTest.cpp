// Every file the game can load is in the generated tree, where the search paths find it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path assetsRoot = fs::path(SPARKLE_ASSETS) / "assets";

std::vector<std::string> checklist() {
    std::ifstream in(fs::path(SPARKLE_SOURCE_DIR) / "art" / "resources.txt");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            names.push_back(line);
        }
    }
    return names;
}

// The two search paths every name resolves through.
bool resolves(const std::string& name) {
    return fs::is_regular_file(assetsRoot / name) || fs::is_regular_file(assetsRoot / "iPhone" / name);
}

} // namespace

TEST(ResourceTree, EveryChecklistFileIsGenerated) {
    const std::vector<std::string> names = checklist();
    ASSERT_GE(names.size(), 930u);
    std::vector<std::string> missing;
    for (const auto& name : names) {
        if (!resolves(name)) {
            missing.push_back(name);
        }
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, the first: " << missing.front();
}

TEST(ResourceTree, NoFileIsEmpty) {
    for (const auto& name : checklist()) {
        const fs::path file =
            fs::is_regular_file(assetsRoot / name) ? assetsRoot / name : assetsRoot / "iPhone" / name;
        if (fs::is_regular_file(file)) {
            EXPECT_GT(fs::file_size(file), 0u) << name;
        }
    }
}

// Its presence would switch the picture search path away from "assets/iPhone".
TEST(ResourceTree, NoPackFileExists) {
    EXPECT_FALSE(fs::exists(assetsRoot / "assets.pak"));
    EXPECT_FALSE(fs::exists(fs::path(SPARKLE_ASSETS) / "assets.pak"));
}

// The game checks this list at start-up: it must name every file of the tree, and only those.
TEST(ResourceTree, TheManifestListsEveryFileOfTheTree) {
    std::ifstream in(assetsRoot / "manifest.txt");
    ASSERT_TRUE(in) << "no manifest.txt";
    std::vector<std::string> listed;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') {
            listed.push_back(line);
        }
    }
    std::vector<std::string> present;
    for (const auto& entry : fs::recursive_directory_iterator(assetsRoot)) {
        if (entry.is_regular_file() && entry.path() != assetsRoot / "manifest.txt") {
            present.push_back(fs::relative(entry.path(), assetsRoot).generic_string());
        }
    }
    std::sort(present.begin(), present.end());
    EXPECT_EQ(listed, present);
    for (const auto& name : checklist()) {
        const bool inManifest = std::binary_search(listed.begin(), listed.end(), name) ||
                                std::binary_search(listed.begin(), listed.end(), "iPhone/" + name);
        EXPECT_TRUE(inManifest) << name;
    }
}

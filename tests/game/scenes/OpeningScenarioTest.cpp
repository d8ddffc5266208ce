// Runs the real program headless on the scenario scripts and reads its log and event trace.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

Lines readLines(const std::filesystem::path& path) {
    Lines lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

Lines withPrefix(const Lines& lines, const std::string& prefix) {
    Lines found;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                 [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    return found;
}

long countOf(const Lines& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

class OpeningScenarioTest : public testing::Test {
protected:
    OpeningScenarioTest() {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "scenario-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
    }
    ~OpeningScenarioTest() override { std::filesystem::remove_all(dir); }

    // The program's exit status; its log and events are read into `log` and `events`.
    int run(const std::string& script, const std::string& arguments) {
        const std::string command =
            std::string("'") + SPARKLE_SALON_PROGRAM + "' --headless " + arguments + " --script '" +
            SPARKLE_SCENARIOS + "/" + script + "' --writable '" + (dir / "writable").string() +
            "' --screenshots '" + (dir / "shots").string() + "' --events '" + (dir / "events.txt").string() +
            "' > '" + (dir / "log.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        log = readLines(dir / "log.txt");
        events = readLines(dir / "events.txt");
        return status;
    }

    std::filesystem::path dir;
    Lines log;
    Lines events;
};

TEST_F(OpeningScenarioTest, TheOpeningPlaysThroughOnEveryDeviceClass) {
    const char* const shots[] = {"home.png",        "loading.png",
                                 "characters.png",  "characters-chosen.png",
                                 "characters2.png", "characters2-chosen.png",
                                 "activity.png",    "home-again.png"};
    for (const char* device : {"iphone4", "iphone5", "ipad"}) {
        SCOPED_TRACE(device);
        ASSERT_EQ(
            run(std::string("opening-") + device + ".txt", std::string("--platform ios --device ") + device),
            0);
        EXPECT_EQ(withPrefix(events, "scene "), (Lines{"scene home", "scene loading", "scene characters",
                                                       "scene loading", "scene characters2", "scene loading",
                                                       "scene makeup", "scene loading", "scene home"}));
        // Only the run's first home asks for the news blast.
        EXPECT_EQ(countOf(events, "ad showNewsBlast"), 1);
        EXPECT_EQ(countOf(events, "effect \"sfx/home/Vorlaine.mp3\" loop=0"), 2);
        EXPECT_EQ(countOf(events, "effect \"sfx/characters/3 - MAKEUP.mp3\" loop=0"), 1);
        for (const char* shot : shots) {
            EXPECT_GT(std::filesystem::file_size(dir / "shots" / shot), 0u) << shot;
        }
        std::filesystem::remove_all(dir / "shots");
    }
}

TEST_F(OpeningScenarioTest, AnInterstitialThatCutsATouchOffIsRepaired) {
    ASSERT_EQ(run("ios-touch-repair.txt", "--platform ios --device iphone5"), 0);
    const Lines repairs = withPrefix(log, "++++++ ");
    EXPECT_EQ(repairs, (Lines{"++++++ AdsPopupManager event: interstitialDidShow ++++++",
                              "++++++ AdsPopupManager event: interstitialDidDismiss ++++++",
                              "++++++ touchEnded sent after interstitial ads / news blast dismissed ++++++",
                              "++++++ AdsPopupManager event: interstitialDidDismiss ++++++",
                              "++++++ global touch intercepted flag set after interstitial ads / news blast "
                              "dismissed ++++++"}));
    EXPECT_EQ(withPrefix(events, "scene "), (Lines{"scene home", "scene loading", "scene characters"}));
}

TEST_F(OpeningScenarioTest, AndroidDiscardsTouchesInTheBackgroundAndEveryReturnAsksForAnInterstitial) {
    ASSERT_EQ(run("android-background.txt", "--device android"), 0);
    EXPECT_GE(countOf(log, "++++++ discard touch events when application is in background ++++++"), 1);
    EXPECT_EQ(countOf(events, "ad showInterstitial"), 2);
    EXPECT_EQ(withPrefix(events, "scene "), Lines{"scene home"});
}

} // namespace

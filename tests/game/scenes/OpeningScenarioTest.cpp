// Runs the real program headless on the scenario scripts and reads its log and event trace.

#include "ScenarioRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

using scenario::countOf;
using scenario::Lines;
using scenario::withPrefix;

// Index of the first line equal to `line`, or the number of lines when there is none.
long indexOf(const Lines& lines, const std::string& line) {
    // Only the first occurrence counts. A missing line gets an index greater than that of every
    // line found, so an EXPECT_GT against a missing line cannot pass.
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
}

// True when lines matching `expected` (regular expressions) appear in this order.
testing::AssertionResult inOrder(const Lines& lines, const Lines& expected) {
    // Index of the pattern still awaited. It moves on by at most one per line, so a pattern listed
    // twice, like the dashes in the start-up check, needs two separate lines. Unrelated lines in
    // between are skipped.
    size_t next = 0;
    for (const std::string& line : lines) {
        // The bounds check comes first because lines keep coming after the last pattern is found.
        // regex_match must cover the whole line, so literal dots in patterns need escaping.
        if (next < expected.size() && std::regex_match(line, std::regex(expected[next]))) {
            ++next;
        }
    }
    if (next == expected.size()) {
        return testing::AssertionSuccess();
    }
    // Here `next` is below the size, and it names the first pattern that found no line after its
    // predecessors.
    return testing::AssertionFailure() << "missing, in order: " << expected[next];
}

class OpeningScenarioTest : public scenario::ScenarioRun {
protected:
    int run(const std::string& script, const std::string& arguments) { return runProgram(script, arguments); }
};

TEST_F(OpeningScenarioTest, TheOpeningPlaysThroughOnEveryDeviceClass) {
    const char* const shots[] = {"home.png",        "loading.png",
                                 "characters.png",  "characters-chosen.png",
                                 "characters2.png", "characters2-chosen.png",
                                 "activity.png",    "home-again.png"};
    for (const char* device : {"iphone4", "iphone5", "ipad"}) {
        SCOPED_TRACE(device);
        // All devices share one folder, but each run replaces `log` and `events`. A nonzero status
        // ends the whole test, so the remaining devices are not tried.
        ASSERT_EQ(
            run(std::string("opening-") + device + ".txt", std::string("--platform ios --device ") + device),
            0);
        // The list is compared whole, so an extra, missing or repeated scene change fails as well
        // as a wrong order.
        EXPECT_EQ(withPrefix(events, "scene "), (Lines{"scene home", "scene loading", "scene characters",
                                                       "scene loading", "scene characters2", "scene loading",
                                                       "scene makeup", "scene loading", "scene home"}));
        // Only the run's first home asks for the news blast.
        EXPECT_EQ(countOf(events, "ad showNewsBlast"), 1);
        // Two plays over the whole run, matching the two "scene home" entries in the list above.
        EXPECT_EQ(countOf(events, "effect \"sfx/home/Vorlaine.mp3\" loop=0"), 2);
        EXPECT_EQ(countOf(events, "effect \"sfx/characters/3 - MAKEUP.mp3\" loop=0"), 1);
        for (const char* shot : shots) {
            // file_size throws when the file does not exist, so a missing screenshot fails the
            // test too, not just an empty one.
            EXPECT_GT(std::filesystem::file_size(dir / "shots" / shot), 0u) << shot;
        }
        // Without this, the next device could pass on pictures left by this one, since the names
        // are the same.
        std::filesystem::remove_all(dir / "shots");
    }
}

TEST_F(OpeningScenarioTest, AnInterstitialThatCutsATouchOffIsRepaired) {
    ASSERT_EQ(run("ios-touch-repair.txt", "--platform ios --device iphone5"), 0);
    const Lines repairs = withPrefix(log, "++++++ ");
    // The script yields one show and two dismissals, and each dismissal is followed by a different
    // repair: first the sent touchEnded, then the touch intercepted flag.
    EXPECT_EQ(repairs, (Lines{"++++++ AdsPopupManager event: interstitialDidShow ++++++",
                              "++++++ AdsPopupManager event: interstitialDidDismiss ++++++",
                              "++++++ touchEnded sent after interstitial ads / news blast dismissed ++++++",
                              "++++++ AdsPopupManager event: interstitialDidDismiss ++++++",
                              "++++++ global touch intercepted flag set after interstitial ads / news blast "
                              "dismissed ++++++"}));
    // Scene changes are in the event trace and repairs in the log, so this shows how far the game
    // got, not when the repairs came.
    EXPECT_EQ(withPrefix(events, "scene "), (Lines{"scene home", "scene loading", "scene characters"}));
}

TEST_F(OpeningScenarioTest, AndroidDiscardsTouchesInTheBackgroundAndEveryReturnAsksForAnInterstitial) {
    ASSERT_EQ(run("android-background.txt", "--device android"), 0);
    // At least one, because the number of touches discarded is not fixed here, while the
    // interstitial requests below are counted exactly.
    EXPECT_GE(countOf(log, "++++++ discard touch events when application is in background ++++++"), 1);
    EXPECT_EQ(countOf(events, "ad showInterstitial"), 2);
    EXPECT_EQ(withPrefix(events, "scene "), Lines{"scene home"});
}

TEST_F(OpeningScenarioTest, StartUpLinesAndTheFirstHomeEntryKeepTheirOrderAndTimes) {
    ASSERT_EQ(run("opening-timing.txt", "--platform ios --device iphone5"), 0);
    // Also used as a pattern: hyphens outside brackets stand for themselves.
    const std::string dashes(30, '-');
    EXPECT_TRUE(
        inOrder(log, {"", dashes, "frame size: 640\\.00, 1136\\.00", "visible size: 640\\.00, 1136\\.00",
                      "canvas origin: 0\\.00, 0\\.00", "canvas size: 640\\.00, 1136\\.00",
                      "canvas scale factor: 1\\.00", dashes, "iOS device: iphone5",
                      "is orientation landscape: false", "", "total [0-9]+ CSV lines in file app\\.csv",
                      "loaded 0 images, 9 sounds and 1 musics in [0-9]+\\.[0-9]{2} seconds",
                      "loaded 5 images, 1 sounds and 1 musics in [0-9]+\\.[0-9]{2} seconds"}));

    // The script's screenshots bracket each delayed call by a tenth of a second.
    struct Case {
        // Compared as plain text through indexOf, so its dots are not escaped, unlike in the
        // inOrder patterns.
        const char* line;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"effect \"sfx/home/Vorlaine.mp3\" loop=0", "before-voice.png", "after-voice.png"},
        {"ad showNewsBlast", "before-news.png", "after-news.png"},
        {"ad preloadAllAds", "before-preload.png", "after-preload.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const long at = indexOf(events, c.line);
        // With the screenshots at indexes 10 and 15, a first call at 12 passes, and one at 9 or 16
        // fails.
        EXPECT_GT(at, indexOf(events, std::string("screenshot ") + c.before));
        EXPECT_LT(at, indexOf(events, std::string("screenshot ") + c.after));
    }
    EXPECT_TRUE(
        inOrder(events, {"scene home", "music-stop release=1", "music \"sfx/bgs/BG Music\\.mp3\" loop=1"}));

    // Play pressed twice makes one change; the character choice silences the activity clip
    // before its own.
    EXPECT_EQ(withPrefix(events, "scene "), (Lines{"scene home", "scene loading", "scene characters",
                                                   "scene loading", "scene characters2"}));
    const long entered = indexOf(events, "scene characters2");
    const long stopped = indexOf(events, "effect-stop-all");
    // As `stopped` is the first stop in the trace, this also rules out any stop before characters2
    // was entered.
    EXPECT_GT(stopped, entered);
    EXPECT_GT(indexOf(events, "effect \"sfx/characters/Choose your favorite mode.mp3\" loop=0"), stopped);
    // The activity clip has to start before the stop, or there would be nothing to silence.
    EXPECT_GT(stopped, indexOf(events, "effect \"sfx/characters/3 - MAKEUP.mp3\" loop=0"));
}

} // namespace

/*
 * Drives the audio engine singleton through a recording backend instead of a sound device. A call
 * can leave its mark in three places, and the tests read all of them: a trace line with the name
 * as the game gave it, a backend call with the resolved full path, and the engine's own state,
 * such as volumes and handles. Each test gets a fresh temporary resource root, and the shared
 * engine is reset before and after it so that nothing carries over.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/EventTrace.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace sparkle {
namespace {

namespace fs = std::filesystem;

// A resource root with two sounds under assets/, which is a search path.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so it needs a mutable string, and root may be taken
        // from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "sparkle-audio-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "assets/sfx/bgs");
        // One byte is enough: the tests need the file to be found, not decoded.
        std::ofstream(root / "assets/sfx/arrow.mp3") << "a";
        std::ofstream(root / "assets/sfx/bgs/BG Music.mp3") << "m";
        FileUtils::getInstance().setResourceRoot(root.string());
        // With this path "sfx/arrow.mp3" resolves to root/assets/sfx/arrow.mp3, the same path that
        // full() builds.
        FileUtils::getInstance().addSearchPath("assets");
        // The trace test expects its first effect to have handle 1, so each test has to start from
        // a fresh engine.
        audio().reset();
    }
    void TearDown() override {
        audio().reset();
        FileUtils::getInstance().setResourceRoot("");
        fs::remove_all(root);
    }

    static AudioEngine& audio() { return AudioEngine::getInstance(); }
    // The cast is unchecked. It holds after reset() and after the setBackend() call below, since
    // both leave a recording backend in place.
    static RecordingAudioBackend& recorder() {
        return static_cast<RecordingAudioBackend&>(audio().backend());
    }
    std::string full(const std::string& name) const { return (root / "assets" / name).string(); }

    fs::path root;
};

TEST_F(AudioEngineTest, EachCallIsTracedWithTheNameTheGameGave) {
    EventTraceCapture trace;
    audio().setBackgroundMusicVolume(0.6f);
    audio().setEffectsVolume(1.0f);
    audio().playBackgroundMusic("sfx/bgs/BG Music.mp3", true);
    audio().preloadEffect("sfx/arrow.mp3");
    const unsigned handle = audio().playEffect("sfx/arrow.mp3");
    audio().playEffect("sfx/arrow.mp3", true);
    audio().stopEffect(handle);
    audio().stopAllEffects();
    audio().stopBackgroundMusic(true);
    // Flags are written as 0 or 1, and a whole volume has no decimals: 1.0f gives "1".
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{
                                 "volume music 0.6",
                                 "volume effects 1",
                                 "music \"sfx/bgs/BG Music.mp3\" loop=1",
                                 "effect-preload \"sfx/arrow.mp3\"",
                                 "effect \"sfx/arrow.mp3\" loop=0",
                                 "effect \"sfx/arrow.mp3\" loop=1",
                                 "effect-stop 1",
                                 "effect-stop-all",
                                 "music-stop release=1",
                             }));
}

TEST_F(AudioEngineTest, BackendPlaysFullPathsUnderDistinctHandles) {
    const unsigned first = audio().playEffect("sfx/arrow.mp3");
    const unsigned second = audio().playEffect("sfx/arrow.mp3", true);
    EXPECT_GT(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(
        recorder().playingEffects(),
        (std::map<unsigned, std::string>{{first, full("sfx/arrow.mp3")}, {second, full("sfx/arrow.mp3")}}));
    audio().stopEffect(second);
    EXPECT_EQ(recorder().playingEffects().count(second), 0u);
    audio().stopAllEffects();
    EXPECT_TRUE(recorder().playingEffects().empty());
}

// A long headless run plays effects by the hundred thousand: what the backend keeps stays small.
TEST_F(AudioEngineTest, TheRecordingBackendKeepsOnlyTheLatestCallsAndEffects) {
    unsigned last = 0;
    for (int i = 0; i < 100000; ++i) {
        last = audio().playEffect("sfx/arrow.mp3");
    }
    // The range leaves room to trim old calls in batches: the log may grow to twice KEPT_CALLS but
    // still holds at least KEPT_CALLS here.
    EXPECT_LE(recorder().calls().size(), 2 * RecordingAudioBackend::KEPT_CALLS);
    EXPECT_GE(recorder().calls().size(), RecordingAudioBackend::KEPT_CALLS);
    EXPECT_EQ(recorder().calls().back(),
              "playEffect " + std::to_string(last) + " " + full("sfx/arrow.mp3") + " loop=0");
    EXPECT_EQ(recorder().playingEffects().size(), RecordingAudioBackend::MAX_PLAYING_EFFECTS);
    // The map is ordered by handle, so its last key is the newest effect: the cap must push out
    // older ones, not refuse new ones.
    EXPECT_EQ(recorder().playingEffects().rbegin()->first, last);
}

TEST_F(AudioEngineTest, MissingFileIsLoggedAndStillGivesAHandle) {
    LogCapture log;
    EventTraceCapture trace;
    const unsigned handle = audio().playEffect("sfx/none.mp3");
    audio().playBackgroundMusic("sfx/bgs/none.mp3", true);
    EXPECT_GT(handle, 0u);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(recorder().playingEffects().empty());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"audio file not found: sfx/none.mp3",
                                                     "audio file not found: sfx/bgs/none.mp3"}));
    // The trace tells what the game asked for, so both calls appear although neither file was
    // found.
    EXPECT_EQ(trace.lines().size(), 2u);
    audio().stopEffect(handle); // stopping what never played is harmless
}

TEST_F(AudioEngineTest, MusicStateFollowsPlayPauseAndStop) {
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().playBackgroundMusic("sfx/bgs/BG Music.mp3", true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(recorder().musicPath(), full("sfx/bgs/BG Music.mp3"));
    audio().pauseBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().resumeBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().stopBackgroundMusic(true);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(recorder().musicPath(), "");
}

TEST_F(AudioEngineTest, VolumesAreClampedAndKeptAcrossBackends) {
    // The last pair matters beyond clamping: it leaves the effects volume at 0 for the backend
    // swap below.
    const std::pair<float, float> cases[] = {{0.6f, 0.6f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {0.0f, 0.0f}};
    for (const auto& [given, kept] : cases) {
        audio().setBackgroundMusicVolume(given);
        audio().setEffectsVolume(given);
        EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), kept) << given;
        EXPECT_FLOAT_EQ(audio().getEffectsVolume(), kept) << given;
    }
    audio().setBackgroundMusicVolume(0.6f);
    // The new backend is handed both kept volumes at once: music was set back to 0.6, effects
    // still stand at 0 from the last case. recorder() is called again afterwards because the old
    // backend has been replaced.
    audio().setBackend(std::make_unique<RecordingAudioBackend>());
    EXPECT_EQ(recorder().calls(), (std::vector<std::string>{"setMusicVolume 0.6", "setEffectsVolume 0"}));
}

} // namespace
} // namespace sparkle

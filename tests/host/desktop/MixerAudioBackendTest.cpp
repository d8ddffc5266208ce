// Real sound through SDL2_mixer, on SDL's dummy audio driver: the game's own MP3s decode and
// play, volumes apply, and stopping by handle stops only that effect.

#include "host/desktop/MixerAudioBackend.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

using namespace sparkle;

namespace {

// The trailing slash matters, because the tests append relative paths such as "bgs/BG Music.mp3"
// directly to this string.
const std::string sounds = std::string(SPARKLE_ASSETS) + "/assets/sfx/";

class MixerAudioBackendTest : public ::testing::Test {
protected:
    // Runs once, before the suite's first test builds a backend. The last argument makes setenv
    // overwrite a value already in the environment. The variable belongs to the whole process, so
    // a test that changes it has to put "dummy" back.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

} // namespace

TEST_F(MixerAudioBackendTest, PlaysMusicAndEffectsWithVolumes) {
    MixerAudioBackend backend;
    ASSERT_TRUE(backend.isOpen());

    ASSERT_TRUE(backend.playMusic(sounds + "bgs/BG Music.mp3", true));
    EXPECT_TRUE(backend.isMusicPlaying());
    backend.setMusicVolume(0.5f);
    // The tolerance leaves room for rounding to SDL2_mixer's integer scale of 0 to 128, where one
    // step is about 0.008. Zero has to come back exactly.
    EXPECT_NEAR(backend.musicVolume(), 0.5f, 0.01f);
    backend.setMusicVolume(0);
    EXPECT_EQ(backend.musicVolume(), 0);
    // Music goes on at volume 0: muting never stops it.
    EXPECT_TRUE(backend.isMusicPlaying());

    ASSERT_TRUE(backend.preloadEffect(sounds + "spa/p1_p2_p4_shower.mp3"));
    // The caller picks the handles. Effect 1 is looped so that it cannot run out by itself, which
    // means the silence checked further down comes from stopEffect(1).
    ASSERT_TRUE(backend.playEffect(1, sounds + "spa/p1_p2_p4_shower.mp3", true));
    ASSERT_TRUE(backend.playEffect(2, sounds + "common/menu-item-click.mp3", false));
    EXPECT_TRUE(backend.isEffectPlaying(1));
    EXPECT_TRUE(backend.isEffectPlaying(2));
    backend.setEffectsVolume(0.25f);
    EXPECT_EQ(backend.effectsVolume(), 0.25f);

    backend.stopEffect(1);
    EXPECT_FALSE(backend.isEffectPlaying(1));
    // Effect 2 plays once, so this holds only while the click outlasts the few calls since it was
    // started.
    EXPECT_TRUE(backend.isEffectPlaying(2));
    // A looped effect keeps playing long past its own length.
    ASSERT_TRUE(backend.playEffect(3, sounds + "spa/p1_p2_p4_shower.mp3", true));
    SDL_Delay(50);
    EXPECT_TRUE(backend.isEffectPlaying(3));
    backend.stopAllEffects();
    EXPECT_FALSE(backend.isEffectPlaying(3));

    backend.stopMusic(true);
    EXPECT_FALSE(backend.isMusicPlaying());
}

TEST_F(MixerAudioBackendTest, BrokenFilesAreRefusedQuietly) {
    MixerAudioBackend backend;
    ASSERT_TRUE(backend.isOpen());
    EXPECT_FALSE(backend.playEffect(1, sounds + "no such sound.mp3", false));
    EXPECT_FALSE(backend.playMusic(sounds + "no such music.mp3", true));
    // Not a sound at all.
    EXPECT_FALSE(backend.playEffect(2, std::string(SPARKLE_ASSETS) + "/assets/app.csv", false));
    // A refused effect must not leave its handle marked as playing.
    EXPECT_FALSE(backend.isEffectPlaying(1));
    // Stopping a handle that was never started has to be harmless; reaching the end of the test is
    // the check.
    backend.stopEffect(99);
}

TEST_F(MixerAudioBackendTest, WithoutAnAudioDeviceOneLineSaysTheGamePlaysSilently) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Capturing starts before the backend is built, so that a line written by its constructor is
    // counted too.
    LogCapture log;
    {
        auto backend = std::make_unique<MixerAudioBackend>();
        // This has to be asked before the move below, which leaves the pointer null.
        EXPECT_FALSE(backend->isOpen());
        AudioEngine& audio = AudioEngine::getInstance();
        audio.setBackend(std::move(backend));
        // With this root and search path the relative names below point at the same files the
        // first test plays, so the single log line is not about a missing file.
        FileUtils::getInstance().setResourceRoot(SPARKLE_ASSETS);
        FileUtils::getInstance().setSearchPaths({"assets"});
        audio.preloadBackgroundMusic("sfx/bgs/BG Music.mp3");
        audio.playBackgroundMusic("sfx/bgs/BG Music.mp3", true);
        // Three rounds would expose a message logged per call, since the total would then exceed
        // one.
        for (int i = 0; i < 3; ++i) {
            audio.preloadEffect("sfx/common/menu-item-click.mp3");
            audio.playEffect("sfx/common/menu-item-click.mp3");
        }
        audio.pauseBackgroundMusic();
        audio.resumeBackgroundMusic();
        // The engine is a singleton that outlives this test, so the backend is taken out while the
        // log is still being captured.
        audio.setBackend(nullptr);
    }
    // The suite setup does not run again, so the driver is restored by hand for later tests.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    FileUtils::getInstance().setSearchPaths({""});
    FileUtils::getInstance().setResourceRoot("");
    // Stops the test unless there is exactly one line, because front() on an empty list is
    // undefined. The failure message guards its own back() call for the same reason.
    ASSERT_EQ(log.lines().size(), 1u) << (log.lines().empty() ? "" : log.lines().back());
    EXPECT_NE(log.lines().front().find("plays silently"), std::string::npos) << log.lines().front();
}

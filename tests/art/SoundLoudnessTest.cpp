// How loud the generated sounds are heard: every MP3 read back with the game's own decoder
// (SDL2_mixer, on SDL's dummy audio driver, in the format the game opens the device with), its
// loudness at its group's target and no peak past the limit; and the measure and the levelling
// that the generator uses.

#include "sound/Loudness.h"
#include "sound/VoiceLines.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using art::sound::Pcm;

const fs::path assetsRoot = fs::path(SPARKLE_ASSETS) / "assets";
constexpr int kRate = 44100;
constexpr double kMusicVolume = 0.6; // the game's music volume

std::vector<std::string> checklistSounds() {
    std::ifstream in(fs::path(SPARKLE_SOURCE_DIR) / "art" / "resources.txt");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("sfx/", 0) == 0 && line.size() > 4 && line.compare(line.size() - 4, 4, ".mp3") == 0) {
            names.push_back(line);
        }
    }
    return names;
}

class SoundLoudness : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        open = SDL_Init(SDL_INIT_AUDIO) == 0 && (Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) != 0 &&
               Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }

    // The file as the game plays it: decoded into the device's format (16-bit stereo).
    static std::optional<Pcm> decode(const std::string& name) {
        Mix_Chunk* chunk = Mix_LoadWAV((assetsRoot / name).string().c_str());
        if (!chunk) {
            return std::nullopt;
        }
        Pcm pcm;
        pcm.rate = kRate;
        pcm.channels = 2;
        const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
        pcm.samples.reserve(chunk->alen / 2);
        for (Uint32 i = 0; i < chunk->alen / 2; ++i) {
            pcm.samples.push_back(samples[i] / 32768.0f);
        }
        Mix_FreeChunk(chunk);
        return pcm;
    }

    static inline bool open = false;
};

enum class Group { Voice, Effect, Music };

TEST_F(SoundLoudness, EveryFileSitsAtItsGroupsLoudnessAndNoneClips) {
    ASSERT_TRUE(open) << SDL_GetError();
    const auto& voices = art::sound::voiceClips();
    const std::set<std::string> voiceSet(voices.begin(), voices.end());
    const std::map<Group, std::pair<const char*, double>> groups{
        {Group::Voice, {"voices", art::sound::VOICE_LOUDNESS}},
        {Group::Effect, {"effects", art::sound::EFFECT_LOUDNESS}},
        {Group::Music, {"music", art::sound::MUSIC_LOUDNESS}},
    };
    std::map<Group, std::pair<double, double>> range; // quietest, loudest
    const auto sounds = checklistSounds();
    ASSERT_GT(sounds.size(), 40u);
    for (const std::string& name : sounds) {
        const Group group = voiceSet.count(name)             ? Group::Voice
                            : name.rfind("sfx/bgs/", 0) == 0 ? Group::Music
                                                             : Group::Effect;
        const auto pcm = decode(name);
        ASSERT_TRUE(pcm) << name << ": " << Mix_GetError();
        const double loudness = art::sound::loudnessOf(*pcm);
        const double peak = art::sound::truePeakOf(*pcm);
        EXPECT_NEAR(loudness, groups.at(group).second, 1.0) << name;
        EXPECT_LE(peak, art::sound::TRUE_PEAK_LIMIT) << name;
        auto [it, fresh] = range.try_emplace(group, loudness, loudness);
        it->second = {std::min(it->second.first, loudness), std::max(it->second.second, loudness)};
    }
    for (const auto& [group, span] : range) {
        std::printf("%-8s %6.1f .. %6.1f LUFS (target %.0f)\n", groups.at(group).first, span.first,
                    span.second, groups.at(group).second);
    }
    ASSERT_EQ(range.size(), 3u);
    // At the game's music volume the loudest music stays well under the quietest voice.
    EXPECT_LT(range[Group::Music].second + 20 * std::log10(kMusicVolume), range[Group::Voice].first - 3);
}

Pcm tone(double seconds, double hz, double amplitude, int channels = 1) {
    Pcm pcm;
    pcm.channels = channels;
    const size_t frames = static_cast<size_t>(seconds * pcm.rate);
    for (size_t i = 0; i < frames; ++i) {
        const auto s = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * i / pcm.rate));
        for (int c = 0; c < channels; ++c) {
            pcm.samples.push_back(s);
        }
    }
    return pcm;
}

TEST(Loudness, AShortClickIsMeasuredOverTheBlockThatHoldsIt) {
    // A 100 ms tone carries a quarter of the energy of a 400 ms one: 6 LU less.
    const double block = art::sound::loudnessOf(tone(0.4, 1000, 0.5));
    EXPECT_NEAR(art::sound::loudnessOf(tone(0.1, 1000, 0.5)), block - 6.02, 0.1);
    EXPECT_EQ(art::sound::loudnessOf(tone(0.1, 1000, 0)), -std::numeric_limits<double>::infinity());
}

TEST(Loudness, AMonoSoundCountsAsPlayedOnBothSpeakers) {
    EXPECT_NEAR(art::sound::loudnessOf(tone(1, 1000, 0.3, 1)), art::sound::loudnessOf(tone(1, 1000, 0.3, 2)),
                0.01);
}

TEST(Loudness, LevellingReachesTheTargetAndKeepsThePeaksUnderTheLimit) {
    // A quiet tone with a sharp spike: scaled to the target, the spike would clip.
    Pcm spiky = tone(1.5, 440, 0.05);
    for (size_t i = 0; i < 40; ++i) {
        spiky.samples[30000 + i] = 0.9f;
    }
    const struct {
        const char* name;
        Pcm pcm;
        double target;
    } cases[] = {
        {"quiet tone", tone(1, 440, 0.01), -16},
        {"loud tone", tone(1, 440, 0.99), -20},
        {"spike", spiky, -16},
        {"click", tone(0.08, 2000, 0.2), -20},
    };
    for (const auto& c : cases) {
        Pcm pcm = c.pcm;
        art::sound::levelTo(pcm, c.target);
        EXPECT_NEAR(art::sound::loudnessOf(pcm), c.target, 0.3) << c.name;
        EXPECT_LE(art::sound::truePeakOf(pcm), art::sound::TRUE_PEAK_LIMIT - 0.5) << c.name;
        EXPECT_EQ(pcm.samples.size(), c.pcm.samples.size()) << c.name;
    }
}

} // namespace

// The sound side of the resource tree: voice clips, effects, music, particle emitters and their
// pictures, and the configuration table.

#include "core/Registry.h"
#include "core/WriteFile.h"
#include "sound/AppConfig.h"
#include "sound/Effects.h"
#include "sound/Loudness.h"
#include "sound/Music.h"
#include "sound/Particles.h"
#include "sound/Programs.h"
#include "sound/VoiceLines.h"

#include <string>

namespace art {

namespace {

// Constant bitrates, kilobits per second: speech and short effects are mono.
constexpr int voiceBitrate = 80;
constexpr int effectBitrate = 96;
constexpr int musicBitrate = 160;

// Joins by plain concatenation and adds no separator, so a slash between the two has to come from
// otherRoot: the paths written out below start without one.
std::string other(const std::string& path) {
    return otherRoot + path;
}

} // namespace

// Only fills the registry: speaking, synthesis and encoding sit inside the registered functions
// and run when one is called with its output path.
void addSoundArt(Registry& registry) {
    for (const std::string& clip : sound::voiceClips()) {
        // The clip's path is captured by value, so the function does not depend on the loop's
        // reference.
        registry.add(other(clip), [clip](const std::filesystem::path& file) {
            sound::encodeMp3AtLoudness(sound::speak(sound::spokenText(clip)), file, voiceBitrate,
                                       sound::VOICE_LOUDNESS);
        });
    }
    for (const sound::Effect& effect : sound::effects()) {
        registry.add(other(effect.path), [make = effect.make](const std::filesystem::path& file) {
            sound::encodeMp3AtLoudness(make(), file, effectBitrate, sound::EFFECT_LOUDNESS);
        });
    }
    // Both music tracks share one bitrate and loudness target, so neither stands out as louder.
    registry.add(other("sfx/bgs/BG Music.mp3"), [](const std::filesystem::path& file) {
        sound::encodeMp3AtLoudness(sound::backgroundMusic(), file, musicBitrate, sound::MUSIC_LOUDNESS);
    });
    registry.add(other("sfx/bgs/Show_music.mp3"), [](const std::filesystem::path& file) {
        sound::encodeMp3AtLoudness(sound::showMusic(), file, musicBitrate, sound::MUSIC_LOUDNESS);
    });

    for (const sound::ParticleFile& particles : sound::particleFiles()) {
        registry.add(other(particles.path), [emitter = particles.emitter](const std::filesystem::path& file) {
            sound::writeParticlePlist(file, emitter);
        });
    }
    for (const sound::ParticleTexture& texture : sound::particleTextures()) {
        // Goes under pictureRoot, unlike the rest, and `draw` is registered directly, so it takes
        // the output path itself.
        registry.add(pictureRoot + texture.path, texture.draw);
    }

    registry.add(other("app.csv"),
                 [](const std::filesystem::path& file) { writeFile(file, sound::appConfigCsv()); });
}

} // namespace art

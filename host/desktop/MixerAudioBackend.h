#pragma once
// Sound that is heard: the audio backend of the desktop host, on SDL2_mixer. MP3 music streams;
// effects are decoded once into chunks and played on mixer channels.

#include "engine/audio/AudioBackend.h"

#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace sparkle {

class MixerAudioBackend final : public AudioBackend {
public:
    // Opens the audio device. Without one (or without MP3 support) the backend stays silent and
    // says so once in the log; the game goes on.
    MixerAudioBackend();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    bool isOpen() const { return open_; }
    bool isEffectPlaying(unsigned handle) const;
    bool isMusicPlaying() const;
    float musicVolume() const;
    float effectsVolume() const;

    bool preloadMusic(const std::string& path) override;
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;

    bool preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    bool playEffect(unsigned handle, const std::string& path, bool loop) override;
    void stopEffect(unsigned handle) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;

private:
    Mix_Chunk* chunkFor(const std::string& path);
    Mix_Music* musicFor(const std::string& path);
    int channelOf(unsigned handle) const;

    bool open_ = false;
    float effectsVolume_ = 1.0f;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Mix_Music*> music_;
    std::string currentMusic_;
    // Which handle last started on each channel, so that stopping an old handle never stops the
    // effect that has since taken its channel.
    std::vector<unsigned> channelOwner_;
    std::map<unsigned, int> channelByHandle_;
};

} // namespace sparkle

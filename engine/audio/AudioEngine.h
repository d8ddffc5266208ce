#pragma once
// The audio engine the game calls: background music and sound effects with volumes, preloading
// and effect handles. Names are looked up through FileUtils, each call is written to the event
// trace, and the sound itself is left to the installed AudioBackend.

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace sparkle {

class AudioEngine {
public:
    static AudioEngine& getInstance();

    // Null puts a recording backend back. Volumes in force are handed to the new backend.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // Back to the start state: a fresh recording backend, volumes 1, no music, handles from 1.
    void reset();

    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return musicPlaying_ && !musicPaused_; }
    // Volumes are clamped to [0, 1].
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    // Always gives a handle above 0, even when the file is missing, so callers can stop it later.
    unsigned playEffect(const std::string& path, bool loop = false);
    void stopEffect(unsigned handle);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

private:
    AudioEngine();
    // The full path, or empty after logging that the file is missing.
    std::string resolve(const std::string& path) const;

    std::unique_ptr<AudioBackend> backend_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    unsigned lastHandle_ = 0;
};

} // namespace sparkle

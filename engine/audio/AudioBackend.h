#pragma once
// What actually makes sound. The audio engine resolves paths and keeps the handles; a backend
// only plays. The desktop plugs in a mixer; headless runs and tests use the recording one.

#include <string>

namespace sparkle {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Paths are full paths of existing files. Each returns false when the file cannot be used.
    virtual bool preloadMusic(const std::string& path) = 0;
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;

    virtual bool preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    // `handle` is chosen by the engine; the backend maps it to whatever it plays on.
    virtual bool playEffect(unsigned handle, const std::string& path, bool loop) = 0;
    virtual void stopEffect(unsigned handle) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

} // namespace sparkle

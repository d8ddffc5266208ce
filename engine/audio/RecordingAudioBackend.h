#pragma once
// A backend that plays nothing and remembers what it was asked, for headless runs and tests.

#include "engine/audio/AudioBackend.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace sparkle {

class RecordingAudioBackend : public AudioBackend {
public:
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

    // The last few thousand calls (at least KEPT_CALLS), one line each, e.g.
    // "playEffect 1 /res/a.mp3 loop=0".
    static constexpr size_t KEPT_CALLS = 4096;
    const std::vector<std::string>& calls() const { return calls_; }
    const std::string& musicPath() const { return musicPath_; }
    // Effects started and not stopped since, by handle: the latest MAX_PLAYING_EFFECTS.
    static constexpr size_t MAX_PLAYING_EFFECTS = 32;
    const std::map<unsigned, std::string>& playingEffects() const { return playing_; }
    const std::set<std::string>& loadedEffects() const { return loaded_; }

private:
    void record(std::string call);

    std::vector<std::string> calls_;
    std::string musicPath_;
    std::map<unsigned, std::string> playing_;
    std::set<std::string> loaded_;
};

} // namespace sparkle

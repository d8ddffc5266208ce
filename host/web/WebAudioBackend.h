#pragma once
// Sound in the browser: effects are decoded by Web Audio once and played from their buffers;
// music streams through the page's audio element from the same file on the server. Browsers let
// a page make sound only after the player has touched it: until then effects are dropped, the
// music waits, and the page shows a sound-on hint (host/web/page/sparkle.js does the playing).

#include "engine/audio/AudioBackend.h"

#include <string>

namespace sparkle {

class WebAudioBackend final : public AudioBackend {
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
};

} // namespace sparkle

/*
 * Sits between the game and whatever makes the sound. A typical call writes a trace line, turns
 * the given name into a full path through FileUtils and passes that path to the backend held in
 * backend_; a name that resolves to nothing goes no further. The trace line comes before the
 * lookup, so it shows what was asked for even when no sound results. Volumes are kept here as well
 * as sent on, so they survive a change of backend.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/EventTrace.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>

namespace sparkle {
namespace {

// NaN counts as silence.
float clampVolume(float volume) {
    // The test is false for NaN as well as for zero and below, so all of these give 0, while 1.5
    // is cut to 1 and 0.4 passes unchanged.
    return volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

std::string loopDetails(const std::string& path, bool loop) {
    return EventTrace::quoted(path) + (loop ? " loop=1" : " loop=0");
}

} // namespace

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine instance;
    return instance;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<RecordingAudioBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // backend_ is never left null, which the other methods rely on when they call through it
    // unchecked.
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::reset() {
    // No volume calls are made on the new backend, so its list of calls starts out empty.
    backend_ = std::make_unique<RecordingAudioBackend>();
    musicVolume_ = 1.0f;
    effectsVolume_ = 1.0f;
    musicPlaying_ = false;
    musicPaused_ = false;
    lastHandle_ = 0;
}

std::string AudioEngine::resolve(const std::string& path) const {
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) {
        log("audio file not found: %s", path.c_str());
    }
    return full;
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    EventTrace::record("music-preload", EventTrace::quoted(path));
    const std::string full = resolve(path);
    if (!full.empty() && !backend_->preloadMusic(full)) {
        log("cannot load music: %s", full.c_str());
    }
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    EventTrace::record("music", loopDetails(path, loop));
    musicPaused_ = false;
    const std::string full = resolve(path);
    if (full.empty()) {
        musicPlaying_ = false;
        return;
    }
    musicPlaying_ = backend_->playMusic(full, loop);
    if (!musicPlaying_) {
        log("cannot play music: %s", full.c_str());
    }
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    EventTrace::record("music-stop", releaseData ? "release=1" : "release=0");
    backend_->stopMusic(releaseData);
    musicPlaying_ = false;
    musicPaused_ = false;
}

void AudioEngine::pauseBackgroundMusic() {
    EventTrace::record("music-pause");
    backend_->pauseMusic();
    // Only music that is playing can become paused, so a pause with nothing playing leaves both
    // flags false.
    musicPaused_ = musicPlaying_;
}

void AudioEngine::resumeBackgroundMusic() {
    EventTrace::record("music-resume");
    backend_->resumeMusic();
    musicPaused_ = false;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    EventTrace::record("volume", formatString("music %g", static_cast<double>(musicVolume_)));
    backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::preloadEffect(const std::string& path) {
    EventTrace::record("effect-preload", EventTrace::quoted(path));
    const std::string full = resolve(path);
    if (!full.empty() && !backend_->preloadEffect(full)) {
        log("cannot load sound: %s", full.c_str());
    }
}

void AudioEngine::unloadEffect(const std::string& path) {
    EventTrace::record("effect-unload", EventTrace::quoted(path));
    // Looked up directly instead of through resolve(), so unloading a file that cannot be found
    // logs nothing.
    const std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (!full.empty()) {
        backend_->unloadEffect(full);
    }
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop) {
    EventTrace::record("effect", loopDetails(path, loop));
    // The number is used up before the lookup, so a missing file still costs one: if the first
    // effect is missing its caller gets 1, and the next effect gets 2.
    const unsigned handle = ++lastHandle_;
    const std::string full = resolve(path);
    if (!full.empty() && !backend_->playEffect(handle, full, loop)) {
        log("cannot play sound: %s", full.c_str());
    }
    return handle;
}

void AudioEngine::stopEffect(unsigned handle) {
    EventTrace::record("effect-stop", std::to_string(handle));
    // This may be a handle whose file was not found, so a backend has to accept handles it has not
    // seen.
    backend_->stopEffect(handle);
}

void AudioEngine::stopAllEffects() {
    EventTrace::record("effect-stop-all");
    backend_->stopAllEffects();
}

void AudioEngine::pauseAllEffects() {
    EventTrace::record("effect-pause-all");
    backend_->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    EventTrace::record("effect-resume-all");
    backend_->resumeAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    // Clamped first so that the trace, the getter and the backend all see the same number.
    effectsVolume_ = clampVolume(volume);
    EventTrace::record("volume", formatString("effects %g", static_cast<double>(effectsVolume_)));
    backend_->setEffectsVolume(effectsVolume_);
}

} // namespace sparkle

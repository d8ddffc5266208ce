/*
 * Stands in for a real player by answering every load or play request with success and appending a
 * line of text to one ordered list. Beside that list it keeps the current music path, the effects
 * playing by handle and the set of loaded effects. Pause, resume and volume calls change none of
 * these and leave only their line.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/base/Log.h"

namespace sparkle {

bool RecordingAudioBackend::preloadMusic(const std::string& path) {
    calls_.push_back("preloadMusic " + path);
    return true;
}

bool RecordingAudioBackend::playMusic(const std::string& path, bool loop) {
    calls_.push_back(formatString("playMusic %s loop=%d", path.c_str(), loop ? 1 : 0));
    musicPath_ = path;
    return true;
}

void RecordingAudioBackend::stopMusic(bool releaseData) {
    calls_.push_back(formatString("stopMusic release=%d", releaseData ? 1 : 0));
    // The path is cleared whichever way releaseData is set; the flag shows up only in the recorded
    // line.
    musicPath_.clear();
}

void RecordingAudioBackend::pauseMusic() {
    calls_.push_back("pauseMusic");
}
void RecordingAudioBackend::resumeMusic() {
    calls_.push_back("resumeMusic");
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    calls_.push_back(formatString("setMusicVolume %g", static_cast<double>(volume)));
}

bool RecordingAudioBackend::preloadEffect(const std::string& path) {
    calls_.push_back("preloadEffect " + path);
    loaded_.insert(path);
    return true;
}

void RecordingAudioBackend::unloadEffect(const std::string& path) {
    calls_.push_back("unloadEffect " + path);
    loaded_.erase(path);
}

bool RecordingAudioBackend::playEffect(unsigned handle, const std::string& path, bool loop) {
    calls_.push_back(formatString("playEffect %u %s loop=%d", handle, path.c_str(), loop ? 1 : 0));
    // Playing counts as loading, so an effect that was not preloaded still joins the set, and
    // stays there after it stops until unloadEffect() removes it.
    loaded_.insert(path);
    playing_[handle] = path;
    return true;
}

void RecordingAudioBackend::stopEffect(unsigned handle) {
    calls_.push_back(formatString("stopEffect %u", handle));
    // Erasing an unknown handle does nothing, but the call has been recorded all the same.
    playing_.erase(handle);
}

void RecordingAudioBackend::stopAllEffects() {
    calls_.push_back("stopAllEffects");
    playing_.clear();
}

void RecordingAudioBackend::pauseAllEffects() {
    calls_.push_back("pauseAllEffects");
}
void RecordingAudioBackend::resumeAllEffects() {
    calls_.push_back("resumeAllEffects");
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    calls_.push_back(formatString("setEffectsVolume %g", static_cast<double>(volume)));
}

} // namespace sparkle

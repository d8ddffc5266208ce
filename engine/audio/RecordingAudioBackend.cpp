/*
 * Turns each audio request into one line of text and reports success without opening a file or
 * making a sound. Every override passes through record() first; those that start, stop, load or
 * unload something then also update the music path, the playing effects or the loaded set.
 * Pausing, resuming and volume changes leave only their line.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/base/Log.h"

#include <cstddef>
#include <utility>

namespace sparkle {

void RecordingAudioBackend::record(std::string call) {
    // A long run (the monkey, a player without a sound device) must not keep every call: the
    // older half goes once the list is full.
    if (calls_.size() >= 2 * KEPT_CALLS) {
        // At 8192 entries the newest 4096 stay and the push below makes 4097, so an index into
        // calls() may not hold across calls.
        calls_.erase(calls_.begin(), calls_.end() - static_cast<std::ptrdiff_t>(KEPT_CALLS));
    }
    calls_.push_back(std::move(call));
}

bool RecordingAudioBackend::preloadMusic(const std::string& path) {
    record("preloadMusic " + path);
    return true;
}

bool RecordingAudioBackend::playMusic(const std::string& path, bool loop) {
    record(formatString("playMusic %s loop=%d", path.c_str(), loop ? 1 : 0));
    musicPath_ = path;
    return true;
}

void RecordingAudioBackend::stopMusic(bool releaseData) {
    record(formatString("stopMusic release=%d", releaseData ? 1 : 0));
    musicPath_.clear();
}

void RecordingAudioBackend::pauseMusic() {
    record("pauseMusic");
}
void RecordingAudioBackend::resumeMusic() {
    record("resumeMusic");
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    // %g drops trailing zeros: 1.0f is recorded as "setMusicVolume 1".
    record(formatString("setMusicVolume %g", static_cast<double>(volume)));
}

bool RecordingAudioBackend::preloadEffect(const std::string& path) {
    record("preloadEffect " + path);
    loaded_.insert(path);
    return true;
}

void RecordingAudioBackend::unloadEffect(const std::string& path) {
    record("unloadEffect " + path);
    // Entries in playing_ stay, so an unloaded effect can still be listed as playing.
    loaded_.erase(path);
}

bool RecordingAudioBackend::playEffect(unsigned handle, const std::string& path, bool loop) {
    record(formatString("playEffect %u %s loop=%d", handle, path.c_str(), loop ? 1 : 0));
    // Playing counts as loading, even without a preload.
    loaded_.insert(path);
    playing_[handle] = path;
    // Nothing here ever finishes on its own: as on a mixer's channels, the oldest gives way.
    while (playing_.size() > MAX_PLAYING_EFFECTS) {
        // The map is sorted by handle, so the lowest goes first; that is the oldest only while
        // handles rise. With 1 to 32 playing, handle 33 pushes out 1.
        playing_.erase(playing_.begin());
    }
    return true;
}

void RecordingAudioBackend::stopEffect(unsigned handle) {
    record(formatString("stopEffect %u", handle));
    playing_.erase(handle);
}

void RecordingAudioBackend::stopAllEffects() {
    record("stopAllEffects");
    playing_.clear();
}

void RecordingAudioBackend::pauseAllEffects() {
    record("pauseAllEffects");
}
void RecordingAudioBackend::resumeAllEffects() {
    record("resumeAllEffects");
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    record(formatString("setEffectsVolume %g", static_cast<double>(volume)));
}

} // namespace sparkle

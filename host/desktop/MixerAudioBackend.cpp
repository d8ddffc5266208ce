/*
 * Plays music and effects through SDL_mixer, keeping decoded data cached by path until it is
 * released or the backend is destroyed. The constructor either opens everything or leaves `open_`
 * false, and the calls that reach the mixer depend on that flag or on maps that stay empty without
 * a device. Effects are known to callers by handle and to the mixer by channel; two tables link
 * them, and `channelOf` resolves a handle only while both agree. Mixer data is owned here, so
 * playback is halted before a chunk or a piece of music is freed.
 */
#include "host/desktop/MixerAudioBackend.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace sparkle {

namespace {

// Sizes both the mixer's channels and `channelOwner_`, so a channel number can index the table
// directly.
constexpr int channelCount = 32;

// Clamps first, so out-of-range input cannot leave the mixer's scale: 0.5 becomes 64 of 128, and
// 1.7 becomes 128.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

// Each failed step undoes the ones before it, in reverse order, because the destructor does
// nothing unless `open_` was set.
MixerAudioBackend::MixerAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no audio device (%s); the game plays silently", SDL_GetError());
        return;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        log("audio: no MP3 decoder (%s); the game plays silently", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: cannot open the audio device (%s); the game plays silently", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(channelCount);
    // Zero marks a channel that no handle has started on yet.
    channelOwner_.assign(channelCount, 0);
    open_ = true;
}

MixerAudioBackend::~MixerAudioBackend() {
    if (!open_) {
        return;
    }
    // Channels and music stop first, since they still read the data freed below; the device closes
    // only after that.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : chunks_) {
        Mix_FreeChunk(chunk);
    }
    for (auto& [path, music] : music_) {
        Mix_FreeMusic(music);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Loads on first use and returns the cached chunk afterwards. A failed load is not cached, so the
// next request tries the file again.
Mix_Chunk* MixerAudioBackend::chunkFor(const std::string& path) {
    if (!open_) {
        return nullptr;
    }
    auto found = chunks_.find(path);
    if (found != chunks_.end()) {
        return found->second;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        log("audio: cannot decode %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_[path] = chunk;
    return chunk;
}

Mix_Music* MixerAudioBackend::musicFor(const std::string& path) {
    if (!open_) {
        return nullptr;
    }
    auto found = music_.find(path);
    if (found != music_.end()) {
        return found->second;
    }
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        log("audio: cannot decode %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    music_[path] = music;
    return music;
}

// Without a device the game plays silently: the one line at start says so, and every sound
// after it "succeeds" without a line of its own.
bool MixerAudioBackend::preloadMusic(const std::string& path) {
    if (!open_) {
        return true;
    }
    return musicFor(path) != nullptr;
}

bool MixerAudioBackend::playMusic(const std::string& path, bool loop) {
    if (!open_) {
        return true;
    }
    Mix_Music* music = musicFor(path);
    // The music call counts plays, so 1 means once and -1 means endlessly.
    if (!music || Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        return false;
    }
    // Set only after a successful start, so that `stopMusic` knows which cache entry to release.
    currentMusic_ = path;
    return true;
}

// With `releaseData` the current piece also leaves the cache, and playing it again reloads the
// file. Music that was only preloaded stays cached.
void MixerAudioBackend::stopMusic(bool releaseData) {
    if (!open_) {
        return;
    }
    Mix_HaltMusic();
    if (releaseData && !currentMusic_.empty()) {
        auto found = music_.find(currentMusic_);
        if (found != music_.end()) {
            Mix_FreeMusic(found->second);
            music_.erase(found);
        }
    }
    currentMusic_.clear();
}

void MixerAudioBackend::pauseMusic() {
    if (open_) {
        Mix_PauseMusic();
    }
}

void MixerAudioBackend::resumeMusic() {
    if (open_) {
        Mix_ResumeMusic();
    }
}

void MixerAudioBackend::setMusicVolume(float volume) {
    if (open_) {
        Mix_VolumeMusic(mixerVolume(volume));
    }
}

bool MixerAudioBackend::preloadEffect(const std::string& path) {
    if (!open_) {
        return true;
    }
    return chunkFor(path) != nullptr;
}

// Needs no `open_` check: without a device nothing is ever put in `chunks_`.
void MixerAudioBackend::unloadEffect(const std::string& path) {
    auto found = chunks_.find(path);
    if (found == chunks_.end()) {
        return;
    }
    // A chunk must not be freed while a channel still plays it.
    for (int channel = 0; channel < channelCount; ++channel) {
        if (Mix_GetChunk(channel) == found->second) {
            Mix_HaltChannel(channel);
        }
    }
    Mix_FreeChunk(found->second);
    chunks_.erase(found);
}

bool MixerAudioBackend::playEffect(unsigned handle, const std::string& path, bool loop) {
    if (!open_) {
        return true;
    }
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) {
        return false;
    }
    // The effect call counts repeats, not plays, so 0 means once here. The first -1 lets the mixer
    // pick a free channel.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= channelCount) {
        log("audio: no free channel for %s", path.c_str());
        return false;
    }
    Mix_Volume(channel, mixerVolume(effectsVolume_));
    // Drops the previous owner's entry. If handle 7 finished on channel 3 and handle 9 now gets
    // it, 7 no longer resolves and stopping it cannot cut off 9.
    if (channelOwner_[channel] != 0) {
        channelByHandle_.erase(channelOwner_[channel]);
    }
    channelOwner_[channel] = handle;
    channelByHandle_[handle] = channel;
    return true;
}

// Gives -1 for a handle that never started or has lost its channel. A finished effect still
// resolves until its channel is reused.
int MixerAudioBackend::channelOf(unsigned handle) const {
    auto found = channelByHandle_.find(handle);
    if (found == channelByHandle_.end() || channelOwner_[found->second] != handle) {
        return -1;
    }
    return found->second;
}

bool MixerAudioBackend::isEffectPlaying(unsigned handle) const {
    const int channel = channelOf(handle);
    // `Mix_Playing` is needed because a resolved handle may already have finished.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

bool MixerAudioBackend::isMusicPlaying() const {
    return open_ && Mix_PlayingMusic() != 0;
}

float MixerAudioBackend::musicVolume() const {
    // Passing -1 reads the volume without changing it.
    return open_ ? static_cast<float>(Mix_VolumeMusic(-1)) / MIX_MAX_VOLUME : 0.0f;
}

float MixerAudioBackend::effectsVolume() const {
    return effectsVolume_;
}

void MixerAudioBackend::stopEffect(unsigned handle) {
    const int channel = channelOf(handle);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
    }
}

void MixerAudioBackend::stopAllEffects() {
    if (open_) {
        Mix_HaltChannel(-1);
    }
}

void MixerAudioBackend::pauseAllEffects() {
    if (open_) {
        Mix_Pause(-1);
    }
}

void MixerAudioBackend::resumeAllEffects() {
    if (open_) {
        Mix_Resume(-1);
    }
}

void MixerAudioBackend::setEffectsVolume(float volume) {
    // Stored even without a device; `playEffect` applies the stored value to each channel it
    // starts.
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) {
        Mix_Volume(-1, mixerVolume(effectsVolume_));
    }
}

} // namespace sparkle

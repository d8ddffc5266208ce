/*
 * Forwards music and effect operations to the page's JavaScript player, each as an operation name
 * plus one fixed set of arguments. Every method goes through call(), which fills in the arguments
 * an operation leaves out and turns the page's 1 or 0 into a bool. No state is kept on this side:
 * an effect is addressed by the handle its caller chose.
 */
#include "host/web/WebAudioBackend.h"

#include <emscripten.h>

namespace sparkle {
namespace {

// The page's player (page/sparkle.js) keeps the buffers, sources and the audio element; a path
// here is the file's path in the page's file system, which mirrors the site's tree.
EM_JS(int, webAudioCall, (const char* what, const char* path, int handle, int loop, double volume), {
    return SparkleWeb.audio(UTF8ToString(what), path ? UTF8ToString(path) : "", handle, loop, volume) ? 1 : 0;
});

// The call is synchronous and UTF8ToString copies the text, so the strings need to live only until
// it returns.
bool call(const char* what, const std::string& path = {}, unsigned handle = 0, bool loop = false,
          float volume = 0) {
    return webAudioCall(what, path.c_str(), static_cast<int>(handle), loop ? 1 : 0, volume) != 0;
}

} // namespace

bool WebAudioBackend::preloadMusic(const std::string& path) {
    return call("preloadMusic", path);
}
bool WebAudioBackend::playMusic(const std::string& path, bool loop) {
    return call("playMusic", path, 0, loop);
}
void WebAudioBackend::stopMusic(bool releaseData) {
    // The release flag travels in the `loop` argument, so the page has to read that argument
    // differently for "stopMusic".
    call("stopMusic", {}, 0, releaseData);
}
void WebAudioBackend::pauseMusic() {
    call("pauseMusic");
}
void WebAudioBackend::resumeMusic() {
    call("resumeMusic");
}
void WebAudioBackend::setMusicVolume(float volume) {
    call("setMusicVolume", {}, 0, false, volume);
}
bool WebAudioBackend::preloadEffect(const std::string& path) {
    return call("preloadEffect", path);
}
void WebAudioBackend::unloadEffect(const std::string& path) {
    call("unloadEffect", path);
}
bool WebAudioBackend::playEffect(unsigned handle, const std::string& path, bool loop) {
    return call("playEffect", path, handle, loop);
}
void WebAudioBackend::stopEffect(unsigned handle) {
    call("stopEffect", {}, handle);
}
void WebAudioBackend::stopAllEffects() {
    call("stopAllEffects");
}
void WebAudioBackend::pauseAllEffects() {
    call("pauseAllEffects");
}
void WebAudioBackend::resumeAllEffects() {
    call("resumeAllEffects");
}
void WebAudioBackend::setEffectsVolume(float volume) {
    call("setEffectsVolume", {}, 0, false, volume);
}

} // namespace sparkle

#pragma once
// Preloading: `__G__loadResources` puts lists of pictures into the texture cache and lists of
// sounds and music into the audio engine; `config_preload` names one list triple per scene.

#include <optional>
#include <string>
#include <vector>

namespace sparkle {

using PreloadList = std::optional<std::vector<std::string>>;

// Pictures, sound effects, background music; any of them may be absent.
struct PreloadLists {
    PreloadList images;
    PreloadList sounds;
    PreloadList musics;
};

// Loads what the lists name and logs the counts and the processor time. Pictures count when
// they load; sounds and music count by list length, loaded or not.
void __G__loadResources(const PreloadList& images, const PreloadList& sounds, const PreloadList& musics);
inline void __G__loadResources(const PreloadLists& lists) {
    __G__loadResources(lists.images, lists.sounds, lists.musics);
}

namespace config_preload {

// Fixes the device-class entries ("home/i5.png", "backgrounds/2-i5.png"...) from the device
// selector; the start-up calls it once, before the first list is used.
void fixDeviceEntries();

// The named triples. Character entries take `__G__characterId` at the moment of the call.
PreloadLists global();
PreloadLists home();
PreloadLists characters();
PreloadLists characters2();
PreloadLists spa();
PreloadLists makeup();
PreloadLists dress();

// By name ("global", "home", "characters", "characters2", "spa", "makeup", "dress"); none for
// another name.
std::optional<PreloadLists> named(const std::string& name);

} // namespace config_preload
} // namespace sparkle

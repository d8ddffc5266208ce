#pragma once
// What each voice clip says. Most clips say their own file name (after the "N - " of their
// number); the greeting and scene-entry clips say lines of our own.

#include <string>
#include <string_view>
#include <vector>

namespace art::sound {

// The voice clips, by file under the resource root (e.g. "sfx/spa/2 - I like bubbles.mp3").
const std::vector<std::string>& voiceClips();

// The text spoken for a clip, from its path: the name without folder, ".mp3" and "N - ", with
// the spellings a reader would stumble on put right ("Gorgious", "DRESSUP").
std::string spokenText(std::string_view clipPath);

} // namespace art::sound

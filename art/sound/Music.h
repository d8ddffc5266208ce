#pragma once
// The two looping tunes: the calm, bouncy tune of the menus and activities, and the brighter
// show tune. Each is sixteen bars long and loops without a seam.

#include "sound/Pcm.h"

namespace art::sound {

Pcm backgroundMusic(); // "sfx/bgs/BG Music.mp3"
Pcm showMusic();       // "sfx/bgs/Show_music.mp3"

} // namespace art::sound

#pragma once
// How loud a generated sound is heard (EBU R128, measured with libebur128), and the levelling
// that puts every clip of a group at the group's loudness without clipping: the voices all at
// one level, the effects a little under them, the music under the voices at the game's music
// volume.

#include "sound/Pcm.h"

namespace art::sound {

// Loudness targets in LUFS, and the highest true peak a file may reach once decoded, in dBTP.
inline constexpr double VOICE_LOUDNESS = -16.0;
// A few LU under the voices: a click never drowns the remark after it.
inline constexpr double EFFECT_LOUDNESS = -19.0;
// The game plays music at 0.6 (-4.4 dB): -22.4 LUFS heard, over 6 LU under the voices and 3
// under the effects.
inline constexpr double MUSIC_LOUDNESS = -18.0;
inline constexpr double TRUE_PEAK_LIMIT = -1.0;

// The loudness of the sound as it is heard: its integrated loudness. A clip shorter than one
// 400 ms measuring block (a click) is measured over the 400 ms that hold it: its momentary
// loudness. A mono sound counts as played on both speakers, as the game plays it. Minus
// infinity for silence.
double loudnessOf(const Pcm& pcm);
// The highest peak between the samples as well as on them (4x oversampled), in dBTP.
double truePeakOf(const Pcm& pcm);

// Scales the sound to `targetLufs`; where that would push a peak past a little under
// TRUE_PEAK_LIMIT (room for what the MP3 encoder adds) the peaks are limited instead, with a
// short look-ahead, and the sound scaled again. Silence stays silence.
void levelTo(Pcm& pcm, double targetLufs);

} // namespace art::sound

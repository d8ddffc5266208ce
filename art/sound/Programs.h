#pragma once
// The outside programs of the sound art: Festival (or espeak-ng where Festival is missing) speaks
// the voice clips, lame encodes every MP3. Both are run with an argument vector, never through a shell, since
// our file names hold spaces, apostrophes and "&".

#include "sound/Pcm.h"

#include <filesystem>
#include <string>
#include <vector>

namespace art::sound {

// A private folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Runs `argv[0]` (looked up on PATH) and waits. Throws std::runtime_error when it cannot start
// or ends with a non-zero status.
void runProgram(const std::vector<std::string>& argv);

// Encodes the sound as a constant-bitrate MP3 at 44.1 kHz. lame's header records its encoder
// delay and padding, so a gapless decoder loops the file without a gap.
void encodeMp3(const Pcm& pcm, const std::filesystem::path& file, int kilobitsPerSecond);

// Reads an MP3 back as lame decodes it.
Pcm decodeMp3(const std::filesystem::path& file);
// Levels the sound to `targetLufs` (levelTo) and encodes it. The encoder's filtering takes a
// little of the loudness away (about half an LU): the file is read back and, where it missed
// the target by more than a tenth of an LU, levelled again by what it missed and encoded anew.
void encodeMp3AtLoudness(Pcm pcm, const std::filesystem::path& file, int kilobitsPerSecond,
                         double targetLufs);

// Whether `program` is an executable file in one of PATH's folders.
bool onPath(const std::string& program);
// Whether Festival and its US English HTS voice are installed.
bool festivalVoiceAvailable();

// The text spoken in our one child-friendly voice, trimmed and levelled.
Pcm speak(const std::string& text);

} // namespace art::sound

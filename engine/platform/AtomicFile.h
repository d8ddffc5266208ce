#pragma once
// Files written whole or not at all: the bytes go to a temporary file in the target's folder,
// which is flushed to the disk and then renamed over the target. A full disk, a file size limit
// or a cut-off write leaves the old file as it was and no partial file behind, and the error
// says why; a process killed mid-write leaves one, which the next start removes.

#include "engine/base/Result.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace sparkle {

// A temporary file beside `target` (the same folder, so a rename is atomic), open for writing.
// Its name does not grow with the target's: a target name of 255 bytes still gets one.
struct TemporaryFile {
    int fd = -1;
    std::filesystem::path path;
};
Result<TemporaryFile> createTemporaryFileBeside(const std::filesystem::path& target);

// Writes every byte to `fd`, going on after interruptions; the error is the system's reason.
Status writeAllBytes(int fd, const void* data, size_t size);

// Flushes and closes the temporary file and renames it to `target`, replacing what was there;
// on any failure the temporary file is removed.
Status commitTemporaryFile(TemporaryFile& file, const std::filesystem::path& target);
// The same, except an existing `target` is never replaced: gives false (nothing done, the
// temporary file kept open) when the name is taken.
Result<bool> commitTemporaryFileIfFree(TemporaryFile& file, const std::filesystem::path& target);
// Closes and removes the temporary file.
void discardTemporaryFile(TemporaryFile& file);

// Removes what writes cut off by a kill left in `folder`: our temporary files alone (".partial-"
// and six letters or digits, regular files), and only those untouched for `age`, so that a write
// still going on in another copy of the game keeps its file. Gives how many went.
size_t removeStaleTemporaryFiles(const std::filesystem::path& folder,
                                 std::chrono::seconds age = std::chrono::minutes(1));

// The whole operation: `size` bytes at `data` become the file `path`.
Status writeFileAtomically(const std::filesystem::path& path, const void* data, size_t size);

} // namespace sparkle

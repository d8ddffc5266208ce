#pragma once
// Writing a whole file of bytes at once, for the generator's text and binary outputs.

#include <filesystem>
#include <string_view>

namespace art {

// Writes `bytes` to `file`, replacing it. Throws std::runtime_error("cannot write <file>") when
// the file cannot be opened or the bytes do not all reach it, the close included (a full disk
// shows up only there).
void writeFile(const std::filesystem::path& file, std::string_view bytes);

} // namespace art

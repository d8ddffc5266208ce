/*
 * Writes the bytes untranslated and checks the stream once, after closing, because a failed open
 * or write stays recorded until then.
 */
#include "WriteFile.h"

#include <fstream>
#include <stdexcept>

namespace art {

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream stream(file, std::ios::binary);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    stream.close();
    if (!stream) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

} // namespace art

#pragma once
// A generated PNG read back as straight RGBA, for the tests of the resource tree.

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace arttest {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // Alpha at column x of row y, rows counted from the top as the file stores them.
    int alphaAt(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
    // Alpha at (x, y) measured from the lower-left corner, as the game measures points.
    int alphaUp(int x, int y) const { return alphaAt(x, height - 1 - y); }
};

// The picture at `file`, or nothing when it is missing or not a PNG.
inline std::optional<Picture> readPicture(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    Picture picture{static_cast<int>(image.width), static_cast<int>(image.height),
                    std::vector<uint8_t>(PNG_IMAGE_SIZE(image))};
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
        return std::nullopt;
    }
    return picture;
}

} // namespace arttest

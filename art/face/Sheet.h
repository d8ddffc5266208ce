#pragma once
// Sprite sheets: several frames packed into one picture, with a property list that names each
// frame's rectangle.

#include <filesystem>
#include <string>
#include <vector>

namespace art::face {

struct SheetFrame {
    std::string name; // e.g. "drop1.png"
    int x;            // rectangle in the sheet picture, pixels, top-left origin
    int y;
    int width;
    int height;
};

// The property list of a sheet whose picture is `image` (its file name) of `width` x `height`.
std::string sheetPlist(const std::vector<SheetFrame>& frames, const std::string& image, int width,
                       int height);

// Writes `sheetPlist(...)` to `file`; throws std::runtime_error when it cannot.
void writeSheetPlist(const std::filesystem::path& file, const std::vector<SheetFrame>& frames,
                     const std::string& image, int width, int height);

} // namespace art::face

#pragma once
// A cairo drawing surface of a given pixel size, with y measured up from the bottom like the
// game's points, and writers for the PNG and JPEG files the game loads.

#include <cairo.h>

#include <filesystem>

namespace art {

enum class Opacity { Transparent, Opaque };

class Canvas {
public:
    // A transparent canvas; `yUp` flips cairo's space so that (0, 0) is the lower-left corner.
    Canvas(int width, int height, bool yUp = true);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

    // PNG with the UP filter (NONE for opaque pictures): both decode fast.
    void savePng(const std::filesystem::path& file, Opacity opacity = Opacity::Transparent) const;
    void saveJpeg(const std::filesystem::path& file, int quality = 90) const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

} // namespace art

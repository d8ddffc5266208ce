/*
 * Wraps a cairo image surface and its drawing context, and writes the result as PNG or JPEG.
 * Drawing goes through the context; both save functions then read the surface through
 * straightRgba, which turns cairo's pixels into tightly packed byte rows for the encoder. PNG rows
 * are streamed to an open file, whereas a JPEG is encoded in memory and handed to writeFile.
 * Failures found here are thrown as runtime_error.
 */
#include "Canvas.h"

#include "WriteFile.h"

#include <png.h>
#include <turbojpeg.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace art {

// The context is created from surface_, so surface_ must be declared before cr_ in the class:
// members initialise in declaration order.
Canvas::Canvas(int width, int height, bool yUp)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), cr_(cairo_create(surface_)) {
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot create a canvas of " + std::to_string(width) + "x" +
                                 std::to_string(height));
    }
    if (yUp) {
        // Maps y to height - y: on a canvas 280 high, y = 30 lands on pixel row 250. The shift has
        // to come before the flip.
        cairo_translate(cr_, 0, height);
        cairo_scale(cr_, 1, -1);
    }
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

namespace {

// Cairo keeps premultiplied native-endian ARGB; files want straight RGBA bytes.
std::vector<unsigned char> straightRgba(cairo_surface_t* surface, int width, int height, bool alpha) {
    // Pending drawing must reach the pixel memory before it is read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Cairo may pad its rows, so the source advances by stride while the output has no gaps.
    const int stride = cairo_image_surface_get_stride(surface);
    const int channels = alpha ? 4 : 3;
    std::vector<unsigned char> out(static_cast<size_t>(width) * height * channels);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        unsigned char* dst = out.data() + static_cast<size_t>(y) * width * channels;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const unsigned a = p >> 24;
            unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Undoes the premultiplication, with a / 2 added for rounding: red 64 at alpha 128
            // becomes (64 * 255 + 64) / 128 = 128. Alpha 0 would divide by zero, and 255 needs no
            // change.
            if (a != 0 && a != 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            dst[0] = static_cast<unsigned char>(r);
            dst[1] = static_cast<unsigned char>(g);
            dst[2] = static_cast<unsigned char>(b);
            // Without alpha the straight colour is stored as it is, not blended with a background,
            // so a fully transparent pixel comes out black.
            if (alpha) {
                dst[3] = static_cast<unsigned char>(a);
            }
            dst += channels;
        }
    }
    return out;
}

// Closes the file when an exception leaves savePng; the normal path releases the pointer and
// checks fclose itself.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

} // namespace

void Canvas::savePng(const std::filesystem::path& file, Opacity opacity) const {
    const bool alpha = opacity == Opacity::Transparent;
    const std::vector<unsigned char> pixels = straightRgba(surface_, width_, height_, alpha);
    std::unique_ptr<FILE, FileCloser> out(std::fopen(file.c_str(), "wb"));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null `png` also leaves `info` null, so this one test covers both creation steps.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("libpng failed for " + file.string());
    }
    // With no error handler given, libpng reports an error by jumping back here. Keep objects with
    // destructors out of the code between this point and the last libpng call, as the jump would
    // skip their cleanup.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed for " + file.string());
    }
    png_init_io(png, out.get());
    png_set_IHDR(png, info, width_, height_, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The up filter stores each byte as its difference from the one above, so areas that are even
    // from top to bottom turn into zeros that compress well.
    png_set_filter(png, 0, alpha ? PNG_FILTER_UP : PNG_FILTER_NONE);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    // Must match the channel count straightRgba used for the same `alpha`.
    const size_t rowBytes = static_cast<size_t>(width_) * (alpha ? 4 : 3);
    for (int y = 0; y < height_; ++y) {
        png_write_row(png, pixels.data() + rowBytes * y);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes reach the disk only on close; a full disk shows up there.
    if (std::fclose(out.release()) != 0) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

void Canvas::saveJpeg(const std::filesystem::path& file, int quality) const {
    const std::vector<unsigned char> pixels = straightRgba(surface_, width_, height_, false);
    tjhandle handle = tjInitCompress();
    if (!handle) {
        throw std::runtime_error("turbojpeg failed for " + file.string());
    }
    // Starting from null lets turbojpeg allocate the buffer, which is why tjFree has to release
    // it.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // The pitch of 0 tells turbojpeg that the rows are tightly packed.
    const int status = tjCompress2(handle, pixels.data(), width_, 0, height_, TJPF_RGB, &jpeg, &size,
                                   TJSAMP_420, quality, TJFLAG_ACCURATEDCT);
    tjDestroy(handle);
    // Takes ownership before the status check, so the buffer is freed on the throw as well as
    // after writeFile returns.
    const std::unique_ptr<unsigned char, decltype(&tjFree)> owned(jpeg, tjFree);
    if (status != 0) {
        throw std::runtime_error("cannot encode " + file.string());
    }
    writeFile(file, {reinterpret_cast<const char*>(jpeg), size});
}

} // namespace art

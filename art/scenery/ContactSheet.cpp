// sparkle-art-contact: one labelled montage per folder of a generated resource tree, so that the
// art can be looked over at a glance.
// Usage: sparkle-art-contact --in TREE --out DIR

#include "core/Draw.h"

#include <cairo.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each picture gets a square of `cell` with a strip of `label` under it for its name. The grid
// therefore steps 210 across and 236 down, and writeSheet uses these values for both the sheet
// size and the positions.
constexpr int cell = 200, label = 26, pad = 10, columns = 6;

// A picture as a cairo surface, or null when it cannot be read (reported, then skipped).
cairo_surface_t* load(const fs::path& file) {
    if (file.extension() == ".png") {
        cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
            return s;
        }
        // Cairo reports failure through an error surface, not a null pointer, so even a failed
        // load has a surface to release.
        cairo_surface_destroy(s);
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A file that
    // cannot be opened gives an empty buffer, the header read then fails, and the result is null.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    tjhandle tj = tjInitDecompress();
    int w = 0, h = 0, sub = 0, space = 0;
    cairo_surface_t* s = nullptr;
    if (tjDecompressHeader3(tj, bytes.data(), bytes.size(), &w, &h, &sub, &space) == 0) {
        s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        // Cairo requires a flush before its pixels are written directly and a dirty mark
        // afterwards, or it may go on using stale contents.
        cairo_surface_flush(s);
        // BGRX is the byte order of RGB24 on little-endian machines. The stride comes from cairo,
        // since its rows may be longer than w * 4.
        if (tjDecompress2(tj, bytes.data(), bytes.size(), cairo_image_surface_get_data(s), w,
                          cairo_image_surface_get_stride(s), h, TJPF_BGRX, 0) != 0) {
            cairo_surface_destroy(s);
            s = nullptr;
        } else {
            cairo_surface_mark_dirty(s);
        }
    }
    tjDestroy(tj);
    return s;
}

// Makes the transparent parts of a picture visible. The clip cuts squares that would pass the
// edge, and the restore lifts it again so that the name below the cell can be drawn.
void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int j = 0; j * 10 < h; ++j) {
        for (int i = 0; i * 10 < w; ++i) {
            const double v = ((i + j) % 2) ? 0.86 : 0.95;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_rectangle(cr, x + i * 10, y + j * 10, 10, 10);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

// Takes the list by value because it sorts it, while the caller's map is const. The list must not
// be empty; main creates an entry only when it has a file to add.
bool writeSheet(const fs::path& tree, const fs::path& folder, std::vector<fs::path> files,
                const fs::path& out) {
    // Numbered pictures in number order (2 before 10), the rest by name.
    const auto number = [](const fs::path& p) {
        const std::string stem = p.stem().string();
        return !stem.empty() && stem.find_first_not_of("0123456789") == std::string::npos ? std::stol(stem)
                                                                                          : -1L;
    };
    std::sort(files.begin(), files.end(), [&](const fs::path& a, const fs::path& b) {
        const long na = number(a), nb = number(b);
        // A stem that isn't all digits counts as -1, and numbered files go before such names.
        // Equal numbers fall back to the path, so 10.jpg precedes 10.png.
        if ((na < 0) != (nb < 0)) {
            return na >= 0;
        }
        return na >= 0 && na != nb ? na < nb : a < b;
    });
    const int count = static_cast<int>(files.size());
    // Rows round up, and a short list narrows the sheet. Seven files give 6 columns and 2 rows,
    // 1270 x 512 with the 30 units for the title; three files give a width of 640.
    const int cols = std::min(columns, count), rows = (count + columns - 1) / columns;
    const int width = cols * (cell + pad) + pad, height = rows * (cell + label + pad) + pad + 30;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    std::string title = fs::relative(folder, tree).string();
    if (title == ".") {
        title = fs::absolute(tree).lexically_normal().filename().string();
    }
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 18);
    cairo_set_source_rgb(cr, 0.35, 0.23, 0.29);
    cairo_move_to(cr, pad, 24);
    cairo_show_text(cr, title.c_str());
    cairo_set_font_size(cr, 12);
    for (int i = 0; i < count; ++i) {
        // Index 7 falls in column 1, row 1, which puts its cell at x = 220, y = 276.
        const double x = pad + (i % columns) * (cell + pad),
                     y = 30 + pad + (i / columns) * (cell + label + pad);
        checkerboard(cr, x, y, cell, cell);
        cairo_surface_t* picture = load(files[i]);
        std::string name = files[i].filename().string();
        if (picture == nullptr) {
            std::fprintf(stderr, "sparkle-art-contact: cannot read %s\n", files[i].c_str());
            // An unreadable picture keeps its empty cell and a marked name; it doesn't make the
            // sheet fail.
            name += " (unreadable)";
        } else {
            const int pw = cairo_image_surface_get_width(picture),
                      ph = cairo_image_surface_get_height(picture);
            // Large pictures shrink to fit and small ones keep their size. A 580 x 300 picture
            // scales by about 0.345 to 200 x 103, and the translation then centres it with about
            // 48 units above and below.
            const double scale = std::min(1.0, std::min(double(cell) / pw, double(cell) / ph));
            cairo_save(cr);
            cairo_translate(cr, x + (cell - pw * scale) / 2, y + (cell - ph * scale) / 2);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, picture, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            name += " " + std::to_string(pw) + "x" + std::to_string(ph);
            cairo_surface_destroy(picture);
        }
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        cairo_move_to(cr, x, y + cell + 16);
        cairo_show_text(cr, name.c_str());
    }
    cairo_destroy(cr);
    // The result has to be taken before the surface is released.
    const bool ok = cairo_surface_write_to_png(sheet, out.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    fs::path in, out;
    // Arguments are read as flag and value pairs. Unknown pairs are skipped, a last flag without a
    // value is ignored, and a repeated flag keeps its last value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--in") {
            in = argv[i + 1];
        } else if (arg == "--out") {
            out = argv[i + 1];
        }
    }
    if (in.empty() || out.empty()) {
        std::fprintf(stderr, "usage: sparkle-art-contact --in TREE --out DIR\n");
        return 2;
    }
    std::error_code error;
    // Pictures are grouped by the folder that directly holds them, so folders without any get no
    // sheet. The map's ordering makes the sheets come out in path order.
    std::map<fs::path, std::vector<fs::path>> folders;
    // The error code overloads don't throw on a missing or unreadable folder; they end the loop,
    // and the check after it reports the reason.
    for (fs::recursive_directory_iterator it(in, error), end; !error && it != end; it.increment(error)) {
        const auto ext = it->path().extension();
        if (it->is_regular_file() && (ext == ".png" || ext == ".jpg")) {
            folders[it->path().parent_path()].push_back(it->path());
        }
    }
    if (error) {
        std::fprintf(stderr, "sparkle-art-contact: %s: %s\n", in.c_str(), error.message().c_str());
        return 1;
    }
    // The error isn't examined here; if the folder cannot be created, the sheet writes fail and
    // are counted below.
    fs::create_directories(out, error);
    int failures = 0;
    for (const auto& [folder, files] : folders) {
        std::string name = fs::relative(folder, in).string();
        if (name == ".") { // pictures right in the input folder
            name = fs::absolute(in).lexically_normal().filename().string();
        }
        // Flattens nested folders into one file name, so menu/share becomes menu_share.png.
        std::replace(name.begin(), name.end(), '/', '_');
        if (!writeSheet(in, folder, files, out / (name + ".png"))) {
            std::fprintf(stderr, "sparkle-art-contact: cannot write the sheet of %s\n", folder.c_str());
            ++failures;
        }
    }
    // Only sheets that could not be written count as failures; unreadable pictures leave the exit
    // code at 0.
    std::printf("sparkle-art-contact: %zu sheets\n", folders.size() - failures);
    return failures == 0 ? 0 : 1;
}

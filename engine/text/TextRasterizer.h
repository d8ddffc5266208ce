#pragma once
// Lays out and rasterises text with FreeType: the font is found by family name through
// fontconfig (which falls back to a similar installed font), words wrap to the box width, and the
// block is aligned inside the box. The result is a coverage mask the label tints.

#include "engine/base/Result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sparkle {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Center, Bottom };

struct TextStyle {
    std::string family = "Helvetica";
    float size = 32; // points, one pixel per point
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    // 0 x 0: one line per paragraph, as large as the text. A width wraps words to it; a height
    // fixes the box the text is aligned in (text that overflows is cut).
    float boxWidth = 0;
    float boxHeight = 0;
};

struct CoverageMask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha; // rows top first
    uint8_t at(int x, int y) const { return alpha[static_cast<size_t>(y) * width + x]; }
};

// The font every family is drawn with where the system has no font lookup, as a resource name.
inline constexpr const char* FALLBACK_FONT_FILE = "fonts/DejaVuSans.ttf";

class TextRasterizer {
public:
    static TextRasterizer& instance();
    ~TextRasterizer();

    Result<CoverageMask> render(const std::string& utf8, const TextStyle& style);
    // The font file fontconfig (or the fallback) chose for a family, for diagnostics and tests.
    std::string fontFileFor(const std::string& family);

private:
    TextRasterizer();
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace sparkle

/*
 * Turns UTF-8 text into a coverage mask in two passes over one FreeType face. The family name
 * leads to a font file and the file to a face, both remembered in the shared state. The first pass
 * decodes the text and breaks it into measured lines; the second sizes the mask, aligns the lines
 * and copies each glyph's bitmap in. Both passes take their advances from the same helper, so the
 * measured widths match what is drawn.
 */
#include "engine/text/TextRasterizer.h"

#include "engine/platform/FileUtils.h"

#ifdef SPARKLE_WITH_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>

namespace sparkle {

namespace {

// Decodes leniently: a malformed or cut-off sequence gives U+FFFD and moves on by one byte, so the
// bytes after it are still read. E2 41 42 becomes U+FFFD, A, B.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int extra = byte < 0x80           ? 0
                    : (byte >> 5) == 0x6  ? 1
                    : (byte >> 4) == 0xe  ? 2
                    : (byte >> 3) == 0x1e ? 3
                                          : -1;
        if (extra < 0 || (extra > 0 && i + extra >= text.size())) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte. For C3 A9 the mask is 0x1f, leaving 3; the next
        // byte adds 0x29, and 3 * 64 + 0x29 is 0xE9.
        char32_t code = extra == 0 ? byte : byte & (0x3f >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (next & 0x3f);
        }
        out.push_back(valid ? code : U'\uFFFD');
        i += valid ? extra + 1 : 1;
    }
    return out;
}

// A laid-out row with its measured width, kept so that alignment need not measure it again.
struct Line {
    std::u32string text;
    float width = 0;
};

} // namespace

// Owns the FreeType library and the faces opened from it, which the rasteriser's destructor
// releases.
struct TextRasterizer::State {
    FT_Library library = nullptr;
    std::map<std::string, std::string> fileByFamily;
    std::map<std::string, FT_Face> faceByFile;

    FT_Face face(const std::string& file) {
        auto found = faceByFile.find(file);
        if (found != faceByFile.end()) {
            return found->second;
        }
        FT_Face face = nullptr;
        if (FT_New_Face(library, file.c_str(), 0, &face) != 0) {
            face = nullptr;
        }
        // A failed load is stored as null, so the file is not tried again for each text.
        faceByFile[file] = face;
        return face;
    }
};

// Built on first use and shared by every caller. Its maps and faces change during a render without
// a lock, so calls must not overlap.
TextRasterizer& TextRasterizer::instance() {
    static TextRasterizer rasterizer;
    return rasterizer;
}

TextRasterizer::TextRasterizer() : state_(std::make_unique<State>()) {
    FT_Init_FreeType(&state_->library);
#ifdef SPARKLE_WITH_FONTCONFIG
    FcInit();
#endif
}

TextRasterizer::~TextRasterizer() {
    // Faces go before the library, because FT_Done_FreeType destroys the faces still open and
    // would leave these pointers dangling.
    for (auto& [file, face] : state_->faceByFile) {
        if (face) {
            FT_Done_Face(face);
        }
    }
    FT_Done_FreeType(state_->library);
#ifdef SPARKLE_WITH_FONTCONFIG
    // Hands fontconfig's caches back, so leak checks see only our own allocations.
    FcFini();
#endif
}

std::string TextRasterizer::fontFileFor(const std::string& family) {
    auto found = state_->fileByFamily.find(family);
    if (found != state_->fileByFamily.end()) {
        return found->second;
    }
    std::string file;
#ifndef SPARKLE_WITH_FONTCONFIG
    // Without a font lookup (in the browser) every family is drawn with the tree's own font.
    file = FileUtils::getInstance().fullPathForFilename(FALLBACK_FONT_FILE);
#else
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (pattern) {
        // Both substitutions have to run before FcFontMatch, which expects a pattern completed by
        // them.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        // fontconfig answers with the closest installed font when the family itself is missing.
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcChar8* path = nullptr;
        if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
            // Copies the path, since the string belongs to the match and goes when that is
            // destroyed.
            file = reinterpret_cast<const char*>(path);
        }
        if (match) {
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
#endif
    // An empty result is remembered too, so a family without a font is looked up once.
    state_->fileByFamily[family] = file;
    return file;
}

Result<CoverageMask> TextRasterizer::render(const std::string& utf8, const TextStyle& style) {
    const std::string file = fontFileFor(style.family);
    FT_Face face = file.empty() ? nullptr : state_->face(file);
    if (!face) {
        return Error{"no font found for family \"" + style.family + "\""};
    }
    // Rounds to whole pixels and keeps at least 1: a size of 0.3 would otherwise round to 0.
    const auto pixelSize = static_cast<FT_UInt>(std::max(1.0f, std::round(style.size)));
    FT_Set_Pixel_Sizes(face, 0, pixelSize);
    // FreeType gives these metrics in 1/64 pixel: 1216 means 19 pixels.
    const float ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    const float lineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
    const bool kerning = FT_HAS_KERNING(face);

    // Returns the glyph's advance plus the kerning against the previous character, where 0 means
    // the start of a line. It also leaves the glyph loaded in the face's slot, which the drawing
    // loop relies on.
    auto advanceOf = [&](char32_t previous, char32_t code) {
        const FT_UInt glyph = FT_Get_Char_Index(face, code);
        float advance = 0;
        if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) == 0) {
            advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
        }
        if (kerning && previous) {
            FT_Vector delta{};
            FT_Get_Kerning(face, FT_Get_Char_Index(face, previous), glyph, FT_KERNING_DEFAULT, &delta);
            advance += static_cast<float>(delta.x) / 64.0f;
        }
        return advance;
    };
    auto widthOf = [&](const std::u32string& text) {
        float width = 0;
        char32_t previous = 0;
        for (char32_t code : text) {
            width += advanceOf(previous, code);
            previous = code;
        }
        return width;
    };

    // Paragraphs at line breaks; words wrap greedily, and a word wider than the box breaks where
    // it must.
    std::vector<Line> lines;
    const std::u32string text = decodeUtf8(utf8);
    size_t start = 0;
    // The <= lets an empty last paragraph through: "a" followed by a line break gives two lines,
    // and empty text gives one.
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) {
            end = text.size();
        }
        const std::u32string paragraph = text.substr(start, end - start);
        if (style.boxWidth <= 0) {
            lines.push_back({paragraph, widthOf(paragraph)});
        } else {
            std::u32string current;
            size_t position = 0;
            while (position <= paragraph.size()) {
                size_t space = paragraph.find(U' ', position);
                if (space == std::u32string::npos) {
                    space = paragraph.size();
                }
                std::u32string word = paragraph.substr(position, space - position);
                std::u32string candidate = current.empty() ? word : current + U' ' + word;
                // An empty line accepts any word, even one too wide, and leaves it to the loop
                // below to split.
                if (widthOf(candidate) <= style.boxWidth || current.empty()) {
                    current = candidate;
                } else {
                    lines.push_back({current, widthOf(current)});
                    current = word;
                }
                // Splits off the longest prefix that fits, but at least one character, so the loop
                // ends even in a very narrow box. With advances of 10 and a width of 35,
                // "abcdefgh" gives "abc" and "def", and "gh" stays open for the next word.
                while (widthOf(current) > style.boxWidth && current.size() > 1) {
                    size_t fit = current.size() - 1;
                    while (fit > 1 && widthOf(current.substr(0, fit)) > style.boxWidth) {
                        --fit;
                    }
                    lines.push_back({current.substr(0, fit), widthOf(current.substr(0, fit))});
                    current = current.substr(fit);
                }
                position = space + 1;
            }
            lines.push_back({current, widthOf(current)});
        }
        start = end + 1;
    }

    float contentWidth = 0;
    for (const Line& line : lines) {
        contentWidth = std::max(contentWidth, line.width);
    }
    const float contentHeight = lineHeight * static_cast<float>(lines.size());
    CoverageMask mask;
    mask.width = static_cast<int>(std::ceil(style.boxWidth > 0 ? style.boxWidth : contentWidth));
    mask.height = static_cast<int>(std::ceil(style.boxHeight > 0 ? style.boxHeight : contentHeight));
    // Empty text has no width, yet the mask still gets at least one pixel each way.
    mask.width = std::max(mask.width, 1);
    mask.height = std::max(mask.height, 1);
    mask.alpha.assign(static_cast<size_t>(mask.width) * mask.height, 0);

    // Goes negative when the text is taller than the box: 60 in a box of 40 gives -10 centred,
    // cutting both ends equally, and -20 at the bottom, cutting the top.
    float top = 0;
    if (style.vertical == VerticalAlignment::Center) {
        top = (static_cast<float>(mask.height) - contentHeight) / 2;
    } else if (style.vertical == VerticalAlignment::Bottom) {
        top = static_cast<float>(mask.height) - contentHeight;
    }
    for (size_t index = 0; index < lines.size(); ++index) {
        const Line& line = lines[index];
        float penX = 0;
        if (style.horizontal == HorizontalAlignment::Center) {
            penX = (static_cast<float>(mask.width) - line.width) / 2;
        } else if (style.horizontal == HorizontalAlignment::Right) {
            penX = static_cast<float>(mask.width) - line.width;
        }
        // Counted downwards from the top of the mask: ascender 19 and line height 23 put the third
        // line's baseline at 19 + 46 = 65.
        const float baseline = top + ascender + lineHeight * static_cast<float>(index);
        char32_t previous = 0;
        for (char32_t code : line.text) {
            const float advance = advanceOf(previous, code); // loads the glyph
            // Separates the kerning again, because it must move the pen before the glyph is drawn
            // and the plain advance after. An advance of 10 with kerning -1 moves the pen by -1,
            // draws, then adds 10.
            const float kern = advance - static_cast<float>(face->glyph->advance.x) / 64.0f;
            penX += kern;
            if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
                const FT_Bitmap& bitmap = face->glyph->bitmap;
                // Only the drawing position is rounded; penX keeps its fraction, so rounding
                // errors do not add up along the line.
                const int originX = static_cast<int>(std::lround(penX)) + face->glyph->bitmap_left;
                const int originY = static_cast<int>(std::lround(baseline)) - face->glyph->bitmap_top;
                for (unsigned row = 0; row < bitmap.rows; ++row) {
                    const int y = originY + static_cast<int>(row);
                    if (y < 0 || y >= mask.height) {
                        continue;
                    }
                    for (unsigned column = 0; column < bitmap.width; ++column) {
                        const int x = originX + static_cast<int>(column);
                        if (x < 0 || x >= mask.width) {
                            continue;
                        }
                        uint8_t& destination = mask.alpha[static_cast<size_t>(y) * mask.width + x];
                        // Rows are pitch bytes apart, which can be more than the bitmap's width.
                        const uint8_t coverage = bitmap.buffer[row * bitmap.pitch + column];
                        // Neighbouring glyph boxes can overlap. Taking the larger value keeps an
                        // empty corner from erasing the glyph before it, and cannot overflow as a
                        // sum could.
                        destination = std::max(destination, coverage);
                    }
                }
            }
            penX += advance - kern;
            previous = code;
        }
    }
    return mask;
}

} // namespace sparkle

#include "ToolPoints.h"

#include <array>
#include <string>

namespace placements {

namespace {

// Swap pairs (2b|2c, 4a|4b, 5a|5b, 14a|14e, the 20 lipstick tubes) share one row's canvas and point.
// Thin tools get a transparent margin on the right, away from their tip, so that a finger's
// target is at least 88 points wide (hit tests are rectangle tests).
constexpr std::array<ToolPicture, 16> table{{
    {"spa/tools/2b.png", 150, 150, 22, 23},
    {"spa/tools/2c.png", 150, 150, 22, 23},
    {"spa/tools/4a.png", 150, 1010, 71, 997},
    {"spa/tools/4b.png", 150, 1010, 71, 997},
    {"spa/tools/5a.png", 120, 190, 18, 20},
    {"spa/tools/5b.png", 120, 190, 18, 20},
    {"spa/tools/7a.png", 90, 210, 6, 197},
    {"spa/tools/9a.png", 90, 222, 16, 209},
    {"spa/tools/14a.png", 90, 120, 30, 116},
    {"spa/tools/14e.png", 90, 120, 30, 116},
    {"spa/tools/18a.png", 200, 230, 14, 21},
    {"makeup/2b.png", 170, 90, 15, 73},
    {"makeup/3b.png", 170, 100, 18, 79},
    {"makeup/4b.png", 160, 125, 18, 108},
    {"makeup/5b.png", 170, 100, 23, 77},
    {"makeup/6b.png", 190, 100, 35, 59},
}};

// The dye brush and the lipstick tubes (all 20 on one canvas).
constexpr ToolPicture dyeBrush{"dress/2a.png", 100, 200, 12, 185};
constexpr ToolPicture lipstickTube{"makeup/7b/1.png", 90, 150, 10, 140};

std::array<ToolPicture, 16 + 1 + 20> buildAll() {
    std::array<ToolPicture, 16 + 1 + 20> all{};
    size_t i = 0;
    for (const auto& row : table) {
        all[i++] = row;
    }
    all[i++] = dyeBrush;
    static const std::array<std::string, 20> tubeNames = [] {
        std::array<std::string, 20> names;
        for (int k = 1; k <= 20; ++k) {
            names[k - 1] = "makeup/7b/" + std::to_string(k) + ".png";
        }
        return names;
    }();
    for (const auto& name : tubeNames) {
        ToolPicture tube = lipstickTube;
        tube.picture = name;
        all[i++] = tube;
    }
    return all;
}

} // namespace

std::span<const ToolPicture> toolPictures() {
    static const auto all = buildAll();
    return all;
}

std::optional<ToolPicture> toolPicture(std::string_view picture) {
    for (const auto& row : toolPictures()) {
        if (row.picture == picture) {
            return row;
        }
    }
    return std::nullopt;
}

} // namespace placements

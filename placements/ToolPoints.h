#pragma once
// The working tip of every tool picture: the canvas each tool is drawn on and the point of it
// (from the lower-left corner, in points) where painting, erasing and area tests happen. The
// generator draws each tip at its point and the scenes read the same table.

#include <optional>
#include <span>
#include <string_view>

namespace placements {

struct ToolPicture {
    std::string_view picture; // name under the picture root, e.g. "spa/tools/4a.png"
    int width;                // canvas size of the picture
    int height;
    double toolX; // the working tip, measured from the lower-left corner
    double toolY;
};

// Every tool picture with a tool point of its own (tools that work at their centre are absent).
std::span<const ToolPicture> toolPictures();

// The entry of `picture`, or nothing when the tool works at its centre or is unknown.
std::optional<ToolPicture> toolPicture(std::string_view picture);

// Where the spray and the steam leave their tools, in picture coordinates.
inline constexpr double showerSprayX = 77, showerSprayY = 956;
inline constexpr double steamX = 80, steamY = 180;

// The tip sprites "spa/tools/1.png" to "spa/tools/11.png" share this size.
inline constexpr int tipSize = 110;

} // namespace placements

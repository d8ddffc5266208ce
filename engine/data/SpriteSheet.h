#pragma once
// Sprite sheets: many frames packed into one picture, described by an XML property list.
//
//   <plist version="1.0"><dict>
//     <key>frames</key><dict>
//       <key>NAME</key><dict>
//         <key>rect</key><string>{{x,y},{w,h}}</string>   the frame in the image, pixels, top-left origin
//         <key>rotated</key><false/>                       true: stored turned 90 degrees clockwise
//         <key>offset</key><string>{x,y}</string>          trimmed centre minus original centre, y up
//         <key>originalSize</key><string>{w,h}</string>    size before trimming (default: the rect's)
//       </dict> ...
//     </dict>
//     <key>metadata</key><dict>
//       <key>image</key><string>nose.png</string>          picture beside the description
//       <key>size</key><string>{W,H}</string>
//     </dict>
//   </dict></plist>

#include "engine/base/Result.h"
#include "engine/math/Vec2.h"

#include <string>
#include <vector>

namespace sparkle {

struct SpriteSheetFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0; // in the image, top-left origin
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

struct SpriteSheet {
    std::string image; // as the description names it
    std::vector<SpriteSheetFrame> frames;
};

Result<SpriteSheet> parseSpriteSheet(const std::string& xml);

} // namespace sparkle

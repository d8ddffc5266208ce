#pragma once
// Where every model picture sits, per character and device class: read by the asset generator
// and by the scenes. Positions are in model coordinates (points, origin at the model layer's
// lower-left corner, y up); a picture's place is its lower-left corner and its pixel size.
//
// The three characters share one facial geometry (eyes, brows, nose, lips, cheeks and ears at
// the same points), so every makeup item fits every face.

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace placements {

enum class Device { iPhone4, iPhone5, iPad };

struct Point {
    double x;
    double y;
};

struct Rect {
    double x; // lower-left corner
    double y;
    double width;
    double height;
    bool contains(Point p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// A picture's place in its layer: lower-left corner and pixel size.
struct Placement {
    std::string_view picture; // name under the picture root, e.g. "spa/water.png"
    double x;
    double y;
    int width;
    int height;
    Rect rect() const { return {x, y, double(width), double(height)}; }
    Point centre() const { return {x + width / 2.0, y + height / 2.0}; }
};

// Every model picture fits the smallest window, so it lies inside the model layer everywhere.
inline constexpr int modelCanvasWidth = 640;
inline constexpr int modelCanvasHeight = 960;

// ---- The facial geometry shared by the three characters (spa and makeup model coordinates).

inline constexpr double faceCentreX = 390; // the face's axis of symmetry
inline constexpr Point leftEye{300, 550};  // centre of the eye opening on the viewer's left
inline constexpr Point rightEye{480, 550};
inline constexpr double eyeWidth = 112; // the opening, corner to corner
inline constexpr double eyeHeight = 96;
inline constexpr double irisRadius = 37;
inline constexpr double pupilMove = 8; // the pupils lean this far toward a held brush
inline constexpr Point leftBrow{298, 640};
inline constexpr Point rightBrow{482, 640};
inline constexpr Point noseTip{390, 462};
inline constexpr Point mouth{390, 382};
inline constexpr Point leftCheek{262, 448};
inline constexpr Point rightCheek{518, 448};
inline constexpr Point leftEar{186, 520};
inline constexpr Point rightEar{594, 520};
inline constexpr Point leftEarLobe{184, 474}; // where earrings hang from
inline constexpr Point rightEarLobe{596, 474};
inline constexpr double chinY = 300;
inline constexpr double headTopY = 812;
inline constexpr Point neckBase{390, 215}; // where a necklace's pendant rests

// ---- Scene frames of the model layer.

// The model layer is window-sized and centred at the canvas centre plus `offset`, scaled by
// `scale` about that centre.
struct ModelFrame {
    Point offset;
    double scale;
};
ModelFrame spaModel(Device device);
ModelFrame makeupModel(Device device);
ModelFrame dressModel(Device device);
// The show stage keeps the dress-up scale and centres the character at canvas centre + offset.
ModelFrame showModel(Device device);

// ---- Pictures of the spa and makeup model, one row per picture (or group of pictures that
// replace one another and so share one place and size).

enum class Group {
    Body,         // "spa/model/c.png"
    Head,         // "makeup/model/c.png" (eye holes cut out)
    EyeWhites,    // "makeup/model/eyeWc.png"
    Pupils,       // "makeup/eye/1-19.png"
    EyeShade,     // "spa/eyeShadow1.png"
    Eyelids,      // "spa/closeeye/Half-closed-eyes-c.png", "closed-eyes-c.png"
    Lashes,       // "spa/closeeye/lash1-3.png", "spa/lash.png"
    EyeFeatures,  // "spa/closeeye/FeaturesEye1-1.png", "FeaturesEye2-1.png"
    Brows,        // "makeup/brow/1-19.png"
    EyeShadow,    // "makeup/eyeshadow/1-23.png"
    EyeLine,      // "makeup/eyeline/1-23.png"
    MakeupLashes, // "makeup/lash/1-23.png"
    Blusher,      // "makeup/blusher/1-16.png"
    Lips,         // "makeup/lipstick/1-20, 24-26.png"
    Earrings,     // "makeup/earring/1-16, m1-m3.png"
    Necklace,     // "makeup/necklace/1-10.png"
    Blemishes,    // "spa/Features1-3.png"
    Blackheads,   // "spa/nose0.png" (and the nose strip, which shares its lower-left corner)
    NoseStrip,    // frames "1.png" to "6.png" of "spa/nose.plist", and "spa/nose/1-5.png"
    LeftEyeMask,  // "spa/eyeMask1.png" on the left eye
    RightEyeMask, // the same picture on the right eye
    Towel,        // "spa/towel1-3.png", in the spa and in the makeup upper layer
    Foam,         // "spa/soap.png" and "spa/mask.png": same place, same size
    Pimples,      // "spa/acne.png"
    DarkCircles,  // "spa/tools/blackeye.png"
    Water,        // "spa/water.png"
    BrowHair,     // one frame of the stray brow hairs (place per hair: browHairs)
};

// The place of a group in model coordinates (the same for the three characters).
Placement place(Group group);

// The group of a picture name, e.g. "makeup/brow/7.png" -> Brows; nothing for other names.
std::optional<Group> groupOf(std::string_view picture);

// The water drops slide in from this lower-left corner to the water surface's place.
inline constexpr Point waterSlideStart{258, 317};

// ---- Cucumber eye masks: an eye takes a mask while the tool point lies in a rectangle of this
// size, in scene points, centred on that eye's mask picture as the scene lays it out.

struct Extent {
    double width;
    double height;
};
Extent eyeMaskTargetSize(Device device);

// ---- Stray brow hairs: 8 per character, lower-left corners in model coordinates.

inline constexpr int browHairCount = 8;
std::span<const Point, browHairCount> browHairs(int character);

// ---- Hand-over of the made-up face to dress-up: the three makeup layers are scaled by
// `handOverScale` with their lower-left corner at the dress model point canvas centre +
// handOverOffset, which is `handOverOrigin` in dress model coordinates.

inline constexpr double handOverScale = 0.21875;
Point handOverOffset(Device device);
Point handOverOrigin(Device device);
// A makeup model point as it lands in the dress model.
Point toDressModel(Point makeupPoint, Device device = Device::iPhone4);

} // namespace placements

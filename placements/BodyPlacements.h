#pragma once
// Where the dress-up model's pictures sit: the boxes of the body, the plain head, every garment
// group and the two hair surfaces, in the model layer's points (lower-left origin). The whole
// figure moves with the point where the made-up face is handed over, so the plain head always
// lies under the shrunken face.

#include "Placements.h"

#include <array>
#include <optional>
#include <string_view>

namespace placements::body {

enum class DeviceClass { iPhone4, iPhone5, iPad };

struct Box {
    int x; // lower-left corner in model-layer points, for the iPhone 4 class
    int y;
    int width;
    int height;
    double centreX() const { return x + width / 2.0; }
    double centreY() const { return y + height / 2.0; }
};

struct Point {
    double x;
    double y;
};

// The made-up face layers are shrunk by this and laid with their lower-left corner here (the
// face table's hand-over, in this table's types).
inline constexpr double handOverScale = placements::handOverScale;
Point handOverOrigin(DeviceClass device);

// The figure's shift on a device class against the iPhone 4 boxes (the hand-over points differ
// by a point).
Point deviceShift(DeviceClass device);

// The smallest model layer: every box lies inside it on every device class.
inline constexpr int modelWidth = 640;
inline constexpr int modelHeight = 960;

// One box per picture group; every picture of a group has the box's size and is centred on it.
enum class Group {
    Body,      // "dress/model/1-3.png"
    Head,      // "dress/model/1h-3h.png"
    Top,       // "dress/bra.png"
    Dress,     // "dress/dress/k.png"
    CapeBack,  // "dress/cape/k.png"
    CapeFront, // "dress/cape/ka.png"
    Crown,     // "dress/crown/k.png"
    Earring,   // "dress/earring/k.png"
    Necklace,  // "dress/necklace/k.png"
    Collar,    // "dress/collar/k.png"
    Gloves,    // "dress/gloves/k.png"
    Shoes,     // "dress/shoes/k.png"
    Staff,     // "dress/sticks/k.png"
    StaffBack, // "dress/sticks/ka.png"
    HairFront, // "dress/hair/s/c.png"
    HairBack,  // "dress/hair/s/c-1.png"
};
inline constexpr int groupCount = 16;

Box box(Group group);
// The centre of a group's sprite in the model layer of a device class.
Point centre(Group group, DeviceClass device);

// The group a dress-up model picture belongs to ("dress/shoes/3.png" -> Shoes), if any.
std::optional<Group> groupOf(std::string_view picture);

} // namespace placements::body

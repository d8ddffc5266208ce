#include "BodyPlacements.h"

#include <string>

namespace placements::body {

Point handOverOrigin(DeviceClass device) {
    Device face = Device::iPhone4;
    switch (device) {
    case DeviceClass::iPhone5:
        face = Device::iPhone5;
        break;
    case DeviceClass::iPad:
        face = Device::iPad;
        break;
    case DeviceClass::iPhone4:
        break;
    }
    const placements::Point origin = placements::handOverOrigin(face);
    return {origin.x, origin.y};
}

Point deviceShift(DeviceClass device) {
    const Point origin = handOverOrigin(device);
    const Point base = handOverOrigin(DeviceClass::iPhone4);
    return {origin.x - base.x, origin.y - base.y};
}

Box box(Group group) {
    // Chosen around the figure: the body's centre line is x 470, the soles at y 112, the crown
    // of the head near y 900. The head, hair and crown boxes hug what they hold, so that the
    // buttons beside her head keep clear of them.
    static constexpr std::array<Box, groupCount> boxes = {{
        {330, 100, 280, 820}, // Body
        {385, 713, 140, 210}, // Head: the made-up face's own frame, shrunk
        {410, 590, 120, 160}, // Top
        {304, 100, 334, 670}, // Dress
        {328, 120, 284, 650}, // CapeBack
        {370, 600, 200, 170}, // CapeFront
        {406, 850, 128, 110}, // Crown
        {400, 730, 140, 110}, // Earring
        {410, 630, 120, 160}, // Necklace
        {358, 720, 224, 140}, // Collar
        {340, 420, 260, 260}, // Gloves
        {400, 100, 140, 130}, // Shoes
        {526, 434, 94, 194},  // Staff
        {518, 526, 112, 112}, // StaffBack
        {368, 620, 204, 330}, // HairFront
        {370, 610, 200, 306}, // HairBack
    }};
    return boxes[static_cast<size_t>(group)];
}

Point centre(Group group, DeviceClass device) {
    const Box b = box(group);
    const Point shift = deviceShift(device);
    return {b.centreX() + shift.x, b.centreY() + shift.y};
}

std::optional<Group> groupOf(std::string_view picture) {
    constexpr std::string_view prefix = "dress/";
    if (picture.substr(0, prefix.size()) != prefix) {
        return std::nullopt;
    }
    std::string_view rest = picture.substr(prefix.size());
    if (rest == "bra.png") {
        return Group::Top;
    }
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view folder = rest.substr(0, slash);
    const std::string_view name = rest.substr(slash + 1);
    const bool backPiece = name.find("a.png") != std::string_view::npos;
    if (folder == "model") {
        return name.find('h') != std::string_view::npos ? Group::Head : Group::Body;
    }
    if (folder == "hair") {
        // The back pieces are "c-1.png", one per colour.
        return name.find("-1.png") != std::string_view::npos ? Group::HairBack : Group::HairFront;
    }
    if (folder == "dress")
        return Group::Dress;
    if (folder == "cape")
        return backPiece ? Group::CapeFront : Group::CapeBack;
    if (folder == "crown")
        return Group::Crown;
    if (folder == "earring")
        return Group::Earring;
    if (folder == "necklace")
        return Group::Necklace;
    if (folder == "collar")
        return Group::Collar;
    if (folder == "gloves")
        return Group::Gloves;
    if (folder == "shoes")
        return Group::Shoes;
    if (folder == "sticks")
        return backPiece ? Group::StaffBack : Group::Staff;
    return std::nullopt;
}

} // namespace placements::body

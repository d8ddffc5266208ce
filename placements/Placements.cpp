/*
 * Answers layout questions from constant tables: where a face picture sits, which group a picture
 * name belongs to, how the model layer is framed per device, and where the shrunken face lands in
 * the dress model. A name goes through groupOf to a Group, and place turns that Group into a
 * rectangle in model coordinates. The per-device functions pick an entry by the device's position
 * in its enum. Nothing here changes at run time, so calls may come in any order.
 */
#include "Placements.h"

#include <charconv>
#include <limits>
#include <string>

namespace placements {

namespace {

// The enum value is the array position, so every three-entry device table must keep the order
// iPhone4, iPhone5, iPad; reordering the enum silently swaps the layouts.
constexpr int index(Device device) {
    return static_cast<int>(device);
}

struct GroupPlace {
    Group group;
    Placement place;
};

// The places of the face pictures. Sizes hug each picture's content with a small margin, so no
// picture is larger than it needs to be to load.
constexpr std::array<GroupPlace, 27> groupPlaces{{
    {Group::Body, {"spa/model", 120, 0, 520, 350}},
    {Group::Head, {"makeup/model", 160, 280, 460, 560}},
    {Group::EyeWhites, {"makeup/model/eyeW", 230, 490, 320, 120}},
    {Group::Pupils, {"makeup/eye", 230, 490, 320, 120}},
    {Group::EyeShade, {"spa/eyeShadow1.png", 230, 490, 320, 120}},
    {Group::Eyelids, {"spa/closeeye/*eyes", 226, 486, 328, 128}},
    {Group::Lashes, {"spa/closeeye/lash", 196, 480, 388, 150}},
    {Group::EyeFeatures, {"spa/closeeye/FeaturesEye", 230, 490, 320, 120}},
    {Group::Brows, {"makeup/brow", 222, 606, 336, 72}},
    {Group::EyeShadow, {"makeup/eyeshadow", 224, 500, 332, 150}},
    {Group::EyeLine, {"makeup/eyeline", 200, 500, 380, 110}},
    {Group::MakeupLashes, {"makeup/lash", 190, 490, 400, 160}},
    {Group::Blusher, {"makeup/blusher", 190, 380, 400, 136}},
    {Group::Lips, {"makeup/lipstick", 330, 350, 120, 64}},
    {Group::Earrings, {"makeup/earring", 140, 320, 500, 170}},
    {Group::Necklace, {"makeup/necklace", 270, 140, 240, 150}},
    {Group::Blemishes, {"spa/Features", 200, 320, 380, 360}},
    // Blackheads and strip are pressed: 90 points square (88 on the iPad's 0.98 model) for a finger.
    {Group::Blackheads, {"spa/nose0.png", 345, 420, 90, 90}},
    {Group::NoseStrip, {"spa/nose", 345, 420, 90, 90}},
    {Group::LeftEyeMask, {"spa/eyeMask1.png", 228, 478, 144, 144}},
    {Group::RightEyeMask, {"spa/eyeMask1.png", 408, 478, 144, 144}},
    {Group::Towel, {"spa/towel", 150, 560, 480, 380}},
    {Group::Foam, {"spa/soap.png", 180, 290, 420, 440}},
    {Group::Pimples, {"spa/acne.png", 220, 330, 340, 360}},
    {Group::DarkCircles, {"spa/tools/blackeye.png", 230, 468, 320, 56}},
    {Group::Water, {"spa/water.png", 258, 262, 265, 356}},
    {Group::BrowHair, {"spa/drop", 0, 0, 12, 22}},
}};

// Eight stray hairs per character: three under and one over each brow (the fourth and eighth
// stand over it).
constexpr std::array<std::array<Point, browHairCount>, 3> hairs{{
    {{{258, 611}, {290, 606}, {322, 610}, {276, 652}, {446, 610}, {478, 606}, {510, 611}, {492, 652}}},
    {{{262, 608}, {298, 605}, {330, 612}, {306, 654}, {438, 612}, {470, 605}, {506, 608}, {462, 654}}},
    {{{252, 612}, {284, 607}, {316, 605}, {332, 650}, {452, 605}, {484, 607}, {516, 612}, {436, 650}}},
}};

// Offsets move the layer's centre from the canvas centre, and the scale acts about that moved
// centre. With the makeup frame on iPhone 4 the centre is x 320 - 50 = 270, so the face axis at
// model x 390 shows at 270 + 0.9 * (390 - 320) = 333.
constexpr std::array<ModelFrame, 3> spaFrames{{{{-50, -60}, 1}, {{-50, -30}, 1}, {{-10, -20}, 0.98}}};
constexpr std::array<ModelFrame, 3> makeupFrames{{{{-50, -60}, 0.9}, {{-30, 0}, 1}, {{-10, -30}, 0.98}}};
constexpr std::array<ModelFrame, 3> dressFrames{{{{-90, -45}, 0.95}, {{-90, 50}, 1.1}, {{25, -15}, 1.0}}};
// The scales repeat those of dressFrames, so the figure keeps its size from dress-up to show;
// change both together.
constexpr std::array<ModelFrame, 3> showFrames{{{{-65, -80}, 0.95}, {{-80, 0}, 1.1}, {{-20, -50}, 1.0}}};

constexpr std::array<Extent, 3> eyeMaskTargets{{{148, 150}, {148, 150}, {168, 170}}};

// Added to the canvas centres below, these give nearly one origin: (385, 713), (386, 713) and
// (385, 712). The body boxes shift by the difference from the first, so editing an offset moves
// the whole dressed figure too.
constexpr std::array<Point, 3> handOverOffsets{{{65, 233}, {66, 145}, {1, 200}}};
constexpr std::array<Point, 3> canvasCentres{{{320, 480}, {320, 568}, {384, 512}}};

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The number in "folder/N.png", or 0 when the rest is not a plain number.
int numberAfter(std::string_view name, std::string_view folder) {
    // The length test demands at least one character between folder and ".png", which also keeps
    // the unsigned subtractions below from wrapping.
    if (!startsWith(name, folder) || name.size() < folder.size() + 5 ||
        name.substr(name.size() - 4) != ".png") {
        return 0;
    }
    // For "makeup/brow/7.png" the folder takes 12 of 17 characters, leaving 17 - 12 - 4 = 1
    // character, "7".
    const std::string_view digits = name.substr(folder.size(), name.size() - folder.size() - 4);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Parsing must consume every character: "1-1" stops at the dash and gives 0, as does a number
    // too large for int. A leading minus does parse, but the ranges in groupOf start at 1 or
    // higher and reject it.
    return error == std::errc() && end == digits.data() + digits.size() ? value : 0;
}

bool inRange(int n, int low, int high) {
    return n >= low && n <= high;
}

} // namespace

ModelFrame spaModel(Device device) {
    return spaFrames[index(device)];
}
ModelFrame makeupModel(Device device) {
    return makeupFrames[index(device)];
}
ModelFrame dressModel(Device device) {
    return dressFrames[index(device)];
}
ModelFrame showModel(Device device) {
    return showFrames[index(device)];
}

Placement place(Group group) {
    // Matches on the stored group, not on row position, so rows may be reordered freely. A group
    // without a row would get an empty name and zero size, so a new enum value needs a row here.
    for (const auto& row : groupPlaces) {
        if (row.group == group) {
            return row.place;
        }
    }
    return {};
}

std::optional<Group> groupOf(std::string_view name) {
    // Numbered pictures: "<prefix>N.png" with N in [low, high]. The first row that matches wins,
    // so a longer prefix stands before a shorter one it begins with.
    struct Numbered {
        std::string_view prefix;
        int low, high;
        Group group;
    };
    // Upper bound for the eyelid rows, which accept any positive number.
    constexpr int any = std::numeric_limits<int>::max();
    static constexpr std::array<Numbered, 20> numbered{{
        {"spa/model/", 1, 3, Group::Body},
        {"makeup/model/eyeW", 1, 3, Group::EyeWhites},
        {"makeup/model/", 1, 3, Group::Head},
        {"makeup/eye/", 1, 19, Group::Pupils},
        {"makeup/brow/", 1, 19, Group::Brows},
        {"makeup/eyeshadow/", 1, 23, Group::EyeShadow},
        {"makeup/eyeline/", 1, 23, Group::EyeLine},
        {"makeup/lash/", 1, 23, Group::MakeupLashes},
        {"makeup/blusher/", 1, 16, Group::Blusher},
        {"makeup/lipstick/", 1, 20, Group::Lips},
        {"makeup/lipstick/", 24, 26, Group::Lips},
        {"makeup/earring/", 1, 16, Group::Earrings},
        {"makeup/earring/m", 1, 3, Group::Earrings},
        {"makeup/necklace/", 1, 10, Group::Necklace},
        {"spa/Features", 1, 3, Group::Blemishes},
        {"spa/nose/", 1, 5, Group::NoseStrip},
        {"spa/towel", 1, 3, Group::Towel},
        {"spa/closeeye/Half-closed-eyes-", 1, any, Group::Eyelids},
        {"spa/closeeye/closed-eyes-", 1, any, Group::Eyelids},
        {"spa/closeeye/lash", 1, 3, Group::Lashes},
    }};
    // A failed parse yields 0, below every row's low bound, so it needs no separate check.
    // Lipstick 22 misses both lipstick rows (1-20 and 24-26) and ends as nothing, while
    // "makeup/earring/m2.png" fails the plain earring row because "m2" is no number, then matches
    // the "m" row.
    for (const auto& row : numbered) {
        if (inRange(numberAfter(name, row.prefix), row.low, row.high)) {
            return row.group;
        }
    }
    struct Fixed {
        std::string_view name;
        Group group;
    };
    // Whole names, compared exactly. Both eyes share one mask picture, so the name yields
    // LeftEyeMask; RightEyeMask is never returned and its place must be asked for by group.
    static constexpr std::array<Fixed, 11> fixed{{
        {"spa/lash.png", Group::Lashes},
        {"spa/eyeShadow1.png", Group::EyeShade},
        {"spa/closeeye/FeaturesEye1-1.png", Group::EyeFeatures},
        {"spa/closeeye/FeaturesEye2-1.png", Group::EyeFeatures},
        {"spa/nose0.png", Group::Blackheads},
        {"spa/eyeMask1.png", Group::LeftEyeMask},
        {"spa/soap.png", Group::Foam},
        {"spa/mask.png", Group::Foam},
        {"spa/acne.png", Group::Pimples},
        {"spa/tools/blackeye.png", Group::DarkCircles},
        {"spa/water.png", Group::Water},
    }};
    for (const auto& row : fixed) {
        if (row.name == name) {
            return row.group;
        }
    }
    return std::nullopt;
}

Extent eyeMaskTargetSize(Device device) {
    return eyeMaskTargets[index(device)];
}

std::span<const Point, browHairCount> browHairs(int character) {
    // Characters count from 1; any other number falls back to the first character's hairs, keeping
    // the index inside the table. The returned span views the constant table, so it stays valid.
    const int c = character >= 1 && character <= 3 ? character : 1;
    return hairs[c - 1];
}

Point handOverOffset(Device device) {
    return handOverOffsets[index(device)];
}

Point handOverOrigin(Device device) {
    const Point centre = canvasCentres[index(device)];
    const Point offset = handOverOffsets[index(device)];
    return {centre.x + offset.x, centre.y + offset.y};
}

// Scales from the layer's lower-left corner, then adds the hand-over origin. On iPhone 4 the nose
// tip (390, 462) lands at (385 + 85.3125, 713 + 101.0625) = (470.3125, 814.0625), close to the
// body's centre line at x 470.
Point toDressModel(Point makeupPoint, Device device) {
    const Point origin = handOverOrigin(device);
    return {origin.x + handOverScale * makeupPoint.x, origin.y + handOverScale * makeupPoint.y};
}

} // namespace placements

// The home's buttons on every device class stand clear of the screen's edges and of the balloons
// of the background: the real program's dump gives the boxes, the device's background picture the
// balloons under them.

#include "ScenarioRun.h"
#include "engine/render/Codec.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace sparkle {
namespace {

using Json = nlohmann::json;

// Each device case launches the program once with its own arguments, then reads the dumped node
// tree. The buttons are looked up in that tree by tag, and their boxes serve both the edge checks
// and the count of balloon-coloured pixels in the background picture.
struct Device {
    const char* name;
    const char* arguments;
};

class HomeLayoutScenarioTest : public scenario::ScenarioRun, public testing::WithParamInterface<Device> {
protected:
    HomeLayoutScenarioTest() : ScenarioRun("home-layout") {}
};

// Searches depth first, parents before children. A Sprite with the wanted tag is passed over, but
// its children are still searched. The result points into the caller's tree, so that tree must
// outlive it.
const Json* findTag(const Json& node, int tag) {
    if (node.value("tag", -1) == tag && node["class"] != "Sprite") {
        return &node;
    }
    for (const Json& child : node["children"]) {
        if (const Json* found = findTag(child, tag)) {
            return found;
        }
    }
    return nullptr;
}

// The balloons are the background's only blue, green, purple or yellow shapes below the bunting:
// the rest of it is pink, white and the stage.
bool balloonColoured(uint32_t premultiplied) {
    // The colour tests compare true channel values, so the premultiplied alpha is divided out
    // first.
    const Color4B c = unpremultiply(premultiplied);
    // The margin of 12 keeps near-greys out: white (255, 255, 255) fails all three tests, while a
    // yellow such as (250, 210, 60) passes the last.
    return c.b > c.r + 12 || c.g > c.r + 12 || (c.r > 200 && c.g > 180 && c.b < 150);
}

TEST_P(HomeLayoutScenarioTest, ButtonsStandClearOfTheEdgesAndTheBalloons) {
    ASSERT_EQ(runProgram("choose-by-node.txt", GetParam().arguments), 0) << (dir / "log.txt");
    std::ifstream in(dir / "shots" / "home.json");
    const Json home = Json::parse(in);
    const Json& root = home["root"];
    // The background must stay the root's first child, since its picture name is read from there.
    const Json& background = root["children"][0];
    const double screenWidth = root["box"][2].get<double>(), screenHeight = root["box"][3].get<double>();
    Result<std::shared_ptr<Image>> picture =
        loadImage(std::string(SPARKLE_ASSETS) + "/assets/iPhone/" + background["picture"].get<std::string>());
    ASSERT_TRUE(picture.ok()) << picture.error();
    const Image& image = *picture.value();
    for (const int tag : {2, 3, 5}) {
        SCOPED_TRACE(tag);
        const Json* button = findTag(root, tag);
        ASSERT_NE(button, nullptr);
        const Json& box = (*button)["box"];
        const double x = box[0].get<double>(), y = box[1].get<double>();
        const double width = box[2].get<double>(), height = box[3].get<double>();
        EXPECT_GE(x, 10);
        EXPECT_GE(y, 10);
        EXPECT_LE(x + width, screenWidth - 10);
        EXPECT_LE(y + height, screenHeight - 10);
        int balloon = 0;
        // Casting drops fractions and the end is exclusive: y 10.6 with height 20 scans rows 10 to
        // 29.
        for (int row = static_cast<int>(y); row < static_cast<int>(y + height); ++row) {
            for (int column = static_cast<int>(x); column < static_cast<int>(x + width); ++column) {
                // Boxes count y upwards but picture rows count down, hence the flip. Nothing is
                // scaled, so box units must match picture pixels.
                balloon += balloonColoured(image.pixel(column, image.height() - 1 - row)) ? 1 : 0;
            }
        }
        // Under one percent of the area is tolerated: a 200 by 80 button may cover at most 159
        // such pixels.
        EXPECT_LT(balloon, width * height / 100) << "a balloon behind the button";
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, HomeLayoutScenarioTest,
                         testing::Values(Device{"iphone4", "--platform ios --device iphone4"},
                                         Device{"iphone5", "--platform ios --device iphone5"},
                                         Device{"ipad", "--platform ios --device ipad"},
                                         Device{"android", "--device android"}),
                         [](const testing::TestParamInfo<Device>& device) {
                             // This becomes part of the test's name, so it must be unique and hold
                             // only letters, digits or underscores.
                             return std::string(device.param.name);
                         });

} // namespace
} // namespace sparkle

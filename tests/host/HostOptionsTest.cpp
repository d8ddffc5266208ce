#include "host/common/HostOptions.h"

#include <gtest/gtest.h>

namespace sparkle {
namespace {

Result<HostOptions> parse(std::vector<std::string> arguments) {
    return parseHostOptions(arguments, "/generated/resources");
}

TEST(HostOptions, DefaultsAreADesktopIPhone5WithTheGeneratedTree) {
    Result<HostOptions> options = parse({});
    ASSERT_TRUE(options.ok());
    EXPECT_FALSE(options.value().headless);
    EXPECT_EQ(options.value().device, HostDevice::IPhone5);
    EXPECT_EQ(options.value().platform, HostPlatform::Desktop);
    EXPECT_EQ(options.value().assets, "/generated/resources");
    EXPECT_FALSE(options.value().writable.empty());
    EXPECT_FALSE(options.value().seed.has_value());
}

TEST(HostOptions, EveryOptionIsRead) {
    Result<HostOptions> options = parse({"--headless",
                                         "--demo",
                                         "--device",
                                         "ipad",
                                         "--landscape",
                                         "--platform=ios",
                                         "--assets",
                                         "/a",
                                         "--writable",
                                         "/w",
                                         "--script",
                                         "s.txt",
                                         "--screenshots",
                                         "/shots",
                                         "--events",
                                         "e.txt",
                                         "--seconds",
                                         "2.5",
                                         "--seed",
                                         "42",
                                         "--feed-url",
                                         "http://127.0.0.1/feed?a=1",
                                         "--album",
                                         "/pictures",
                                         "--monkey",
                                         "1000",
                                         "--draw-every-frame"});
    ASSERT_TRUE(options.ok()) << options.error();
    const HostOptions& o = options.value();
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.demo);
    EXPECT_EQ(o.device, HostDevice::IPad);
    EXPECT_TRUE(o.landscape);
    EXPECT_TRUE(o.drawEveryFrame);
    EXPECT_EQ(o.platform, HostPlatform::IOS);
    EXPECT_EQ(o.assets, "/a");
    EXPECT_EQ(o.writable, "/w");
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.screenshots, "/shots");
    EXPECT_EQ(o.events, "e.txt");
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.feedURL, "http://127.0.0.1/feed?a=1");
    EXPECT_EQ(o.album, "/pictures");
    EXPECT_EQ(o.monkey, 1000u);
}

TEST(HostOptions, AndroidDeviceImpliesTheAndroidPlatformUnlessOneIsGiven) {
    EXPECT_EQ(parse({"--device", "android"}).value().platform, HostPlatform::Android);
    EXPECT_EQ(parse({"--device", "android", "--platform", "desktop"}).value().platform,
              HostPlatform::Desktop);
    EXPECT_EQ(parse({"--platform", "desktop", "--device", "android"}).value().platform,
              HostPlatform::Desktop);
}

TEST(HostOptions, FrameSizesFollowTheDeviceAndOrientation) {
    struct Case {
        HostDevice device;
        bool landscape;
        Size size;
    };
    const Case cases[] = {
        {HostDevice::IPhone4, false, {640, 960}}, {HostDevice::IPhone5, false, {640, 1136}},
        {HostDevice::IPad, false, {1536, 2048}},  {HostDevice::Android, false, {720, 1280}},
        {HostDevice::IPhone5, true, {1136, 640}}, {HostDevice::IPad, true, {2048, 1536}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frameSizeInPixels(c.device, c.landscape), c.size) << deviceName(c.device) << c.landscape;
    }
}

TEST(HostOptions, BadCommandLinesAreErrors) {
    struct Case {
        std::vector<std::string> arguments;
        const char* error;
    };
    const Case cases[] = {
        {{"--device", "nokia"}, "--device must be one of iphone4|iphone5|ipad|android, got 'nokia'"},
        {{"--platform", "web"}, "--platform must be one of desktop|ios|android, got 'web'"},
        {{"--script"}, "--script needs a value"},
        {{"--seconds", "-1"}, "--seconds needs a number of seconds, 0 or more, got '-1'"},
        {{"--seconds", "soon"}, "--seconds needs a number of seconds, 0 or more, got 'soon'"},
        {{"--seed", "-3"}, "--seed needs a whole number, 0 or more, got '-3'"},
        {{"--monkey", "many"}, "--monkey needs a whole number of events, 0 or more, got 'many'"},
        {{"--fast"}, "unknown option '--fast' (try --help)"},
        {{"game.txt"}, "unknown option 'game.txt' (try --help)"},
        {{"--headless=yes"}, "--headless takes no value"},
    };
    for (const Case& c : cases) {
        Result<HostOptions> options = parse(c.arguments);
        ASSERT_FALSE(options.ok()) << c.arguments[0];
        EXPECT_EQ(options.error(), c.error);
    }
}

TEST(HostOptions, WritableDefaultIsTheUsersDataFolder) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string restore = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(defaultWritableDirectory(), "/xdg/sparkle-salon");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/home/player", 1);
    EXPECT_EQ(defaultWritableDirectory(), std::string(std::getenv("HOME")) + "/.local/share/sparkle-salon");
    if (saved) {
        setenv("XDG_DATA_HOME", restore.c_str(), 1);
    }
}

} // namespace
} // namespace sparkle

/*
 * Checks how a command line becomes a HostOptions value, and how the two machine-dependent paths,
 * the writable folder and the resource root, get their defaults. The parsing tests go through
 * parse(), which hands in a fixed resource path so that no result depends on where the build put
 * its files. Tables pair an input with the expected value or the exact error text, so rewording a
 * message means editing its row here. The test of the writable folder changes the environment of
 * the whole process and puts XDG_DATA_HOME back; the test of the resource root works in a scratch
 * folder that it removes.
 */
#include "host/common/HostOptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace sparkle {
namespace {

// The second argument is the asset folder used when --assets is absent; the defaults test expects
// it back unchanged. The list holds options alone, without the program's name: a first word
// "game.txt" is reported as an unknown option.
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
    // Only checked for being set, because the path depends on the user's environment. The exact
    // path is tested with a controlled environment further down.
    EXPECT_FALSE(options.value().writable.empty());
    // The seed is optional so that "not given" stays distinct from seed 0, which --seed accepts.
    EXPECT_FALSE(options.value().seed.has_value());
    // Offline, and no gate, unless asked.
    EXPECT_TRUE(options.value().feedURL.empty());
    EXPECT_FALSE(options.value().demoFeed);
    EXPECT_FALSE(options.value().parentalGate);
}

TEST(HostOptions, EveryOptionIsRead) {
    // Both ways of giving a value appear: as the next word ("--device", "ipad") and after an
    // equals sign ("--platform=ios"). The feed URL contains an "=" of its own, which must stay
    // part of the value.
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
                                         "--demo-feed",
                                         "--parental-gate",
                                         "--monkey",
                                         "1000",
                                         "--draw-every-frame"});
    // Stops here on failure and prints the parser's message, so value() is not called on a result
    // that holds an error.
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
    // 2.5 has an exact binary form, so plain equality is enough here.
    EXPECT_EQ(o.seconds, 2.5);
    // Comparing the optional with a number also fails when the optional is empty, so this checks
    // both presence and value.
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.feedURL, "http://127.0.0.1/feed?a=1");
    EXPECT_EQ(o.album, "/pictures");
    EXPECT_TRUE(o.demoFeed);
    EXPECT_TRUE(o.parentalGate);
    EXPECT_EQ(o.monkey, 1000u);
}

// The platform is derived from the device only as a fallback. "--device android" alone gives
// Android, while a platform named on the command line wins.
TEST(HostOptions, AndroidDeviceImpliesTheAndroidPlatformUnlessOneIsGiven) {
    EXPECT_EQ(parse({"--device", "android"}).value().platform, HostPlatform::Android);
    EXPECT_EQ(parse({"--device", "android", "--platform", "desktop"}).value().platform,
              HostPlatform::Desktop);
    // Same options in the other order. A device read after the platform must not overwrite it, so
    // the result may not depend on which option comes last.
    EXPECT_EQ(parse({"--platform", "desktop", "--device", "android"}).value().platform,
              HostPlatform::Desktop);
}

TEST(HostOptions, FrameSizesFollowTheDeviceAndOrientation) {
    struct Case {
        HostDevice device;
        bool landscape;
        Size size;
    };
    // Landscape swaps the two sides: an iPhone5 is 640 x 1136 upright and 1136 x 640 on its side.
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
    // A word after an option that needs a value is taken as that value even when it starts with a
    // dash, so "--seconds -1" is a range error about '-1' and not an unknown option. "--script" as
    // the last word has nothing to take. Flags refuse "=value" whatever the value is, so
    // "--demo-feed=1" fails too.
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
        {{"--demo-feed=1"}, "--demo-feed takes no value"},
    };
    for (const Case& c : cases) {
        Result<HostOptions> options = parse(c.arguments);
        // Each row has at least one argument, which is what makes the index 0 valid. A row with an
        // empty list would need another label.
        ASSERT_FALSE(options.ok()) << c.arguments[0];
        EXPECT_EQ(options.error(), c.error);
    }
}

TEST(HostOptions, WritableDefaultIsTheUsersDataFolder) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied before the first setenv, because changing the variable may invalidate the pointer
    // that getenv returned. After this, saved serves only to tell whether the variable was set.
    const std::string restore = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(defaultWritableDirectory(), "/xdg/sparkle-salon");
    unsetenv("XDG_DATA_HOME");
    // Makes sure HOME has a value, its own or a made-up one, because the expected paths below
    // build a std::string from getenv("HOME") and a null pointer there is undefined behaviour.
    setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/home/player", 1);
    EXPECT_EQ(defaultWritableDirectory(), std::string(std::getenv("HOME")) + "/.local/share/sparkle-salon");
    // A relative XDG_DATA_HOME is not one: the rules say to ignore it.
    setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(defaultWritableDirectory(), std::string(std::getenv("HOME")) + "/.local/share/sparkle-salon");
    unsetenv("XDG_DATA_HOME");
    // A variable that was unset at the start stays unset, which is not the same as setting it to
    // an empty string.
    if (saved) {
        setenv("XDG_DATA_HOME", restore.c_str(), 1);
    }
}

TEST(HostOptions, VersionIsAFlag) {
    // Asking for the version is a successful parse with a flag set, so acting on it is left to the
    // caller.
    Result<HostOptions> options = parse({"--version"});
    ASSERT_TRUE(options.ok());
    EXPECT_TRUE(options.value().version);
    EXPECT_FALSE(parse({}).value().version);
    EXPECT_EQ(parse({"--version=2"}).error(), "--version takes no value");
}

// The build's own program plays from the build's tree; every other copy from the tree beside it,
// wherever that copy now lives, and never from the build's.
TEST(HostOptions, DefaultResourceRootFollowsTheProgramsOwnLocation) {
    // The process number in the name keeps two test runs at the same time out of each other's
    // folder.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("sparkle-roots-" + std::to_string(getpid()));
    // Clears what an interrupted run with the same process number may have left; create_symlink
    // below throws if the link already exists.
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch / "build/host");
    std::filesystem::create_directories(scratch / "moved/bin");
    // The one program file that really exists here, since the link needs a target. The copies
    // under moved/bin and build are only paths, so the lookup has to cope with programs that are
    // not on disk.
    std::ofstream(scratch / "build/host/sparkle-salon") << "program";
    // A link to the build's program counts as the build's program.
    std::filesystem::create_symlink(scratch / "build/host/sparkle-salon", scratch / "link");
    // In order: the folder of the build's program, the tree that program uses, and the way from
    // any other program's folder to its tree. For moved/bin the last one gives
    // moved/bin/../share/sparkle-salon, which is moved/share/sparkle-salon.
    const ResourceRoots roots{scratch / "build/host", "/build/resources", "../share/sparkle-salon"};
    struct Case {
        std::filesystem::path program;
        std::filesystem::path root;
    };
    // Paths are compared element by element, so the result must come back with ".." already folded
    // away. The row with "host/../host" shows that the program's path is normalised before the
    // comparison too. An empty program path, meaning an unknown location, falls back to the
    // build's tree.
    const Case cases[] = {
        {scratch / "build/host/sparkle-salon", "/build/resources"},
        {scratch / "link", "/build/resources"},
        {scratch / "build/host/../host/sparkle-salon", "/build/resources"},
        {scratch / "moved/bin/sparkle-salon", scratch / "moved/share/sparkle-salon"},
        {"/usr/bin/sparkle-salon", "/usr/share/sparkle-salon"},
        // Beside the build's folder is not inside it.
        {scratch / "build/sparkle-salon", scratch / "share/sparkle-salon"},
        {"", "/build/resources"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(defaultResourceRoot(c.program, roots), c.root) << c.program;
    }
    std::filesystem::remove_all(scratch);
}

TEST(HostOptions, RunningProgramIsThisTest) {
    // Only the file name is compared, since the folder differs from build to build. Renaming the
    // test executable breaks this check.
    EXPECT_EQ(runningProgram().filename(), "host-test");
}

} // namespace
} // namespace sparkle

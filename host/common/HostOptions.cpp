/*
 * Turns the command line into a HostOptions value, builds the usage text that goes with it, and
 * works out the folders a host falls back on. The parser goes through the arguments once and stops
 * at the first bad one with an error text; defaults that depend on the whole line are filled in
 * after the loop. Two word tables serve the parser, the usage text and the name look-ups alike, so
 * a word added there reaches all three. Asking for help or the version only sets a field, and
 * acting on it is left to the caller.
 */
#include "host/common/HostOptions.h"

#include "engine/base/Decimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace sparkle {
namespace {

// A word of the command line with its enum value, stored as int so that one type, and one set of
// templates, serves both enums.
struct Choice {
    // Must view a whole string literal: deviceName and platformName hand out its data() as a C
    // string and rely on the literal's closing zero.
    std::string_view name;
    int value;
};

constexpr Choice DEVICES[] = {
    {"iphone4", static_cast<int>(HostDevice::IPhone4)},
    {"iphone5", static_cast<int>(HostDevice::IPhone5)},
    {"ipad", static_cast<int>(HostDevice::IPad)},
    {"android", static_cast<int>(HostDevice::Android)},
};
constexpr Choice PLATFORMS[] = {
    {"desktop", static_cast<int>(HostPlatform::Desktop)},
    {"ios", static_cast<int>(HostPlatform::IOS)},
    {"android", static_cast<int>(HostPlatform::Android)},
};

// The match is exact and case-sensitive: "ipad" is found, "iPad" gives nullopt. The array's length
// is deduced, so a new row needs no change here.
template <size_t N> std::optional<int> choose(const Choice (&choices)[N], std::string_view word) {
    for (const Choice& choice : choices) {
        if (choice.name == word) {
            return choice.value;
        }
    }
    return std::nullopt;
}

// Joins the words for messages, as in "desktop|ios|android". The text is empty only before the
// first word, which keeps a bar from leading.
template <size_t N> std::string names(const Choice (&choices)[N]) {
    std::string text;
    for (const Choice& choice : choices) {
        text += text.empty() ? "" : "|";
        text += choice.name;
    }
    return text;
}

} // namespace

// Reads from index 0, so the caller must leave out the program's own name. A repeated option
// overwrites the earlier one: "--seed 1 --seed 2" leaves 2.
Result<HostOptions> parseHostOptions(const std::vector<std::string>& arguments,
                                     const std::string& defaultAssets) {
    HostOptions options;
    options.assets = defaultAssets;
    // Desktop is also the field's default, so the value alone cannot show whether "--platform
    // desktop" was typed. With this flag, that choice survives "--device android" in either order.
    bool platformGiven = false;

    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        // Being optional, it tells "--assets=" (an empty value was given) from "--assets" (the
        // value is the next argument).
        std::optional<std::string> inlineValue;
        // Only the first equals sign splits, so "--script=a=b" gives the name "--script" and the
        // value "a=b". A word without the two leading dashes stays whole.
        if (const size_t equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            // The value has to be taken before the name is cut, as the cut drops it.
            inlineValue = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        // Makes "--demo=1" an error instead of silently ignoring the 1.
        auto flag = [&]() -> Status {
            if (inlineValue) {
                return Error{name + " takes no value"};
            }
            return Status::success();
        };
        // Call this once per option, since it may move the loop's index. The next argument is
        // taken whatever it looks like: "--script --demo" names a script "--demo".
        auto value = [&]() -> Result<std::string> {
            if (inlineValue) {
                return *inlineValue;
            }
            if (i + 1 >= arguments.size()) {
                return Error{name + " needs a value"};
            }
            // Stepping the index here keeps the loop from reading the value as an option of its
            // own.
            return arguments[++i];
        };

        if (name == "--headless" || name == "--landscape" || name == "--demo" || name == "--help" ||
            name == "-h" || name == "--demo-feed" || name == "--parental-gate" || name == "--version" ||
            name == "--draw-every-frame" || name == "--no-damage-tracking") {
            if (Status status = flag(); !status) {
                return Error{status.error()};
            }
            if (name == "--headless") {
                options.headless = true;
            } else if (name == "--landscape") {
                options.landscape = true;
            } else if (name == "--demo") {
                options.demo = true;
            } else if (name == "--demo-feed") {
                options.demoFeed = true;
            } else if (name == "--parental-gate") {
                options.parentalGate = true;
            } else if (name == "--version") {
                options.version = true;
            } else if (name == "--draw-every-frame") {
                options.drawEveryFrame = true;
            } else if (name == "--no-damage-tracking") {
                options.noDamageTracking = true;
            } else {
                // Left for "--help" and "-h". A flag added to the condition above without a branch
                // of its own would end up here too.
                options.help = true;
            }
            continue;
        }

        // Each name here needs a branch below: the chain has no final else, so a name without one
        // would have its value read and dropped.
        static constexpr std::string_view VALUE_OPTIONS[] = {
            "--device", "--platform", "--assets", "--writable", "--script", "--screenshots",
            "--events", "--seconds",  "--seed",   "--feed-url", "--album",  "--monkey"};
        bool known = false;
        for (std::string_view option : VALUE_OPTIONS) {
            known = known || option == name;
        }
        // Checked before a value is fetched, so that a mistyped last option is called unknown
        // rather than short of a value, and the index still points at the word as it was typed.
        if (!known) {
            return Error{"unknown option '" + arguments[i] + "' (try --help)"};
        }
        Result<std::string> text = value();
        if (!text) {
            return Error{text.error()};
        }
        const std::string& v = text.value();
        if (name == "--device") {
            std::optional<int> device = choose(DEVICES, v);
            if (!device) {
                return Error{"--device must be one of " + names(DEVICES) + ", got '" + v + "'"};
            }
            options.device = static_cast<HostDevice>(*device);
        } else if (name == "--platform") {
            std::optional<int> platform = choose(PLATFORMS, v);
            if (!platform) {
                return Error{"--platform must be one of " + names(PLATFORMS) + ", got '" + v + "'"};
            }
            options.platform = static_cast<HostPlatform>(*platform);
            platformGiven = true;
        } else if (name == "--assets") {
            options.assets = v;
        } else if (name == "--writable") {
            options.writable = v;
        } else if (name == "--script") {
            options.script = v;
        } else if (name == "--screenshots") {
            options.screenshots = v;
        } else if (name == "--events") {
            options.events = v;
        } else if (name == "--feed-url") {
            options.feedURL = v;
        } else if (name == "--album") {
            options.album = v;
        } else if (name == "--seconds") {
            const std::optional<double> seconds = parseDecimal(v);
            if (!seconds || *seconds < 0) {
                return Error{"--seconds needs a number of seconds, 0 or more, got '" + v + "'"};
            }
            options.seconds = *seconds;
        } else if (name == "--seed") {
            uint64_t seed = 0;
            auto [rest, error] = std::from_chars(v.data(), v.data() + v.size(), seed);
            // Both tests are needed: "12x" parses as 12 without an error but stops before the end,
            // while an empty text, a minus sign or a number beyond 64 bits sets the error.
            if (error != std::errc() || rest != v.data() + v.size()) {
                return Error{"--seed needs a whole number, 0 or more, got '" + v + "'"};
            }
            options.seed = seed;
        } else if (name == "--monkey") {
            uint64_t events = 0;
            auto [rest, error] = std::from_chars(v.data(), v.data() + v.size(), events);
            if (error != std::errc() || rest != v.data() + v.size()) {
                return Error{"--monkey needs a whole number of events, 0 or more, got '" + v + "'"};
            }
            // Zero is stored as a given value, distinct from the unset option.
            options.monkey = events;
        }
    }

    // An Android device runs the Android flavour of the game unless told otherwise.
    if (options.device == HostDevice::Android && !platformGiven) {
        options.platform = HostPlatform::Android;
    }
    // An explicit "--writable=" is empty as well and gets the default too.
    if (options.writable.empty()) {
        options.writable = defaultWritableDirectory();
    }
    return options;
}

// The device and platform words come from the tables, but the screen sizes are typed in the text,
// so a change in frameSizeInPixels has to be repeated here.
std::string hostUsage(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "  --headless               run without a window, on a virtual clock\n"
           "  --device " +
           names(DEVICES) +
           "\n"
           "                           screen of 640x960, 640x1136, 1536x2048 or 720x1280 pixels\n"
           "  --landscape              swap the screen's width and height (headless only: the\n"
           "                           scenes are laid out for portrait)\n"
           "  --platform " +
           names(PLATFORMS) +
           "\n"
           "                           default desktop; --device android implies android\n"
           "  --assets DIR             resource root (default: the installed tree beside the program,\n"
           "                           or the tree the build generated for the build's own program)\n"
           "  --writable DIR           writable folder (default: the user's data folder)\n"
           "  --script FILE            run these commands, then stop\n"
           "  --screenshots DIR        where the script's screenshots go (default: WRITABLE/screenshots)\n"
           "  --events FILE            write one line per side effect (sounds, scenes...) here\n"
           "  --seconds N              run this long when there is no script\n"
           "  --seed N                 seed of the generator every random choice draws from\n"
           "                           (headless runs default to 1, so each run repeats the last)\n"
           "  --draw-every-frame       headless: draw every frame, as the window does, so that timing\n"
           "                           the whole run measures the drawing too\n"
           "  --no-damage-tracking     headless: redraw each frame whole instead of only what changed\n"
           "  --monkey N               headless: then play N random events, checking after each that\n"
           "                           touches still reach the scene (replayed from --seed)\n"
           "  --feed-url URL           address of the more-games feed, with its query part (default: none)\n"
           "  --demo-feed              serve the sample more-games feed on this machine and use it\n"
           "  --parental-gate          ask a grown-up's sum before any link leaves the game\n"
           "  --album DIR              where saved pictures go (default: the pictures folder's\n"
           "                           \"Sparkle Salon\"; headless: WRITABLE/album)\n"
           "  --demo                   show the built-in demo scene instead of the game\n"
           "  --help                   show this text\n"
           "  --version                show the program's version\n"
           "Script: one command a line, # starts a comment; points are world points, origin lower left.\n"
           "  wait S | frames N | down X Y | move X Y | up X Y | cancel X Y | tap X Y\n"
           "  drag X1 Y1 X2 Y2 [STEPS [SECONDS]] | screenshot NAME.png\n"
           "  background | foreground | ad-event NAME | quit\n"
           "Without --script or --seconds, a headless run plays the whole game once (the built-in demo).\n";
}

// Landscape swaps the sides: the iPad's 1536x2048 becomes 2048x1536. A new device needs its own
// case, as there is no default one.
Size frameSizeInPixels(HostDevice device, bool landscape) {
    Size size;
    switch (device) {
    case HostDevice::IPhone4:
        size = {640, 960};
        break;
    case HostDevice::IPhone5:
        size = {640, 1136};
        break;
    case HostDevice::IPad:
        size = {1536, 2048};
        break;
    case HostDevice::Android:
        size = {720, 1280};
        break;
    }
    return landscape ? Size{size.height, size.width} : size;
}

// Looks the table up backwards. The result points into static storage, so nobody frees it, and a
// value without a row gives an empty string, not null.
const char* deviceName(HostDevice device) {
    for (const Choice& choice : DEVICES) {
        if (choice.value == static_cast<int>(device)) {
            return choice.name.data();
        }
    }
    return "";
}

const char* platformName(HostPlatform platform) {
    for (const Choice& choice : PLATFORMS) {
        if (choice.value == static_cast<int>(platform)) {
            return choice.name.data();
        }
    }
    return "";
}

// Copied field by field: an option the game should read has to be added here as well.
LaunchOptions launchOptionsOf(const HostOptions& options) {
    LaunchOptions launch;
    launch.headless = options.headless;
    launch.device = options.device;
    launch.platform = options.platform;
    launch.feedURL = options.feedURL;
    launch.album = options.album;
    launch.parentalGate = options.parentalGate;
    return launch;
}

// Compares the program's real folder with the build's. For a program /opt/s/bin/game and the
// relative path "../share/sparkle-salon" the result is /opt/s/share/sparkle-salon; whether it
// exists is not checked.
std::filesystem::path defaultResourceRoot(const std::filesystem::path& program, const ResourceRoots& roots) {
    if (program.empty()) {
        return roots.buildTree;
    }
    std::error_code error;
    // Resolving links first means a program started through a link elsewhere is judged by where
    // its file really lies. With the error code passed, a failure gives an empty path instead of
    // throwing.
    const std::filesystem::path folder = std::filesystem::weakly_canonical(program, error).parent_path();
    const std::filesystem::path buildFolder =
        std::filesystem::weakly_canonical(roots.buildProgramFolder, error);
    // Without the first test, an unset build folder could equal the empty folder of a program that
    // failed to resolve.
    if (!roots.buildProgramFolder.empty() && folder == buildFolder) {
        return roots.buildTree;
    }
    // Never the build's tree here: an installed copy that cannot find its own tree should say so,
    // not quietly play from a build that happens to be on the machine.
    return (folder / roots.installedFromProgram).lexically_normal();
}

// Asks the system rather than the command line, whose first word may be a bare name found through
// PATH. An empty result leads defaultResourceRoot to the build's tree.
std::filesystem::path runningProgram() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program;
}

// Only composes the path and creates nothing. An empty HOME counts as unset.
std::string defaultWritableDirectory() {
    // The XDG base directory rules ignore a relative value.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') {
        return std::string(data) + "/sparkle-salon";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/sparkle-salon";
    }
    // Relative, so it depends on the folder the program is started from.
    return "sparkle-salon-data";
}

} // namespace sparkle

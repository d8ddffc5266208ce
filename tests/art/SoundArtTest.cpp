// The generated sounds, particle emitters and configuration table: each file is what the game's
// loaders expect, the tunes and the shower loop are long enough and loop without a step, and the
// voices say their lines.

#include "sound/VoiceLines.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Checks the generated audio in two ways: `walkMp3` reads frame headers to get validity, sample
// rate and length, and `decode` runs the lame program to get samples for the loudness and loop
// checks. Clip names come from the resource list, from `voiceClips` or from the tests themselves.
// Emitter files are parsed into a map from key to element and text, and the configuration table is
// split by hand. No test changes shared state and each decode uses its own temporary folder, so
// order does not matter, but the decoding tests need lame on the search path.
extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path assetsRoot = fs::path(SPARKLE_ASSETS) / "assets";

// A file that cannot be opened gives an empty vector rather than an error; `walkMp3` then reports
// it as not whole, with a length of 0.
std::vector<unsigned char> readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns the listed names with the given start and end, in file order. A list that cannot be
// opened gives no names, so a test that loops over the result has to check first that there are
// some.
std::vector<std::string> checklist(const std::string& prefix, const std::string& suffix) {
    std::ifstream in(fs::path(SPARKLE_SOURCE_DIR) / "art" / "resources.txt");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        // The size test must come before the `compare`: for a line shorter than the suffix the
        // subtraction would wrap around and `compare` would throw.
        if (line.rfind(prefix, 0) == 0 && line.size() >= suffix.size() &&
            line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0) {
            names.push_back(line);
        }
    }
    return names;
}

// What walking an MP3 frame by frame finds: every byte after an ID3v2 tag belongs to a Layer III
// frame (an ID3v1 tag may close the file).
struct Mp3Info {
    // True only if at least one frame was found and the last one ends exactly where the audio data
    // ends.
    bool whole = false;
    int frames = 0;
    int sampleRate = 0;
    // Set once the walk leaves its loop. A bad sync or header returns earlier and leaves 0, which
    // the minimum lengths in the tests then reject.
    double seconds = 0;
    std::string problem;
};

Mp3Info walkMp3(const std::vector<unsigned char>& b) {
    // Kilobits per second for Layer III, looked up with the four-bit index from the header: MPEG-1
    // here, MPEG-2 and 2.5 in the next table. Index 0 is only a filler and 15 has no entry; the
    // header check refuses both before the lookup.
    static const int bitrates1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int bitrates2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    // One row each for MPEG-2.5, MPEG-2 and MPEG-1, in that order.
    static const int rates[3][3] = {{11025, 12000, 8000}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    Mp3Info info;
    size_t at = 0;
    if (b.size() >= 10 && std::memcmp(b.data(), "ID3", 3) == 0) {
        // The tag size is stored with seven bits per byte and leaves out the ten-byte tag header.
        // Size bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the first frame is expected at byte
        // 267.
        at = 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
        // This flag announces a ten-byte footer, which the tag size does not include either.
        at += (b[5] & 0x10) ? 10 : 0;
    }
    size_t end = b.size();
    // An ID3v1 tag is the last 128 bytes of a file and starts with "TAG". Left in, it would be
    // taken for a frame without sync.
    if (end >= 128 && std::memcmp(&b[end - 128], "TAG", 3) == 0) {
        end -= 128;
    }
    long samples = 0;
    while (at + 4 <= end) {
        // The sync is eleven set bits: the whole first byte and the top three bits of the second.
        if (b[at] != 0xff || (b[at + 1] & 0xe0) != 0xe0) {
            info.problem = "no frame sync at byte " + std::to_string(at);
            return info;
        }
        const int version = (b[at + 1] >> 3) & 3; // 0: 2.5, 2: 2, 3: 1
        const int layer = (b[at + 1] >> 1) & 3;   // 1: Layer III
        const int bitrateIndex = b[at + 2] >> 4;
        const int rateIndex = (b[at + 2] >> 2) & 3;
        const int padding = (b[at + 2] >> 1) & 1;
        // Besides refusing reserved values, this keeps the lookups below inside their tables: a
        // bitrate index of 15 or a rate index of 3 would read past the end.
        if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
            info.problem = "bad frame header at byte " + std::to_string(at);
            return info;
        }
        const bool mpeg1 = version == 3;
        const int rate = rates[mpeg1 ? 2 : version == 2 ? 1 : 0][rateIndex];
        const int kbps = (mpeg1 ? bitrates1 : bitrates2)[bitrateIndex];
        // Frame length in bytes, header included, rounded down. At 128 kbps and 44100 Hz it is
        // 18432000 / 44100 = 417, or 418 with padding. The factor is halved for MPEG-2 and 2.5
        // because their frames hold 576 samples instead of 1152. The smallest result is 24, so the
        // walk moves forward on every pass.
        const size_t length = static_cast<size_t>((mpeg1 ? 144000 : 72000) * kbps / rate + padding);
        info.sampleRate = rate;
        ++info.frames;
        samples += mpeg1 ? 1152 : 576;
        at += length;
    }
    // A cut last frame leaves `at` beyond `end`, and one to three stray bytes leave it short; both
    // fail. Empty input has `at == end`, which is why a frame is required too.
    info.whole = at == end && info.frames > 0;
    if (!info.whole && info.problem.empty()) {
        info.problem = "the last frame runs past the end";
    }
    // Uses the rate of the last frame for the whole file. A hundred MPEG-1 frames at 44100 Hz are
    // 115200 samples, about 2.6 seconds.
    info.seconds = info.sampleRate > 0 ? static_cast<double>(samples) / info.sampleRate : 0;
    return info;
}

Mp3Info mp3Of(const std::string& name) {
    return walkMp3(readBytes(assetsRoot / name));
}

// Runs a program with an argument vector; true when it ends with status 0.
bool run(const std::vector<std::string>& argv) {
    // The pointers borrow from the strings in `argv`, which outlive the call, and the list must
    // end in a null pointer. No shell is involved, so the spaces, apostrophes and exclamation
    // marks in clip names need no quoting.
    std::vector<char*> args;
    for (const auto& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    // Waiting also reaps the child. A program ended by a signal has no exit status and counts as
    // failed.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Decoded {
    int rate = 0;
    int channels = 0;
    std::vector<std::vector<float>> channel; // one list of samples per channel
    // Counts one channel, so stereo is not measured twice: 88200 samples per channel at 44100 Hz
    // are 2 seconds. The empty case also avoids dividing by a rate that was never set.
    double seconds() const { return channel.empty() ? 0 : static_cast<double>(channel[0].size()) / rate; }
};

// Decodes the MP3 back to PCM with lame, through a private temporary folder.
std::optional<Decoded> decode(const std::string& name) {
    // `mkdtemp` replaces the six X in place, so they must end the string and the string must be
    // writable. Afterwards `folder` holds the real name.
    std::string folder = (fs::temp_directory_path() / "sound-art-test-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        return std::nullopt;
    }
    const fs::path wav = fs::path(folder) / "decoded.wav";
    // Stays empty unless lame succeeds and a data chunk follows a format chunk. Both outcomes go
    // on to the removal of the folder below.
    std::optional<Decoded> result;
    if (run({"lame", "--silent", "--decode", (assetsRoot / name).string(), wav.string()})) {
        const auto b = readBytes(wav);
        // WAV numbers are little-endian, low byte first.
        auto u16 = [&](size_t i) { return b[i] | (b[i + 1] << 8); };
        auto u32 = [&](size_t i) { return static_cast<uint32_t>(u16(i) | (u16(i + 2) << 16)); };
        Decoded d;
        // Chunks begin after the twelve bytes of "RIFF", file size and "WAVE". Each has a
        // four-letter name and a four-byte size before its content.
        for (size_t at = 12; at + 8 <= b.size();) {
            const uint32_t size = u32(at + 4);
            if (std::memcmp(&b[at], "fmt ", 4) == 0) {
                // The content starts at `at + 8` with a two-byte format code, so the channel count
                // is at 10 and the sample rate at 12.
                d.channels = u16(at + 10);
                d.rate = static_cast<int>(u32(at + 12));
            } else if (std::memcmp(&b[at], "data", 4) == 0 && d.channels > 0) {
                d.channel.resize(static_cast<size_t>(d.channels));
                // A data size larger than the file is cut down to the bytes that are there.
                const size_t last = std::min(b.size(), at + 8 + size);
                for (size_t i = at + 8, k = 0; i + 1 < last; i += 2, ++k) {
                    // Samples are interleaved, so in stereo the even ones go to channel 0 and the
                    // odd ones to channel 1. The cast restores the sign before scaling to -1 up to
                    // just under 1: 0x8000 becomes -1.0.
                    d.channel[k % d.channel.size()].push_back(static_cast<int16_t>(u16(i)) / 32768.0f);
                }
                result = d;
                break;
            }
            // Chunks are padded to an even length: one of size 5 takes 8 + 5 + 1 = 14 bytes.
            at += 8 + size + (size & 1);
        }
    }
    fs::remove_all(folder);
    return result;
}

// Root mean square as a measure of loudness, where 1 is full scale. The tests ask for more than
// 0.05, about 26 dB below that; an empty list counts as silence.
double rms(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s) {
        sum += static_cast<double>(x) * x;
    }
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

TEST(SoundArt, EveryClipOfTheChecklistIsAWholeMp3WithSound) {
    const auto clips = checklist("sfx/", ".mp3");
    ASSERT_FALSE(clips.empty());
    for (const auto& name : clips) {
        const Mp3Info info = mp3Of(name);
        EXPECT_TRUE(info.whole) << name << ": " << info.problem;
        EXPECT_EQ(info.sampleRate, 44100) << name;
        // One frame at 44100 Hz lasts about 0.026 seconds, so a clip needs at least two to pass.
        EXPECT_GT(info.seconds, 0.05) << name;
    }
}

TEST(SoundArt, TheWalkerRejectsWhatIsNoMp3) {
    // Each entry fails at a different place: the empty one has no frame, the second has no sync at
    // byte 0, and the third announces a frame of 417 bytes in a file of 7.
    const std::vector<std::vector<unsigned char>> broken{
        {},
        {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
        {0xff, 0xfb, 0x90, 0x64, 0, 0, 0}, // a frame header whose frame is cut short
    };
    for (const auto& bytes : broken) {
        EXPECT_FALSE(walkMp3(bytes).whole);
    }
}

TEST(SoundArt, MusicIsLongAndLoopsWithoutAStep) {
    // The shower sound loops too, while the shower is held.
    const struct {
        const char* name;
        double minimumSeconds;
    } loops[] = {
        {"sfx/bgs/BG Music.mp3", 30},
        {"sfx/bgs/Show_music.mp3", 30},
        {"sfx/spa/p1_p2_p4_shower.mp3", 2},
    };
    for (const auto& loop : loops) {
        EXPECT_GE(mp3Of(loop.name).seconds, loop.minimumSeconds) << loop.name;
        const auto sound = decode(loop.name);
        ASSERT_TRUE(sound) << loop.name;
        // Measured again on the decoded samples, since the figure above comes from frame headers
        // alone.
        EXPECT_GE(sound->seconds(), loop.minimumSeconds) << loop.name;
        for (const auto& s : sound->channel) {
            // Makes sure that `steps` is not empty when it is indexed below.
            ASSERT_GT(s.size(), 2u);
            EXPECT_GT(rms(s), 0.05) << loop.name;
            // The step from the last sample back to the first is no bigger than the steps the
            // sound takes anyway.
            std::vector<float> steps;
            for (size_t i = 1; i < s.size(); ++i) {
                steps.push_back(std::fabs(s[i] - s[i - 1]));
            }
            std::sort(steps.begin(), steps.end());
            // The 99th percentile rather than the maximum, so that a single click inside the sound
            // cannot excuse a click at the seam. With 200 steps it is the entry at index 198, and
            // the index stays below the size for any length.
            const float typicalLargeStep = steps[steps.size() * 99 / 100];
            EXPECT_LE(std::fabs(s.front() - s.back()), typicalLargeStep) << loop.name;
        }
    }
}

TEST(SoundArt, VoicesDecodeToTheirLengthAndAreHeard) {
    for (const char* name :
         {"sfx/spa/2 - I like bubbles.mp3", "sfx/home/Vorlaine.mp3", "sfx/characters/2 - SPA.mp3",
          "sfx/spa/8 - Eww, I really need blackhead removal!.mp3"}) {
        const auto voice = decode(name);
        ASSERT_TRUE(voice) << name;
        // The tolerance covers nearly four frames of 0.026 seconds, as a decoder may drop the
        // silence an encoder pads with.
        EXPECT_NEAR(voice->seconds(), mp3Of(name).seconds, 0.1) << name;
        EXPECT_GT(voice->seconds(), 0.3) << name;
        // `decode` gives a result only with at least one channel, so `channel[0]` exists even if a
        // length check above has failed.
        EXPECT_GT(rms(voice->channel[0]), 0.05) << name;
    }
}

TEST(SoundArt, EveryVoiceClipIsShort) {
    // A clip is a quick remark between touches: it must be over before the next one starts.
    for (const auto& clip : art::sound::voiceClips()) {
        const double seconds = mp3Of(clip).seconds;
        // A missing or broken clip has a length of 0 and fails here.
        EXPECT_GT(seconds, 0.3) << clip;
        EXPECT_LT(seconds, 5.0) << clip;
    }
}

TEST(SoundArt, LongerLinesTakeLongerToSay) {
    // In order of their spoken text's length.
    const char* clips[] = {
        "sfx/dress/9 - Wow.mp3",
        "sfx/spa/2 - I like bubbles.mp3",
        "sfx/dress/2 - That's a beautiful dress.mp3",
        "sfx/spa/4 - A facial mask is girl's favorite.mp3",
        "sfx/spa/8 - Eww, I really need blackhead removal!.mp3",
    };
    for (size_t i = 1; i < std::size(clips); ++i) {
        EXPECT_LT(mp3Of(clips[i - 1]).seconds, mp3Of(clips[i]).seconds) << clips[i - 1] << " / " << clips[i];
    }
}

TEST(SoundArt, ClipNamesGiveTheSpokenLine) {
    // Shows the rules for a name: number, dash and extension go, names in capitals become ordinary
    // words, and a misspelling is put right for the voice. Lower case at the start stays as it is.
    const struct {
        const char* clip;
        const char* said;
    } cases[] = {
        {"sfx/spa/2 - I like bubbles.mp3", "I like bubbles"},
        {"sfx/dress/10 - Try more!.mp3", "Try more!"},
        {"sfx/characters/2 - SPA.mp3", "Spa"},
        {"sfx/characters/3 - MAKEUP.mp3", "Makeup"},
        {"sfx/characters/4 - DRESSUP.mp3", "Dress up"},
        {"sfx/makeup/3 - Gorgious!.mp3", "Gorgeous!"},
        {"sfx/spa/5 - spa is so much fun.mp3", "spa is so much fun"},
        {"sfx/spa/6 - wow, the pimples are gone.mp3", "wow, the pimples are gone"},
        {"sfx/characters/Choose your favorite mode.mp3", "Choose your favorite mode"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(art::sound::spokenText(c.clip), c.said) << c.clip;
    }
    // The clips whose names are no line get a sentence of their own.
    for (const char* clip : {"sfx/home/Vorlaine.mp3", "sfx/spa/making another nightmare.mp3",
                             "sfx/makeup/bright things as well.mp3", "sfx/dress/a perfect outfit.mp3",
                             "sfx/endpage/young now.mp3"}) {
        const std::string said = art::sound::spokenText(clip);
        const std::string stem = fs::path(clip).stem().string();
        EXPECT_NE(said, stem) << clip;
        // Only asks for something longer than the file name, so the sentences can be reworded
        // without touching this test.
        EXPECT_GT(said.size(), stem.size()) << clip;
    }
}

TEST(SoundArt, EveryVoiceClipIsInTheChecklist) {
    const auto listed = checklist("sfx/", ".mp3");
    const std::set<std::string> names(listed.begin(), listed.end());
    for (const auto& clip : art::sound::voiceClips()) {
        // Checked in one direction only: the list may hold sounds that are no voice clips.
        EXPECT_TRUE(names.count(clip)) << clip;
    }
}

// The keys every emitter file carries, and the value element each takes.
const std::map<std::string, std::string> emitterKeys{
    {"texture", "string"},
    {"mode", "string"},
    {"maxParticles", "integer"},
    {"emissionRate", "real"},
    {"duration", "real"},
    {"life", "real"},
    {"lifeVariance", "real"},
    {"angle", "real"},
    {"angleVariance", "real"},
    {"speed", "real"},
    {"speedVariance", "real"},
    {"startSize", "real"},
    {"startSizeVariance", "real"},
    {"endSize", "real"},
    {"endSizeVariance", "real"},
    {"startColor", "string"},
    {"startColorVariance", "string"},
    {"endColor", "string"},
    {"endColorVariance", "string"},
    {"gravity", "string"},
    {"radialAcceleration", "real"},
    {"radialAccelerationVariance", "real"},
    {"tangentialAcceleration", "real"},
    {"tangentialAccelerationVariance", "real"},
    {"startSpin", "real"},
    {"startSpinVariance", "real"},
    {"endSpin", "real"},
    {"endSpinVariance", "real"},
    {"sourcePositionVariance", "string"},
    {"blendSource", "string"},
    {"blendDestination", "string"},
    {"positionType", "string"},
};

struct Emitter {
    std::map<std::string, std::pair<std::string, std::string>> values; // key: (element, text)
    // A missing key makes `at` throw, and text that is no number reads as 0, so a test should
    // establish that the key is there before relying on the value.
    double real(const std::string& key) const { return std::atof(values.at(key).second.c_str()); }
    const std::string& text(const std::string& key) const { return values.at(key).second; }
};

// Fills `problem` only when it returns nothing; on success the caller's string is left alone.
std::optional<Emitter> readEmitter(const std::string& name, std::string& problem) {
    pugi::xml_document doc;
    const auto parsed = doc.load_file((assetsRoot / name).c_str());
    if (!parsed) {
        problem = parsed.description();
        return std::nullopt;
    }
    const auto plist = doc.child("plist");
    // In pugixml a missing node is an empty handle that can still be queried, so a file without a
    // plist element ends up here too.
    if (std::string(plist.attribute("version").value()) != "1.0" || !plist.child("dict")) {
        problem = "no <plist version=\"1.0\"><dict>";
        return std::nullopt;
    }
    Emitter emitter;
    // Keys and values are siblings in turn, so the node after a key is its value, and asking for
    // the next "key" steps over it. `<key>life</key><real>2</real>` is stored as life: (real, 2).
    // If a key occurs twice, the later value stays.
    for (auto key = plist.child("dict").child("key"); key; key = key.next_sibling("key")) {
        const auto value = key.next_sibling();
        emitter.values[key.text().get()] = {value.name(), value.text().get()};
    }
    return emitter;
}

TEST(SoundArt, EmittersHoldEveryKeyAndRunUntilStopped) {
    const auto files = checklist("particles/", ".plist");
    ASSERT_EQ(files.size(), 6u);
    for (const auto& name : files) {
        std::string problem;
        const auto emitter = readEmitter(name, problem);
        ASSERT_TRUE(emitter) << name << ": " << problem;
        for (const auto& [key, element] : emitterKeys) {
            // Asserted because the lines after it use `at`, which would throw for a missing key.
            ASSERT_TRUE(emitter->values.count(key)) << name << " lacks " << key;
            EXPECT_EQ(emitter->values.at(key).first, element) << name << " " << key;
        }
        EXPECT_EQ(emitter->text("mode"), "gravity") << name;
        EXPECT_EQ(emitter->text("positionType"), "free") << name;
        EXPECT_EQ(emitter->real("duration"), -1) << name;
        EXPECT_GT(emitter->real("emissionRate"), 0) << name;
        EXPECT_GT(emitter->real("life"), 0) << name;
        // About rate times life particles are alive at once: 50 a second living 2 seconds need
        // room for 100.
        EXPECT_GE(emitter->real("maxParticles"), emitter->real("emissionRate") * emitter->real("life"))
            << name;
        // Textures are looked up in the iPhone folder for the iPad emitters as well.
        EXPECT_TRUE(fs::is_regular_file(assetsRoot / "iPhone" / emitter->text("texture"))) << name;
    }
}

TEST(SoundArt, EmittersGoTheirWayAndTheIpadFilesAreLarger) {
    // Direction of emission: the spray falls, the steam rises; the sparkles drift where they are.
    const struct {
        const char* phone;
        const char* ipad;
        int upward; // +1 up, -1 down
    } cases[] = {
        {"particles/shower.plist", "particles/shower-ipad.plist", -1},
        {"particles/steam.plist", "particles/steam-ipad.plist", +1},
        {"particles/dressblink.plist", "particles/dressblink-ipad.plist", -1},
    };
    for (const auto& c : cases) {
        std::string problem;
        const auto phone = readEmitter(c.phone, problem);
        const auto ipad = readEmitter(c.ipad, problem);
        ASSERT_TRUE(phone && ipad) << c.phone << ": " << problem;
        // Angles are in degrees, with 90 pointing up and 270 down, so the sine is +1 or -1 there.
        // Multiplied by `upward` it must exceed 0.9, which allows about 25 degrees off the
        // vertical.
        const double up = std::sin(phone->real("angle") * std::numbers::pi / 180);
        EXPECT_GT(up * c.upward, 0.9) << c.phone;
        EXPECT_GT(ipad->real("startSize"), phone->real("startSize")) << c.ipad;
        EXPECT_GT(ipad->real("speed"), phone->real("speed")) << c.ipad;
        EXPECT_EQ(ipad->text("texture"), phone->text("texture")) << c.ipad;
    }
}

TEST(SoundArt, AppCsvHoldsEverySettingForEveryDevice) {
    const auto bytes = readBytes(assetsRoot / "app.csv");
    const std::string text(bytes.begin(), bytes.end());
    // Without quotes, carriage returns or empty lines the reader's rules reduce to a split at
    // line breaks and commas, which is what this test does.
    ASSERT_EQ(text.find('"'), std::string::npos);
    ASSERT_EQ(text.find('\r'), std::string::npos);
    ASSERT_EQ(text.find("\n\n"), std::string::npos);
    std::istringstream lines(text);
    std::map<std::string, std::vector<std::string>> rows;
    bool header = true;
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        // `getline` yields no cell after a final comma, so a row whose last value is empty comes
        // out one short and fails the count of three below.
        for (std::string cell; std::getline(cells, cell, ',');) {
            fields.push_back(cell);
        }
        // The row below is built from `begin() + 1`, which needs at least one field.
        ASSERT_FALSE(fields.empty());
        if (!header) {
            rows[fields[0]] = {fields.begin() + 1, fields.end()};
        }
        header = false;
    }
    for (const char* key : {"appstore id", "flurry key", "banner ad", "interstitial ad", "interstitial cp"}) {
        // Must come before `rows[key]`, which would insert an empty row for a missing key.
        ASSERT_TRUE(rows.count(key)) << key;
        ASSERT_EQ(rows[key].size(), 3u) << key;
        for (const auto& value : rows[key]) {
            EXPECT_FALSE(value.empty()) << key;
            EXPECT_EQ(value.find_first_of(" \t"), std::string::npos) << key << ": " << value;
        }
    }
}

} // namespace

/*
 * Converts between float samples, interleaved by channel, and 16-bit PCM WAV files, and edits such
 * samples in place. Writing builds the whole file in memory before handing it over; reading loads
 * the whole file and walks its chunks until it reaches the sound data. The byte helpers keep both
 * directions little-endian whatever the host's order. The editing functions change only the
 * samples, never the rate or channel count, and share no state.
 */
#include "sound/Pcm.h"

#include "core/WriteFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace art::sound {

namespace {

void putU32(std::vector<char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
}

void putU16(std::vector<char>& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

uint32_t getU32(const unsigned char* p) {
    // The top byte is widened to unsigned first, because shifting a promoted int of 0x80 or more
    // by 24 would reach the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t getU16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

void writeWav(const std::filesystem::path& file, const Pcm& pcm) {
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header: 100 samples make 200 data bytes, so 236 goes
    // here and the file is 244 bytes long.
    putU32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putU32(out, 16);
    putU16(out, 1);
    putU16(out, static_cast<uint16_t>(pcm.channels));
    putU32(out, static_cast<uint32_t>(pcm.rate));
    putU32(out, static_cast<uint32_t>(pcm.rate * pcm.channels * 2));
    putU16(out, static_cast<uint16_t>(pcm.channels * 2));
    putU16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    putU32(out, dataBytes);
    for (float s : pcm.samples) {
        const float clipped = std::clamp(s, -1.0f, 1.0f);
        // Going through int16_t keeps the two's complement bits of negative samples: -1.0 becomes
        // -32767, stored as 0x8001.
        putU16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clipped * 32767.0f))));
    }
    writeFile(file, {out.data(), out.size()});
}

// Throws on a bad header, a format other than 16-bit PCM, more than two channels or none, or when
// no data chunk follows a format chunk. Other chunks are skipped.
Pcm readWav(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(stream)),
                                     std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        throw std::runtime_error("not a WAV file: " + file.string());
    }
    Pcm pcm;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = getU32(&bytes[at + 4]);
        const size_t body = at + 8;
        // Streamed WAVs (the speech program writes one to a file) may leave the data size unset.
        const size_t end = std::min(bytes.size(), body + static_cast<size_t>(size));
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && end - body >= 16) {
            if (getU16(&bytes[body]) != 1 || getU16(&bytes[body + 14]) != 16) {
                throw std::runtime_error("not 16-bit PCM: " + file.string());
            }
            pcm.channels = getU16(&bytes[body + 2]);
            pcm.rate = static_cast<int>(getU32(&bytes[body + 4]));
            haveFormat = true;
        } else if (std::memcmp(&bytes[at], "data", 4) == 0 && haveFormat) {
            for (size_t i = body; i + 1 < end; i += 2) {
                // Dividing by 32768 maps the lowest value, -32768, to exactly -1; full scale from
                // writeWav, 32767, comes back just under 1.
                pcm.samples.push_back(static_cast<int16_t>(getU16(&bytes[i])) / 32768.0f);
            }
            if (pcm.channels < 1 || pcm.channels > 2) {
                throw std::runtime_error("unsupported channel count: " + file.string());
            }
            pcm.samples.resize(pcm.frames() * static_cast<size_t>(pcm.channels));
            return pcm;
        }
        // Chunks start on even offsets, so an odd size has a pad byte after it: a body at 20 with
        // size 5 puts the next header at 26.
        at = body + size + (size & 1);
    }
    throw std::runtime_error("no sound data in " + file.string());
}

// Scales so the loudest sample, of either sign, lands on peak; silence is left alone, which also
// avoids dividing by zero.
void normalise(Pcm& pcm, float peak) {
    float loudest = 0;
    for (float s : pcm.samples) {
        loudest = std::max(loudest, std::fabs(s));
    }
    if (loudest > 0) {
        for (float& s : pcm.samples) {
            s *= peak / loudest;
        }
    }
}

// Keeps lead seconds before the first loud frame and tail seconds after the last, as far as the
// clip reaches. One channel at the threshold makes a frame loud. A clip with no loud frame stays
// whole.
void trimSilence(Pcm& pcm, float threshold, double lead, double tail) {
    const size_t frames = pcm.frames();
    const size_t ch = static_cast<size_t>(pcm.channels);
    auto loud = [&](size_t frame) {
        for (size_t c = 0; c < ch; ++c) {
            if (std::fabs(pcm.samples[frame * ch + c]) >= threshold) {
                return true;
            }
        }
        return false;
    };
    size_t first = 0;
    while (first < frames && !loud(first)) {
        ++first;
    }
    if (first == frames) {
        return;
    }
    size_t last = frames - 1;
    while (last > first && !loud(last)) {
        --last;
    }
    const size_t leadFrames = static_cast<size_t>(lead * pcm.rate);
    const size_t tailFrames = static_cast<size_t>(tail * pcm.rate);
    const size_t begin = first > leadFrames ? first - leadFrames : 0;
    const size_t end = std::min(frames, last + 1 + tailFrames);
    pcm.samples = std::vector<float>(pcm.samples.begin() + static_cast<std::ptrdiff_t>(begin * ch),
                                     pcm.samples.begin() + static_cast<std::ptrdiff_t>(end * ch));
}

void fadeEdges(Pcm& pcm, double seconds) {
    const size_t frames = pcm.frames();
    const size_t ch = static_cast<size_t>(pcm.channels);
    // Capped at half the clip so the two ramps never overlap: 100 frames with a longer fade give
    // 50 each. At zero the loop is skipped, so the division by n is never reached.
    const size_t n = std::min(frames / 2, static_cast<size_t>(seconds * pcm.rate));
    for (size_t i = 0; i < n; ++i) {
        const float gain = static_cast<float>(i) / static_cast<float>(n);
        for (size_t c = 0; c < ch; ++c) {
            pcm.samples[i * ch + c] *= gain;
            // Mirrors the fade-in, so the very first and very last frames are both multiplied by
            // 0.
            pcm.samples[(frames - 1 - i) * ch + c] *= gain;
        }
    }
}

} // namespace art::sound

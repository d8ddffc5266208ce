#include "sound/Music.h"

#include "sound/Synth.h"

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace art::sound {

namespace {

constexpr int rate = 44100;

// A stereo buffer as long as the whole tune, written with wrap-around: whatever rings past the
// last bar (a release, a bell tail) lands at the start, so the end flows into the beginning and
// the loop has no step.
class LoopMix {
public:
    LoopMix(double bpm, int beats)
        : framesPerBeat_(60.0 / bpm * rate),
          frames_(static_cast<size_t>(std::lround(beats * framesPerBeat_))), left_(frames_), right_(frames_),
          echoLeft_(frames_), echoRight_(frames_) {}

    enum class Echo { Dry, Wet };

    // Adds `voice(t)` for `seconds` from `beat` on, panned -1 (left) .. 1 (right); a wet voice
    // also feeds the echo.
    template <typename F> void add(double beat, double seconds, double pan, Echo echo, F&& voice) {
        const size_t start = static_cast<size_t>(std::lround(beat * framesPerBeat_));
        const size_t count = static_cast<size_t>(seconds * rate);
        const double leftGain = std::sqrt(0.5 * (1.0 - pan));
        const double rightGain = std::sqrt(0.5 * (1.0 + pan));
        for (size_t k = 0; k < count; ++k) {
            const double s = voice(static_cast<double>(k) / rate);
            const size_t at = (start + k) % frames_;
            left_[at] += static_cast<float>(s * leftGain);
            right_[at] += static_cast<float>(s * rightGain);
            if (echo == Echo::Wet) {
                echoLeft_[at] += static_cast<float>(s * leftGain);
                echoRight_[at] += static_cast<float>(s * rightGain);
            }
        }
    }

    double secondsPerBeat() const { return framesPerBeat_ / rate; }

    Pcm pcm() const {
        // A soft echo a dotted eighth late, bouncing between the sides. It runs round the loop
        // a few times so the repeats that cross the end are already in the beginning.
        const size_t delay = static_cast<size_t>(std::lround(0.75 * framesPerBeat_));
        constexpr float feedback = 0.35f, wet = 0.22f;
        std::vector<float> echoLeft(frames_), echoRight(frames_);
        for (int pass = 0; pass < 4; ++pass) {
            for (size_t i = 0; i < frames_; ++i) {
                const size_t from = (i + frames_ - delay) % frames_;
                echoLeft[i] = echoRight_[from] + feedback * echoRight[from];
                echoRight[i] = echoLeft_[from] + feedback * echoLeft[from];
            }
        }
        Pcm out;
        out.rate = rate;
        out.channels = 2;
        out.samples.resize(frames_ * 2);
        for (size_t i = 0; i < frames_; ++i) {
            out.samples[2 * i] = left_[i] + wet * echoLeft[i];
            out.samples[2 * i + 1] = right_[i] + wet * echoRight[i];
        }
        normalise(out, 0.85f);
        return out;
    }

private:
    double framesPerBeat_;
    size_t frames_;
    std::vector<float> left_, right_;
    std::vector<float> echoLeft_, echoRight_; // what feeds the echo
};

struct Note {
    double beat;
    double length; // beats
    int midi;
};

int midiOf(const std::string& name) {
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') {
        throw std::invalid_argument("bad note " + name);
    }
    int semitone = steps[name[0] - 'A'];
    size_t at = 1;
    if (at < name.size() && (name[at] == '#' || name[at] == 'b')) {
        semitone += name[at] == '#' ? 1 : -1;
        ++at;
    }
    return 12 * (std::stoi(name.substr(at)) + 1) + semitone;
}

// A melody written as "E5:1 G5:0.5 r:1 ...": note name and octave (or r for a rest), then its
// length in beats.
std::vector<Note> melody(const std::string& score) {
    std::vector<Note> notes;
    std::istringstream words(score);
    std::string word;
    double beat = 0;
    while (words >> word) {
        const size_t colon = word.find(':');
        const double length = std::stod(word.substr(colon + 1));
        const std::string name = word.substr(0, colon);
        if (name != "r") {
            notes.push_back({beat, length, midiOf(name)});
        }
        beat += length;
    }
    return notes;
}

struct Chord {
    int root; // MIDI note in the bass octave
    bool minor;
    std::vector<int> tones(int octaveUp) const {
        return {root + octaveUp, root + octaveUp + (minor ? 3 : 4), root + octaveUp + 7};
    }
};

// Chords written "C G Am F ...", one per bar.
std::vector<Chord> chords(const std::string& names) {
    std::vector<Chord> out;
    std::istringstream words(names);
    std::string word;
    while (words >> word) {
        const bool minor = word.size() > 1 && word.back() == 'm';
        const std::string root = minor ? word.substr(0, word.size() - 1) : word;
        int midi = midiOf(root + "2");
        if (midi < midiOf("E2")) {
            midi += 12; // keep the bass between E2 and D#3
        }
        out.push_back({midi, minor});
    }
    return out;
}

// A soft, round lead, like an ocarina: a few low harmonics and a vibrato that arrives late.
double lead(double t, double hz, double held) {
    const double vibrato =
        1.0 + 0.004 * std::sin(twoPi * 5.5 * t) * std::min(1.0, std::max(0.0, t - 0.15) / 0.2);
    const double p = twoPi * hz * t * vibrato;
    const double tone = std::sin(p) + 0.25 * std::sin(2 * p) + 0.1 * std::sin(3 * p);
    double envelope = t < 0.012 ? t / 0.012 : 0.75 + 0.25 * std::exp(-(t - 0.012) / 0.08);
    if (t > held) {
        envelope *= std::exp(-(t - held) / 0.06);
    }
    return tone * envelope;
}

double bass(double t, double hz, double held) {
    const double p = twoPi * hz * t;
    const double tone = std::sin(p) + 0.3 * std::sin(2 * p) + 0.1 * std::sin(3 * p);
    double envelope = pluck(t, 0.005, 0.4);
    if (t > held) {
        envelope *= std::exp(-(t - held) / 0.03);
    }
    return tone * envelope;
}

double stab(double t, double hz) {
    const double p = twoPi * hz * t;
    return (std::sin(p) + 0.3 * std::sin(2 * p)) * pluck(t, 0.003, 0.11);
}

double pad(double t, double hz, double held) {
    const double tone = std::sin(twoPi * hz * t) + std::sin(twoPi * hz * 1.003 * t);
    double envelope = std::min(1.0, t / 0.2);
    if (t > held) {
        envelope *= std::exp(-(t - held) / 0.15);
    }
    return tone * envelope;
}

double glock(double t, double hz) {
    return (std::sin(twoPi * hz * t) * pluck(t, 0.001, 0.35) +
            0.3 * std::sin(twoPi * hz * 3.9 * t) * pluck(t, 0.001, 0.06));
}

class Kick {
public:
    double operator()(double t) {
        phase_ += twoPi * (48 + 90 * std::exp(-t / 0.035)) / rate;
        return std::sin(phase_) * std::exp(-t / 0.13);
    }

private:
    double phase_ = 0;
};

class Clap {
public:
    explicit Clap(uint32_t seed) : noise_(seed) { band_.set(1400, 0.8, rate); }
    double operator()(double t) {
        // three quick bursts make a hand clap rather than a drum
        const double bursts = std::exp(-t / 0.004) +
                              std::exp(-std::max(0.0, t - 0.008) / 0.004) * (t > 0.008) +
                              std::exp(-std::max(0.0, t - 0.016) / 0.06) * (t > 0.016);
        return band_.process(noise_.next()) * bursts;
    }

private:
    Noise noise_;
    BandPass band_;
};

class Hat {
public:
    explicit Hat(uint32_t seed) : noise_(seed), filter_(7000, rate) {}
    double operator()(double t) { return filter_.highPass(noise_.next()) * std::exp(-t / 0.018); }

private:
    Noise noise_;
    OnePole filter_;
};

struct Arrangement {
    double bpm;
    std::string tune;
    std::string harmony;
    bool glockArpeggio; // the show tune sparkles with a glockenspiel
    bool fourOnTheFloor;
};

Pcm arrange(const Arrangement& arrangement) {
    const auto notes = melody(arrangement.tune);
    const auto bars = chords(arrangement.harmony);
    const int beats = static_cast<int>(bars.size()) * 4;
    LoopMix mix(arrangement.bpm, beats);
    const double spb = mix.secondsPerBeat();

    for (const Note& note : notes) {
        const double hz = noteHz(note.midi - 12); // written an octave up, played warmer
        const double held = note.length * spb * 0.92;
        mix.add(note.beat, held + 0.4, -0.05, LoopMix::Echo::Wet,
                [&](double t) { return 0.32 * lead(t, hz, held); });
    }

    for (size_t bar = 0; bar < bars.size(); ++bar) {
        const Chord& chord = bars[bar];
        const double at = 4.0 * static_cast<double>(bar);
        // Bass: root, a bounce on the root, the fifth, the root an octave up.
        const struct {
            double beat, length;
            int interval;
        } line[] = {{0, 1.4, 0}, {1.5, 0.45, 0}, {2, 0.9, 7}, {3, 0.9, 12}};
        for (const auto& step : line) {
            const double hz = noteHz(chord.root + step.interval);
            const double held = step.length * spb;
            mix.add(at + step.beat, held + 0.15, 0.0, LoopMix::Echo::Dry,
                    [&](double t) { return 0.3 * bass(t, hz, held); });
        }
        for (int tone : chord.tones(24)) {
            const double hz = noteHz(tone);
            const double held = 4 * spb;
            mix.add(at, held + 0.5, 0.3, LoopMix::Echo::Dry,
                    [&](double t) { return 0.035 * pad(t, hz, held); });
            for (double beat : {1.0, 3.0}) {
                mix.add(at + beat, 0.5, -0.35, LoopMix::Echo::Wet,
                        [&](double t) { return 0.07 * stab(t, hz); });
            }
        }
        if (arrangement.glockArpeggio) {
            const auto tones = chord.tones(36);
            const int pattern[] = {0, 1, 2, 1, 2, 0, 1, 2};
            for (int i = 0; i < 8; ++i) {
                const int tone =
                    pattern[i] == 0 && i > 0 ? tones[0] + 12 : tones[static_cast<size_t>(pattern[i])];
                const double hz = noteHz(tone);
                mix.add(at + 0.5 * i, 1.0, 0.4, LoopMix::Echo::Wet,
                        [&](double t) { return 0.06 * glock(t, hz); });
            }
        }
        // Soft percussion.
        for (int beat = 0; beat < 4; ++beat) {
            if (arrangement.fourOnTheFloor || beat % 2 == 0) {
                Kick kick;
                mix.add(at + beat, 0.35, 0.0, LoopMix::Echo::Dry, [&](double t) { return 0.3 * kick(t); });
            }
            if (beat % 2 == 1) {
                Clap clap(static_cast<uint32_t>(1000 + bar * 4 + beat));
                mix.add(at + beat, 0.25, 0.1, LoopMix::Echo::Dry, [&](double t) { return 0.15 * clap(t); });
            }
        }
        const int hats = arrangement.fourOnTheFloor ? 16 : 8;
        for (int i = 0; i < hats; ++i) {
            Hat hat(static_cast<uint32_t>(5000 + bar * 16 + i));
            const double accent = (i % 2 == 1) ? 1.0 : 0.55;
            mix.add(at + 4.0 * i / hats, 0.08, 0.25, LoopMix::Echo::Dry,
                    [&](double t) { return 0.12 * accent * hat(t); });
        }
    }
    return mix.pcm();
}

} // namespace

Pcm backgroundMusic() {
    return arrange(
        {110,
         // A: C G Am F
         "E5:1 G5:1 C6:1.5 B5:0.5  D6:1 B5:1 G5:2  A5:1 C6:1 E6:1.5 D6:0.5  C6:1 A5:1 F5:2 "
         // A': C G F G
         "E5:0.5 F5:0.5 G5:1 C6:1 E6:1  D6:1.5 C6:0.5 B5:1 G5:1  A5:1 C6:1 F6:1 E6:1  D6:2 r:1 G5:1 "
         // B: Am F C G
         "C6:0.5 B5:0.5 A5:1 E5:1 A5:1  C6:0.5 B5:0.5 A5:1 F5:1 A5:1  G5:1 E5:0.5 G5:0.5 C6:1 E6:1 "
         "D6:1 B5:1 D6:1 G6:1 "
         // C: F G C C, ending with a pick-up into the first note
         "A6:1.5 G6:0.5 F6:1 C6:1  D6:1 G6:1 F6:1 D6:1  E6:1 D6:1 C6:1 G5:1  C6:2 r:1.5 D5:0.5",
         "C G Am F  C G F G  Am F C G  F G C C", false, false});
}

Pcm showMusic() {
    return arrange({124,
                    "B5:0.5 D6:0.5 G6:1 F#6:0.5 E6:0.5 D6:1  E6:1 B5:1 G5:1.5 A5:0.5  C6:1 E6:1 G6:1 E6:1 "
                    "F#6:1.5 E6:0.5 D6:2 "
                    "B5:0.5 D6:0.5 G6:1 A6:0.5 G6:0.5 D6:1  E6:0.5 G6:0.5 B6:1 A6:0.5 G6:0.5 E6:1 "
                    "G6:1 E6:1 C6:1 E6:1  D6:3 r:1 "
                    "E6:0.5 E6:0.5 G6:1 E6:0.5 D6:0.5 C6:1  D6:0.5 D6:0.5 F#6:1 D6:0.5 C6:0.5 A5:1 "
                    "B5:1 D6:1 F#6:1 D6:1  E6:1 G6:1 B6:2 "
                    "A6:1 G6:1 E6:1 G6:1  F#6:1 E6:1 D6:1 F#6:1  G6:2 D6:1 B5:1  G5:2 r:1.5 A5:0.5",
                    "G Em C D  G Em C D  C D Bm Em  C D G G", true, true});
}

} // namespace art::sound

/*
 * Synthesises the game's short interface and spa sounds as mono samples from sines, filtered noise
 * and envelopes, and lists them by file path. Most sounds are a lambda giving one sample for a
 * time in seconds: render runs it over the clip, then finish sets the level and fades the edges.
 * The oscillators, noise sources and filters the lambdas capture carry state from frame to frame,
 * so each must be stepped exactly once per frame. The shower is built by hand instead, because its
 * end has to join its start. Callers reach the sounds only through the table that effects()
 * returns.
 */
#include "sound/Effects.h"

#include "sound/Synth.h"

#include <algorithm>
#include <cmath>

namespace art::sound {

namespace {

// Frames per second for every clip and filter here; Glide divides by it too, so its pitch is right
// only when it is stepped at this rate.
constexpr int rate = 44100;

// Calls `sample(t)` once per frame, in order, so stateful filters inside it run forward.
template <typename F> Pcm render(double seconds, F&& sample) {
    Pcm pcm;
    pcm.rate = rate;
    pcm.channels = 1;
    // The cast drops any part frame: 0.5 s gives 22050 frames, the last one sampled at 22049 /
    // 44100 s.
    const size_t frames = static_cast<size_t>(seconds * rate);
    pcm.samples.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        pcm.samples[i] = static_cast<float>(sample(static_cast<double>(i) / rate));
    }
    return pcm;
}

// Takes the clip by value, so a fresh render can be handed straight in. The level is set before
// the 3 ms fades, and the peaks passed in stay below 1.
Pcm finish(Pcm pcm, float peak) {
    normalise(pcm, peak);
    fadeEdges(pcm, 0.003);
    return pcm;
}

// A sine whose frequency glides exponentially from `from` to `to` over `glide` seconds; keeps
// its own phase so the glide has no steps.
class Glide {
public:
    Glide(double from, double to, double glide) : from_(from), to_(to), glide_(glide) {}
    // Call it once per frame from the first frame on: t only picks the current frequency, while
    // each call moves the phase on by one frame. Both frequencies must be above zero for the ratio
    // and power to work. Gliding from 900 to 1700, halfway gives 900 * sqrt(1700 / 900), about
    // 1237 Hz.
    double next(double t) {
        // Clamping holds the start frequency before time zero and the end frequency once the glide
        // is over, so a clip may outlast its glide.
        const double k = std::clamp(t / glide_, 0.0, 1.0);
        phase_ += twoPi * from_ * std::pow(to_ / from_, k) / rate;
        return std::sin(phase_);
    }

private:
    double from_, to_, glide_;
    double phase_ = 0;
};

// A struck bell or metal: inharmonic partials, each with its own decay.
double bell(double t, double base, double decay) {
    static constexpr double ratios[] = {1.0, 2.76, 5.40};
    static constexpr double gains[] = {1.0, 0.45, 0.2};
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        sum += gains[i] * std::sin(twoPi * base * ratios[i] * t) * pluck(t, 0.002, decay / (1 + i));
    }
    return sum;
}

Pcm menuItemClick() {
    Glide pop(900, 1700, 0.03);
    return finish(render(0.09, [&](double t) { return pop.next(t) * pluck(t, 0.002, 0.018); }), 0.8f);
}

Pcm bottomIconClick() {
    Noise noise(11);
    BandPass band;
    band.set(2200, 1.5, rate);
    return finish(render(0.1,
                         [&](double t) {
                             const double body = std::sin(twoPi * 520 * t) * pluck(t, 0.001, 0.025) +
                                                 0.4 * std::sin(twoPi * 1320 * t) * pluck(t, 0.001, 0.01);
                             return body + 0.6 * band.process(noise.next()) * pluck(t, 0.0005, 0.003);
                         }),
                  0.75f);
}

Pcm rightSideIconClick() {
    return finish(render(0.13,
                         [&](double t) {
                             // The second tone counts time from its own start at 0.045 s, in the
                             // sine as well as the envelope, so its wave begins at a zero
                             // crossing.
                             return std::sin(twoPi * 1200 * t) * pluck(t, 0.001, 0.015) +
                                    0.8 * std::sin(twoPi * 1600 * (t - 0.045)) *
                                        pluck(t - 0.045, 0.001, 0.02);
                         }),
                  0.75f);
}

Pcm arrow() {
    // Both ends of the second glide are double the first over the same time, so the two stay an
    // exact octave apart all the way: 707 and 1414 Hz at 0.06 s.
    Glide tone(500, 1000, 0.12);
    Glide octave(1000, 2000, 0.12);
    return finish(
        render(0.15, [&](double t) { return (tone.next(t) + 0.25 * octave.next(t)) * bump(t, 0.15); }), 0.7f);
}

Pcm menuToggle() {
    return finish(
        render(0.45,
               [&](double t) { return bell(t, noteHz(88), 0.12) + 0.9 * bell(t - 0.09, noteHz(93), 0.16); }),
        0.7f);
}

Pcm shareClose() {
    Glide tone(1100, 520, 0.16);
    Noise noise(23);
    OnePole air(3000, rate);
    return finish(render(0.2,
                         [&](double t) {
                             // The tone reaches 520 Hz at 0.16 s and holds it for the last 0.04 s,
                             // while the noise has the shorter envelope, 0.12 s.
                             return tone.next(t) * bump(t, 0.2) +
                                    0.3 * air.lowPass(noise.next()) * bump(t, 0.12);
                         }),
                  0.7f);
}

// Shutter: a sharp opening click with a small body thump, the closing click a moment later.
Pcm camera() {
    Noise noise(5);
    BandPass band;
    band.set(3200, 2.0, rate);
    return finish(render(0.26,
                         [&](double t) {
                             // Drawn once and shared by both clicks; a second draw for the closing
                             // click would step the noise and the filter twice per frame.
                             const double n = band.process(noise.next());
                             double s = n * (pluck(t, 0.0005, 0.006) + 0.8 * pluck(t - 0.09, 0.0005, 0.008));
                             s += 0.5 * std::sin(twoPi * 180 * t) * pluck(t, 0.001, 0.015);
                             s += 0.4 * std::sin(twoPi * 150 * (t - 0.09)) * pluck(t - 0.09, 0.001, 0.02);
                             return s;
                         }),
                  0.85f);
}

// Air through a band that sweeps down (left) or up (right).
Pcm swipe(double from, double to) {
    Noise noise(7);
    BandPass first, second; // two in a row: a clearer pitch to the sweep
    constexpr double length = 0.28;
    return finish(render(length,
                         [&](double t) {
                             // The centre moves by equal ratios in equal times: from 3000 to 700
                             // it passes about 1449 Hz at the midpoint, not 1850. Both filters are
                             // retuned every frame before they process the sample.
                             const double centre = from * std::pow(to / from, t / length);
                             first.set(centre, 1.5, rate);
                             second.set(centre, 1.5, rate);
                             return second.process(first.process(noise.next())) * bump(t, length);
                         }),
                  0.7f);
}

Pcm swipeLeft() {
    return swipe(3000, 700);
}
Pcm swipeRight() {
    return swipe(700, 3000);
}

// The shower's spray, made to loop: the noise, its slow swell and the droplets are all periodic
// over the clip, and the filters run over the clip twice so their state at the end is the state
// they start the kept copy with.
Pcm showerLoop() {
    constexpr size_t frames = 3 * rate;
    Noise noise(101);
    // The noise is stored rather than drawn on the fly because both filter passes must hear the
    // same samples.
    std::vector<float> raw(frames);
    for (auto& s : raw) {
        s = noise.next();
    }
    OnePole highPass(500, rate);
    OnePole lowPass(7500, rate);
    BandPass hiss;
    hiss.set(4200, 0.7, rate);
    Pcm pcm;
    pcm.rate = rate;
    pcm.samples.resize(frames);
    for (size_t pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < frames; ++i) {
            const float x = highPass.highPass(raw[i]);
            const float y = 0.7f * lowPass.lowPass(x) + 0.5f * hiss.process(x);
            if (pass == 1) {
                const double phase = static_cast<double>(i) / frames;
                // Whole numbers of cycles, 3, 7 and 13 per clip, bring the swell back to its
                // starting value at the loop point; a fraction would make the level jump there.
                // The depths add up to 0.25, so the gain stays between 0.75 and 1.25.
                const double swell = 1.0 + 0.12 * std::sin(twoPi * 3 * phase) +
                                     0.08 * std::sin(twoPi * 7 * phase + 1) +
                                     0.05 * std::sin(twoPi * 13 * phase + 2);
                pcm.samples[i] = static_cast<float>(y * swell);
            }
        }
    }
    // Droplets landing: short bright pings, wrapped around the loop point.
    Noise place(202);
    for (int d = 0; d < 40; ++d) {
        // Place, pitch and gain come from one random sequence, so adding or reordering a draw
        // changes all the droplets that follow.
        const size_t start = static_cast<size_t>(place.uniform() * frames);
        const double pitch = 1800 + 2400 * place.uniform();
        const double gain = 0.15 + 0.2 * place.uniform();
        for (size_t k = 0; k < static_cast<size_t>(0.03 * rate); ++k) {
            const double t = static_cast<double>(k) / rate;
            // Added to the finished noise, so droplets bypass the filters and the swell. The
            // modulo carries a late one over to the start: from frame 132000, step 300 lands on
            // frame 0 of 132300. The factor 1 + 8t bends the pitch upwards as the ping dies.
            pcm.samples[(start + k) % frames] +=
                static_cast<float>(gain * std::sin(twoPi * pitch * t * (1 + 8 * t)) * pluck(t, 0.001, 0.006));
        }
    }
    // Only the level is set here; the edge fades of finish would leave a dip at every repeat.
    normalise(pcm, 0.6f);
    return pcm;
}

// Squish of a wet sponge, with a few small bubbles popping in it.
Pcm spongeSelect() {
    Noise noise(31);
    OnePole soft(900, rate), softer(900, rate);
    Glide squelch(190, 90, 0.3);
    std::vector<Glide> bubbles{{600, 1300, 0.03}, {750, 1500, 0.03}, {520, 1100, 0.03}};
    // One start time per entry in bubbles; the loop below indexes both by the same counter, so
    // keep the lengths equal.
    const double bubbleAt[] = {0.08, 0.17, 0.26};
    return finish(render(0.38,
                         [&](double t) {
                             // Swings the noise between 0.2 and 1.0, 28 times a second, so it
                             // flutters without ever cutting out.
                             const double wobble = 0.6 + 0.4 * std::sin(twoPi * 28 * t);
                             double s =
                                 softer.lowPass(soft.lowPass(noise.next())) * 4.0 * bump(t, 0.36) * wobble;
                             s += 0.35 * squelch.next(t) * bump(t, 0.3);
                             for (size_t b = 0; b < bubbles.size(); ++b) {
                                 const double local = t - bubbleAt[b];
                                 // Every bubble is stepped from the first frame, waiting at its
                                 // start frequency until its time comes; the floor at zero makes
                                 // the glide begin exactly then.
                                 const double tone = bubbles[b].next(std::max(0.0, local));
                                 s += 0.4 * tone * pluck(local, 0.002, 0.012);
                             }
                             return s;
                         }),
                  0.75f);
}

// Three brisk strokes of a scrub brush.
Pcm scrubSelect() {
    Noise noise(41);
    BandPass band;
    return finish(render(0.5,
                         [&](double t) {
                             // Each stroke has a 0.15 s slot: t = 0.2 falls in stroke 1, 0.05 s
                             // into it, at 3000 Hz. The cap keeps the last 0.05 s of the clip,
                             // from 0.45 s on, in stroke 2 instead of starting a fourth.
                             const int stroke = std::min(2, static_cast<int>(t / 0.15));
                             band.set(stroke % 2 == 0 ? 2300 : 3000, 0.9, rate);
                             return band.process(noise.next()) * bump(t - stroke * 0.15, 0.14);
                         }),
                  0.7f);
}

// Tweezer tips meeting on a hair, then the hair coming free.
Pcm forcepOnEyebrow() {
    Noise noise(51);
    OnePole tick(6000, rate);
    Glide pop(900, 380, 0.04);
    return finish(render(0.16,
                         [&](double t) {
                             double s = 0;
                             for (double partial : {3100.0, 4700.0, 6900.0}) {
                                 s += 0.4 * std::sin(twoPi * partial * t) * pluck(t, 0.0005, 0.012);
                             }
                             s += 0.6 * tick.highPass(noise.next()) * pluck(t, 0.0003, 0.002);
                             const double later = t - 0.05;
                             // The hair's pop starts 0.05 s after the tips meet; until then the
                             // glide waits at 900 Hz.
                             s += 0.5 * pop.next(std::max(0.0, later)) * pluck(later, 0.002, 0.02);
                             return s;
                         }),
                  0.8f);
}

// Picking up a small metal tool: a short clear "ting".
Pcm forceptSelect() {
    Noise noise(61);
    OnePole tick(5000, rate);
    return finish(render(0.42,
                         [&](double t) {
                             // The higher the partial, the quieter and shorter it is, so the ring
                             // settles on the 2100 Hz tone.
                             double s = std::sin(twoPi * 2100 * t) * pluck(t, 0.001, 0.12) +
                                        0.5 * std::sin(twoPi * 5300 * t) * pluck(t, 0.001, 0.05) +
                                        0.25 * std::sin(twoPi * 8100 * t) * pluck(t, 0.001, 0.03);
                             return s + 0.5 * tick.highPass(noise.next()) * pluck(t, 0.0003, 0.002);
                         }),
                  0.6f);
}

// A cheerful little "pop".
Pcm pimpleToolSelect() {
    Glide pop(700, 240, 0.06);
    Noise noise(71);
    return finish(render(0.16,
                         [&](double t) {
                             return pop.next(t) * pluck(t, 0.001, 0.035) +
                                    0.3 * noise.next() * pluck(t, 0.0003, 0.002);
                         }),
                  0.8f);
}

// The steamer starting: a soft low puff, then a hiss that swells and settles.
Pcm steamMachineSelect() {
    Noise noise(81);
    OnePole highPass(1500, rate);
    OnePole smooth(9000, rate);
    OnePole flutter(12, rate);
    // A separate source for the flutter, so the slow wobble and the hiss don't take alternate
    // values from one sequence.
    Noise flutterNoise(82);
    return finish(render(1.0,
                         [&](double t) {
                             const double envelope =
                                 std::min(1.0, t / 0.05) * std::exp(-std::max(0.0, t - 0.25) / 0.3);
                             const double wobble = 1.0 + 3.0 * flutter.lowPass(flutterNoise.next());
                             double s = smooth.lowPass(highPass.highPass(noise.next())) * envelope * wobble;
                             s += 0.6 * std::sin(twoPi * 90 * t) * bump(t, 0.2);
                             return s;
                         }),
                  0.6f);
}

// A cucumber slice landing: the rising "bloop" of a drop and a soft thud.
Pcm cucumberPlop() {
    Glide bloop(350, 1100, 0.045);
    return finish(render(0.25,
                         [&](double t) {
                             // The pitch stops rising at 0.045 s and stays at 1100 Hz while the
                             // envelope dies away.
                             return bloop.next(t) * pluck(t, 0.002, 0.05) +
                                    0.5 * std::sin(twoPi * 150 * t) * pluck(t, 0.001, 0.03);
                         }),
                  0.8f);
}

} // namespace

// Built on the first call and kept for the life of the program, so the reference stays valid and
// later calls get the same list. The functions are named here, not called. A new sound needs an
// entry, since the functions themselves are private to this file.
const std::vector<Effect>& effects() {
    static const std::vector<Effect> all{
        {"sfx/common/arrow.mp3", arrow},
        {"sfx/common/bottom icon click.mp3", bottomIconClick},
        {"sfx/common/camera.mp3", camera},
        {"sfx/common/menu toggle.mp3", menuToggle},
        {"sfx/common/menu-item-click.mp3", menuItemClick},
        {"sfx/common/right side icon click.mp3", rightSideIconClick},
        {"sfx/common/share close.mp3", shareClose},
        {"sfx/common/swipe left.mp3", swipeLeft},
        {"sfx/common/swipe right.mp3", swipeRight},
        {"sfx/spa/p1_p2_p4_shower.mp3", showerLoop},
        {"sfx/spa/p1_sponge select.mp3", spongeSelect},
        {"sfx/spa/p2_scrub select.mp3", scrubSelect},
        {"sfx/spa/p3_forcep sound on eyebrow.mp3", forcepOnEyebrow},
        {"sfx/spa/p3_forcept select.mp3", forceptSelect},
        {"sfx/spa/p3_pimple tool select.mp3", pimpleToolSelect},
        {"sfx/spa/p3_steam machine select.mp3", steamMachineSelect},
        {"sfx/spa/p4_cucumber eye mask on & off eyes.mp3", cucumberPlop},
    };
    return all;
}

} // namespace art::sound

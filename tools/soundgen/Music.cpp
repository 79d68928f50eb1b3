// tools/soundgen/Music.cpp
//
// Everything is laid onto buffers that stand for one period of the loop (LoopBuffer), and the
// filters and the reverb run over that period twice (ProcessAsLoop): the end of the piece, its
// pad release and its reverb tail, is therefore already under the start, and the loop has no seam.
#include "Dsp.h"
#include "Soundgen.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace soundgen {
namespace {

using dsp::kTwoPi;

constexpr int kRate = 22050;                       // the music holds nothing above 8 kHz
constexpr double kBeat = 60.0 / 80.0;              // 80 bpm
constexpr double kBar = 4 * kBeat;                 // 3 s
constexpr int kBars = 12;
constexpr int kBarsPerChord = 3;
constexpr double kChordSeconds = kBarsPerChord * kBar;
constexpr double kChordFade = 2.0;                 // equal-power crossfade, centred on each change
constexpr std::uint64_t kSeed = 0x4E6F6374'65727261ull;
constexpr double kPeak = 0.5011872;                // -6 dBFS

struct Chord {
    int bass;                                      // MIDI notes
    std::array<int, 4> pad;
    std::array<int, 3> tones;                      // for the music box, raised by one or two octaves
};

// i - VI - iv - V: the A major chord leads back into D minor at the loop.
constexpr std::array<Chord, 4> kChords = {{
    {38, {50, 57, 62, 65}, {62, 65, 69}},          // D minor
    {34, {46, 53, 58, 62}, {58, 62, 65}},          // B-flat
    {31, {43, 50, 58, 62}, {55, 58, 62}},          // G minor
    {33, {45, 52, 57, 61}, {57, 61, 64}},          // A
}};

// Music-box figures, as eighth notes inside a bar, for the first, second and third bar of a chord.
const std::vector<std::vector<int>> kFigures[kBarsPerChord] = {
    {{0, 2, 4, 6}, {0, 2, 3, 6}, {0, 3, 4}},
    {{1, 3, 5}, {0, 4, 5, 7}, {2, 4, 6}},
    {{0}, {0, 4}, {}},
};

long long Frame(double seconds) { return std::llround(seconds * kRate); }

// 0 at both ends of [0, length], 1 in between, with sine-shaped ramps of `ramp` seconds.
double ChordEnvelope(double t, double length, double ramp) {
    if (t <= 0.0 || t >= length) return 0.0;
    if (t < ramp) return std::sin(0.5 * std::numbers::pi * t / ramp);
    if (t > length - ramp) return std::sin(0.5 * std::numbers::pi * (length - t) / ramp);
    return 1.0;
}

void AddPad(dsp::LoopBuffer& pad, dsp::Rng& rng) {
    const double detune = std::pow(2.0, 7.0 / 1200.0);          // the two saws, 7 cents either side
    const double length = kChordSeconds + kChordFade;
    const long long frames = Frame(length);
    std::vector<double> envelope(static_cast<std::size_t>(frames));
    for (long long i = 0; i < frames; ++i)
        envelope[std::size_t(i)] = ChordEnvelope(double(i) / kRate, length, kChordFade);
    for (std::size_t c = 0; c < kChords.size(); ++c) {
        const long long first = Frame(c * kChordSeconds - kChordFade / 2);
        for (int note : kChords[c].pad) {
            const double f = dsp::MidiToHz(note);
            const double inc[3] = {f * detune / kRate, f / detune / kRate, f / kRate};
            double phase[3] = {rng.Uniform(), rng.Uniform(), rng.Uniform()};
            for (long long i = 0; i < frames; ++i) {
                const double env = envelope[std::size_t(i)];
                const double saw = dsp::Saw(phase[0], inc[0]) + dsp::Saw(phase[1], inc[1]);
                const double tri = 4 * std::abs(phase[2] - 0.5) - 1;
                pad.Add(first + i, 0.12 * env * (0.5 * saw + 0.7 * tri));
                for (int k = 0; k < 3; ++k) phase[k] = phase[k] + inc[k] - std::floor(phase[k] + inc[k]);
            }
        }
        // The root two octaves down, a sine with a little second harmonic.
        const double fb = dsp::MidiToHz(kChords[c].bass);
        for (long long i = 0; i < frames; ++i) {
            const double t = double(i) / kRate;
            const double env = envelope[std::size_t(i)];
            const double w = kTwoPi * fb * t;
            pad.Add(first + i, 0.12 * env * (std::sin(w) + 0.25 * std::sin(2 * w)));
        }
    }
}

// A tine: a sine with two weaker partials (one of them inharmonic, for the strike), each decaying
// exponentially; the last second is tapered so nothing is cut off.
void AddMusicBoxNote(dsp::LoopBuffer& box, double start, int note, double velocity) {
    struct Partial { double ratio, amp, tau; };
    constexpr Partial kPartials[] = {{1.0, 1.0, 1.5}, {2.0, 0.16, 0.45}, {4.2, 0.07, 0.10}};
    constexpr double kLength = 6.0, kTaper = 1.0, kAttack = 0.003;
    const double f = dsp::MidiToHz(note);
    const long long first = Frame(start);
    const long long frames = Frame(kLength);
    // Each partial is a decaying phasor turned by one complex multiplication a sample.
    struct Phasor { double re, im, stepRe, stepIm; };
    Phasor phasors[std::size(kPartials)];
    for (std::size_t k = 0; k < std::size(kPartials); ++k) {
        const auto& p = kPartials[k];
        const double decay = std::exp(-1.0 / (p.tau * kRate));
        const double w = kTwoPi * f * p.ratio / kRate;
        phasors[k] = {p.amp, 0.0, decay * std::cos(w), decay * std::sin(w)};
    }
    for (long long i = 0; i < frames; ++i) {
        const double t = double(i) / kRate;
        double v = 0.0;
        for (auto& ph : phasors) {
            v += ph.im;
            const double re = ph.re * ph.stepRe - ph.im * ph.stepIm;
            ph.im = ph.re * ph.stepIm + ph.im * ph.stepRe;
            ph.re = re;
        }
        double env = t < kAttack ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / kAttack) : 1.0;
        if (t > kLength - kTaper)
            env *= 0.5 + 0.5 * std::cos(std::numbers::pi * (t - (kLength - kTaper)) / kTaper);
        box.Add(first + i, 0.2 * velocity * env * v);
    }
}

// Sparse arpeggios over the chord tones: a figure per bar, walking up or down the tones of two
// octaves and turning at either end.
void AddMusicBox(dsp::LoopBuffer& box, dsp::Rng& rng) {
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = kChords[std::size_t(bar / kBarsPerChord)];
        std::vector<int> ladder;
        for (int octave : {12, 24})
            for (int tone : chord.tones) ladder.push_back(tone + octave);
        const auto& choices = kFigures[bar % kBarsPerChord];
        const auto& figure = choices[std::size_t(rng.Below(int(choices.size())))];
        int step = rng.Below(2) ? 1 : -1;
        int index = step > 0 ? rng.Below(3) : 3 + rng.Below(3);
        for (int eighth : figure) {
            const double start = bar * kBar + eighth * kBeat / 2;
            AddMusicBoxNote(box, start, ladder[std::size_t(index)], 0.6 + 0.4 * rng.Uniform());
            if (index + step < 0 || index + step >= int(ladder.size())) step = -step;
            index += step;
        }
    }
}

} // namespace

Sound RenderBackgroundMusic() {
    dsp::Rng rng(kSeed);
    const auto frames = std::size_t(Frame(kBars * kBar));
    dsp::LoopBuffer pad(frames), box(frames);
    AddPad(pad, rng);
    AddMusicBox(box, rng);

    // Two one-pole stages; the cutoff breathes between 500 and 900 Hz over 18 s, half the loop.
    std::vector<double> coefficient(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double cutoff = 700.0 - 200.0 * std::cos(kTwoPi * double(i) / (18.0 * kRate));
        coefficient[i] = dsp::OnePoleLowPass::Coefficient(cutoff, kRate);
    }
    dsp::OnePoleLowPass lp1, lp2;
    const auto darkPad = dsp::ProcessAsLoop(pad, [&](std::size_t i, double x) {
        return lp2.Process(lp1.Process(x, coefficient[i]), coefficient[i]);
    });

    dsp::LoopBuffer send(frames);
    for (std::size_t i = 0; i < frames; ++i) send[i] = 0.2 * darkPad[i] + 0.6 * box[i];
    // Schroeder: four damped combs of 36 to 51 ms in parallel, then two allpasses.
    auto ms = [](double v) { return int(std::lround(v * kRate / 1000.0)); };
    dsp::DampedComb combs[] = {
        {ms(38.3), 0.82, 0.3}, {ms(36.3), 0.82, 0.3}, {ms(46.6), 0.82, 0.3}, {ms(51.0), 0.82, 0.3}};
    dsp::Allpass allpasses[] = {{ms(7.9), 0.7}, {ms(2.6), 0.7}};
    const auto wet = dsp::ProcessAsLoop(send, [&](std::size_t, double x) {
        double sum = 0.0;
        for (auto& c : combs) sum += c.Process(x);
        for (auto& a : allpasses) sum = a.Process(sum);
        return 0.25 * sum;
    });

    std::vector<double> mix(frames);
    double peak = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        mix[i] = darkPad[i] + box[i] + wet[i];
        peak = std::max(peak, std::abs(mix[i]));
    }
    Sound sound;
    sound.sampleRate = kRate;
    sound.samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) sound.samples[i] = float(mix[i] * kPeak / peak);
    return sound;
}

} // namespace soundgen

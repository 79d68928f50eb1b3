// tools/soundgen/Flip.cpp
#include "Dsp.h"
#include "Soundgen.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

using dsp::kTwoPi;

constexpr int kRate = 44100;
constexpr double kLength = 0.140;
constexpr double kFadeOut = 0.025;                 // the last 25 ms go to silence
constexpr std::uint64_t kSeed = 0x466C6970'43617264ull;
constexpr double kPeak = 0.7079458;                // -3 dBFS

// Band-pass biquad (0 dB at the centre) whose centre can move from sample to sample.
class BandPass {
public:
    double Process(double x, double centreHz, double q) {
        const double w = kTwoPi * centreHz / kRate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        const double b0 = alpha / a0, b2 = -alpha / a0;
        const double a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
        const double y = b0 * x + b2 * x2_ - a1 * y1_ - a2 * y2_;
        x2_ = x1_; x1_ = x;
        y2_ = y1_; y1_ = y;
        return y;
    }

private:
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Rises from 0 to 1 over `length` seconds, then stays at 1.
double RaisedCosine(double t, double length) {
    return t >= length ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * t / length);
}

} // namespace

Sound RenderFlip() {
    dsp::Rng rng(kSeed);
    const auto frames = std::size_t(std::llround(kLength * kRate));
    std::vector<double> mix(frames);
    BandPass band;
    double thumpPhase = 0.0;
    double lastNoise = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = double(i) / kRate;

        // The paper: noise whose band rises from 1.6 to 3.6 kHz as the card turns, 3 ms attack,
        // about 90 ms to die away.
        const double noise = rng.Signed();
        const double centre = 3600.0 - 2000.0 * std::exp(-t / 0.03);
        const double swish = band.Process(noise, centre, 0.9) * RaisedCosine(t, 0.003) * std::exp(-t / 0.028);

        // The card landing: a sine falling from 140 to 90 Hz, 2 ms attack, 30 ms decay.
        const double thumpHz = 90.0 + 50.0 * std::exp(-t / 0.02);
        thumpPhase += kTwoPi * thumpHz / kRate;
        const double thump = std::sin(thumpPhase) * RaisedCosine(t, 0.002) * std::exp(-t / 0.03);

        // The edge: 2 ms of differentiated noise under a half-sine.
        const double diff = noise - lastNoise;
        lastNoise = noise;
        const double click = t < 0.002 ? diff * std::sin(std::numbers::pi * t / 0.002) : 0.0;

        const double fade = 1.0 - RaisedCosine(std::max(0.0, t - (kLength - kFadeOut)), kFadeOut);
        mix[i] = fade * (2.5 * swish + 0.6 * thump + 0.15 * click);
    }

    double peak = 0.0;
    for (double v : mix) peak = std::max(peak, std::abs(v));
    Sound sound;
    sound.sampleRate = kRate;
    sound.samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) sound.samples[i] = float(mix[i] * kPeak / peak);
    return sound;
}

} // namespace soundgen

// tools/soundgen/Dsp.h
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

// Small building blocks shared by the music and the flip: a seeded generator that gives the same
// numbers on every platform, and filters that keep their state between samples.
namespace soundgen::dsp {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// xorshift64*: deterministic everywhere, unlike the standard distributions.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}

    std::uint64_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double Signed() { return 2.0 * Uniform() - 1.0; }                             // [-1, 1)
    int Below(int n) { return int(Next() % std::uint64_t(n)); }                    // [0, n)

private:
    std::uint64_t state_;
};

inline double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A sawtooth from a phase in [0, 1) that advances by `increment` a sample, its step smoothed by
// a polynomial band-limited step so that the harmonics above half the rate barely fold back.
inline double Saw(double phase, double increment) {
    double blep = 0.0;
    if (phase < increment) {
        const double t = phase / increment;
        blep = t + t - t * t - 1.0;
    } else if (phase > 1.0 - increment) {
        const double t = (phase - 1.0) / increment;
        blep = t * t + t + t + 1.0;
    }
    return 2.0 * phase - 1.0 - blep;
}

// One-pole low-pass; the cutoff, given as its coefficient, may change from sample to sample.
class OnePoleLowPass {
public:
    static double Coefficient(double cutoffHz, double sampleRate) {
        return 1.0 - std::exp(-kTwoPi * cutoffHz / sampleRate);
    }

    double Process(double in, double coefficient) {
        y_ += coefficient * (in - y_);
        return y_;
    }

private:
    double y_ = 0.0;
};

// Feedback comb with a low-pass in its loop, as in Schroeder's reverberator.
class DampedComb {
public:
    DampedComb(int delay, double feedback, double damping)
        : line_(std::size_t(delay), 0.0), feedback_(feedback), damping_(damping) {}

    double Process(double in) {
        const double out = line_[pos_];
        lowpassed_ = out + damping_ * (lowpassed_ - out);
        line_[pos_] = in + feedback_ * lowpassed_;
        if (++pos_ == line_.size()) pos_ = 0;
        return out;
    }

private:
    std::vector<double> line_;
    std::size_t pos_ = 0;
    double feedback_;
    double damping_;
    double lowpassed_ = 0.0;
};

class Allpass {
public:
    Allpass(int delay, double gain) : line_(std::size_t(delay), 0.0), gain_(gain) {}

    double Process(double in) {
        const double delayed = line_[pos_];
        const double v = in + gain_ * delayed;
        line_[pos_] = v;
        if (++pos_ == line_.size()) pos_ = 0;
        return delayed - gain_ * v;
    }

private:
    std::vector<double> line_;
    std::size_t pos_ = 0;
    double gain_;
};

// Adds into a buffer that stands for one period of a loop: what falls past either end wraps
// around, so a note that rings over the end is heard at the start.
class LoopBuffer {
public:
    explicit LoopBuffer(std::size_t frames) : data_(frames, 0.0) {}

    void Add(long long frame, double value) {
        const auto n = static_cast<long long>(data_.size());
        if (frame < 0 || frame >= n) frame = ((frame % n) + n) % n;
        data_[std::size_t(frame)] += value;
    }
    std::size_t Size() const { return data_.size(); }
    double& operator[](std::size_t i) { return data_[i]; }
    double operator[](std::size_t i) const { return data_[i]; }

private:
    std::vector<double> data_;
};

// Runs a stateful per-sample step over a loop twice and keeps the second pass, so the state at
// the start is the state the end leaves behind: filters and reverb tails cross the seam.
template <class Step>
std::vector<double> ProcessAsLoop(const LoopBuffer& in, Step step) {
    std::vector<double> out(in.Size(), 0.0);
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < in.Size(); ++i)
            out[i] = step(i, in[i]);
    return out;
}

} // namespace soundgen::dsp

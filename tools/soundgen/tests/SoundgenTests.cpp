// tools/soundgen/tests/SoundgenTests.cpp
#include "Dsp.h"
#include "Soundgen.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <span>

namespace {

namespace fs = std::filesystem;

struct Decoded {
    SF_INFO info{};
    std::vector<float> samples;
    bool ok = false;
};

Decoded Decode(const fs::path& path) {
    Decoded d;
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &d.info);
    if (!file) return d;
    d.samples.resize(std::size_t(d.info.frames * d.info.channels));
    const sf_count_t read = sf_readf_float(file, d.samples.data(), d.info.frames);
    sf_close(file);
    d.ok = read == d.info.frames;
    return d;
}

double Peak(std::span<const float> s) {
    double peak = 0.0;
    for (float v : s) peak = std::max(peak, double(std::abs(v)));
    return peak;
}

double RmsDb(std::span<const float> s) {
    double sum = 0.0;
    for (float v : s) sum += double(v) * v;
    return 10.0 * std::log10(sum / double(s.size()) + 1e-30);
}

double Db(double amplitude) { return 20.0 * std::log10(amplitude); }

// The 99.9th percentile of |x[i] - x[i-1]| over the whole sound.
double TypicalLargeStep(std::span<const float> s) {
    std::vector<double> steps;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(double(s[i]) - s[i - 1]));
    auto at = steps.begin() + std::ptrdiff_t(double(steps.size()) * 0.999);
    std::nth_element(steps.begin(), at, steps.end());
    return *at;
}

// Writes both sounds as the tool does and reads the files back, once for the suite.
class WrittenSounds : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = fs::temp_directory_path() / ("soundgen-tests-" + std::to_string(getpid()));
        written_ = soundgen::WriteGameSounds(folder_, error_);
        decodedMusic_ = Decode(folder_ / "BackgroundMusic.ogg");
        decodedFlip_ = Decode(folder_ / "Flip.ogg");
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    void SetUp() override {
        ASSERT_TRUE(written_) << error_;
        ASSERT_TRUE(decodedMusic_.ok);
        ASSERT_TRUE(decodedFlip_.ok);
    }

    static inline fs::path folder_;
    static inline std::string error_;
    static inline bool written_ = false;
    static inline Decoded decodedMusic_, decodedFlip_;
};

TEST_F(WrittenSounds, BothFilesDecodeAsMonoVorbisOfTheRenderedLength) {
    struct Case { const char* name; soundgen::Sound rendered; const Decoded* decoded; };
    const Case cases[] = {
        {"music", soundgen::RenderBackgroundMusic(), &decodedMusic_},
        {"flip", soundgen::RenderFlip(), &decodedFlip_},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.decoded->info.format, SF_FORMAT_OGG | SF_FORMAT_VORBIS) << c.name;
        EXPECT_EQ(c.decoded->info.channels, 1) << c.name;
        EXPECT_EQ(c.decoded->info.samplerate, c.rendered.sampleRate) << c.name;
        EXPECT_EQ(c.decoded->samples.size(), c.rendered.samples.size()) << c.name;
    }
}

TEST_F(WrittenSounds, MusicLastsBetween30And48Seconds) {
    const double seconds = double(decodedMusic_.samples.size()) / decodedMusic_.info.samplerate;
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 48.0);
}

TEST_F(WrittenSounds, FlipIsShortStrikesAtOnceAndEndsInSilence) {
    const auto& s = decodedFlip_.samples;
    const int rate = decodedFlip_.info.samplerate;
    const double seconds = double(s.size()) / rate;
    EXPECT_GE(seconds, 0.100);
    EXPECT_LE(seconds, 0.180);

    const auto loudest =
        std::max_element(s.begin(), s.end(), [](float a, float b) { return std::abs(a) < std::abs(b); });
    EXPECT_LT(double(loudest - s.begin()) / rate, 0.030);

    // The flip ends in silence: whatever still sounds in its last 15 ms would trail after it.
    const std::span<const float> all(s);
    const auto tailFrames = std::size_t(0.015 * rate);
    EXPECT_LT(RmsDb(all.last(tailFrames)), RmsDb(all.first(tailFrames)) - 40.0);
}

TEST_F(WrittenSounds, NoSampleClipsAndThePeaksSitBelowFullScale) {
    EXPECT_LT(Peak(decodedMusic_.samples), 0.98);
    EXPECT_LT(Peak(decodedFlip_.samples), 0.98);
    EXPECT_NEAR(Db(Peak(decodedMusic_.samples)), -6.0, 1.0);
    EXPECT_NEAR(Db(Peak(decodedFlip_.samples)), -3.0, 1.5);
}

TEST_F(WrittenSounds, NeitherFileIsSilentAndTheMusicHasNoGaps) {
    EXPECT_GT(RmsDb(decodedFlip_.samples), -30.0);
    const std::span<const float> music(decodedMusic_.samples);
    EXPECT_GT(RmsDb(music), -30.0);
    const auto second = std::size_t(decodedMusic_.info.samplerate);
    for (std::size_t at = 0; at + second <= music.size(); at += second)
        EXPECT_GT(RmsDb(music.subspan(at, second)), -40.0) << "second " << at / second;
}

TEST_F(WrittenSounds, MusicLoopsWithoutAStepInSampleOrLevel) {
    const soundgen::Sound rendered = soundgen::RenderBackgroundMusic();
    struct Case { const char* name; std::span<const float> s; int rate; };
    const Case cases[] = {
        {"rendered", rendered.samples, rendered.sampleRate},
        {"decoded", decodedMusic_.samples, decodedMusic_.info.samplerate},
    };
    for (const auto& c : cases) {
        const double seam = std::abs(double(c.s.front()) - c.s.back());
        EXPECT_LE(seam, TypicalLargeStep(c.s)) << c.name;
        // The half second either side of the seam carries the same sound, reverb tail included.
        const auto half = std::size_t(c.rate / 2);
        EXPECT_NEAR(RmsDb(c.s.last(half)), RmsDb(c.s.first(half)), 3.0) << c.name;
    }
}

// The music's seam rests on these two: notes wrap around the period, and filter and reverb state
// runs from the end into the start.
TEST(LoopRendering, WhatFallsPastEitherEndIsAddedAtTheOtherEnd) {
    soundgen::dsp::LoopBuffer loop(4);
    loop.Add(-1, 1.0);
    loop.Add(4, 2.0);
    loop.Add(9, 4.0);
    loop.Add(2, 8.0);
    loop.Add(-5, 16.0);
    EXPECT_EQ(loop[0], 2.0);
    EXPECT_EQ(loop[1], 4.0);
    EXPECT_EQ(loop[2], 8.0);
    EXPECT_EQ(loop[3], 17.0);
}

TEST(LoopRendering, AFilterRingsFromTheEndIntoTheStart) {
    soundgen::dsp::LoopBuffer impulse(100);
    impulse[99] = 1.0;
    soundgen::dsp::OnePoleLowPass lowpass;
    const auto out = soundgen::dsp::ProcessAsLoop(
        impulse, [&](std::size_t, double x) { return lowpass.Process(x, 0.5); });
    // The periodic answer of y += 0.5 (x - y): every sample half the one before, across the seam too.
    EXPECT_NEAR(out[0], 0.5 * out[99], 1e-12);
    EXPECT_NEAR(out[50], 0.5 * out[49], 1e-12);
    EXPECT_NEAR(out[99], 0.5 * out[98] + 0.5, 1e-12);
}

TEST(Soundgen, RenderingTwiceGivesTheSameSamples) {
    EXPECT_EQ(soundgen::RenderFlip().samples, soundgen::RenderFlip().samples);
    EXPECT_EQ(soundgen::RenderBackgroundMusic().samples, soundgen::RenderBackgroundMusic().samples);
}

TEST(Soundgen, WritingIntoAMissingOrBlockedFolderFailsWithAReason) {
    const fs::path base = fs::temp_directory_path() / ("soundgen-fail-" + std::to_string(getpid()));
    fs::create_directories(base);
    std::ofstream(base / "blocker") << "not a folder";

    std::string error;
    EXPECT_FALSE(soundgen::WriteOggVorbis(base / "missing" / "x.ogg", soundgen::RenderFlip(), error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(base / "missing"));

    error.clear();
    EXPECT_FALSE(soundgen::WriteGameSounds(base / "blocker" / "Audio", error));
    EXPECT_FALSE(error.empty());

    fs::remove_all(base);
}

} // namespace

// Long clips decode aside; the device opens after the first frame unless asked for sooner.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {
// A mono tone of `seconds` at 22050 Hz as a WAV file.
std::string WriteTone(const std::filesystem::path& file, double seconds) {
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(file.string().c_str(), SFM_WRITE, &info);
    std::vector<short> samples(static_cast<size_t>(seconds * info.samplerate));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<short>(12000 * std::sin(static_cast<double>(i) * 0.06));
    sf_write_short(f, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(f);
    return file.string();
}

// Runs the test helper's sound mode, which opens the audio output as a window start does, in
// this environment less ALSOFT_LOGLEVEL (the variable that asks OpenAL Soft for its log).
ChildOutput OpenSoundInAChild(const std::filesystem::path& dataDir) {
    return RunChild(NOCTERRA_TEST_HELPER, {"sound", dataDir.string()}, CurrentEnvironment({"ALSOFT_LOGLEVEL"}));
}
} // namespace

// Opening the output on a machine without a sound card prints the engine's one warning and
// nothing from OpenAL Soft or ALSA; with a card it prints nothing at all.
TEST(AudioOutput, OpeningTheDevicePrintsOnlyTheEnginesOwnLines) {
    TempDir data;
    const ChildOutput printed = OpenSoundInAChild(data.path);
    ASSERT_EQ(printed.status, 0) << printed.errors;
    std::istringstream lines(printed.errors);
    int warnings = 0;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(line.starts_with("[info] ") || line.starts_with("[warning] ") || line.starts_with("[error] "))
            << "a line the engine did not write: " << line;
        if (line == "[warning] No sound device: the game runs silent") ++warnings;
    }
    EXPECT_EQ(warnings, printed.out == "loopback\n" ? 1 : 0) << printed.out << printed.errors;
}

class Audio : public EngineTest {};

TEST_F(Audio, ALongClipIsKnownAtOnceAndPlaysOnceDecoded) {
    auto clip = AudioClip::LoadFile(WriteTone(dir.path / "long.wav", 5.0));
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->Length(), 5.f, 1e-3f) << "the length comes from the header, before the samples";
    auto* source = Object::Create("voice")->AddComponent<AudioSource>();
    source->clip = clip;
    source->SetTime(2.5f);
    source->Play();   // before any frame: waits for the decoding and the device
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NE(clip->Buffer(), 0u);
    Step(3);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_GT(source->Time(), 2.5f);
    EXPECT_GT(AudioDevice::LastFramePeak(), 0.2f);
}

TEST_F(Audio, ShortClipsAndLongOnesLetGoWhileDecodingAreFine) {
    auto shortClip = AudioClip::LoadFile(WriteTone(dir.path / "short.wav", 0.5));
    ASSERT_TRUE(shortClip);
    EXPECT_NEAR(shortClip->Length(), 0.5f, 1e-3f);
    auto dropped = AudioClip::LoadFile(WriteTone(dir.path / "dropped.wav", 30.0));
    ASSERT_TRUE(dropped);
    Step(2);   // the decoding starts after the first frame
    dropped.reset();   // stops it part way, without waiting for the whole file
    Step(2);
    auto* source = Object::Create("voice")->AddComponent<AudioSource>();
    source->clip = shortClip;
    source->Play();
    Step(1);
    EXPECT_GT(AudioDevice::LastFramePeak(), 0.2f);
}

// Asks for the next frame in each of its first `frames` steps, as a screen fading in does.
class Mover : public Component {
public:
    int frames = 0;

protected:
    void Update() override {
        if (frames-- > 0) Engine::Current().RequestFrame();
    }
};

TEST_F(Audio, TheDeviceWaitsForTheStartUpFramesAndAClipPlayedLaterSounds) {
    auto music = AudioClip::LoadFile(WriteTone(dir.path / "music.wav", 5.0));
    ASSERT_TRUE(music);
    Object::Create("screen")->AddComponent<Mover>()->frames = 10;
    Step(11);
    EXPECT_FALSE(AudioDevice::OpeningStarted()) << "opened while the start-up frames were still coming";
    Step(2);
    EXPECT_TRUE(AudioDevice::OpeningStarted()) << "the screen has settled";
    auto* source = Object::Create("voice")->AddComponent<AudioSource>();
    source->clip = music;
    source->Play();
    Step(2);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_GT(AudioDevice::LastFramePeak(), 0.2f);
}

TEST_F(Audio, TheDeviceOpensASecondInWhileFramesKeepComing) {
    ASSERT_TRUE(AudioClip::LoadFile(WriteTone(dir.path / "music.wav", 5.0)));   // the audio is in use
    Object::Create("screen")->AddComponent<Mover>()->frames = 1000;
    Step(50);   // under a second at 60 frames a second
    EXPECT_FALSE(AudioDevice::OpeningStarted());
    Step(12);
    EXPECT_TRUE(AudioDevice::OpeningStarted());
}

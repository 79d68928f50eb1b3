// engine/audio/Audio.h
//
// Audio playback on OpenAL Soft. Clips are decoded with libsndfile (OGG Vorbis, WAV, FLAC,
// MP3 where the library has it). The device is a real output device for the window backend;
// headless engines, and machines without a sound card, use a loopback device that renders
// the mix on demand each frame, so playback positions follow the engine's clock.
#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Decoded audio held by the audio device.
class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Decodes a file; none when it cannot be read or decoded, is not a regular file, or is
    // larger than maxBytes (with an error line in the log unless quiet: a user's own files
    // are not named in the log). A clip longer than two seconds is decoded on a worker thread:
    // its length is known at once, and playing it before the decoding ends waits for it.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path, size_t maxBytes = 64u << 20, bool quiet = false);
    // Loads "Audio/Flip" from the asset folder, trying the usual extensions.
    static std::shared_ptr<AudioClip> LoadAsset(std::string_view assetPath);
    // A clip from 16-bit samples (interleaved when stereo), for tests and generated sounds.
    static std::shared_ptr<AudioClip> FromSamples(const std::vector<int16_t>& samples, int channels, int sampleRate,
                                                  std::string name = "samples");

    const std::string& Name() const { return name_; }
    float Length() const;   // seconds
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    // The device's copy of the sound (0 when there is none); hands the sound to the device
    // first if that has not happened yet.
    unsigned Buffer() const;

    // Hands the decoded sound to the audio device, waiting for the decoding if `wait`; false
    // while it is still being decoded. For the audio system's frame step.
    bool Settle(bool wait);
    // Starts decoding a long clip on a worker thread, if it has not started.
    void StartDecoding();

private:
    AudioClip() = default;
    std::string name_;
    unsigned buffer_ = 0;
    int channels_ = 0;
    int sampleRate_ = 0;
    size_t frames_ = 0;
    std::vector<int16_t> samples_;                  // until the device has them
    std::function<std::vector<int16_t>(const std::atomic<bool>*)> decode_;   // a long clip's decoding, not started
    std::future<std::vector<int16_t>> decoding_;    // a long clip's samples, being decoded
    std::shared_ptr<std::atomic<bool>> stopDecoding_;
    bool settled_ = false;
};

// One playing voice: a clip with pitch, volume, looping and a play position.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool playOnAwake = false;

    void Play();
    void Stop();
    bool IsPlaying() const;
    float Time() const;                 // seconds into the clip
    void SetTime(float seconds);        // applies now when playing, else at the next Play
    float Volume() const { return volume_; }
    void SetVolume(float volume);       // held inside 0..1
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);         // above 0
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool Voice();   // makes the OpenAL source on first use; false without a device
    unsigned source_ = 0;
    bool destroyed_ = false;
    float volume_ = 1.f;
    float pitch_ = 1.f;
    bool loop_ = false;
    float pendingTime_ = 0.f;
};

// The current engine's audio output.
class AudioDevice {
public:
    static bool IsLoopback();       // rendering on demand (headless or no sound card)
    // Peak of the samples the loopback device rendered in the last frame (0..1).
    static float LastFramePeak();
    // Whether the device has begun to open (it may still be opening); asks nothing of it.
    static bool OpeningStarted();
};

} // namespace engine

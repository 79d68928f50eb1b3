// engine/audio/Audio.h
//
// Audio playback on OpenAL Soft. Clips are decoded with libsndfile (OGG Vorbis, WAV, FLAC,
// MP3 where the library has it). The device is a real output device for the window backend;
// headless engines, and machines without a sound card, use a loopback device that renders
// the mix on demand each frame, so playback positions follow the engine's clock.
#pragma once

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
    // are not named in the log).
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
    unsigned Buffer() const { return buffer_; }

private:
    AudioClip() = default;
    std::string name_;
    unsigned buffer_ = 0;
    int channels_ = 0;
    int sampleRate_ = 0;
    size_t frames_ = 0;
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
    unsigned source_ = 0;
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
};

} // namespace engine

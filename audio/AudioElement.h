// audio/AudioElement.h
//
// The audio model: a registered sound and how it gets its clip, a playback channel, and a
// queued music request.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"

class AudioElement {
public:
    enum class eAudioType : int { SoundEffect = 0, BackgroundMusic = 1 };
    enum class eLoadType : int { Static = 0, DynamicResources = 1, DynamicExternal = 2 };
    using Clip = std::shared_ptr<engine::AudioClip>;

    virtual ~AudioElement() = default;

    static std::shared_ptr<AudioElement> CreateStockStaticSound(std::string id, std::string friendlyName, Clip clip, float pitch);
    static std::shared_ptr<AudioElement> CreateStockDynamicSound(std::string id, std::string friendlyName, std::string filename, float pitch);
    static std::shared_ptr<AudioElement> CreateExternalSound(std::string id, std::string friendlyName, std::string filename);
    static std::shared_ptr<AudioElement> CreateStockStaticBackgroundMusic(std::string id, Clip clip, float pitch);

    const std::string& Id() const { return id; }
    const std::string& FriendlyName() const { return friendlyName; }
    const std::string& Filename() const { return filename; }
    eAudioType Type() const { return type; }
    eLoadType LoadType() const { return loadType; }
    float Pitch() const { return pitch; }

    bool IsLoadTypeStatic() const { return loadType == eLoadType::Static; }
    bool IsLoadTypeDynamicResources() const { return loadType == eLoadType::DynamicResources; }
    bool IsLoadTypeDynamicExternal() const { return loadType == eLoadType::DynamicExternal; }

    // The clip; a resource sound loads on first use. An external sound's clip arrives only
    // through LoadClipFromExternalFile.
    Clip GetAudioClip();
    // Starts loading an external sound's file on host (a resumable task); nothing when the
    // element is not external or already has its clip.
    void LoadClipFromExternalFile(engine::Component* host);
    void UnloadAudioClip();
    bool IsSameAs(const AudioElement* other) const { return other && other->id == id; }

    virtual bool IsAvailable() { return true; }

protected:
    AudioElement(std::string id, std::string friendlyName, std::string filename, Clip clip, float pitch,
                 eAudioType type, eLoadType loadType);
    // The resource path of a DynamicResources sound; empty stands for no path.
    virtual std::string GetSoundPath() { return ""; }

private:
    static engine::Task CoLoadClipFromExternalFile(std::weak_ptr<AudioElement> self, std::string path);

    std::string id;
    std::string friendlyName;
    std::string filename;
    Clip clip;
    eAudioType type;
    eLoadType loadType;
    float pitch;
    std::weak_ptr<AudioElement> self;
};

// One engine audio source with the time of its last start.
class AudioChannel {
public:
    explicit AudioChannel(engine::AudioSource* source);
    void Play();
    void Play(const AudioElement::Clip& clip, float pitch, float volume, float time);
    void Stop();
    void Loop(bool loop);
    bool IsPlaying() const;
    bool IsOldest(const AudioChannel& other) const { return lastStartTimestamp < other.lastStartTimestamp; }
    float GetCurrentTime() const;
    float Volume() const;
    void SetVolume(float volume);

private:
    engine::Ref<engine::AudioSource> source;
    float lastStartTimestamp = 0;
};

// One queued background-music request.
struct AudioClipInfo {
    AudioElement::Clip Clip;
    float Pitch = 1;
    float Volume = 1;
    float Time = 0;
};

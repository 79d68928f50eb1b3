#include "audio/AudioElement.h"

#include "engine/base/Time.h"
#include "engine/core/Task.h"
#include "engine/resources/Resources.h"

AudioElement::AudioElement(std::string id_, std::string friendlyName_, std::string filename_, Clip clip_, float pitch_,
                           eAudioType type_, eLoadType loadType_)
    : id(std::move(id_)), friendlyName(std::move(friendlyName_)), filename(std::move(filename_)), clip(std::move(clip_)),
      type(type_), loadType(loadType_), pitch(pitch_) {}

std::shared_ptr<AudioElement> AudioElement::CreateStockStaticSound(std::string id, std::string friendlyName, Clip clip, float pitch) {
    auto e = std::shared_ptr<AudioElement>(new AudioElement(std::move(id), std::move(friendlyName), "", std::move(clip), pitch,
                                                            eAudioType::SoundEffect, eLoadType::Static));
    e->self = e;
    return e;
}

std::shared_ptr<AudioElement> AudioElement::CreateStockDynamicSound(std::string id, std::string friendlyName, std::string filename,
                                                                    float pitch) {
    auto e = std::shared_ptr<AudioElement>(new AudioElement(std::move(id), std::move(friendlyName), std::move(filename), nullptr,
                                                            pitch, eAudioType::SoundEffect, eLoadType::DynamicResources));
    e->self = e;
    return e;
}

std::shared_ptr<AudioElement> AudioElement::CreateExternalSound(std::string id, std::string friendlyName, std::string filename) {
    auto e = std::shared_ptr<AudioElement>(new AudioElement(std::move(id), std::move(friendlyName), std::move(filename), nullptr, 1.f,
                                                            eAudioType::SoundEffect, eLoadType::DynamicExternal));
    e->self = e;
    return e;
}

std::shared_ptr<AudioElement> AudioElement::CreateStockStaticBackgroundMusic(std::string id, Clip clip, float pitch) {
    std::string name = id;
    auto e = std::shared_ptr<AudioElement>(new AudioElement(std::move(id), std::move(name), "", std::move(clip), pitch,
                                                            eAudioType::BackgroundMusic, eLoadType::Static));
    e->self = e;
    return e;
}

AudioElement::Clip AudioElement::GetAudioClip() {
    if (clip) return clip;
    if (loadType != eLoadType::DynamicResources) return nullptr;
    const std::string path = GetSoundPath();
    if (path.empty()) return nullptr;
    clip = engine::AudioClip::LoadAsset(path);
    return clip;
}

void AudioElement::LoadClipFromExternalFile(engine::Component* host) {
    if (loadType != eLoadType::DynamicExternal || clip || !host) return;
    host->StartTask(CoLoadClipFromExternalFile(self, filename));
}

engine::Task AudioElement::CoLoadClipFromExternalFile(std::weak_ptr<AudioElement> self, std::string path) {
    // The path is read literally, as a file of the device: never as an address or a command.
    co_await engine::NextFrame();
    Clip loaded = engine::AudioClip::LoadFile(path, 64u << 20, true);   // a failed load is not reported
    if (auto element = self.lock(); element && loaded) element->clip = std::move(loaded);
    co_await engine::NextFrame();
}

void AudioElement::UnloadAudioClip() {
    if (loadType == eLoadType::Static || !clip) return;
    clip.reset();
}

// ---- channels ----

AudioChannel::AudioChannel(engine::AudioSource* source_) : source(source_) {
    if (source) source->SetLoop(false);
}

void AudioChannel::Play() {
    lastStartTimestamp = static_cast<float>(engine::Time::RealtimeSinceStartup());
    if (!source) return;
    source->Stop();
    source->Play();
}

void AudioChannel::Play(const AudioElement::Clip& clip, float pitch, float volume, float time) {
    lastStartTimestamp = static_cast<float>(engine::Time::RealtimeSinceStartup());
    if (!source) return;
    source->Stop();
    source->SetTime(time);
    source->SetPitch(pitch);
    source->SetVolume(volume);
    source->clip = clip;
    source->Play();
}

void AudioChannel::Stop() {
    if (source) source->Stop();
}

void AudioChannel::Loop(bool loop) {
    if (source) source->SetLoop(loop);
}

bool AudioChannel::IsPlaying() const { return source && source->IsPlaying(); }
float AudioChannel::GetCurrentTime() const { return source ? source->Time() : 0.f; }
float AudioChannel::Volume() const { return source ? source->Volume() : 0.f; }
void AudioChannel::SetVolume(float volume) {
    if (source) source->SetVolume(volume);
}

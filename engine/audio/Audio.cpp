#include "engine/audio/Audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
constexpr int kLoopbackRate = 44100;

// The device and context of one engine. Clips and sources may outlive it (a clip held by a
// test after shutdown); they check `g_live` before calling into OpenAL.
bool g_live = false;

struct AudioSystem {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    float lastPeak = 0.f;
    std::vector<int16_t> scratch;
    LPALCRENDERSAMPLESSOFT render = nullptr;

    AudioSystem() {
        Engine& e = Engine::Current();
        if (e.Config().backend == Backend::Window) {
            device = alcOpenDevice(nullptr);
            if (device) context = alcCreateContext(device, nullptr);
            if (!context && device) {
                alcCloseDevice(device);
                device = nullptr;
            }
            if (!device) Log::Warning("No sound device: the game runs silent");
        }
        if (!device) OpenLoopback();
        if (context) {
            alcMakeContextCurrent(context);
            g_live = true;
        }
        if (loopback && render)
            e.AddPhaseHook(Phase::Audio, [this] { RenderFrame(); });
    }

    void OpenLoopback() {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            Log::Error("The audio library has no loopback device: sounds are not played");
            return;
        }
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        device = open ? open(nullptr) : nullptr;
        if (!device) return;
        const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                ALC_FREQUENCY, kLoopbackRate, 0};
        context = alcCreateContext(device, attrs);
        loopback = context != nullptr;
    }

    void RenderFrame() {
        const double dt = Engine::Current().deltaTime;
        const int frames = static_cast<int>(std::lround(std::clamp(dt, 0.0, 1.0) * kLoopbackRate));
        lastPeak = 0.f;
        if (frames <= 0) return;
        scratch.resize(static_cast<size_t>(frames) * 2);
        render(device, scratch.data(), frames);
        int peak = 0;
        for (int16_t s : scratch) peak = std::max(peak, std::abs(static_cast<int>(s)));
        lastPeak = static_cast<float>(peak) / 32767.f;
    }

    ~AudioSystem() {
        g_live = false;
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }
};

AudioSystem& System() { return Engine::Current().Service<AudioSystem>(); }
bool Ready() { return Engine::Exists() && System().context != nullptr; }
} // namespace

// ---- clips ----

AudioClip::~AudioClip() {
    if (buffer_ && g_live) alDeleteBuffers(1, &buffer_);
}

float AudioClip::Length() const { return sampleRate_ > 0 ? static_cast<float>(frames_) / static_cast<float>(sampleRate_) : 0.f; }

std::shared_ptr<AudioClip> AudioClip::FromSamples(const std::vector<int16_t>& samples, int channels, int sampleRate,
                                                  std::string name) {
    if (!Ready() || (channels != 1 && channels != 2) || sampleRate <= 0 || samples.empty()) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->sampleRate_ = sampleRate;
    clip->frames_ = samples.size() / static_cast<size_t>(channels);
    alGetError();
    alGenBuffers(1, &clip->buffer_);
    alBufferData(clip->buffer_, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 static_cast<ALsizei>(clip->frames_ * static_cast<size_t>(channels) * sizeof(int16_t)), sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("The audio device refused the clip " + clip->name_);
        return nullptr;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, size_t maxBytes, bool quiet) {
    auto fail = [&](const std::string& message) -> std::shared_ptr<AudioClip> {
        if (!quiet) Log::Error(message);
        return nullptr;
    };
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::is_regular_file(status)) return fail("No audio file at " + path);
    const auto size = fs::file_size(path, ec);
    if (ec || size == 0 || size > maxBytes) return fail("The audio file " + path + " is empty or too large");
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return fail("Cannot decode " + path + ": " + sf_strerror(nullptr));
    std::vector<int16_t> samples;
    const int channels = info.channels;
    if (info.frames > 0 && channels >= 1 && channels <= 8 && info.samplerate > 0 &&
        info.frames < static_cast<sf_count_t>(64) * 1024 * 1024) {
        std::vector<int16_t> all(static_cast<size_t>(info.frames) * static_cast<size_t>(channels));
        const sf_count_t got = sf_readf_short(file, all.data(), info.frames);
        all.resize(static_cast<size_t>(std::max<sf_count_t>(got, 0)) * static_cast<size_t>(channels));
        if (channels <= 2) {
            samples = std::move(all);
        } else {   // fold down to stereo: first two channels
            for (size_t f = 0; f + static_cast<size_t>(channels) <= all.size(); f += static_cast<size_t>(channels)) {
                samples.push_back(all[f]);
                samples.push_back(all[f + 1]);
            }
        }
    }
    sf_close(file);
    if (samples.empty()) return fail("The audio file " + path + " holds no sound");
    return FromSamples(samples, std::min(channels, 2), info.samplerate, fs::path(path).stem().string());
}

std::shared_ptr<AudioClip> AudioClip::LoadAsset(std::string_view assetPath) {
    const std::filesystem::path base = std::filesystem::path(Engine::Current().Config().assetDir) / std::string(assetPath);
    for (const char* ext : {".ogg", ".wav", ".flac", ".mp3"}) {
        std::filesystem::path p = base;
        p += ext;
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return LoadFile(p.string());
    }
    Log::Error("No audio asset at " + std::string(assetPath));
    return nullptr;
}

// ---- sources ----

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    if (source_ && g_live) alDeleteSources(1, &source_);
}

void AudioSource::Awake() {
    if (!Ready()) return;
    alGenSources(1, &source_);
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source_, AL_POSITION, 0, 0, 0);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDestroy() {
    if (source_ && g_live) {
        alSourceStop(source_);
        alDeleteSources(1, &source_);
    }
    source_ = 0;
}

void AudioSource::Play() {
    if (!source_ || !g_live) return;
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    if (!clip || !clip->Buffer()) return;
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(clip->Buffer()));
    alSourcef(source_, AL_GAIN, volume_);
    alSourcef(source_, AL_PITCH, pitch_);
    alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    const float length = clip->Length();
    float start = pendingTime_;
    if (!(start >= 0.f)) start = 0.f;
    if (length > 0.f && start >= length) start = loop_ ? std::fmod(start, length) : 0.f;
    alSourcef(source_, AL_SEC_OFFSET, start);
    alSourcePlay(source_);
    pendingTime_ = 0.f;
}

void AudioSource::Stop() {
    if (source_ && g_live) alSourceStop(source_);
}

bool AudioSource::IsPlaying() const {
    if (!source_ || !g_live) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float AudioSource::Time() const {
    if (!source_ || !g_live || !IsPlaying()) return pendingTime_;
    ALfloat t = 0;
    alGetSourcef(source_, AL_SEC_OFFSET, &t);
    return t;
}

void AudioSource::SetTime(float seconds) {
    pendingTime_ = std::isfinite(seconds) && seconds > 0.f ? seconds : 0.f;
    if (IsPlaying()) alSourcef(source_, AL_SEC_OFFSET, pendingTime_);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    if (source_ && g_live) alSourcef(source_, AL_GAIN, volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::isfinite(pitch) && pitch > 0.f ? pitch : 1.f;
    if (source_ && g_live) alSourcef(source_, AL_PITCH, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (source_ && g_live) alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool AudioDevice::IsLoopback() { return System().loopback; }
float AudioDevice::LastFramePeak() { return System().lastPeak; }

} // namespace engine

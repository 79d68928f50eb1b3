#include "engine/audio/Audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <dlfcn.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
constexpr int kLoopbackRate = 44100;
constexpr double kSettleSeconds = 1.0;   // the latest the device waits for the start-up frames
// Clips longer than this are decoded on a worker thread while the game goes on.
constexpr double kDecodeAsideSeconds = 2.0;

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// OpenAL Soft and the ALSA library it plays through print their own diagnostics on standard
// error: on a machine without a sound card, a screenful about the missing card ahead of the one
// warning this module logs. Both are silenced, unless the user asked OpenAL Soft for its log
// with ALSOFT_LOGLEVEL. OpenAL Soft reads that variable once, at its first call, so this runs
// on the main thread before the device is opened on the worker.
void QuietSoundLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (std::getenv("ALSOFT_LOGLEVEL")) return;
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        // ALSA prints through a process-wide handler. The library stays open, so the handler
        // outlives every ALSA call; without ALSA there is nothing to silence.
        using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
        if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL))
            if (auto set = reinterpret_cast<int (*)(ErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler")))
                set(&IgnoreAlsaError);
    });
}

// The device and context of one engine. Clips and sources may outlive it (a clip held by a
// test after shutdown); they check `g_live` before calling into OpenAL.
bool g_live = false;

// Opening a device and its context takes milliseconds, so it happens on a worker thread from
// the first use of the audio on; the first call that needs OpenAL waits for it.
struct AudioSystem {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    float lastPeak = 0.f;
    std::vector<int16_t> scratch;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    std::future<std::string> opening;   // the warning or error to log, made on the worker
    bool soundDevice = false;   // the backend plays on the machine's device
    bool open = false;
    int ticks = 0;
    double firstTick = 0;
    bool settled = false;   // the start-up frames are shown: the device may open
    std::vector<std::weak_ptr<AudioClip>> waiting;   // clips whose sound is not on the device yet

    AudioSystem() {
        Engine& e = Engine::Current();
        soundDevice = e.Config().backend && e.Config().backend->UsesSoundDevice();
        QuietSoundLibraries();
        e.AddPhaseHook(Phase::Audio, [this] { Tick(); });
    }

    // The device is opened, and long clips decoded, once the start-up frames are on the screen:
    // in the audio step of the first frame after the first in which nothing asks for a next
    // frame, or kSettleSeconds into the run if things keep moving; sooner when something
    // needs them (a sound played, the device asked about).
    void StartOpening() {
        if (!opening.valid() && !open) opening = std::async(std::launch::async, [this] { return Open(soundDevice); });
    }

    std::string Open(bool onDevice) {
        std::string message;
        if (onDevice) {
            device = alcOpenDevice(nullptr);
            if (device) context = alcCreateContext(device, nullptr);
            if (!context && device) {
                alcCloseDevice(device);
                device = nullptr;
            }
            if (!device) message = "W:No sound device: the game runs silent";
        }
        if (!device) {
            const std::string error = OpenLoopback();
            if (!error.empty()) message = "E:" + error;
        }
        return message;
    }

    std::string OpenLoopback() {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return "The audio library has no loopback device: sounds are not played";
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        device = openLoopback ? openLoopback(nullptr) : nullptr;
        if (!device) return "";
        const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                ALC_FREQUENCY, kLoopbackRate, 0};
        context = alcCreateContext(device, attrs);
        loopback = context != nullptr;
        return "";
    }

    // Waits for the device to be open; true when there is one to play on.
    bool Wait() {
        StartOpening();
        if (!open) {
            const std::string message = opening.get();
            open = true;
            if (message.starts_with("W:")) Log::Warning(message.substr(2));
            else if (message.starts_with("E:")) Log::Error(message.substr(2));
            if (context) {
                alcMakeContextCurrent(context);
                g_live = true;
            }
        }
        return context != nullptr;
    }

    bool Opened() {
        if (!open && !opening.valid()) return false;
        if (!open && opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        Wait();
        return true;
    }

    void Tick() {
        Engine& e = Engine::Current();
        if (!settled) {
            if (++ticks == 1) firstTick = e.realtime;
            settled = (ticks > 1 && !e.FrameWanted()) || e.realtime - firstTick >= kSettleSeconds;
            if (!settled) {
                e.RequestFrameAt(firstTick + kSettleSeconds);
                if (!open && !opening.valid()) return;   // nothing to hand over yet
            } else {
                StartOpening();
                for (auto& weak : waiting)
                    if (auto clip = weak.lock()) clip->StartDecoding();
            }
        }
        // Until the device is open and every clip is on it, the next frames look again.
        if (!Opened()) {
            Engine::Current().RequestFrame();
            return;   // nothing plays before the device is open
        }
        for (auto& weak : std::exchange(waiting, {}))
            if (auto clip = weak.lock(); clip && !clip->Settle(false)) waiting.push_back(clip);
        if (!waiting.empty()) Engine::Current().RequestFrame();
        if (loopback && render) RenderFrame();
    }

    void RenderFrame() {
        const double dt = Time::DeltaTime();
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
        if (opening.valid()) Wait();   // a device never asked for is never opened
        g_live = false;
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }
};

AudioSystem& System() { return Engine::Current().Service<AudioSystem>(); }
bool Ready() { return Engine::Exists() && System().Wait(); }

// Reads the frames of an open file as 16-bit samples, folded down to stereo; a second at a
// time, so that a set `stop` ends it early (with what was read).
std::vector<int16_t> ReadSamples(SNDFILE* file, SF_INFO info, const std::atomic<bool>* stop = nullptr) {
    const size_t channels = static_cast<size_t>(info.channels);
    std::vector<int16_t> all(static_cast<size_t>(info.frames) * channels);
    const sf_count_t chunk = std::max(1, info.samplerate);
    sf_count_t read = 0;
    while (read < info.frames && !(stop && stop->load())) {
        const sf_count_t got = sf_readf_short(file, all.data() + static_cast<size_t>(read) * channels, std::min(chunk, info.frames - read));
        if (got <= 0) break;
        read += got;
    }
    all.resize(static_cast<size_t>(read) * channels);
    if (channels <= 2) return all;
    std::vector<int16_t> stereo;   // the first two channels
    for (size_t f = 0; f + channels <= all.size(); f += channels) {
        stereo.push_back(all[f]);
        stereo.push_back(all[f + 1]);
    }
    return stereo;
}
} // namespace

// ---- clips ----

AudioClip::~AudioClip() {
    if (decoding_.valid()) {   // a clip let go while decoding does not hold up the exit
        stopDecoding_->store(true);
        decoding_.wait();
    }
    if (buffer_ && g_live) alDeleteBuffers(1, &buffer_);
}

float AudioClip::Length() const { return sampleRate_ > 0 ? static_cast<float>(frames_) / static_cast<float>(sampleRate_) : 0.f; }

unsigned AudioClip::Buffer() const {
    const_cast<AudioClip*>(this)->Settle(true);
    return buffer_;
}

void AudioClip::StartDecoding() {
    if (!decode_) return;
    stopDecoding_ = std::make_shared<std::atomic<bool>>(false);
    decoding_ = std::async(std::launch::async, [decode = std::move(decode_), stop = stopDecoding_] { return decode(stop.get()); });
    decode_ = nullptr;
}

bool AudioClip::Settle(bool wait) {
    if (settled_) return true;
    if (decode_) {
        if (!wait) return false;
        StartDecoding();
    }
    if (decoding_.valid()) {
        if (!wait && decoding_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        samples_ = decoding_.get();
        frames_ = samples_.size() / static_cast<size_t>(channels_);
        if (samples_.empty()) Log::Error("The audio file " + name_ + " holds no sound");
    }
    settled_ = true;
    if (samples_.empty() || !Ready()) return true;
    alGetError();
    alGenBuffers(1, &buffer_);
    alBufferData(buffer_, channels_ == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples_.data(),
                 static_cast<ALsizei>(samples_.size() * sizeof(int16_t)), sampleRate_);
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("The audio device refused the clip " + name_);
        alDeleteBuffers(1, &buffer_);
        buffer_ = 0;
    }
    samples_ = {};
    return true;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(const std::vector<int16_t>& samples, int channels, int sampleRate,
                                                  std::string name) {
    if (!Engine::Exists() || (channels != 1 && channels != 2) || sampleRate <= 0 || samples.empty()) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->sampleRate_ = sampleRate;
    clip->frames_ = samples.size() / static_cast<size_t>(channels);
    clip->samples_ = samples;
    System().waiting.push_back(clip);   // goes to the device once it is open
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
    if (!(info.frames > 0 && info.channels >= 1 && info.channels <= 8 && info.samplerate > 0 &&
          info.frames < static_cast<sf_count_t>(64) * 1024 * 1024)) {
        sf_close(file);
        return fail("The audio file " + path + " holds no sound");
    }
    const std::string name = fs::path(path).stem().string();
    const int channels = std::min(info.channels, 2);
    if (static_cast<double>(info.frames) / info.samplerate <= kDecodeAsideSeconds) {
        const std::vector<int16_t> samples = ReadSamples(file, info);
        sf_close(file);
        if (samples.empty()) return fail("The audio file " + path + " holds no sound");
        return FromSamples(samples, channels, info.samplerate, name);
    }
    // A long clip (music): its length is known now, its sound a little later.
    if (!Engine::Exists()) {
        sf_close(file);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = name;
    clip->channels_ = channels;
    clip->sampleRate_ = info.samplerate;
    clip->frames_ = static_cast<size_t>(info.frames);
    const std::shared_ptr<SNDFILE> handle(file, [](SNDFILE* f) { sf_close(f); });
    clip->decode_ = [handle, info](const std::atomic<bool>* stop) { return ReadSamples(handle.get(), info, stop); };
    System().waiting.push_back(clip);
    return clip;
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
    if (playOnAwake && clip) Play();
}

// The OpenAL source is made on the first play, so that building a scene does not wait for the
// audio device.
bool AudioSource::Voice() {
    if (source_) return g_live;
    if (destroyed_ || !Ready()) return false;
    alGenSources(1, &source_);
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source_, AL_POSITION, 0, 0, 0);
    alSourcef(source_, AL_GAIN, volume_);
    alSourcef(source_, AL_PITCH, pitch_);
    alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    return true;
}

void AudioSource::OnDestroy() {
    if (source_ && g_live) {
        alSourceStop(source_);
        alDeleteSources(1, &source_);
    }
    source_ = 0;
    destroyed_ = true;
}

void AudioSource::Play() {
    if (!Voice()) return;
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

bool AudioDevice::IsLoopback() { return System().Wait() && System().loopback; }
float AudioDevice::LastFramePeak() { return System().lastPeak; }
bool AudioDevice::OpeningStarted() { return System().open || System().opening.valid(); }

} // namespace engine

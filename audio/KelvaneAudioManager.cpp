#include "audio/KelvaneAudioManager.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "core/KelvaneApp.h"
#include "core/KelvaneHooks.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/platform/Uuid.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"

namespace {
struct AudioManagerRegistry {
    engine::Ref<KelvaneAudioManager> instance;
};
AudioManagerRegistry& Registry() { return engine::Engine::Current().Service<AudioManagerRegistry>(); }

bool SoundOn() {
    auto app = KelvaneApp::Instance();
    return app && app->SoundEnabled();
}
bool AppHasMusic() {
    auto app = KelvaneApp::Instance();
    return app && app->HasBackgroundMusic();
}
bool AppHasAmbient() {
    auto app = KelvaneApp::Instance();
    return app && app->HasAmbientSounds();
}
} // namespace

engine::Ref<KelvaneAudioManager> KelvaneAudioManager::Instance() {
    return engine::Engine::Exists() ? Registry().instance : engine::Ref<KelvaneAudioManager>();
}

void KelvaneAudioManager::Awake() {
    if (Registry().instance) {
        engine::Object::Destroy(&GetObject());
        return;
    }
    Registry().instance = engine::Ref<KelvaneAudioManager>(this);
    engine::Object::KeepAcrossLoads(&GetObject());
}

AudioChannel KelvaneAudioManager::MakeChannel() { return AudioChannel(GetObject().AddComponent<engine::AudioSource>()); }

void KelvaneAudioManager::InitializeAudio() {
    commonAudioChannels.clear();
    for (int i = 0; i < numCommonAudioChannels; ++i) commonAudioChannels.push_back(MakeChannel());
    if (AppHasMusic()) {
        backgroundMusicAudioChannel.emplace(MakeChannel());
        backgroundMusicAudioChannel->Loop(true);
    }
    if (AppHasAmbient()) ambientAudioChannels.emplace();
    nextClipInfo.reset();
    deltaVolume = 0;
    musicState = BackgroundMusicState::NoMusic;
    fadeInFinalVolume = 0;
}

// ---- effects ----

void KelvaneAudioManager::PlaySoundEffect(const std::shared_ptr<AudioElement>& element, float volume) {
    if (!SoundOn() || !element) return;
    AudioElement::Clip clip = element->GetAudioClip();
    if (!clip) return;
    AudioChannel* chosen = nullptr;
    for (auto& channel : commonAudioChannels)
        if (!channel.IsPlaying()) {
            chosen = &channel;
            break;
        }
    if (!chosen)
        for (auto& channel : commonAudioChannels)
            if (!chosen || channel.IsOldest(*chosen)) chosen = &channel;
    if (chosen) chosen->Play(clip, element->Pitch(), volume, 0.f);
}

void KelvaneAudioManager::PlaySoundEffect(const std::string& id, float volume) {
    if (auto element = FindAudioElementById(id)) PlaySoundEffect(element, volume);
}

std::shared_ptr<AudioElement> KelvaneAudioManager::FindAudioElementById(const std::string& id) const {
    for (const auto& e : audioCollection)
        if (e->Id() == id) return e;
    return nullptr;
}

// ---- music ----

void KelvaneAudioManager::PlayBackgroundMusic(const std::shared_ptr<AudioElement>& element, float volume, float time) {
    if (!SoundOn() || !element) return;
    AudioElement::Clip clip = element->GetAudioClip();
    if (!clip) return;
    nextClipInfo = AudioClipInfo{clip, element->Pitch(), volume, time};
}

void KelvaneAudioManager::PlayBackgroundMusic(const std::string& id, float volume, float time) {
    if (auto element = FindAudioElementById(id)) PlayBackgroundMusic(element, volume, time);
}

void KelvaneAudioManager::Update() {
    if (AppHasMusic()) StepMusic();
}

void KelvaneAudioManager::BeginFadeOut() {
    deltaVolume = backgroundMusicAudioChannel->Volume() / FADE_SECONDS;
    musicState = BackgroundMusicState::FadeOut;
}

void KelvaneAudioManager::StepMusic() {
    if (!backgroundMusicAudioChannel) return;
    AudioChannel& music = *backgroundMusicAudioChannel;
    const float dt = engine::Time::DeltaTime();
    switch (musicState) {
    case BackgroundMusicState::NoMusic:
        if (nextClipInfo) {
            music.Play(nextClipInfo->Clip, nextClipInfo->Pitch, 0.f, nextClipInfo->Time);
            fadeInFinalVolume = nextClipInfo->Volume;
            deltaVolume = nextClipInfo->Volume / FADE_SECONDS;
            nextClipInfo.reset();
            musicState = BackgroundMusicState::FadeIn;
        }
        break;
    case BackgroundMusicState::FadeIn:
        if (nextClipInfo) {
            BeginFadeOut();
        } else {
            music.SetVolume(music.Volume() + deltaVolume * dt);
            if (music.Volume() >= fadeInFinalVolume) musicState = BackgroundMusicState::Normal;
        }
        break;
    case BackgroundMusicState::Normal:
        if (nextClipInfo) BeginFadeOut();
        break;
    case BackgroundMusicState::FadeOut:
        music.SetVolume(music.Volume() - deltaVolume * dt);
        if (music.Volume() <= 0.f) musicState = BackgroundMusicState::NoMusic;
        break;
    }
    // A fade, or a clip waiting for one, goes on in the next frame.
    if (nextClipInfo || musicState == BackgroundMusicState::FadeIn || musicState == BackgroundMusicState::FadeOut)
        engine::Engine::Current().RequestFrame();
}

float KelvaneAudioManager::StopBackgroundMusic() {
    nextClipInfo.reset();
    if (musicState != BackgroundMusicState::NoMusic) musicState = BackgroundMusicState::FadeOut;
    return backgroundMusicAudioChannel ? backgroundMusicAudioChannel->GetCurrentTime() : 0.f;
}

void KelvaneAudioManager::StopAllSounds() {
    if (AppHasMusic()) {
        nextClipInfo.reset();
        if (musicState != BackgroundMusicState::NoMusic) musicState = BackgroundMusicState::FadeOut;
    }
    for (auto& channel : commonAudioChannels)
        if (channel.IsPlaying()) channel.Stop();
}

void KelvaneAudioManager::UnloadDynamicSounds(bool dynamicResources, bool dynamicExternal) {
    for (auto& channel : commonAudioChannels)
        if (channel.IsPlaying()) channel.Stop();
    for (const auto& e : audioCollection)
        if ((dynamicResources && e->IsLoadTypeDynamicResources()) || (dynamicExternal && e->IsLoadTypeDynamicExternal()))
            e->UnloadAudioClip();
    engine::Resources::UnloadUnusedAssets();
}

void KelvaneAudioManager::LoadDynamicExternalSounds(const std::vector<std::shared_ptr<AudioElement>>& elements) {
    for (const auto& e : elements)
        if (e) e->LoadClipFromExternalFile(this);
}

// ---- ambient sounds ----

void KelvaneAudioManager::OnSceneStarted() {
    if (!AppHasAmbient()) return;
    ambientAudioChannels.emplace();
    for (AmbientSound* ambient : engine::FindAll<AmbientSound>()) {
        engine::AudioSource* source = ambient->audioSource.Get();
        if (source) source->playOnAwake = false;
        AudioChannel channel(source);
        channel.Loop(ambient->loop);
        ambientAudioChannels->emplace_back(ambient->id, channel);
        if (ambient->loop && SoundOn()) ambientAudioChannels->back().second.Play();
    }
}

void KelvaneAudioManager::PlayAmbientSound(const std::string& id) {
    if (!AppHasAmbient() || !ambientAudioChannels) return;
    for (auto& [name, channel] : *ambientAudioChannels)
        if (name == id) {
            if (SoundOn()) channel.Play();
            return;
        }
}

// ---- registry ----

std::shared_ptr<AudioElement> KelvaneAudioManager::RegisterAudioElement(std::shared_ptr<AudioElement> element) {
    audioCollection.push_back(element);
    return element;
}

std::shared_ptr<AudioElement> KelvaneAudioManager::RegisterStockStaticSoundEffect(const std::string& id, const std::string& friendlyName,
                                                                                  AudioElement::Clip clip, float pitch) {
    return RegisterAudioElement(AudioElement::CreateStockStaticSound(id, friendlyName, std::move(clip), pitch));
}

std::shared_ptr<AudioElement> KelvaneAudioManager::RegisterStockStaticSoundEffect(const std::string& id, AudioElement::Clip clip,
                                                                                  float pitch) {
    return RegisterStockStaticSoundEffect(id, id, std::move(clip), pitch);
}

std::shared_ptr<AudioElement> KelvaneAudioManager::RegisterStockDynamicSoundEffect(const std::string& id, const std::string& friendlyName,
                                                                                   const std::string& filename, float pitch) {
    return RegisterAudioElement(AudioElement::CreateStockDynamicSound(id, friendlyName, filename, pitch));
}

std::shared_ptr<AudioElement> KelvaneAudioManager::RegisterBackgroundMusic(const std::string& id, AudioElement::Clip clip, float pitch) {
    return RegisterAudioElement(AudioElement::CreateStockStaticBackgroundMusic(id, std::move(clip), pitch));
}

void KelvaneAudioManager::RemoveAudioElement(const std::string& id) {
    std::vector<std::shared_ptr<AudioElement>> kept;
    for (auto& e : audioCollection)
        if (e->Id() != id) kept.push_back(e);
    audioCollection = std::move(kept);
}

// ---- gallery ----

std::string KelvaneAudioManager::GalleryKey(int index, const char* field) {
    return std::string(PREFERENCES_KEY_GALLERY) + "/" + std::to_string(index) + "/" + field;
}

bool KelvaneAudioManager::ReadSoundFromExternalGallery(int index, std::string& id, std::string& friendlyName, std::string& filename) {
    const std::string kId = GetGalleryKeyForId(index);
    const std::string kName = GetGalleryKeyForFriendlyName(index);
    const std::string kFile = GetGalleryKeyForFilename(index);
    if (!engine::Prefs::HasKey(kId) || !engine::Prefs::HasKey(kName) || !engine::Prefs::HasKey(kFile)) return false;
    id = engine::Prefs::GetString(kId, "");
    friendlyName = engine::Prefs::GetString(kName, "");
    filename = engine::Prefs::GetString(kFile, "");
    return true;
}

void KelvaneAudioManager::SaveSoundToExternalGallery(int index, const std::string& id, const std::string& friendlyName,
                                                     const std::string& filename) {
    engine::Prefs::SetString(GetGalleryKeyForId(index), id);
    engine::Prefs::SetString(GetGalleryKeyForFriendlyName(index), friendlyName);
    engine::Prefs::SetString(GetGalleryKeyForFilename(index), filename);
}

namespace {
// The index of a key "SoundGallery/<index>/<field>" of one of the three fields, written as
// GalleryKey writes it (decimal digits, no leading zero); none for any other key.
std::optional<int> GalleryIndexOf(std::string_view key, std::string_view prefix) {
    key.remove_prefix(prefix.size());
    const size_t slash = key.find('/');
    if (slash == std::string_view::npos || slash == 0 || key[0] < '0' || key[0] > '9' || (slash > 1 && key[0] == '0'))
        return std::nullopt;
    const std::string_view field = key.substr(slash + 1);
    if (field != KelvaneAudioManager::PREFERENCES_KEY_SOUND_ID && field != KelvaneAudioManager::PREFERENCES_KEY_SOUND_FRIENDLYNAME &&
        field != KelvaneAudioManager::PREFERENCES_KEY_SOUND_FILENAME)
        return std::nullopt;
    int index = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + slash, index);
    if (error != std::errc() || end != key.data() + slash) return std::nullopt;
    return index;
}
} // namespace

std::vector<int> KelvaneAudioManager::StoredGalleryIndices() {
    const std::string prefix = std::string(PREFERENCES_KEY_GALLERY) + "/";
    std::vector<int> stored;
    for (const std::string& key : engine::Prefs::KeysStartingWith(prefix))
        if (const auto index = GalleryIndexOf(key, prefix)) stored.push_back(*index);
    std::sort(stored.begin(), stored.end());
    stored.erase(std::unique(stored.begin(), stored.end()), stored.end());
    int last = -1;
    size_t reached = 0;
    while (reached < stored.size() && stored[reached] - last <= GALLERY_MAX_EMPTY_RUN) last = stored[reached++];
    stored.resize(reached);
    return stored;
}

int KelvaneAudioManager::LastStoredGalleryIndex() {
    const std::vector<int> stored = StoredGalleryIndices();
    return stored.empty() ? -1 : stored.back();
}

int KelvaneAudioManager::GetExternalGalleryIndex(const std::string& soundId) {
    std::string id, name, file;
    for (const int i : StoredGalleryIndices())
        if (ReadSoundFromExternalGallery(i, id, name, file) && id == soundId) return i;
    return -1;
}

void KelvaneAudioManager::MoveGalleryEntry(int from, int to) {
    const std::string fromKeys[] = {GetGalleryKeyForId(from), GetGalleryKeyForFriendlyName(from), GetGalleryKeyForFilename(from)};
    const std::string toKeys[] = {GetGalleryKeyForId(to), GetGalleryKeyForFriendlyName(to), GetGalleryKeyForFilename(to)};
    for (int f = 0; f < 3; ++f) {
        if (engine::Prefs::HasKey(fromKeys[f]))
            engine::Prefs::SetString(toKeys[f], engine::Prefs::GetString(fromKeys[f], ""));
        else
            engine::Prefs::DeleteKey(toKeys[f]);
    }
}

void KelvaneAudioManager::RegisterSoundsFromExternalGallery() {
    std::string id, name, file;
    for (const int i : StoredGalleryIndices()) {
        if (!ReadSoundFromExternalGallery(i, id, name, file)) continue;   // a gap: the later entries are still read
        if (!id.empty() && !name.empty() && !file.empty()) RegisterAudioElement(AudioElement::CreateExternalSound(id, name, file));
    }
}

std::shared_ptr<AudioElement> KelvaneAudioManager::AddNewSoundToExternalGallery(const std::string& friendlyName,
                                                                                const std::string& filename, const std::string& id) {
    std::string soundId = id;
    if (soundId.empty()) {
        do soundId = engine::Uuid::NewV4Hex();
        while (FindAudioElementById(soundId));
    }
    // The first index without a complete entry: every stored entry keeps its place.
    int index = 0;
    std::string storedId, storedName, storedFile;
    while (ReadSoundFromExternalGallery(index, storedId, storedName, storedFile)) ++index;

    auto element = RegisterAudioElement(AudioElement::CreateExternalSound(soundId, friendlyName, filename));
    SaveSoundToExternalGallery(index, soundId, friendlyName, filename);
    if (auto app = KelvaneApp::Instance()) app->SetNumExternalAddedSounds(app->NumExternalAddedSounds() + 1);
    return element;
}

void KelvaneAudioManager::RemoveSoundFromExternalGallery(const std::string& soundId) {
    const int found = GetExternalGalleryIndex(soundId);
    if (found == -1) return;
    // Every stored index after the removed one moves down, gaps included, so nothing behind a
    // gap is left over or lost.
    const int last = LastStoredGalleryIndex();
    for (int i = found; i < last; ++i) MoveGalleryEntry(i + 1, i);
    engine::Prefs::DeleteKey(GetGalleryKeyForId(last));
    engine::Prefs::DeleteKey(GetGalleryKeyForFriendlyName(last));
    engine::Prefs::DeleteKey(GetGalleryKeyForFilename(last));
    RemoveAudioElement(soundId);
}

std::vector<std::shared_ptr<AudioElement>> KelvaneAudioManager::GetExternalGallery() const {
    std::vector<std::shared_ptr<AudioElement>> out;
    for (const auto& e : audioCollection)
        if (e->IsLoadTypeDynamicExternal()) out.push_back(e);
    return out;
}

int KelvaneAudioManager::GetNumberOfSoundsInExternalGallery() const { return static_cast<int>(GetExternalGallery().size()); }

// ---- the framework's start-up ----

namespace {
// The app object readies the first scene's audio manager once, at its first start.
[[maybe_unused]] const bool kStartHookRegistered = [] {
    KelvaneHooks::Register().startAudio = [] {
        if (auto audio = KelvaneAudioManager::Instance()) {
            audio->InitializeAudio();
            audio->RegisterSoundsFromExternalGallery();
        }
    };
    return true;
}();
} // namespace

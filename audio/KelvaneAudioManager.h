// audio/KelvaneAudioManager.h
//
// The framework's audio service: a persistent singleton on an object of the first scene.
// It keeps the registry of sounds, a fixed pool of effect channels (first idle, else the
// one started earliest) and one looping music channel driven by a four-state fade machine
// that advances once per frame. It starts no sound while the app's sound switch is off.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudioElement.h"
#include "engine/core/Object.h"

// A sound placed in a scene, found by id (supported, dormant in this app).
class AmbientSound : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioSource;
    std::string id;
    bool loop = false;
};

class KelvaneAudioManager : public engine::Component {
public:
    enum class BackgroundMusicState : int { NoMusic = 0, FadeIn = 1, Normal = 2, FadeOut = 3 };

    static constexpr const char* PREFERENCES_KEY_GALLERY = "SoundGallery";
    static constexpr const char* PREFERENCES_KEY_SOUND_ID = "Id";
    static constexpr const char* PREFERENCES_KEY_SOUND_FRIENDLYNAME = "FriendlyName";
    static constexpr const char* PREFERENCES_KEY_SOUND_FILENAME = "Filename";
    static constexpr float FADE_SECONDS = 0.5f;

    // None while the first scene holds no audio manager.
    static engine::Ref<KelvaneAudioManager> Instance();

    int numCommonAudioChannels = 4;   // set when the first scene is built

    // Builds the channels and resets the music machine; start-up calls it once.
    virtual void InitializeAudio();
    void PlaySoundEffect(const std::shared_ptr<AudioElement>& element, float volume);
    std::shared_ptr<AudioElement> FindAudioElementById(const std::string& id) const;
    // Cancels the queued music, fades the music out and returns its play position (seconds).
    float StopBackgroundMusic();
    void StopAllSounds();
    void UnloadDynamicSounds(bool dynamicResources, bool dynamicExternal);
    void LoadDynamicExternalSounds(const std::vector<std::shared_ptr<AudioElement>>& elements);
    virtual std::vector<std::shared_ptr<AudioElement>> GetSoundChooserStockSounds() { return {}; }
    std::vector<std::shared_ptr<AudioElement>> GetSoundChooserExternalSounds() const { return GetExternalGallery(); }
    virtual std::shared_ptr<AudioElement> GetDeletedSoundSubstitute() { return nullptr; }
    virtual void OnSceneStarted();
    void PlayAmbientSound(const std::string& id);

    // ---- the gallery of user-added sounds, kept in the preferences ----
    void RegisterSoundsFromExternalGallery();
    std::vector<std::shared_ptr<AudioElement>> GetExternalGallery() const;

    BackgroundMusicState MusicState() const { return musicState; }
    const std::vector<std::shared_ptr<AudioElement>>& GetAudioCollection() const { return audioCollection; }
    // For tests and the sound chooser's preview: the channels.
    const std::vector<AudioChannel>& CommonChannels() const { return commonAudioChannels; }
    const AudioChannel* MusicChannel() const { return backgroundMusicAudioChannel ? &*backgroundMusicAudioChannel : nullptr; }

protected:
    void Awake() override;
    void Update() override;

    void PlayBackgroundMusic(const std::shared_ptr<AudioElement>& element, float volume, float time);
    void PlayBackgroundMusic(const std::string& id, float volume, float time);
    void PlaySoundEffect(const std::string& id, float volume);
    std::shared_ptr<AudioElement> RegisterAudioElement(std::shared_ptr<AudioElement> element);
    std::shared_ptr<AudioElement> RegisterStockStaticSoundEffect(const std::string& id, const std::string& friendlyName,
                                                                 AudioElement::Clip clip, float pitch);
    std::shared_ptr<AudioElement> RegisterStockStaticSoundEffect(const std::string& id, AudioElement::Clip clip, float pitch);
    std::shared_ptr<AudioElement> RegisterStockDynamicSoundEffect(const std::string& id, const std::string& friendlyName,
                                                                  const std::string& filename, float pitch);
    std::shared_ptr<AudioElement> RegisterBackgroundMusic(const std::string& id, AudioElement::Clip clip, float pitch);
    int GetNumberOfSoundsInExternalGallery() const;
    void RemoveAudioElement(const std::string& id);

private:
    AudioChannel MakeChannel();
    void StepMusic();
    void BeginFadeOut();
    static std::string GalleryKey(int index, const char* field);
    static bool ReadSoundFromExternalGallery(int index, std::string& id, std::string& friendlyName, std::string& filename);

    std::vector<std::shared_ptr<AudioElement>> audioCollection;
    std::optional<std::vector<std::pair<std::string, AudioChannel>>> ambientAudioChannels;
    std::vector<AudioChannel> commonAudioChannels;
    std::optional<AudioChannel> backgroundMusicAudioChannel;
    BackgroundMusicState musicState = BackgroundMusicState::NoMusic;
    float fadeInFinalVolume = 0;
    float deltaVolume = 0;
    std::optional<AudioClipInfo> nextClipInfo;
};

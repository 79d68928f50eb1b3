#include <gtest/gtest.h>

#include "audio/NocterraAudioManager.h"
#include "engine/audio/Audio.h"
#include "engine/prefs/Prefs.h"
#include "support/TestProduct.h"

using State = KelvaneAudioManager::BackgroundMusicState;

class AudioManager : public CoreTest {
protected:
    NocterraAudioManager& Boot(FirstSceneOptions o = {.audio = true}) {
        CoreTest::Boot(o);
        return *static_cast<NocterraAudioManager*>(KelvaneAudioManager::Instance().Get());
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine::Engine::Current().Step(dt);
    }
};

TEST_F(AudioManager, StartUpRegistersTheProductSoundsInOrder) {
    NocterraAudioManager& m = Boot();
    const auto& sounds = m.GetAudioCollection();
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0]->Id(), "BackgroundMusic");
    EXPECT_EQ(sounds[0]->Type(), AudioElement::eAudioType::BackgroundMusic);
    EXPECT_EQ(sounds[1]->Id(), "FlipCard");
    EXPECT_FLOAT_EQ(sounds[1]->Pitch(), 1.5f);
    EXPECT_EQ(sounds[2]->Id(), "FlipSolution");
    EXPECT_FLOAT_EQ(sounds[2]->Pitch(), 1.f);
    EXPECT_EQ(m.CommonChannels().size(), 2u);
    ASSERT_NE(m.MusicChannel(), nullptr);
    EXPECT_EQ(m.MusicState(), State::NoMusic);
    EXPECT_TRUE(engine::AudioDevice::IsLoopback());
}

TEST_F(AudioManager, MusicFadesInToNormalAndOutKeepingItsPosition) {
    NocterraAudioManager& m = Boot();
    NocterraAudioManager::PlayBackgroundMusic(1.0f);
    EXPECT_EQ(m.MusicState(), State::NoMusic);   // starts at the next frame step
    Frames(1);
    EXPECT_EQ(m.MusicState(), State::FadeIn);
    EXPECT_TRUE(m.MusicChannel()->IsPlaying());
    Frames(5);                                   // 0.5 s at 2 volume units a second
    EXPECT_EQ(m.MusicState(), State::Normal);
    EXPECT_GT(engine::AudioDevice::LastFramePeak(), 0.1f);
    Frames(4);
    const float position = m.StopBackgroundMusic();
    EXPECT_NEAR(position, 1.0f + 0.9f, 0.15f);   // resumed at 1 s, then played 0.9 s
    EXPECT_EQ(m.MusicState(), State::FadeOut);
    Frames(6);
    EXPECT_EQ(m.MusicState(), State::NoMusic);
    EXPECT_TRUE(m.MusicChannel()->IsPlaying());   // a faded-out music keeps running silently
    EXPECT_LT(engine::AudioDevice::LastFramePeak(), 0.01f);
}

TEST_F(AudioManager, ARequestDuringAFadeInFadesOutFirstThenStarts) {
    NocterraAudioManager& m = Boot();
    NocterraAudioManager::PlayBackgroundMusic(0.f);
    Frames(3);   // fade-in under way
    ASSERT_EQ(m.MusicState(), State::FadeIn);
    NocterraAudioManager::PlayBackgroundMusic(2.f);
    Frames(1);
    EXPECT_EQ(m.MusicState(), State::FadeOut);
    int frames = 0;
    while (m.MusicState() == State::FadeOut && frames < 20) Frames(1), ++frames;
    EXPECT_EQ(m.MusicState(), State::NoMusic);
    Frames(1);
    EXPECT_EQ(m.MusicState(), State::FadeIn);
    EXPECT_NEAR(m.MusicChannel()->GetCurrentTime(), 2.0f, 0.15f);
}

TEST_F(AudioManager, SoundSwitchOffStartsNothingAndStopsNothing) {
    NocterraAudioManager& m = Boot();
    NocterraAudioManager::PlayBackgroundMusic(0.f);
    Frames(1);
    App().SetSoundEnabled(false);
    Frames(6);
    EXPECT_EQ(m.MusicState(), State::Normal);   // the running fade-in completes
    NocterraAudioManager::PlayFlipCard();
    EXPECT_FALSE(m.CommonChannels()[0].IsPlaying());
    m.StopBackgroundMusic();
    Frames(6);
    NocterraAudioManager::PlayBackgroundMusic(0.f);
    Frames(2);
    EXPECT_EQ(m.MusicState(), State::NoMusic);
}

TEST_F(AudioManager, EffectsTakeAnIdleChannelElseTheEarliestStarted) {
    NocterraAudioManager& m = Boot();
    NocterraAudioManager::PlayFlipCard();
    Frames(1, 0.01f);
    NocterraAudioManager::PlayFlipSolution();
    EXPECT_TRUE(m.CommonChannels()[0].IsPlaying());
    EXPECT_TRUE(m.CommonChannels()[1].IsPlaying());
    Frames(1, 0.01f);
    NocterraAudioManager::PlayFlipCard();   // both busy: the first, started earlier, is cut off
    Frames(1, 0.01f);
    EXPECT_LT(m.CommonChannels()[0].GetCurrentTime(), m.CommonChannels()[1].GetCurrentTime());
    Frames(5, 0.1f);                         // both finished: idle again
    EXPECT_FALSE(m.CommonChannels()[0].IsPlaying());
    EXPECT_FALSE(m.CommonChannels()[1].IsPlaying());
}

TEST_F(AudioManager, WithoutChannelsNoEffectPlays) {
    NocterraAudioManager& m = Boot({.audio = true, .effectChannels = 0});
    NocterraAudioManager::PlayFlipCard();
    Frames(1);
    EXPECT_TRUE(m.CommonChannels().empty());
    EXPECT_LT(engine::AudioDevice::LastFramePeak(), 0.01f);
}

TEST_F(AudioManager, GalleryEntriesAreRegisteredUntilTheFirstMissingOne) {
    engine::Prefs::SetString("SoundGallery/0/Id", "a");
    engine::Prefs::SetString("SoundGallery/0/FriendlyName", "A");
    engine::Prefs::SetString("SoundGallery/0/Filename", "/tmp/a.ogg");
    engine::Prefs::SetString("SoundGallery/1/Id", "b");   // an empty name: skipped, the walk goes on
    engine::Prefs::SetString("SoundGallery/1/FriendlyName", "");
    engine::Prefs::SetString("SoundGallery/1/Filename", "/tmp/b.ogg");
    engine::Prefs::SetString("SoundGallery/2/Id", "c");
    engine::Prefs::SetString("SoundGallery/2/FriendlyName", "C");
    engine::Prefs::SetString("SoundGallery/2/Filename", "/tmp/c.ogg");
    NocterraAudioManager& m = Boot();
    const auto gallery = m.GetExternalGallery();
    ASSERT_EQ(gallery.size(), 2u);
    EXPECT_EQ(gallery[0]->Id(), "a");
    EXPECT_EQ(gallery[1]->Id(), "c");
    EXPECT_EQ(gallery[1]->GetAudioClip(), nullptr);   // not loaded until asked
}

TEST(AudioElementModel, ClipsByLoadKind) {
    auto statik = AudioElement::CreateStockStaticSound("s", "S", nullptr, 1.f);
    EXPECT_EQ(statik->GetAudioClip(), nullptr);
    auto dynamic = AudioElement::CreateStockDynamicSound("d", "D", "file", 1.f);
    EXPECT_EQ(dynamic->GetAudioClip(), nullptr);   // the base has no resource path
    auto a = AudioElement::CreateExternalSound("id", "x", "/nowhere");
    auto b = AudioElement::CreateExternalSound("id", "y", "/elsewhere");
    auto c = AudioElement::CreateExternalSound("ID", "z", "/elsewhere");
    EXPECT_TRUE(a->IsSameAs(b.get()));
    EXPECT_FALSE(a->IsSameAs(c.get()));
    EXPECT_FALSE(a->IsSameAs(nullptr));
}

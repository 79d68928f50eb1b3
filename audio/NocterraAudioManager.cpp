#include "audio/NocterraAudioManager.h"

namespace {
NocterraAudioManager* Manager() { return dynamic_cast<NocterraAudioManager*>(KelvaneAudioManager::Instance().Get()); }
} // namespace

void NocterraAudioManager::InitializeAudio() {
    KelvaneAudioManager::InitializeAudio();
    RegisterBackgroundMusic(BKG_MUSIC_NAME, clipBackgroundMusic, 1.f);
    RegisterStockStaticSoundEffect(SOUND_NAME_FLIP_CARD, clipFlip, 1.5f);
    RegisterStockStaticSoundEffect(SOUND_NAME_FLIP_SOLUTION, clipFlip, 1.f);
}

void NocterraAudioManager::PlayBackgroundMusic(float time) {
    if (auto* m = Manager()) m->KelvaneAudioManager::PlayBackgroundMusic(std::string(BKG_MUSIC_NAME), 1.f, time);
}

void NocterraAudioManager::PlayFlipCard() {
    if (auto* m = Manager()) m->KelvaneAudioManager::PlaySoundEffect(std::string(SOUND_NAME_FLIP_CARD), 1.f);
}

void NocterraAudioManager::PlayFlipSolution() {
    if (auto* m = Manager()) m->KelvaneAudioManager::PlaySoundEffect(std::string(SOUND_NAME_FLIP_SOLUTION), 1.f);
}

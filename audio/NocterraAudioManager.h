// audio/NocterraAudioManager.h
#pragma once

#include "audio/KelvaneAudioManager.h"

// The product's audio manager: the story card's music and its two flip sounds.
class NocterraAudioManager : public KelvaneAudioManager {
public:
    static constexpr const char* BKG_MUSIC_NAME = "BackgroundMusic";
    static constexpr const char* SOUND_NAME_FLIP_CARD = "FlipCard";
    static constexpr const char* SOUND_NAME_FLIP_SOLUTION = "FlipSolution";

    AudioElement::Clip clipBackgroundMusic;   // set when the first scene is built
    AudioElement::Clip clipFlip;

    void InitializeAudio() override;

    // Each does nothing while no audio manager exists.
    static void PlayBackgroundMusic(float time);
    static void PlayFlipCard();
    static void PlayFlipSolution();
};

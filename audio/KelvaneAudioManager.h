// audio/KelvaneAudioManager.h
//
// The framework's audio service: a persistent singleton on an object of the first scene.
#pragma once

#include "engine/core/Object.h"

class KelvaneAudioManager : public engine::Component {
public:
    // None while the first scene holds no audio manager.
    static engine::Ref<KelvaneAudioManager> Instance();

    // Builds the channels and resets the music state; products extend it to register their
    // own sounds. Start-up calls it once.
    virtual void InitializeAudio() = 0;
    // Registers the user-added sounds stored in the preferences. Start-up calls it once,
    // right after InitializeAudio.
    virtual void RegisterSoundsFromExternalGallery() = 0;

protected:
    void Awake() override;
};

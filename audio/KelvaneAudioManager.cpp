#include "audio/KelvaneAudioManager.h"

#include "engine/core/Engine.h"

namespace {
struct AudioManagerRegistry {
    engine::Ref<KelvaneAudioManager> instance;
};
AudioManagerRegistry& Registry() { return engine::Engine::Current().Service<AudioManagerRegistry>(); }
} // namespace

engine::Ref<KelvaneAudioManager> KelvaneAudioManager::Instance() { return Registry().instance; }

void KelvaneAudioManager::Awake() {
    if (Registry().instance) {
        engine::Object::Destroy(&GetObject());
        return;
    }
    Registry().instance = engine::Ref<KelvaneAudioManager>(this);
    engine::Object::KeepAcrossLoads(&GetObject());
}

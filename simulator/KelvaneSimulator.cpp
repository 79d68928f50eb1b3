#include "simulator/KelvaneSimulator.h"

#include "engine/core/Engine.h"

namespace {
struct SimulatorRegistry {
    engine::Ref<KelvaneSimulator> instance;
};
SimulatorRegistry& Registry() { return engine::Engine::Current().Service<SimulatorRegistry>(); }
} // namespace

engine::Ref<KelvaneSimulator> KelvaneSimulator::Instance() { return Registry().instance; }

bool KelvaneSimulator::IsAvailable() {
    [[maybe_unused]] const bool registered = static_cast<bool>(Instance());
    return false;
}

void KelvaneSimulator::Awake() {
    if (Registry().instance) {
        engine::Object::Destroy(&GetObject());
        return;
    }
    Registry().instance = engine::Ref<KelvaneSimulator>(this);
    engine::Object::KeepAcrossLoads(&GetObject());
}

void KelvaneSimulator::SetSimulations(std::vector<SimulationInfo> simulations) {
    currentSimulation.reset();
    pendingSimulations = std::move(simulations);
}

// simulator/KelvaneSimulator.h
//
// The store-capture simulator: a persistent singleton that owns the queue of runs. In this
// build it is never available, so no run starts.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "simulator/SimulationInfo.h"

class KelvaneSimulator : public engine::Component {
public:
    static engine::Ref<KelvaneSimulator> Instance();

    // Whether a simulator may run: it looks for the registered simulator and answers false.
    static bool IsAvailable();

    // Clears the run in progress and makes the list the queue (replacing, not appending).
    void SetSimulations(std::vector<SimulationInfo> simulations);
    bool HasPendingSimulations() const { return !pendingSimulations.empty(); }
    const std::optional<SimulationInfo>& CurrentSimulation() const { return currentSimulation; }
    const std::vector<SimulationInfo>& PendingSimulations() const { return pendingSimulations; }

protected:
    void Awake() override;

    std::vector<SimulationInfo> pendingSimulations;
    std::optional<SimulationInfo> currentSimulation;
};

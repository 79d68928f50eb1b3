// simulator/SimulationInfo.h
#pragma once

#include <string>

#include "core/KelvaneLanguage.h"

// One queued run of the store-capture simulator.
struct SimulationInfo {
    enum class _Type : int { Screenshots = 0, Videos = 1, Custom1 = 2, Custom2 = 3 };

    SimulationInfo(_Type type, std::string resolutionName, KelvaneLanguage language)
        : Type(type), ResolutionName(std::move(resolutionName)), Language(language) {}

    _Type Type;
    std::string ResolutionName;   // names the run's last folder, ":" written as "~"
    KelvaneLanguage Language;

    bool IsTypeScreenshots() const { return Type == _Type::Screenshots; }
    bool IsTypeVideos() const { return Type == _Type::Videos; }
    bool IsCustom1() const { return Type == _Type::Custom1; }
    bool IsCustom2() const { return Type == _Type::Custom2; }
};

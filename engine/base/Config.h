// engine/base/Config.h
#pragma once

#include <memory>
#include <string>

#include "engine/base/Backend.h"

namespace engine {

// What the program tells the engine when it creates it.
struct EngineConfig {
    std::shared_ptr<Backend> backend;    // what the engine runs on; none: headless
    std::string productName = "App";     // the product's name, as the platform shows it
    std::string dataDir;                 // persistent data folder; empty: a fresh temporary one
    std::string assetDir;                // where Resources load from
    int screenWidth = 1080;
    int screenHeight = 1920;
    float dpi = 420.f;
    unsigned randomSeed = 12345;
};

} // namespace engine

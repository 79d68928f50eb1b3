// engine/base/Config.h
#pragma once

#include <string>

namespace engine {

enum class Backend { Headless, Window };

// What the program tells the engine when it creates it.
struct EngineConfig {
    Backend backend = Backend::Headless;
    std::string dataDir;                 // persistent data folder; empty: a fresh temporary one
    std::string assetDir;                // where Resources load from
    int screenWidth = 1080;
    int screenHeight = 1920;
    float dpi = 420.f;
    unsigned randomSeed = 12345;
};

} // namespace engine

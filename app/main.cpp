// nocterra: the game.
//   nocterra                      opens a window
//   nocterra --headless           runs without a display (offscreen rendering, no sound device)
//   --frames N                    runs N frames offscreen and exits 0
//   --screenshot PATH             with --frames or --headless, saves the last frame as a PNG
//   --data-dir DIR                the folder of the settings (default: $XDG_DATA_HOME/nocterra)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "screens/AppScenes.h"
#include "engine/core/Engine.h"
#include "engine/platform/Window.h"

namespace {
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/nocterra";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/nocterra";
    return (std::filesystem::temp_directory_path() / "nocterra").string();
}

int Usage() {
    std::fprintf(stderr, "usage: nocterra [--headless] [--frames N] [--screenshot PATH] [--data-dir DIR]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    bool headless = false;
    int frames = -1;
    std::string screenshot, dataDir = DefaultDataDir();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--frames") {
            const char* v = value();
            if (!v) return Usage();
            frames = std::atoi(v);
            if (frames < 0) return Usage();
        } else if (arg == "--screenshot") {
            const char* v = value();
            if (!v) return Usage();
            screenshot = v;
        } else if (arg == "--data-dir") {
            const char* v = value();
            if (!v) return Usage();
            dataDir = v;
        } else {
            return Usage();
        }
    }

    engine::EngineConfig config;
    config.backend = (headless || frames >= 0) ? engine::Backend::Headless : engine::Backend::Window;
    config.dataDir = dataDir;
    config.assetDir = NOCTERRA_ASSET_DIR;
    engine::Engine::Create(config);
    RegisterScenes();
    engine::Engine::Current().Scenes().Load("Start");

    int result = 0;
    if (headless || frames >= 0) {
        engine::HeadlessOptions options;
        options.frames = frames >= 0 ? frames : 120;
        options.screenshotPath = screenshot;
        result = engine::RunHeadless(options);
    } else {
        result = engine::RunWindow({});
    }
    engine::Engine::Shutdown();
    return result;
}

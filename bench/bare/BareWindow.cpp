// The yardstick of the live start-up measure (bench/live.sh): the bare process of
// bench/bare/BareFrame.cpp in a window, on the game's own window backend: the same libraries,
// one font, one label, its first frame shown and noted for the measure
// (engine/backends/StartupLog.h). It then idles until closed.
#include <memory>

#include "engine/backends/WindowBackend.h"
#include "engine/core/Engine.h"

#include "BareScene.h"

int main() {
    engine::WindowOptions window;
    window.title = "bare";
    auto backend = std::make_shared<engine::WindowBackend>(window);
    engine::EngineConfig config;
    config.backend = backend;
    engine::Engine::Create(config);
    BuildBareScene();
    const int result = backend->Run();
    engine::Engine::Shutdown();
    return result;
}

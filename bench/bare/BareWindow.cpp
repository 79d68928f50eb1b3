// The yardstick of the live start-up measure (bench/live.sh): the bare process of
// bench/bare/BareFrame.cpp in a window, on the game's own window backend: the same libraries,
// one font, one label, its first frame shown and noted for the measure
// (engine/backends/StartupLog.h). It then idles until closed.
#include <memory>

#include "engine/backends/WindowBackend.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiBasics.h"

int main() {
    engine::WindowOptions window;
    window.title = "bare";
    auto backend = std::make_shared<engine::WindowBackend>(window);
    engine::EngineConfig config;
    config.backend = backend;
    engine::Engine::Create(config);
    engine::Object* root = engine::Object::Create("Canvas");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    engine::Object* text = engine::Object::Create("Label", root);
    text->AddComponent<engine::RectTransform>()->sizeDelta = {800, 200};
    text->AddComponent<engine::Label>()->text = "Nocterra";
    const int result = backend->Run();
    engine::Engine::Shutdown();
    return result;
}

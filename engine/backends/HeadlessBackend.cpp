#include "engine/backends/HeadlessBackend.h"

#include "engine/backends/StartupLog.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"

namespace engine {

int HeadlessBackend::Run() {
    Renderer::SetDrawEveryFrame(true);
    for (int i = 0; i < options_.frames && !Application::QuitRequested(); ++i) {
        Engine::Current().Step(options_.dt);
        NoteFrameDrawn(i + 1);
    }
    Renderer::SetDrawEveryFrame(false);
    if (options_.screenshotPath.empty()) return 0;
    if (Renderer::FramesDrawn() == 0) Renderer::DrawFrame();
    return Renderer::SaveLastFrame(options_.screenshotPath) ? 0 : 1;
}

int RunHeadless(const HeadlessOptions& options) { return HeadlessBackend(options).Run(); }

} // namespace engine

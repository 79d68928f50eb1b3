// The yardstick of the start-up budget: a process that links the same libraries, opens one
// font and draws one frame. Compare with `nocterra --headless --frames 3`: its third frame is
// the first that shows the group list (BM_StartUpToFirstGroupListFrame counts the frames);
// bench/startup.sh times both to that frame.
#include "engine/backends/StartupLog.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

#include "BareScene.h"

int main() {
    engine::Engine::Create();
    BuildBareScene();
    engine::Engine::Current().Step(1.f / 60);
    engine::Renderer::DrawFrame();
    engine::NoteFrameDrawn(1);
    engine::Engine::Shutdown();
    return 0;
}

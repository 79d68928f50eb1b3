// The story screens: opening a story card (picture load, layout, draw), and start-up to the
// first drawn frame of the group list.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/NocterraApp.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "screens/stories/InterfaceStart.h"
#include "screens/stories/InterfaceStories.h"
#include "screens/stories/OverlayStoryController.h"
#include "screens/stories/StoryScenes.h"

namespace {
void CreateEngine() {
    engine::Log::SetEcho(false);
    engine::EngineConfig config;
    config.assetDir = NOCTERRA_ASSET_DIR;
    config.dataDir = (std::filesystem::temp_directory_path() / "nocterra-bench-screens").string();
    engine::Engine::Create(config);
    auto& scenes = engine::Engine::Current().Scenes();
    scenes.Register("Start", BuildStartScene);
    scenes.Register("Stories", BuildStoriesScene);
}

void BM_OpenStoryCard(benchmark::State& state) {
    CreateEngine();
    auto& e = engine::Engine::Current();
    e.Scenes().Load("Start");
    e.RunFrames(4);
    engine::FindFirst<InterfaceStart>()->LoadGroup(0);
    e.RunFrames(30);
    auto* list = engine::FindFirst<InterfaceStories>();
    const StoryID ids[] = {StoryID::GlassOfWater, StoryID::LastTrain};
    int i = 0;
    for (auto _ : state) {
        list->ShowBigStory(ids[i++ & 1]);
        e.Step(1.f / 60);
        engine::Renderer::DrawFrame();
        state.PauseTiming();
        list->overlayStoryController->OnClickBackStory();
        e.RunFrames(20);
        state.ResumeTiming();
    }
    engine::Engine::Shutdown();
}
BENCHMARK(BM_OpenStoryCard)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_StartUpToFirstGroupListFrame(benchmark::State& state) {
    for (auto _ : state) {
        CreateEngine();
        auto& e = engine::Engine::Current();
        e.Scenes().Load("Start");
        e.Step(1.f / 60);   // builds the scene
        e.Step(1.f / 60);   // starts it
        engine::Renderer::DrawFrame();
        engine::Engine::Shutdown();
    }
}
BENCHMARK(BM_StartUpToFirstGroupListFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace

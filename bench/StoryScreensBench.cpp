// The story screens: opening a story card (picture load, layout, draw), and start-up to the
// first drawn frame of the group list.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "product/NocterraApp.h"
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

void DrawFrames(int count) {
    for (int i = 0; i < count; ++i) {
        engine::Engine::Current().Step(1.f / 60);
        engine::Renderer::DrawFrame();
    }
}

// A new engine showing the story list of the first group, its fades over.
InterfaceStories* OpenFirstGroup() {
    CreateEngine();
    auto& e = engine::Engine::Current();
    e.Scenes().Load("Start");
    e.RunFrames(4);
    engine::FindFirst<InterfaceStart>()->LoadGroup(0);
    DrawFrames(30);
    return engine::FindFirst<InterfaceStories>();
}

void BM_OpenStoryCard(benchmark::State& state) {
    auto* list = OpenFirstGroup();
    auto& e = engine::Engine::Current();
    const StoryID ids[] = {StoryID::GlassOfWater, StoryID::LastTrain};
    int i = 0;
    for (auto _ : state) {
        // From the tap to the first frame that shows the card with its picture: the picture
        // is decoded when first drawn, and the card comes in from transparent, so that is the
        // second frame.
        list->ShowBigStory(ids[i++ & 1]);
        int frames = 0;
        const auto picture = list->overlayStoryController->storyImage->sprite;
        while (frames < 5 && picture && picture->texture->Undecoded()) {
            e.Step(1.f / 60);
            engine::Renderer::DrawFrame();
            ++frames;
        }
        state.PauseTiming();
        if (!picture || picture->texture->Undecoded()) state.SkipWithError("the card's picture was never drawn");
        state.counters["frames"] = frames;
        list->overlayStoryController->OnClickBackStory();
        DrawFrames(20);   // the list on the screen again, as it is when the next card is tapped
        state.ResumeTiming();
    }
    engine::Engine::Shutdown();
}
BENCHMARK(BM_OpenStoryCard)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// Each frame of the card's entrance (0.3 s), for the frame rate while it comes in.
void BM_StoryCardEntranceFrame(benchmark::State& state) {
    auto* list = OpenFirstGroup();
    auto& e = engine::Engine::Current();
    int frame = 0;
    for (auto _ : state) {
        if (frame % 18 == 0) {
            state.PauseTiming();
            if (frame) {
                list->overlayStoryController->OnClickBackStory();
                DrawFrames(20);
            }
            list->ShowBigStory(StoryID::GlassOfWater);
            state.ResumeTiming();
        }
        e.Step(1.f / 60);
        engine::Renderer::DrawFrame();
        ++frame;
    }
    engine::Engine::Shutdown();
}
BENCHMARK(BM_StoryCardEntranceFrame)->Unit(benchmark::kMillisecond)->Iterations(180);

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

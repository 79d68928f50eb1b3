// The story screens: opening a story card (picture load, layout, draw), and start-up to the
// first drawn frame that shows the group list.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/StartCover.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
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
    // Frames are drawn as the app's are, in the engine's frame after its layout (a frame drawn
    // with Renderer::DrawFrame after the step would lay everything out a second time).
    engine::Renderer::SetDrawEveryFrame(true);
}

void DrawFrames(int count) {
    for (int i = 0; i < count; ++i) engine::Engine::Current().Step(1.f / 60);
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
        ++frame;
    }
    engine::Engine::Shutdown();
}
BENCHMARK(BM_StoryCardEntranceFrame)->Unit(benchmark::kMillisecond)->Iterations(180);

// The drawn frame shows the group list when the start cover is gone and the first group's
// slot shows in it: over its rectangle the frame is not one flat colour, as it is while the
// screen's fade-in element still covers it whole.
bool GroupListShows() {
    auto* app = NocterraApp::Instance();
    if (!app || (app->startCover && app->startCover->GetObject().ActiveInHierarchy())) return false;
    auto* slot = engine::FindFirst<GroupSlotController>();
    auto* rt = slot ? slot->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) return false;
    const engine::Rect r = rt->ScreenRect();
    const engine::Color32 first = engine::Renderer::ReadPixel(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2));
    for (int i = 1; i < 16; ++i)
        for (int j = 1; j < 16; ++j) {
            const engine::Color32 p = engine::Renderer::ReadPixel(static_cast<int>(r.x + r.width * i / 16), static_cast<int>(r.y + r.height * j / 16));
            if (p.r != first.r || p.g != first.g || p.b != first.b) return true;
        }
    return false;
}

// From a new engine to the first drawn frame that shows the group list (not the cover before
// it): frames are stepped and drawn as the app's first frames are, and "frames" counts them.
void BM_StartUpToFirstGroupListFrame(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        CreateEngine();
        auto& e = engine::Engine::Current();
        e.Scenes().Load("Start");
        for (frames = 1; frames <= 10; ++frames) {
            e.Step(1.f / 60);
            if (GroupListShows()) break;
        }
        engine::Engine::Shutdown();
        if (frames > 10) {
            state.SkipWithError("the group list did not show within 10 frames");
            break;
        }
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_StartUpToFirstGroupListFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace

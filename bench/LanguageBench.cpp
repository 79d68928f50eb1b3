// One fill of the language screen's list: for each of the 27 offered languages an entry from
// its template and its label (the language made current, the repository built and counted in
// that language's words, and back), with the current language stored again after each.
#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "product/NocterraApp.h"
#include "screens/secondary/InterfaceLanguage.h"
#include "screens/secondary/MenuScenes.h"
#include "stories/StoryRepository.h"

namespace {

void BM_LanguageListFill(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::EngineConfig config;
#ifdef NOCTERRA_ASSET_DIR
    config.assetDir = NOCTERRA_ASSET_DIR;   // the entries' icons as the app loads them
#endif
    engine::Engine::Create(config);
    engine::Object::Create("App")->AddComponent<NocterraApp>();
    engine::Engine::Current().Step(1.f / 60);
    NocterraApp* app = NocterraApp::Instance();
    app->SetLanguage(KelvaneLanguage::English);
    app->InitializeRepository();
    engine::Engine::Current().Scenes().Register("Language", BuildLanguageScene);
    engine::Engine::Current().Scenes().Load("Language");
    engine::Engine::Current().Step(1.f / 60);   // the scene is built
    engine::Engine::Current().Step(1.f / 60);   // its start fills the list once
    auto* screen = engine::FindFirst<InterfaceLanguage>();
    LanguageGroupController* list = screen ? screen->languageGroupController.Get() : nullptr;
    if (!list) {
        state.SkipWithError("the language screen did not start");
        engine::Engine::Shutdown();
        return;
    }
    size_t entries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& entry : list->toggleControllers)
            if (entry) engine::Object::Destroy(&entry->GetObject());
        list->toggleControllers.clear();
        engine::Engine::Current().Step(1.f / 60);   // the old entries go
        state.ResumeTiming();

        list->FillLanguageList([] {});
        entries = list->toggleControllers.size();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["stories"] = app->Repository() ? app->Repository()->GetNumberOfStories() : 0;
    engine::Engine::Shutdown();
}
BENCHMARK(BM_LanguageListFill)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

// Story repository builds: one build of the English table, 54 builds as the language screen
// makes them (the language stored, the repository rebuilt and counted, and back, for each of
// the 27 offered languages), and the 54 builds alone.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "product/NocterraApp.h"
#include "stories/StoryRepository.h"

namespace {

// A headless engine with the product's app object started, for the length of one benchmark.
class AppRun {
public:
    AppRun() {
        engine::Log::SetEcho(false);
        engine::Engine::Create();
        engine::Object::Create("App")->AddComponent<NocterraApp>();
        engine::Engine::Current().Step(1.f / 60);
        app = NocterraApp::Instance();
        app->SetLanguage(KelvaneLanguage::English);
    }
    ~AppRun() { engine::Engine::Shutdown(); }
    NocterraApp* app = nullptr;
};

const std::vector<KelvaneLanguage>& Offered() {
    using L = KelvaneLanguage;
    static const std::vector<L> languages = {
        L::English, L::Spanish, L::Portuguese, L::Italian, L::Polish, L::French, L::Czech, L::German, L::Romanian,
        L::Serbian, L::Dutch, L::Turkish, L::Thai, L::Russian, L::Hungarian, L::Ukrainian, L::SimplifiedChinese,
        L::TraditionalChinese, L::Slovak, L::Bulgarian, L::Norwegian, L::Japanese, L::Croatian, L::Greek,
        L::Indonesian, L::Vietnamese, L::Korean};
    return languages;
}

void BM_RepositoryBuildEnglish(benchmark::State& state) {
    AppRun run;
    StoryRepository repository;
    for (auto _ : state) {
        repository.Initialize(KelvaneLanguage::English);
        benchmark::DoNotOptimize(repository.GetNumberOfStories());
    }
    state.counters["stories"] = repository.GetNumberOfStories();
}
BENCHMARK(BM_RepositoryBuildEnglish)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LanguageScreenFill(benchmark::State& state) {
    AppRun run;
    const KelvaneLanguage current = run.app->Language();
    int total = 0;
    for (auto _ : state) {
        total = 0;
        for (KelvaneLanguage language : Offered()) {
            run.app->SetLanguage(language);
            run.app->InitializeRepository();
            total += run.app->Repository()->GetNumberOfStories();
            run.app->SetLanguage(current);
            run.app->InitializeRepository();
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["stories"] = total;
}
BENCHMARK(BM_LanguageScreenFill)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FiftyFourBuilds(benchmark::State& state) {
    AppRun run;
    for (auto _ : state) {
        for (KelvaneLanguage language : Offered()) {
            StoryRepository counted;
            counted.Initialize(language);
            benchmark::DoNotOptimize(counted.GetNumberOfStories());
            StoryRepository restored;
            restored.Initialize(KelvaneLanguage::English);
            benchmark::DoNotOptimize(restored.GetNumberOfStories());
        }
    }
}
BENCHMARK(BM_FiftyFourBuilds)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

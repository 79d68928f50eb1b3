// Preference store: one committed write, and one read.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/prefs/Prefs.h"

namespace {
std::string StorePath() {
    auto dir = std::filesystem::temp_directory_path() / "nocterra-bench-prefs";
    std::filesystem::create_directories(dir);
    return (dir / "prefs.sqlite").string();
}

void BM_PrefsCommittedWrite(benchmark::State& state) {
    engine::PrefStore store(StorePath());
    int i = 0;
    for (auto _ : state) store.SetString("stories/GlassOfWater/alreadychecked", (++i & 1) ? "yes" : "no");
}
BENCHMARK(BM_PrefsCommittedWrite)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PrefsRead(benchmark::State& state) {
    engine::PrefStore store(StorePath());
    store.SetString("settings/filters/easy", "yes");
    for (auto _ : state) benchmark::DoNotOptimize(store.GetString("settings/filters/easy", "no"));
}
BENCHMARK(BM_PrefsRead)->Repetitions(5)->ReportAggregatesOnly(true);
} // namespace

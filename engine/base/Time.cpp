#include "engine/base/Time.h"

#include <cassert>

namespace engine {

namespace {
FrameClock* g_clock = nullptr;

FrameClock& Clock() {
    assert(g_clock && "no engine: create one with Engine::Create");
    return *g_clock;
}
} // namespace

void Time::Use(FrameClock* clock) { g_clock = clock; }

float Time::DeltaTime() { return Clock().deltaTime; }
double Time::Now() { return Clock().time; }
double Time::RealtimeSinceStartup() { return Clock().realtime; }
long long Time::FrameCount() { return Clock().frameCount; }
float Time::TimeScale() { return Clock().timeScale; }
void Time::SetTimeScale(float scale) { Clock().timeScale = (scale >= 0.f) ? scale : 0.f; }

} // namespace engine

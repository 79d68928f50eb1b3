// engine/core/Time.h
#pragma once

namespace engine {

// The frame clock. Headless engines advance it by the step they are given; the window
// backend by the real time between frames.
class Time {
public:
    static float DeltaTime();             // scaled seconds of this frame
    static double Now();                  // scaled seconds since start-up
    static double RealtimeSinceStartup(); // real seconds since start-up
    static long long FrameCount();        // frames stepped so far
    static float TimeScale();
    static void SetTimeScale(float scale);
};

} // namespace engine

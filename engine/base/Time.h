// engine/base/Time.h
#pragma once

namespace engine {

// The values of the frame being stepped. The engine is one and advances it each frame;
// headless engines by the step they are given, the window backend by the real time between
// frames.
struct FrameClock {
    float deltaTime = 0.f;      // scaled seconds of this frame
    double time = 0.0;          // scaled seconds since start-up
    double realtime = 0.0;      // real seconds since start-up
    long long frameCount = 0;   // frames stepped so far
    float timeScale = 1.f;
};

// The frame clock of the current engine.
class Time {
public:
    static float DeltaTime();             // scaled seconds of this frame
    static double Now();                  // scaled seconds since start-up
    static double RealtimeSinceStartup(); // real seconds since start-up
    static long long FrameCount();        // frames stepped so far
    static float TimeScale();
    static void SetTimeScale(float scale);

    // The clock these read: the engine sets its own while it is the current one, and none
    // when it goes. Reading the time without a clock is an error.
    static void Use(FrameClock* clock);
};

} // namespace engine

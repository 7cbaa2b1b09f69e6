#pragma once
// Frame time, scaled by the time scale, and unscaled time for UI and real waits.

namespace Platform {

struct FrameTime {
    float deltaTime = 0.0f;          // scaled
    float unscaledDeltaTime = 0.0f;  // real (or the fixed step when headless)
    double time = 0.0;               // scaled, since start
    double unscaledTime = 0.0;       // since start
    float timeScale = 1.0f;
    long frameCount = 0;             // frames begun so far; the first frame is 1

    void Advance(float unscaledDelta) {
        unscaledDeltaTime = unscaledDelta;
        deltaTime = unscaledDelta * timeScale;
        unscaledTime += unscaledDelta;
        time += deltaTime;
        ++frameCount;
    }
};

// Static view of the running engine's time, for the platform's own use: code above it is given the
// engine's FrameTime (scripts/check-layers).
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double Now();          // scaled time since start
    static double UnscaledNow();  // unscaled time since start
    static long FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);
};

}  // namespace Platform

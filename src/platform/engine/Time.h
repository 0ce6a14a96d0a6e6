#pragma once
// The engine's clocks. Game time is scaled by timeScale; real time is the
// seconds since start-up, unaffected by it. The frame loop advances them;
// tests set them directly.
#include <chrono>
#include <cstdint>

namespace engine {

class Time {
public:
    // Game (scaled) seconds since start-up.
    static float time();
    // Game time as a double, for arithmetic that must not lose precision.
    static double timeAsDouble();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    // Real seconds since start-up, unaffected by the time scale.
    static float realtimeSinceStartup();
    static double realtimeAsDouble();
    static float fixedDeltaTime();
    static float timeScale();
    static std::int64_t frameCount();

    static void SetTimeScale(float scale);
    static void SetFixedDeltaTime(float dt);

    // Advances every clock by one frame of dt real seconds (game time by dt * timeScale).
    static void AdvanceFrame(double realDt);

    // Direct setters for tests and the frame loop.
    static void SetTime(double gameSeconds);
    static void SetRealtime(double realSeconds);
    static void SetDeltaTimes(double deltaTime, double unscaledDeltaTime);
    static void SetFrameCount(std::int64_t frame);

    // Wall clocks. Tests may pin them with SetUtcNow; otherwise they read the system clock.
    using WallClock = std::chrono::system_clock;
    static WallClock::time_point UtcNow();
    static void SetUtcNow(WallClock::time_point now);
    static void ClearUtcNow();

    static void ResetForTests();
};

}  // namespace engine

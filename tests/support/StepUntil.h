#pragma once
// The tests' one "step until" loop: engine frames are stepped until a
// condition holds, within a cap of frames or of real seconds. Frame caps keep
// a test deterministic; the real-time cap is for work on other threads
// (sockets, loaders), where each frame also leaves those threads a moment.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/engine/Engine.h"

namespace zintar::testing {

struct StepLimit {
    int frames = 1000;        // frames at the most; 0 for no frame cap
    float dt = 0.1f;          // seconds a frame
    double realSeconds = 0;   // real seconds at the most, with a 1 ms pause a frame; 0 for none
};

// Whether the condition holds, checked before each frame and once after the last.
inline bool StepUntil(const std::function<bool()>& condition, StepLimit limit = {}) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit.realSeconds);
    for (int frame = 0;; ++frame) {
        if (condition()) return true;
        if (limit.frames > 0 && frame >= limit.frames) return false;
        if (limit.realSeconds > 0 && std::chrono::steady_clock::now() > deadline) return false;
        engine::Engine::Instance().Tick(limit.dt);
        if (limit.realSeconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Frames of 1/60 s until the condition holds; false once `seconds` real seconds have passed.
inline bool TickUntil(const std::function<bool()>& done, double seconds = 20) {
    return StepUntil(done, {.frames = 0, .dt = 1.0f / 60, .realSeconds = seconds});
}

}  // namespace zintar::testing

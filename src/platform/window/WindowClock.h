#pragma once
// The real-time loop's clock for a game in a window: the steady clock, and
// between frames a wait that lets the game sleep while nothing moves.
//
// After a frame the window presented, it sleeps to the frame's deadline (the
// target rate). After one it did not present (nothing drawn changed), it
// waits for the window's next event instead, up to the same deadline; once
// RestFrames frames in a row showed nothing (the map at rest, a popup
// waiting), up to RestInterval after the frame began, so a resting game
// ticks ten times a second and an input is taken at once. The first frame
// that shows a change brings the full rate back.
//
// Use: Engine::RunOptions::clock for a paced run whose afterFrame is the
// window's AfterFrame. Stepped frames (tests) never use it.
#include "platform/engine/Engine.h"
#include "platform/window/GameWindow.h"

namespace engine::window {

class WindowClock final : public Engine::RunClock {
public:
    static constexpr int RestFrames = 30;
    static constexpr double RestInterval = 0.1;

    explicit WindowClock(GameWindow& window) : window_(&window) {}

    double Now() override;
    void SleepUntil(double deadline) override;

private:
    GameWindow* window_;
    int rest_ = 0;
};

}  // namespace engine::window

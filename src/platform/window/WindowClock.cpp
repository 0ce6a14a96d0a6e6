#include "platform/window/WindowClock.h"

#include <chrono>
#include <thread>

namespace engine::window {

double WindowClock::Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void WindowClock::SleepUntil(double deadline) {
    rest_ = window_->lastFramePresented() ? 0 : rest_ + 1;
    if (rest_ == 0) {
        const auto left = std::chrono::duration<double>(deadline - Now());
        if (left.count() > 0) std::this_thread::sleep_for(left);
        return;
    }
    // The deadline is the frame's start plus one frame at the target rate.
    const int rate = Engine::Instance().targetFrameRate();
    if (rest_ >= RestFrames && rate > 0) deadline += RestInterval - 1.0 / rate;
    window_->WaitForEvent(deadline - Now());
}

}  // namespace engine::window

#pragma once
// Answers of a scripted platform stand-in, delivered as the platform would:
// at the next frame's BeforeRoutines hook (or by Deliver()), in the order
// queued. An answer queued while others are delivered waits for the next
// delivery. The hook goes with the queue.
#include <cstddef>
#include <deque>
#include <functional>

#include "platform/engine/Engine.h"

namespace social {

class NextFrameAnswers {
public:
    NextFrameAnswers() = default;
    NextFrameAnswers(const NextFrameAnswers&) = delete;
    NextFrameAnswers& operator=(const NextFrameAnswers&) = delete;
    ~NextFrameAnswers();

    void Queue(std::function<void()> answer);
    // Delivers what was queued before this call, in order; answers how many.
    int Deliver();
    std::size_t Pending() const { return queue_.size(); }

private:
    std::deque<std::function<void()>> queue_;
    engine::Engine::HookId hook_ = 0;
};

}  // namespace social

/*
 * Adds up the lengths of separate runs on a monotonic clock, so 2 s, a stop and 3 s more read as 5
 * s.
 */
#include "core/tasks/StopwatchObject.h"

namespace Zintar {

void Stopwatch::Start() {
    if (running_) return;
    running_ = true;
    startedAt_ = Clock::now();
}

void Stopwatch::Stop() {
    if (!running_) return;
    accumulated_ += Clock::now() - startedAt_;
    running_ = false;
}

void Stopwatch::Reset() {
    running_ = false;
    accumulated_ = {};
}

void Stopwatch::Restart() {
    // Reset must come first, because Start does nothing while running_ is set.
    Reset();
    Start();
}

Stopwatch::Clock::duration Stopwatch::Elapsed() const {
    return running_ ? accumulated_ + (Clock::now() - startedAt_) : accumulated_;
}

}  // namespace Zintar

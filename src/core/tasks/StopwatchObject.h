#pragma once
// A stopwatch with an id, kept by the ticker service in its map of running
// stopwatches. The stopwatch measures wall-clock time, like any stopwatch.
#include <chrono>
#include <string>

namespace Zintar {

class Stopwatch {
public:
    using Clock = std::chrono::steady_clock;

    void Start();
    void Stop();
    void Reset();
    void Restart();
    bool IsRunning() const { return running_; }
    Clock::duration Elapsed() const;
    double ElapsedSeconds() const { return std::chrono::duration<double>(Elapsed()).count(); }

private:
    bool running_ = false;
    Clock::time_point startedAt_{};
    Clock::duration accumulated_{};
};

class StopwatchObject {
public:
    Stopwatch stopwatch;  // created stopped
    std::string id;       // none (empty) until the owner sets it
};

}  // namespace Zintar

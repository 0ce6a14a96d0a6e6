#pragma once
// Components and helpers shared by the engine core tests.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace enginetest {

// A shared journal of "<tag>:<event>" lines, with the frame phase when asked.
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& line) { lines.push_back(line); }
    std::size_t Count(const std::string& line) const {
        std::size_t n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }
    // Index of the first line, or -1.
    int IndexOf(const std::string& line) const {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line) return static_cast<int>(i);
        return -1;
    }
};

// Records every lifecycle step into a journal.
class Recorder : public engine::CopyableComponent<Recorder> {
public:
    Recorder(std::shared_ptr<Journal> journal, std::string tag, bool phase = false)
        : journal_(std::move(journal)), tag_(std::move(tag)), withPhase(phase) {}

    std::shared_ptr<Journal> journal_;
    std::string tag_;
    bool withPhase = false;
    bool withFixed = false;  // fixed steps are many; recorded only when asked

protected:
    void Add(const std::string& event) {
        std::string line = tag_ + ":" + event;
        if (withPhase) line += "@" + std::string(engine::ToString(engine::Engine::Instance().phase()));
        journal_->Add(line);
    }
    void OnCreate() override { Add("create"); }
    void OnEnable() override { Add("enable"); }
    void OnStart() override { Add("start"); }
    void OnFixedUpdate() override {
        if (withFixed) Add("fixed");
    }
    void OnUpdate() override { Add("update"); }
    void OnLateUpdate() override { Add("late"); }
    void OnDisable() override { Add("disable"); }
    void OnDestroyed() override { Add("destroyed"); }
    void OnApplicationFocus(bool focus) override { Add(focus ? "focus" : "unfocus"); }
    void OnApplicationPause(bool paused) override { Add(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { Add("quit"); }
    void OnLevelLoaded(int level) override { Add("level" + std::to_string(level)); }
};

// A component that only carries routines.
class Host : public engine::Component {};

inline void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine::Engine::Instance().Tick(dt);
}

}  // namespace enginetest

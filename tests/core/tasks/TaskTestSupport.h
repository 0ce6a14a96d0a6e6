#pragma once
// Shared fixture of the task tests: a clean engine, logger and task statics
// for every test, stepped frames, and a scripted routine whose advances can
// be counted.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/logging/CoreLogger.h"
#include "core/tasks/EnumerableAction.h"
#include "core/tasks/KernelTaskFactory.h"
#include "core/tasks/RoutineFactory.h"
#include "core/tasks/TaskFactory.h"
#include "core/tasks/TaskQueue.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace Zintar::testing {

// TaskFactory is abstract; this is the plainest concrete one.
class TestTaskFactory final : public TaskFactory {};

// What a scripted routine did and will do.
struct Script {
    std::vector<engine::YieldInstruction> yields;  // one per step that goes on
    int throwAtAdvance = -1;                       // 1-based advance that throws
    int advances = 0;
    std::vector<std::int64_t> advanceFrames;       // engine frame of each advance
};

class ScriptedRoutine final : public engine::IRoutine {
public:
    explicit ScriptedRoutine(std::shared_ptr<Script> script) : script_(std::move(script)) {}
    bool MoveNext() override {
        ++script_->advances;
        script_->advanceFrames.push_back(engine::Engine::Instance().frame());
        if (script_->advances == script_->throwAtAdvance) throw std::runtime_error("boom at " + std::to_string(script_->advances));
        if (next_ < script_->yields.size()) {
            current_ = script_->yields[next_++];
            return true;
        }
        current_ = {};
        return false;
    }
    const engine::YieldInstruction& Current() const override { return current_; }

private:
    std::shared_ptr<Script> script_;
    std::size_t next_ = 0;
    engine::YieldInstruction current_;
};

inline std::shared_ptr<Script> NullYields(int count) {
    auto script = std::make_shared<Script>();
    script->yields.assign(static_cast<std::size_t>(count), engine::YieldInstruction());
    return script;
}

inline EnumeratorFactory ScriptFactory(std::shared_ptr<Script> script) {
    return [script] { return engine::Routine::Make<ScriptedRoutine>(script); };
}

// Counts the steps of a routine stepped by hand until it ends (bounded).
inline int StepsToEnd(engine::Routine routine, int limit = 1000) {
    int steps = 0;
    while (steps < limit) {
        ++steps;
        if (!routine.MoveNext()) return steps;
    }
    return -1;
}

class TasksTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }

    static void ResetAll() {
        engine::Engine::ResetForTests();
        CoreLogger::ResetForTests();
        RoutineFactory::ResetForTests();
        EnumerableAction::ResetForTests();
        KernelTaskFactory::ResetForTests();
    }

    static void Tick(int frames = 1, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) engine::Engine::Instance().Tick(dt);
    }
    static std::int64_t Frame() { return engine::Engine::Instance().frame(); }

    template <class T>
    static T* AddOn(const std::string& objectName) {
        return engine::SceneObject::Create(objectName)->AddComponent<T>();
    }

    TestTaskFactory* Factory() {
        if (!factory_) factory_ = engine::Ref<TestTaskFactory>(AddOn<TestTaskFactory>("Factory"));
        return factory_.Get();
    }

private:
    engine::Ref<TestTaskFactory> factory_;
};

// Records every ending a task reports.
struct Endings {
    std::vector<TaskEnding> seen;
    TaskResultHandler Handler() {
        return [this](TaskEnding e) { seen.push_back(e); };
    }
};

}  // namespace Zintar::testing

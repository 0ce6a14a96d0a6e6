#pragma once
// Shared fixture of the service and module tests: clean engine, logger and
// task statics, a kernel stand-in (a task factory on its own object),
// recorded log lines with Debug lines switched on, stepped frames, and a task
// whose ending and timing a test chooses.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/logging/CoreLogger.h"
#include "core/services/AppIdentity.h"
#include "core/tasks/BaseTask.h"
#include "core/tasks/EnumerableAction.h"
#include "core/tasks/KernelTaskFactory.h"
#include "core/tasks/RoutineFactory.h"
#include "core/tasks/TaskFactory.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace Zintar::testing {

// The kernel is a task factory on a persistent object; this is the plainest one.
class KernelStandIn final : public TaskFactory {};

// How a scripted initializer ends: with `ending`, `frames` frames after its
// start (0: inside Start; negative: only when Finish is called).
struct Plan {
    Plan(TaskEnding ending = TaskEnding::Done, int frames = 0, std::function<void()> onRun = {})
        : ending(ending), frames(frames), onRun(std::move(onRun)) {}
    TaskEnding ending;
    int frames;
    std::function<void()> onRun;  // called when the work begins (Start or Handle)
};

class ScriptedTask final : public BaseTask {
public:
    ScriptedTask(engine::Ref<IRoutineFactory> factory, Plan plan) : factory_(std::move(factory)), plan_(std::move(plan)) {}

    using BaseTask::Start;
    std::shared_ptr<ITask> Start(float) override {
        ++starts;
        taskState_ = TaskState::Started;
        if (plan_.onRun) plan_.onRun();
        auto self = std::dynamic_pointer_cast<ScriptedTask>(Self());
        if (plan_.frames == 0)
            Report(plan_.ending);
        else if (plan_.frames > 0)
            factory_->StartRoutine([self] { return engine::Routine::Make<Countdown>(self); });
        return self;
    }
    TaskEnding Handle() override {
        ++handles;
        if (plan_.onRun) plan_.onRun();
        return plan_.ending;
    }
    void Cancel() override {}
    void Finish(TaskEnding ending) { Report(ending); }

    int starts = 0;
    int handles = 0;

private:
    void Report(TaskEnding ending) {
        if (taskState_ == TaskState::Done) return;
        InvokeDone(ending);
    }
    class Countdown final : public engine::IRoutine {
    public:
        explicit Countdown(std::shared_ptr<ScriptedTask> task) : task_(std::move(task)), left_(task_->plan_.frames) {}
        bool MoveNext() override {
            if (left_-- > 0) return true;
            task_->Report(task_->plan_.ending);
            return false;
        }
        const engine::YieldInstruction& Current() const override { return next_; }

    private:
        std::shared_ptr<ScriptedTask> task_;
        int left_;
        engine::YieldInstruction next_;
    };

    engine::Ref<IRoutineFactory> factory_;
    Plan plan_;
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        CoreLogger::Enabled = true;
        log_ = std::make_unique<engine::LogCapture>();
        kernelObject_ = engine::SceneObject::Create("Kernel");
        kernel_ = kernelObject_->AddComponent<KernelStandIn>();
    }
    void TearDown() override {
        log_.reset();
        ResetAll();
    }
    static void ResetAll() {
        engine::Engine::ResetForTests();
        CoreLogger::ResetForTests();
        RoutineFactory::ResetForTests();
        EnumerableAction::ResetForTests();
        KernelTaskFactory::ResetForTests();
        AppIdentity::ResetForTests();
    }

    static void Tick(int frames = 1, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) engine::Engine::Instance().Tick(dt);
    }
    static std::int64_t Frame() { return engine::Engine::Instance().frame(); }

    KernelStandIn& Kernel() { return *kernel_; }
    engine::SceneObject& KernelObject() { return *kernelObject_; }
    engine::LogCapture& Log() { return *log_; }

    // The logger's lines on the module GameApplication, message part only, in order.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        const std::string marker = "GameApplication:";
        for (const auto& entry : log_->Entries()) {
            const auto at = entry.text.find(marker);
            if (at != std::string::npos) lines.push_back(entry.text.substr(at + marker.size()));
        }
        return lines;
    }
    bool Logged(const std::string& message) const {
        for (const auto& line : Lines())
            if (line == message) return true;
        return false;
    }
    // Index of the first line equal to the message; -1 when none.
    int LineIndex(const std::string& message) const {
        const auto lines = Lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == message) return static_cast<int>(i);
        return -1;
    }

private:
    std::unique_ptr<engine::LogCapture> log_;
    engine::SceneObject* kernelObject_ = nullptr;
    KernelStandIn* kernel_ = nullptr;
};

}  // namespace Zintar::testing

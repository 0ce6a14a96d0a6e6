#pragma once
// The standard task: steps an enumerable action once per frame on a routine
// factory, with a deadline on the game clock, cancellation at the next step,
// an exception policy and exactly one reported ending per start (none only
// when the policy lets an exception through).
#include <any>
#include <cfloat>
#include <exception>
#include <memory>
#include <string>

#include "foundation/debug/Debugger.h"
#include "core/tasks/IEnumerableAction.h"
#include "core/tasks/IRoutineFactory.h"
#include "core/tasks/ITask.h"
#include "core/tasks/TaskExceptionHandling.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"

namespace Zintar {

namespace detail {
// Logs a step's exception by the policy: a notice for Ignore, an error otherwise.
void LogTaskException(TaskExceptionHandling policy, const std::string& taskName, const std::exception_ptr& error,
                      bool firstStep, int iteration);
// "[Task: Routine={0}, State={1}]"
std::string RoutineTaskText(const std::string& actionText, TaskState state);
std::string TypeNameOf(const std::type_info& type);
}  // namespace detail

// The generic form (C++ cannot give a class and a template the same name, so
// it carries the suffix "Of"); RoutineTask is the form over std::any results.
template <class T>
class RoutineTaskOf : public virtual ITaskOf<T> {
public:
    using ResultHandler = typename ITaskOf<T>::ResultHandler;
    static constexpr float NoDeadline = FLT_MAX;

    // Public so the task factory can copy its own setting in.
    TaskExceptionHandling ExceptionHandling = TaskExceptionHandling::ReportAsError;

    RoutineTaskOf() : name_("[Unknown]") {}
    RoutineTaskOf(engine::Ref<IRoutineFactory> routineFactory, std::shared_ptr<IEnumerableActionOf<T>> serialAction) {
        Init(std::move(routineFactory), std::move(serialAction));
    }

    void Init(engine::Ref<IRoutineFactory> routineFactory, std::shared_ptr<IEnumerableActionOf<T>> serialAction) {
        name_ = serialAction ? serialAction->Name() : std::string();
        routineFactory_ = std::move(routineFactory);
        serialAction_ = std::move(serialAction);
    }

    std::string ToString() const {
        const std::string actionText = serialAction_ ? detail::TypeNameOf(typeid(*serialAction_)) : std::string("null");
        return detail::RoutineTaskText(actionText, taskState_);
    }

    T Result() const override { return result_; }
    HandlerId SubscribeResultSet(ResultHandler handler) override { return ResultSet.Subscribe(std::move(handler)); }
    void UnsubscribeResultSet(HandlerId id) override { ResultSet.Unsubscribe(id); }

    TaskState State() const override { return taskState_; }

    // The controller's first step runs inside this call, so a task whose action
    // ends at its first step has reported Done before Start returns.
    std::shared_ptr<ITask> Start(TaskResultHandler resultHandler, float timeout) override {
        taskState_ = TaskState::Started;
        startTime_ = engine::Time::time();
        Done.Subscribe(std::move(resultHandler));
        if (timeout > 0) timeout_ = startTime_ + timeout;
        auto self = std::dynamic_pointer_cast<RoutineTaskOf>(this->shared_from_this());
        auto factory = routineFactory_.Lock();
        Debugger::Assert(factory != nullptr, "the routine factory of task [" + name_ + "] is gone");
        factory->StartRoutine([self] { return engine::Routine::Make<Controller>(self); });
        return self;
    }
    std::shared_ptr<ITask> Start(float timeout) override { return Start(nullptr, timeout); }

    HandlerId SubscribeDone(TaskResultHandler handler) override { return Done.Subscribe(std::move(handler)); }
    void UnsubscribeDone(HandlerId id) override { Done.Unsubscribe(id); }

    void Cancel() override { cancelRequested_ = true; }
    void Cancel(TaskResultHandler resultHandler) override {
        Done.Subscribe(std::move(resultHandler));
        Cancel();
    }

    // Runs the action to its end inside the call, on the real-time clock. Raises
    // no Done, ignores Cancel and applies no policy: an exception reaches the caller.
    TaskEnding Handle() override {
        startTime_ = engine::Time::realtimeSinceStartup();
        if (!serialAction_) return TaskEnding::Done;
        engine::Routine routine = serialAction_->Run();
        for (;;) {
            const bool goesOn = routine.MoveNext();
            const float now = engine::Time::realtimeSinceStartup();
            if (!goesOn) {
                doneTime_ = now;
                return TaskEnding::Done;
            }
            if (now > timeout_) {
                doneTime_ = engine::Time::realtimeSinceStartup();
                return TaskEnding::Timeout;
            }
        }
    }

    float StartTime() const override { return startTime_; }
    std::string Name() const override { return name_; }
    void Name(std::string name) override { name_ = std::move(name); }
    float Progress() const override { return serialAction_ ? serialAction_->EstimateProgress(countIterations_) : 0.0f; }

    float DoneTime() const { return doneTime_; }
    float WorkTime() const { return doneTime_ - startTime_; }

protected:
    // For subclasses that produce a result: store it in result_, then call this.
    void InvokeResultSet() { ResultSet.Invoke(result_); }

    std::shared_ptr<IEnumerableActionOf<T>> serialAction_;
    int countIterations_ = 0;
    EventList<const T&> ResultSet;
    T result_{};
    std::string name_;
    engine::Ref<IRoutineFactory> routineFactory_;
    float startTime_ = 0.0f;
    float doneTime_ = 0.0f;
    float timeout_ = NoDeadline;  // a point on the game clock
    EventList<TaskEnding> Done;
    TaskState taskState_ = TaskState::Ready;
    bool cancelRequested_ = false;

private:
    // One per start; holds the task and the action's running routine until it ends.
    class Controller final : public engine::IRoutine {
    public:
        explicit Controller(std::shared_ptr<RoutineTaskOf> task) : task_(std::move(task)) {}

        bool MoveNext() override {
            if (ended_) return false;
            RoutineTaskOf& t = *task_;
            if (first_) {
                first_ = false;
                running_ = true;
                try {
                    Debugger::Assert(t.serialAction_ != nullptr, "");
                    routine_ = t.serialAction_->Run();
                    t.countIterations_ = 1;
                    running_ = routine_.MoveNext();
                } catch (...) {
                    return Fail(std::current_exception(), true);
                }
            } else if (advance_) {
                advance_ = false;
                try {
                    Debugger::Assert(static_cast<bool>(routine_), "");
                    running_ = routine_.MoveNext();
                } catch (...) {
                    return Fail(std::current_exception(), false);
                }
            }
            return Loop();
        }
        const engine::YieldInstruction& Current() const override { return current_; }

    private:
        bool Loop() {
            RoutineTaskOf& t = *task_;
            if (!running_) return End(TaskEnding::Done);
            t.countIterations_ += 1;
            if (engine::Time::time() > t.timeout_) return End(TaskEnding::Timeout);
            if (t.cancelRequested_) {
                ended_ = true;
                t.taskState_ = TaskState::Done;
                t.Done.Invoke(TaskEnding::Cancelled);
                t.doneTime_ = engine::Time::time();  // after the raise, as handlers of this ending expect
                return false;
            }
            if (t.taskState_ == TaskState::Done) {
                ended_ = true;
                Debugger::Assert(false, "task should have stopped already!");
            }
            if (t.taskState_ == TaskState::Paused) {
                current_ = engine::YieldInstruction();
                return true;
            }
            current_ = routine_.Current();
            advance_ = true;
            return true;
        }

        bool End(TaskEnding ending) {
            RoutineTaskOf& t = *task_;
            ended_ = true;
            t.taskState_ = TaskState::Done;
            t.doneTime_ = engine::Time::time();
            t.Done.Invoke(ending);
            return false;
        }

        bool Fail(std::exception_ptr error, bool firstStep) {
            RoutineTaskOf& t = *task_;
            ended_ = true;
            if (t.ExceptionHandling == TaskExceptionHandling::Raise) std::rethrow_exception(error);
            detail::LogTaskException(t.ExceptionHandling, t.name_, error, firstStep, t.countIterations_);
            return End(TaskEnding::Exception);
        }

        std::shared_ptr<RoutineTaskOf> task_;
        engine::Routine routine_;
        engine::YieldInstruction current_;
        bool first_ = true;
        bool running_ = false;
        bool advance_ = false;
        bool ended_ = false;
    };
};

class RoutineTask : public RoutineTaskOf<std::any> {
public:
    RoutineTask() = default;
    RoutineTask(engine::Ref<IRoutineFactory> routineFactory, std::shared_ptr<IEnumerableAction> serialAction)
        : RoutineTaskOf<std::any>(std::move(routineFactory), std::move(serialAction)) {}
};

}  // namespace Zintar

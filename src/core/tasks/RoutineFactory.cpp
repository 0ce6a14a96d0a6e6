/*
 * Turns waits into small routines that the engine steps on this component: one polls a predicate,
 * the other yields two handles in turn. Wait polls a task's state, while StartWait polls a flag
 * that the task's Done handler sets. The shared instance sits in an engine reference that reads as
 * empty once its object is destroyed, and both Instance and the creation step fill it when they
 * find it so.
 */
#include "core/tasks/RoutineFactory.h"

#include <memory>

#include "foundation/debug/Debugger.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace Zintar {

namespace {

engine::Ref<RoutineFactory>& SharedInstance() {
    static engine::Ref<RoutineFactory> instance;
    return instance;
}

// Checks a predicate at its first step and then once per frame; with a
// time-out it also ends once real time reaches its first step's time plus it.
class PredicateWait final : public engine::IRoutine {
public:
    PredicateWait(std::function<bool()> predicate, bool timed, float timeout)
        : predicate_(std::move(predicate)), timed_(timed), timeout_(timeout) {}

    bool MoveNext() override {
        if (ended_) return false;
        const double now = engine::Time::realtimeAsDouble();
        if (first_) {
            first_ = false;
            deadline_ = now + timeout_;
        }
        // The predicate is asked first, so it is called even when time is up, and reaching the
        // deadline exactly counts as expired. With a time-out of 2 and a first step at 10.0 the
        // deadline is 12.0: a false predicate goes on at 11.9 and ends at 12.0.
        if (predicate_() || (timed_ && !(now < deadline_))) {
            ended_ = true;
            return false;
        }
        return true;
    }
    const engine::YieldInstruction& Current() const override { return next_; }

private:
    std::function<bool()> predicate_;
    bool timed_;
    float timeout_;
    double deadline_ = 0;
    bool first_ = true;
    bool ended_ = false;
    engine::YieldInstruction next_;
};

// Yields the first handle, then the second, then ends.
class ConcatWait final : public engine::IRoutine {
public:
    ConcatWait(engine::RoutineHandle first, engine::RoutineHandle second)
        : first_(std::move(first)), second_(std::move(second)) {}
    bool MoveNext() override {
        // Steps 0 and 1 yield the handles and step 2 clears the yielded value and ends. The
        // waiting itself is the engine's: it resumes this routine when the yielded one has ended.
        switch (step_++) {
            case 0: current_ = first_; return true;
            case 1: current_ = second_; return true;
            default: current_ = {}; return false;
        }
    }
    const engine::YieldInstruction& Current() const override { return current_; }

private:
    engine::RoutineHandle first_, second_;
    int step_ = 0;
    engine::YieldInstruction current_;
};

}  // namespace

RoutineFactory& RoutineFactory::Instance() {
    if (auto* existing = SharedInstance().Get()) return *existing;
    auto* object = engine::SceneObject::Create("RoutineFactory");
    engine::DontDestroyOnLoad(object);
    auto* factory = object->AddComponent<RoutineFactory>();
    // The creation step registers it; an inactive-at-birth object cannot occur
    // (Create makes active roots), but register it here too so Instance never fails.
    SharedInstance() = engine::Ref<RoutineFactory>(factory);
    return *factory;
}

void RoutineFactory::ResetForTests() { SharedInstance().Reset(); }

void RoutineFactory::OnCreate() {
    // The first live factory keeps the slot, and later ones leave it alone. A subclass that
    // inherits this step can therefore become the shared instance too.
    if (!SharedInstance()) SharedInstance() = engine::Ref<RoutineFactory>(this);
}

engine::RoutineHandle RoutineFactory::StartRoutine(EnumeratorFactory enumeratorFactory) {
    Debugger::Assert(static_cast<bool>(enumeratorFactory), "serialAction parameter cannot be null!");
    return StartCoroutine(enumeratorFactory());
}

engine::RoutineHandle RoutineFactory::StartRoutine(std::shared_ptr<IEnumerableAction> enumerableAction) {
    Debugger::Assert(enumerableAction != nullptr, "serialAction parameter cannot be null!");
    return StartRoutine([enumerableAction] { return enumerableAction->Run(); });
}

engine::RoutineHandle RoutineFactory::Concat(engine::RoutineHandle routine1, engine::RoutineHandle routine2) {
    return StartCoroutine(engine::Routine::Make<ConcatWait>(std::move(routine1), std::move(routine2)));
}

engine::RoutineHandle RoutineFactory::StartWait(std::shared_ptr<ITask> task) { return StartWait(std::move(task), -1.0f); }

engine::RoutineHandle RoutineFactory::StartWait(std::shared_ptr<ITask> task, float timeout) {
    Debugger::Assert(task != nullptr, "StartWait: the task cannot be null!");
    auto ended = std::make_shared<bool>(false);
    // The wait starts before the task, so its first check, made inside this call, sees false; a
    // task that ends within Start is noticed at the next check. The flag is shared because both
    // lambdas outlive this function.
    auto handle = StartCoroutine(WaitUntil([ended] { return *ended; }));
    task->Start([ended](TaskEnding) { *ended = true; }, timeout);
    return handle;
}

engine::RoutineHandle RoutineFactory::Wait(std::shared_ptr<ITask> task) {
    Debugger::Assert(task != nullptr, "Wait: the task cannot be null!");
    // The captured pointer keeps the task alive while the routine waits. A task already Done ends
    // the wait inside this call, and one that nobody starts holds it open.
    return StartCoroutine(WaitUntil([task] { return task->State() == TaskState::Done; }));
}

engine::RoutineHandle RoutineFactory::Wait(std::shared_ptr<ITask> task, float timeout) {
    Debugger::Assert(task != nullptr, "Wait: the task cannot be null!");
    // Running out of time ends only the wait; the task is not cancelled and carries on.
    return StartCoroutine(WaitUntil([task] { return task->State() == TaskState::Done; }, timeout));
}

engine::Routine RoutineFactory::WaitUntil(std::function<bool()> predicate) {
    return engine::Routine::Make<PredicateWait>(std::move(predicate), false, 0.0f);
}

engine::Routine RoutineFactory::WaitUntil(std::function<bool()> predicate, float timeout) {
    return engine::Routine::Make<PredicateWait>(std::move(predicate), true, timeout);
}

}  // namespace Zintar

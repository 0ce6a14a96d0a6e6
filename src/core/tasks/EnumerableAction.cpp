/*
 * Builds actions and routines from plain callables, and runs routines one after another or side by
 * side. An action holds a factory rather than a routine, so each run starts from a fresh one made
 * by the makers further down. The routine classes keep their position in fields and work only in
 * MoveNext, where true means a yield and false the end. A null or empty element is thus reported
 * when a routine is made or stepped, not when it is composed.
 */
#include "core/tasks/EnumerableAction.h"

#include <stdexcept>

namespace Zintar {

namespace {

// Current returns a reference; one static instance keeps it valid even after the routine that gave
// it has gone.
const engine::YieldInstruction& NextFrame() {
    static const engine::YieldInstruction next;
    return next;
}

class NullRoutine final : public engine::IRoutine {
public:
    bool MoveNext() override { return false; }
    const engine::YieldInstruction& Current() const override { return NextFrame(); }
};

class WrapRoutine final : public engine::IRoutine {
public:
    explicit WrapRoutine(std::function<void()> action) : action_(std::move(action)) {}
    bool MoveNext() override {
        if (done_) return false;
        // Marked before the call, so an action that throws is not run again if the routine is
        // stepped once more.
        done_ = true;
        if (action_) action_();
        return false;
    }
    const engine::YieldInstruction& Current() const override { return NextFrame(); }

private:
    std::function<void()> action_;
    bool done_ = false;
};

class PredicateRoutine final : public engine::IRoutine {
public:
    explicit PredicateRoutine(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
    bool MoveNext() override {
        if (done_) return false;
        // An empty predicate is found at the first step, not when the routine is made.
        if (!predicate_) throw std::invalid_argument("WaitForPredicate: the predicate is empty");
        if (predicate_()) {
            done_ = true;
            return false;
        }
        return true;
    }
    const engine::YieldInstruction& Current() const override { return NextFrame(); }

private:
    std::function<bool()> predicate_;
    bool done_ = false;
};

class ActionsRoutine final : public engine::IRoutine {
public:
    explicit ActionsRoutine(std::vector<std::function<void()>> actions) : actions_(std::move(actions)) {}
    // For three actions, steps 1 to 3 each run one and return true, and step 4 returns false; an
    // empty action still takes its step.
    bool MoveNext() override {
        if (next_ >= actions_.size()) return false;
        auto& action = actions_[next_];
        ++next_;
        try {
            if (action) action();
        } catch (...) {
            next_ = actions_.size();  // the walk is over once a step has failed
            throw;
        }
        return true;
    }
    const engine::YieldInstruction& Current() const override { return NextFrame(); }

private:
    std::vector<std::function<void()>> actions_;
    std::size_t next_ = 0;
};

// Makes each element's routine only once the previous one has ended, advances
// it in the same step and passes its yields through; a routine that ends at
// once costs no frame.
class SerialRoutine final : public engine::IRoutine {
public:
    explicit SerialRoutine(std::vector<EnumeratorFactory> factories) : factories_(std::move(factories)) {}
    bool MoveNext() override {
        try {
            // Loops so that the end of one element and the start of the next share a step. With
            // NullAction, a routine that yields once and a WrapAction, step 1 passes the first and
            // returns true from the second; step 2 ends the second, runs the third and returns
            // false.
            for (;;) {
                if (!running_) {
                    if (next_ >= factories_.size()) {
                        current_ = engine::Routine();
                        return false;
                    }
                    auto& factory = factories_[next_++];
                    if (!factory) throw std::invalid_argument("serial routine: an element is empty");
                    current_ = factory();
                    running_ = true;
                }
                if (current_.MoveNext()) return true;
                running_ = false;
            }
        } catch (...) {
            // Puts the routine at its end, so a later step returns false rather than going on to
            // the next element.
            next_ = factories_.size();
            running_ = false;
            current_ = engine::Routine();
            throw;
        }
    }
    const engine::YieldInstruction& Current() const override { return current_.Current(); }

private:
    std::vector<EnumeratorFactory> factories_;
    std::size_t next_ = 0;
    bool running_ = false;
    engine::Routine current_;
};

// Advances every live routine once per frame, whatever it yields, keeping two
// lists and swapping their roles rather than allocating per step.
class ParallelRoutine final : public engine::IRoutine {
public:
    explicit ParallelRoutine(std::vector<EnumeratorFactory> factories) : factories_(std::move(factories)) {}
    bool MoveNext() override {
        if (ended_) return false;
        if (first_) {
            first_ = false;
            // All routines are made before the first is advanced, so an empty factory throws
            // before any element has taken a step.
            for (auto& factory : factories_) {
                if (!factory) throw std::invalid_argument("parallel routine: an element is empty");
                current_.push_back(factory());
            }
        } else {
            std::swap(current_, other_);
            if (current_.empty()) {
                ended_ = true;
                return false;
            }
        }
        other_.clear();
        for (auto& routine : current_)
            if (routine.MoveNext()) other_.push_back(std::move(routine));
        current_.clear();
        // True even when nothing survived; the empty list is noticed one step later. If the
        // longest element yields twice, steps 1 to 3 return true and step 4 returns false; with no
        // elements at all, step 1 still costs a frame.
        return true;
    }
    const engine::YieldInstruction& Current() const override { return NextFrame(); }

private:
    std::vector<EnumeratorFactory> factories_;
    std::vector<engine::Routine> current_, other_;
    bool first_ = true;
    bool ended_ = false;
};

// A null action throws here, when the combined routine is made and before any element has run.
// Each factory shares ownership of its action and calls Run only when its turn comes.
std::vector<EnumeratorFactory> RunsOf(const std::vector<std::shared_ptr<IEnumerableAction>>& actions) {
    std::vector<EnumeratorFactory> factories;
    factories.reserve(actions.size());
    for (const auto& action : actions) {
        if (!action) throw std::invalid_argument("serial routine: an action is null");
        factories.emplace_back([action] { return action->Run(); });
    }
    return factories;
}

std::shared_ptr<IEnumerableAction>& NullActionSlot() {
    static std::shared_ptr<IEnumerableAction> action;
    return action;
}

}  // namespace

// Without a result getter, a run announces a default-constructed, hence empty, std::any when it
// ends.
EnumerableAction::Action::Action(EnumeratorFactory actionFactory, int estimateIterations, std::string name)
    : ActionOf<std::any>(std::move(actionFactory), nullptr, estimateIterations, std::move(name)) {}

// Made on first use and then shared until ResetForTests empties the slot; pointers handed out
// earlier stay valid after that.
std::shared_ptr<IEnumerableAction> EnumerableAction::Null() {
    auto& slot = NullActionSlot();
    if (!slot) slot = std::make_shared<Action>([] { return NullAction(); }, 1, "NullAction");
    return slot;
}

void EnumerableAction::ResetForTests() { NullActionSlot().reset(); }

// Each run gets its own copy of the callable, so changes to state captured by value do not carry
// over to the next run. With the unknown length, INT_MAX, the estimated progress stays near 0:
// iteration 100 gives about 0.00000005.
std::shared_ptr<IEnumerableAction> EnumerableAction::CreateAction(std::function<void()> action) {
    return Create([action] { return WrapAction(action); }, UnknownIterations, std::string());
}

std::shared_ptr<IEnumerableAction> EnumerableAction::CreatePredicate(std::function<bool()> predicate) {
    return Create([predicate] { return WaitForPredicate(predicate); }, UnknownIterations, std::string());
}

std::shared_ptr<IEnumerableAction> EnumerableAction::Create(EnumeratorFactory actionFactory, int estimatedIterations,
                                                            std::string name) {
    return std::make_shared<Action>(std::move(actionFactory), estimatedIterations, std::move(name));
}

std::shared_ptr<IEnumerableAction> EnumerableAction::Serialize(std::vector<std::shared_ptr<IEnumerableAction>> actions) {
    return Create([actions] { return _Serialize(actions); }, UnknownIterations, std::string());
}

std::shared_ptr<IEnumerableAction> EnumerableAction::Concat(std::shared_ptr<IEnumerableAction> action1,
                                                            std::shared_ptr<IEnumerableAction> action2) {
    return Create([action1, action2] { return _Concat(action1, action2); }, UnknownIterations, std::string());
}

// The list is captured by value and copied for each routine, so the caller's list may change or go
// afterwards.
EnumeratorFactory EnumerableAction::Serialize(std::vector<EnumeratorFactory> actions) {
    return [actions] { return _Serialize(actions); };
}

EnumeratorFactory EnumerableAction::Parallelize(std::vector<EnumeratorFactory> actions) {
    return [actions] { return _Parallelize(actions); };
}

EnumeratorFactory EnumerableAction::ParallelizeExpanded(std::vector<EnumeratorFactory> actions) {
    return [actions] { return _ParallelizeExpanded(actions); };
}

EnumeratorFactory EnumerableAction::Concat(EnumeratorFactory action1, EnumeratorFactory action2) {
    return [action1, action2] { return _Concat(action1, action2); };
}

engine::Routine EnumerableAction::NullAction() { return engine::Routine::Make<NullRoutine>(); }

engine::Routine EnumerableAction::WrapAction(std::function<void()> action) {
    return engine::Routine::Make<WrapRoutine>(std::move(action));
}

engine::Routine EnumerableAction::FromActions(std::vector<std::function<void()>> actions) {
    return engine::Routine::Make<ActionsRoutine>(std::move(actions));
}

engine::Routine EnumerableAction::WaitForPredicate(std::function<bool()> predicate) {
    return engine::Routine::Make<PredicateRoutine>(std::move(predicate));
}

engine::Routine EnumerableAction::_Serialize(std::vector<EnumeratorFactory> actions) {
    return engine::Routine::Make<SerialRoutine>(std::move(actions));
}

engine::Routine EnumerableAction::_Serialize(const std::vector<std::shared_ptr<IEnumerableAction>>& actions) {
    return engine::Routine::Make<SerialRoutine>(RunsOf(actions));
}

engine::Routine EnumerableAction::_Concat(EnumeratorFactory action1, EnumeratorFactory action2) {
    return engine::Routine::Make<SerialRoutine>(std::vector<EnumeratorFactory>{std::move(action1), std::move(action2)});
}

// Both actions are checked for null before the first runs; in the factory form an empty second
// element is found only once the first has ended.
engine::Routine EnumerableAction::_Concat(std::shared_ptr<IEnumerableAction> action1,
                                          std::shared_ptr<IEnumerableAction> action2) {
    return engine::Routine::Make<SerialRoutine>(RunsOf({std::move(action1), std::move(action2)}));
}

engine::Routine EnumerableAction::_Parallelize(std::vector<EnumeratorFactory> actionFactories) {
    return engine::Routine::Make<ParallelRoutine>(std::move(actionFactories));
}

// Builds the same ParallelRoutine as _Parallelize, so the two step alike.
engine::Routine EnumerableAction::_ParallelizeExpanded(std::vector<EnumeratorFactory> actionFactories) {
    return engine::Routine::Make<ParallelRoutine>(std::move(actionFactories));
}

}  // namespace Zintar

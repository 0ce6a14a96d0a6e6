#pragma once
// Enumerable actions and the combinators that make routines out of plain
// actions, predicates and other routines: run in sequence, side by side,
// concatenated, or until a predicate holds. The combinators are small classes
// with explicit state, so the number of steps each takes is plain to see.
// Nothing here catches exceptions: a throwing action, predicate, factory or
// inner step leaves the combined routine's step (and ends that routine).
#include <any>
#include <climits>
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/tasks/IEnumerableAction.h"

namespace Zintar {

class EnumerableAction {
public:
    static constexpr int UnknownIterations = INT_MAX;

    template <class T>
    class ActionOf : public virtual IEnumerableActionOf<T> {
    public:
        using ResultHandler = typename IEnumerableActionOf<T>::ResultHandler;
        using ResultGetter = std::function<T()>;

        ActionOf(EnumeratorFactory actionFactory, ResultGetter resultGetter, int estimateIterations, std::string name)
            : actionFactory_(std::move(actionFactory)),
              resultGetter_(std::move(resultGetter)),
              estimatedIterations_(estimateIterations),
              name_(std::move(name)) {}

        HandlerId SubscribeResultSet(ResultHandler handler) override { return ResultSet->Subscribe(std::move(handler)); }
        void UnsubscribeResultSet(HandlerId id) override { ResultSet->Unsubscribe(id); }
        engine::Routine Run(ResultHandler handler) override {
            ResultSet->Subscribe(std::move(handler));
            return Run();
        }
        engine::Routine Run() override {
            // The run shares the event list, not the action, so a running routine
            // announces even if the action object itself has been let go.
            auto resultSet = ResultSet;
            return engine::Routine::Make<Enumerator>(actionFactory_, resultGetter_,
                                                     [resultSet](const T& result) { resultSet->Invoke(result); });
        }
        float EstimateProgress(int iteration) const override {
            return static_cast<float>(iteration) / static_cast<float>(estimatedIterations_);
        }
        std::string Name() const override { return name_; }

        // The routine that Run() returns: the inner routine, made at once, whose
        // yields pass through unchanged; the result is read and announced in the
        // step in which the inner routine ends.
        class Enumerator final : public engine::IRoutine {
        public:
            Enumerator(const EnumeratorFactory& factory, ResultGetter resultGetter, ResultHandler resultHandler)
                : enumerator_(MakeInner(factory)),
                  resultGetter_(std::move(resultGetter)),
                  resultHandler_(std::move(resultHandler)) {}
            bool MoveNext() override {
                if (ended_) return false;
                if (enumerator_.MoveNext()) return true;
                ended_ = true;
                result_ = resultGetter_ ? resultGetter_() : T{};
                if (resultHandler_) resultHandler_(result_);
                return false;
            }
            const engine::YieldInstruction& Current() const override { return enumerator_.Current(); }
            void Reset() override { enumerator_.Reset(); }

        private:
            static engine::Routine MakeInner(const EnumeratorFactory& factory) {
                if (!factory) throw std::invalid_argument("enumerable action without an enumerator factory");
                return factory();
            }
            engine::Routine enumerator_;
            T result_{};
            ResultGetter resultGetter_;
            ResultHandler resultHandler_;
            bool ended_ = false;
        };

    private:
        EnumeratorFactory actionFactory_;
        ResultGetter resultGetter_;
        int estimatedIterations_;
        std::string name_;
        std::shared_ptr<EventList<const T&>> ResultSet = std::make_shared<EventList<const T&>>();
    };

    // The no-result form; its result is an empty std::any.
    class Action final : public ActionOf<std::any>, public IEnumerableAction {
    public:
        Action(EnumeratorFactory actionFactory, int estimateIterations, std::string name);
    };

    // The shared action over NullAction (1 iteration, "NullAction").
    static std::shared_ptr<IEnumerableAction> Null();
    // Makes the shared Null action anew, dropping the handlers its runs collected.
    static void ResetForTests();

    // Create over a callable without arguments, by what it returns: nothing (a
    // plain action, run by WrapAction), bool (a predicate, waited for) or a
    // routine (an enumerator factory). Unknown length, empty name.
    template <class F>
        requires std::invocable<F&>
    static std::shared_ptr<IEnumerableAction> Create(F callable) {
        using R = std::invoke_result_t<F&>;
        if constexpr (std::is_void_v<R>) {
            std::function<void()> action(std::move(callable));
            return CreateAction(std::move(action));
        } else if constexpr (std::is_same_v<R, bool>) {
            std::function<bool()> predicate(std::move(callable));
            return CreatePredicate(std::move(predicate));
        } else {
            static_assert(std::is_same_v<R, engine::Routine>, "Create takes an action, a predicate or a routine factory");
            return Create(EnumeratorFactory(std::move(callable)), UnknownIterations, std::string());
        }
    }
    static std::shared_ptr<IEnumerableAction> Create(EnumeratorFactory actionFactory, int estimatedIterations,
                                                     std::string name);
    template <class T>
    static std::shared_ptr<IEnumerableActionOf<T>> Create(EnumeratorFactory actionFactory, std::function<T()> resultGetter) {
        return Create<T>(std::move(actionFactory), std::move(resultGetter), UnknownIterations, std::string());
    }
    template <class T>
    static std::shared_ptr<IEnumerableActionOf<T>> Create(EnumeratorFactory actionFactory, std::function<T()> resultGetter,
                                                          int estimatedIterations) {
        return Create<T>(std::move(actionFactory), std::move(resultGetter), estimatedIterations, "<unkonwn>");
    }
    template <class T>
    static std::shared_ptr<IEnumerableActionOf<T>> Create(EnumeratorFactory actionFactory, std::function<T()> resultGetter,
                                                          int estimatedIterations, std::string name) {
        return std::make_shared<ActionOf<T>>(std::move(actionFactory), std::move(resultGetter), estimatedIterations,
                                             std::move(name));
    }

    // An action over the serial routine of the actions (unknown length, empty name).
    static std::shared_ptr<IEnumerableAction> Serialize(std::vector<std::shared_ptr<IEnumerableAction>> actions);
    // An action over the concatenating routine of the two (unknown length, empty name).
    static std::shared_ptr<IEnumerableAction> Concat(std::shared_ptr<IEnumerableAction> action1,
                                                     std::shared_ptr<IEnumerableAction> action2);

    // Factory forms: each returns an enumerator factory whose every routine walks the elements anew.
    static EnumeratorFactory Serialize(std::vector<EnumeratorFactory> actions);
    static EnumeratorFactory Parallelize(std::vector<EnumeratorFactory> actions);
    static EnumeratorFactory ParallelizeExpanded(std::vector<EnumeratorFactory> actions);
    static EnumeratorFactory Concat(EnumeratorFactory action1, EnumeratorFactory action2);

    // Routine makers.
    // Ends at its first step without yielding.
    static engine::Routine NullAction();
    // Runs the action in its first step and ends in that step.
    static engine::Routine WrapAction(std::function<void()> action);
    // One action per step, yielding the next frame after each; ends at step n + 1.
    static engine::Routine FromActions(std::vector<std::function<void()>> actions);
    // Checks the predicate at its first step and then once per frame; ends at
    // the first check at which it holds. (Also used by the task factory and queue.)
    static engine::Routine WaitForPredicate(std::function<bool()> predicate);

private:
    static std::shared_ptr<IEnumerableAction> CreateAction(std::function<void()> action);
    static std::shared_ptr<IEnumerableAction> CreatePredicate(std::function<bool()> predicate);
    static engine::Routine _Serialize(std::vector<EnumeratorFactory> actions);
    static engine::Routine _Serialize(const std::vector<std::shared_ptr<IEnumerableAction>>& actions);
    static engine::Routine _Concat(EnumeratorFactory action1, EnumeratorFactory action2);
    static engine::Routine _Concat(std::shared_ptr<IEnumerableAction> action1, std::shared_ptr<IEnumerableAction> action2);
    static engine::Routine _Parallelize(std::vector<EnumeratorFactory> actionFactories);
    static engine::Routine _ParallelizeExpanded(std::vector<EnumeratorFactory> actionFactories);
};

}  // namespace Zintar

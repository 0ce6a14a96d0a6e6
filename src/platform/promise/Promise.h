#pragma once
// Promise<T> and Promise<void>: a value (or the end of some work) that comes
// later, on the same thread.
//
//   promise::Promise<int> p;                       // pending
//   p.Then([](const int& v) { return v * 2; })     // Promise<int>
//    .Then([](const int& v) { Use(v); })           // Promise<void>
//    .Catch([](const promise::Error& e) { Log(e.Message()); });
//   p.Resolve(21);                                 // runs the chain now
//
// Rules:
// - A promise is a handle: copies share one state. It settles once, resolved
//   with a value or rejected with an error; settling it again throws
//   PromiseStateError (a caller bug, never silently dropped).
// - Continuations run synchronously, in the order they were added, inside the
//   call that settles the promise; one added to a settled promise runs at once.
// - Then(onResolved) gives a new promise settled with the handler's result (a
//   handler that returns a promise is followed: the new promise settles when
//   that one does). A rejection skips onResolved and passes on unchanged.
// - Then(onResolved, onRejected): a rejection runs onRejected instead, whose
//   result settles the new promise; both handlers return the same type.
// - Catch(onRejected) ends a chain: the new Promise<void> resolves when this
//   one resolves (its value is dropped) or once the handler has run.
// - A handler that throws rejects the new promise with that exception, except
//   PromiseStateError, which is rethrown to the settling caller.
// - A rejection nobody observes is not lost: when the last handle of a
//   rejected promise that never had a continuation goes, the error is logged
//   ("Promise: a rejection nobody handled: <message>").
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace promise {

// Settling a promise that is already settled.
class PromiseStateError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The exception a promise is rejected with when the rejecter gives only a message.
class RejectionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Why a promise was rejected: the exception, and its text for log lines.
class Error {
public:
    // A null exception is refused (std::invalid_argument): a rejection always has a cause.
    explicit Error(std::exception_ptr exception);
    const std::exception_ptr& Exception() const { return exception_; }
    // what() of a standard exception, "unknown error" for anything else.
    std::string Message() const;
    [[noreturn]] void Rethrow() const { std::rethrow_exception(exception_); }

private:
    std::exception_ptr exception_;
};

enum class PromiseState { Pending, Resolved, Rejected };

template <class T>
class Promise;

namespace detail {

template <class R>
struct IsPromise : std::false_type {};
template <class U>
struct IsPromise<Promise<U>> : std::true_type {};

// The promise type a handler's result R turns into.
template <class R>
struct ChainOf {
    using type = Promise<R>;
};
template <class U>
struct ChainOf<Promise<U>> {
    using type = Promise<U>;
};

// Runs the continuations of a settled state; a PromiseStateError raised by
// one of them does not stop the others, and is rethrown afterwards.
void RunAll(std::vector<std::function<void()>> continuations);

void ThrowSettled(PromiseState state);

// Logs a rejection that no continuation saw; never throws.
void ReportUnobserved(const Error& error) noexcept;

template <class T>
struct State {
    PromiseState state = PromiseState::Pending;
    // Engaged once resolved (for T = void, a placeholder).
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::optional<Error> error;
    std::vector<std::function<void()>> continuations;
    bool observed = false;  // a continuation was added

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
        if (state == PromiseState::Rejected && !observed && error) ReportUnobserved(*error);
    }

    void Settle() { RunAll(std::exchange(continuations, {})); }
    void Add(std::function<void()> continuation) {
        observed = true;
        if (state == PromiseState::Pending) {
            continuations.push_back(std::move(continuation));
        } else {
            continuation();
        }
    }
};

}  // namespace detail

template <class T>
class Promise {
    static_assert(!std::is_reference_v<T>, "a promise holds its value, not a reference");
    static_assert(std::is_void_v<T> || std::is_copy_constructible_v<T>,
                  "each continuation receives the promised value, so it must be copyable");

public:
    Promise() : state_(std::make_shared<detail::State<T>>()) {}

    PromiseState State() const { return state_->state; }
    bool IsPending() const { return state_->state == PromiseState::Pending; }
    bool IsResolved() const { return state_->state == PromiseState::Resolved; }
    bool IsRejected() const { return state_->state == PromiseState::Rejected; }

    template <class U = T>
        requires(!std::is_void_v<U>)
    void Resolve(U value) {
        Check();
        const auto keep = state_;  // a continuation may drop this promise object
        keep->value.emplace(std::move(value));
        keep->state = PromiseState::Resolved;
        keep->Settle();
    }
    template <class U = T>
        requires std::is_void_v<U>
    void Resolve() {
        Check();
        const auto keep = state_;  // a continuation may drop this promise object
        keep->value.emplace(true);
        keep->state = PromiseState::Resolved;
        keep->Settle();
    }

    void Reject(const Error& error) {
        Check();
        const auto keep = state_;  // a continuation may drop this promise object
        keep->error.emplace(error);
        keep->state = PromiseState::Rejected;
        keep->Settle();
    }
    void Reject(std::exception_ptr exception) { Reject(Error(std::move(exception))); }
    // Rejects with a RejectionError carrying the message.
    void Reject(const std::string& message) { Reject(std::make_exception_ptr(RejectionError(message))); }
    void Reject(const char* message) { Reject(std::string(message)); }

    template <class F>
    auto Then(F onResolved) const {
        using R = ResultOf<F>;
        using Next = typename detail::ChainOf<R>::type;
        Next next;
        // The continuation lives in this state and only runs while the state is
        // alive, so it must not own it: a pending promise that is dropped would
        // otherwise keep itself alive for ever.
        detail::State<T>* state = state_.get();
        state_->Add([state, next, onResolved = std::move(onResolved)]() mutable {
            if (state->state == PromiseState::Rejected) {
                next.Reject(*state->error);
                return;
            }
            Settle<R>(next, [&]() -> R { return CallResolved(onResolved, *state); });
        });
        return next;
    }

    template <class F, class G>
    auto Then(F onResolved, G onRejected) const {
        using R = ResultOf<F>;
        static_assert(std::is_invocable_v<G&, const Error&>, "onRejected takes (const promise::Error&)");
        static_assert(std::is_same_v<std::remove_cvref_t<std::invoke_result_t<G&, const Error&>>, R>,
                      "onResolved and onRejected must return the same type");
        using Next = typename detail::ChainOf<R>::type;
        Next next;
        // The continuation lives in this state and only runs while the state is
        // alive, so it must not own it: a pending promise that is dropped would
        // otherwise keep itself alive for ever.
        detail::State<T>* state = state_.get();
        state_->Add([state, next, onResolved = std::move(onResolved), onRejected = std::move(onRejected)]() mutable {
            if (state->state == PromiseState::Rejected) {
                Settle<R>(next, [&]() -> R { return onRejected(*state->error); });
            } else {
                Settle<R>(next, [&]() -> R { return CallResolved(onResolved, *state); });
            }
        });
        return next;
    }

    template <class G>
    Promise<void> Catch(G onRejected) const {
        static_assert(std::is_invocable_v<G&, const Error&>, "Catch takes (const promise::Error&)");
        Promise<void> next;
        // The continuation lives in this state and only runs while the state is
        // alive, so it must not own it: a pending promise that is dropped would
        // otherwise keep itself alive for ever.
        detail::State<T>* state = state_.get();
        state_->Add([state, next, onRejected = std::move(onRejected)]() mutable {
            if (state->state == PromiseState::Resolved) {
                next.Resolve();
                return;
            }
            Settle<void>(next, [&]() { onRejected(*state->error); });
        });
        return next;
    }

private:
    template <class U>
    friend class Promise;

    // What onResolved returns when called with the value (nothing for void).
    template <class F, bool IsVoid = std::is_void_v<T>>
    struct Result {
        static_assert(std::is_invocable_v<F&, const T&>, "onResolved takes (const T&)");
        using type = std::invoke_result_t<F&, const T&>;
    };
    template <class F>
    struct Result<F, true> {
        static_assert(std::is_invocable_v<F&>, "onResolved of a Promise<void> takes no arguments");
        using type = std::invoke_result_t<F&>;
    };
    template <class F>
    using ResultOf = std::remove_cvref_t<typename Result<F>::type>;

    template <class F>
    static decltype(auto) CallResolved(F& f, const detail::State<T>& state) {
        if constexpr (std::is_void_v<T>) {
            return f();
        } else {
            return f(*state.value);
        }
    }

    // Settles `next` with what `produce` returns: a value, nothing (void), or
    // a promise to follow. An exception from `produce` rejects `next`.
    template <class R, class Next, class Produce>
    static void Settle(Next& next, Produce&& produce) {
        try {
            if constexpr (std::is_void_v<R>) {
                produce();
                next.Resolve();
            } else if constexpr (detail::IsPromise<R>::value) {
                R inner = produce();
                Follow(inner, next);
            } else {
                next.Resolve(produce());
            }
        } catch (const PromiseStateError&) {
            throw;
        } catch (...) {
            next.Reject(std::current_exception());
        }
    }

    template <class U>
    static void Follow(const Promise<U>& inner, Promise<U> next) {
        detail::State<U>* innerState = inner.state_.get();
        innerState->Add([innerState, next]() mutable {
            if (innerState->state == PromiseState::Rejected) {
                next.Reject(*innerState->error);
            } else if constexpr (std::is_void_v<U>) {
                next.Resolve();
            } else {
                next.Resolve(*innerState->value);
            }
        });
    }

    void Check() const {
        if (state_->state != PromiseState::Pending) detail::ThrowSettled(state_->state);
    }

    std::shared_ptr<detail::State<T>> state_;
};

}  // namespace promise

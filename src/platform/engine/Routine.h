#pragma once
// Routines: resumable procedures, stepped by hand or by the engine.
//
// A `Routine` is an enumerator. `MoveNext()` runs the next step and returns
// false once the procedure has ended; `Current()` is what the last step
// yielded (a `YieldInstruction`). The same type serves three uses:
//   - started on a component (`Component::StartCoroutine`), the engine runs the
//     first step inside that call and later steps as the yields ask;
//   - stepped by hand to its end at once (`while (r.MoveNext()) {}`);
//   - held and stepped by combinators (serial, parallel) written as plain classes.
//
// Two ways to write one:
//   1. A C++20 coroutine returning `engine::Routine`:
//          engine::Routine Blink(engine::Ref<Lamp> lamp, int times) {
//              for (int i = 0; i < times; ++i) {
//                  lamp->Toggle();
//                  co_yield engine::WaitForSeconds{0.5f};
//              }
//          }
//      Its body runs from the first MoveNext, not when it is called.
//      RULE: a coroutine takes its parameters by value or shared_ptr (never by
//      reference, which would dangle after the call returns) and is never a
//      capturing lambda (captures are not copied into the coroutine frame, so
//      they die with the lambda object). Write a free function or a static
//      member and pass what it needs as arguments.
//   2. A class implementing `IRoutine`, for small combinators whose step count
//      must be obvious: `Routine::Make<MyRoutine>(args...)`.
//
// An exception thrown by a step leaves `MoveNext()` to its caller; a coroutine
// is finished after it. Routines cannot be rewound: `Reset()` throws
// NotSupportedError unless the implementation supports it.
#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

#include "platform/engine/Object.h"
#include "platform/engine/YieldInstruction.h"

namespace engine {

class IRoutine {
public:
    virtual ~IRoutine() = default;
    // Runs the next step; false when the routine has ended.
    virtual bool MoveNext() = 0;
    // What the last step yielded; the null instruction before the first step.
    virtual const YieldInstruction& Current() const = 0;
    virtual void Reset() { throw NotSupportedError("this routine cannot be rewound"); }
};

class Routine {
public:
    struct promise_type;

    // An empty routine: MoveNext returns false at once.
    Routine() = default;
    explicit Routine(std::unique_ptr<IRoutine> impl) : impl_(std::move(impl)) {}
    template <class R, class... Args>
        requires std::is_base_of_v<IRoutine, R>
    static Routine Make(Args&&... args) {
        return Routine(std::make_unique<R>(std::forward<Args>(args)...));
    }

    Routine(Routine&&) noexcept = default;
    Routine& operator=(Routine&&) noexcept = default;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    bool MoveNext() { return impl_ ? impl_->MoveNext() : false; }
    const YieldInstruction& Current() const { return impl_ ? impl_->Current() : NullInstruction(); }
    void Reset() {
        if (!impl_) throw NotSupportedError("empty routine");
        impl_->Reset();
    }
    // True when it holds a procedure (an empty routine is none).
    explicit operator bool() const { return impl_ != nullptr; }

private:
    static const YieldInstruction& NullInstruction() {
        static const YieldInstruction null;
        return null;
    }
    std::unique_ptr<IRoutine> impl_;
};

namespace detail {

class CoroutineRoutine;

}  // namespace detail

struct Routine::promise_type {
    YieldInstruction current;
    std::exception_ptr exception;

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(YieldInstruction value) {
        current = std::move(value);
        return {};
    }
    void return_void() { current = YieldInstruction(); }
    void unhandled_exception() { exception = std::current_exception(); }
};

namespace detail {

// The IRoutine over a coroutine frame; owns the frame.
class CoroutineRoutine final : public IRoutine {
public:
    using Handle = std::coroutine_handle<Routine::promise_type>;
    explicit CoroutineRoutine(Handle handle) : handle_(handle) {}
    ~CoroutineRoutine() override {
        if (handle_) handle_.destroy();
    }
    CoroutineRoutine(const CoroutineRoutine&) = delete;
    CoroutineRoutine& operator=(const CoroutineRoutine&) = delete;

    bool MoveNext() override {
        if (!handle_ || handle_.done()) return false;
        handle_.resume();
        if (auto e = handle_.promise().exception) {
            handle_.promise().exception = nullptr;
            std::rethrow_exception(e);
        }
        return !handle_.done();
    }
    const YieldInstruction& Current() const override { return handle_.promise().current; }

private:
    Handle handle_;
};

}  // namespace detail

inline Routine Routine::promise_type::get_return_object() {
    return Routine(std::make_unique<detail::CoroutineRoutine>(
        std::coroutine_handle<promise_type>::from_promise(*this)));
}

}  // namespace engine

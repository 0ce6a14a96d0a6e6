#pragma once
// What a routine step yields, telling the engine when to resume it.
//
//   nullptr / {}               the next frame
//   WaitForSeconds{s}          once s seconds of game (scaled) time have passed
//   WaitForSecondsRealtime{s}  once s real seconds have passed (time scale ignored)
//   WaitForEndOfFrame{}        at the end of the current frame
//   RoutineHandle              once that started routine has ended
//   shared_ptr<AsyncOperation> once the operation is done
//   shared_ptr<CustomYieldInstruction>  once its keepWaiting() is false
#include <memory>
#include <utility>
#include <variant>

#include "platform/engine/AsyncOperation.h"

namespace engine {

namespace detail {
struct RoutineState;
}

struct WaitForSeconds {
    float seconds = 0;
    constexpr explicit WaitForSeconds(float s) : seconds(s) {}
    constexpr bool operator==(const WaitForSeconds&) const = default;
};

struct WaitForSecondsRealtime {
    float seconds = 0;
    constexpr explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    constexpr bool operator==(const WaitForSecondsRealtime&) const = default;
};

struct WaitForEndOfFrame {
    constexpr bool operator==(const WaitForEndOfFrame&) const = default;
};

// A wait with its own condition, checked once per frame in the routines phase.
class CustomYieldInstruction {
public:
    virtual ~CustomYieldInstruction() = default;
    virtual bool keepWaiting() const = 0;
};

enum class RoutineStatus {
    Running,   // started and not ended
    Finished,  // its last step returned
    Stopped,   // stopped by StopCoroutine, or its host was destroyed or deactivated
    Failed,    // a step threw; the exception was logged
};

// Identifies a routine started on a component. Copies refer to the same
// routine. An empty handle (default) counts as ended.
class RoutineHandle {
public:
    RoutineHandle() = default;

    RoutineStatus status() const;
    bool isRunning() const { return status() == RoutineStatus::Running; }
    bool isDone() const { return !isRunning(); }
    explicit operator bool() const { return state_ != nullptr; }
    bool operator==(const RoutineHandle& other) const { return state_ == other.state_; }

private:
    friend class Engine;
    friend class Component;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::RoutineState> state_;
};

class YieldInstruction {
public:
    using Value = std::variant<std::monostate, WaitForSeconds, WaitForSecondsRealtime, WaitForEndOfFrame,
                               RoutineHandle, std::shared_ptr<AsyncOperation>,
                               std::shared_ptr<CustomYieldInstruction>>;

    YieldInstruction() = default;
    YieldInstruction(std::nullptr_t) {}
    YieldInstruction(WaitForSeconds w) : value_(w) {}
    YieldInstruction(WaitForSecondsRealtime w) : value_(w) {}
    YieldInstruction(WaitForEndOfFrame w) : value_(w) {}
    YieldInstruction(RoutineHandle h) : value_(std::move(h)) {}
    template <class Op>
        requires std::is_base_of_v<AsyncOperation, Op>
    YieldInstruction(std::shared_ptr<Op> op) : value_(std::shared_ptr<AsyncOperation>(std::move(op))) {}
    template <class Ci>
        requires std::is_base_of_v<CustomYieldInstruction, Ci>
    YieldInstruction(std::shared_ptr<Ci> ci) : value_(std::shared_ptr<CustomYieldInstruction>(std::move(ci))) {}

    // True for the plain next-frame yield (null).
    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(value_);
    }
    // The alternative; throws std::bad_variant_access when it holds another.
    template <class T>
    const T& Get() const {
        return std::get<T>(value_);
    }
    const Value& value() const { return value_; }

private:
    Value value_;
};

}  // namespace engine

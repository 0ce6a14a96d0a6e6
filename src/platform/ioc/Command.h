#pragma once
// A command: work that runs when a signal is dispatched. The command binder
// creates a fresh command for every dispatch, injects it from its context
// (the signal's arguments by type, then the context's bindings) and calls
// Execute.
//
//   class SetupCommand final : public ioc::Command {
//   public:
//       void Inject(ioc::Injector& in) { in.Into(initializer); }
//       void Execute() override {
//           Retain();                                   // hold the sequence
//           auto self = shared_from_this();             // keep this alive in the continuation
//           initializer->Init().Then([self] { self->Release(); });
//       }
//       std::shared_ptr<IInitializer> initializer;
//   };
//
// A command that neither retains nor fails has finished when Execute returns.
// Retain holds it (and the rest of its sequence) until Release or Fail; a
// Release inside Execute lets the next command of the sequence run at once,
// nested in that call. Fail ends the sequence: the later commands of that
// dispatch do not run. Release, Retain or Fail on a finished command is a
// caller bug and throws std::logic_error.
//
// A held command is kept alive by its context's command binder; when that
// context ends, the command is dropped, so a continuation should capture
// shared_from_this() rather than `this`.
#include <memory>

namespace ioc {

class InjectionBinder;

namespace detail {
class CommandRun;
}

class Command : public std::enable_shared_from_this<Command> {
public:
    virtual ~Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    virtual void Execute() = 0;

    void Retain();
    void Release();
    void Fail();

    bool IsRetained() const { return retained_; }
    bool IsFailed() const { return failed_; }
    bool IsFinished() const { return finished_; }

    // The injection binder of the context that runs this command. Throws
    // InjectionError when the command is not run by a binder or its context is gone.
    InjectionBinder& injectionBinder() const;

protected:
    Command() = default;

private:
    friend class detail::CommandRun;

    std::weak_ptr<detail::CommandRun> run_;
    bool executing_ = false;
    bool retained_ = false;
    bool failed_ = false;
    bool finished_ = false;
};

}  // namespace ioc

#pragma once
// A context's command binder: commands that run when a signal is dispatched.
//
//   commands.Bind<StartSignal>()
//       .To<LoadBindingsCommand>().To<SetupVexaCommand>().To<InitCommand>().To<StartCommand>()
//       .InSequence().Once();
//   commands.Bind<InitDoneSignal>().To<InitDoneCommand>();
//   commands.SafeBind<MysteryBoxOpenedSignal>().To<ShowMysteryBoxModalCommand>();
//
// A binding attaches to the signal instance its context resolves when the
// binding is made; a signal without any injection binding is first bound as
// a singleton of this context only. The binding keeps that instance, so it
// stays attached even when the signal's injection binding is replaced later.
//
// Each dispatch creates each command afresh, injects it from this context
// (the signal's arguments by type first) and executes it, in binding order.
// - Without InSequence the commands all start at once, one after another;
//   one that retains itself is held on its own.
// - InSequence: each command starts when the one before has finished; a
//   retained command holds the rest until it releases; Fail ends them.
// - Once: only the first dispatch runs the commands; the binding is removed
//   when they have run (for a sequence, when it has ended).
// One binding per signal and binder: Bind on a bound signal throws
// BindingError; SafeBind returns the existing binding instead.
//
// Per command type only its creation function (CreateCommand<C>, a plain
// function pointer) is instantiated; every command is owned through the one
// shared_ptr<Command> control block (OwnCommand), and the rest is compiled in
// CommandBinder.cpp.
#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/ioc/Command.h"
#include "platform/ioc/Errors.h"
#include "platform/ioc/InjectionBinder.h"
#include "platform/ioc/Signal.h"

namespace ioc {

namespace detail {
struct CommandBinderCore;
}

// Takes ownership of a new command (deleting it if that fails); the one
// control block for all command types.
std::shared_ptr<Command> OwnCommand(Command* command);

// Makes, injects (the signal's arguments by type first) and post-constructs one command.
template <class C>
    requires std::derived_from<C, Command> && Creatable<C>
std::shared_ptr<Command> CreateCommand(InjectionBinder& binder, const SignalArguments& arguments) {
    Injector in(binder, &arguments);
    C* made = New<C>(in);
    std::shared_ptr<Command> command = OwnCommand(made);
    RunInject(*made, in);
    RunPostConstruct(*made);
    return command;
}

class CommandBinding {
public:
    using Create = std::shared_ptr<Command> (*)(InjectionBinder&, const SignalArguments&);
    struct CommandRecipe {
        std::string name;
        Create create;
    };

    template <class C>
        requires std::derived_from<C, Command> && Creatable<C>
    CommandBinding& To() {
        return To(typeid(C), &CreateCommand<C>);
    }
    // The command named by `type`, made by `create`.
    CommandBinding& To(const std::type_info& type, Create create);
    CommandBinding& InSequence() {
        sequence_ = true;
        return *this;
    }
    CommandBinding& Once() {
        once_ = true;
        return *this;
    }

    bool IsInSequence() const { return sequence_; }
    bool IsOnce() const { return once_; }
    std::type_index SignalKey() const { return key_; }
    const std::shared_ptr<SignalBase>& signal() const { return signal_; }
    const std::vector<CommandRecipe>& Commands() const { return recipes_; }

    CommandBinding(std::type_index key, std::shared_ptr<SignalBase> signal) : key_(key), signal_(std::move(signal)) {}

private:
    friend struct detail::CommandBinderCore;
    friend class CommandBinder;

    std::type_index key_;
    std::shared_ptr<SignalBase> signal_;
    std::vector<CommandRecipe> recipes_;
    ListenerId listener_;
    bool sequence_ = false;
    bool once_ = false;
    bool fired_ = false;  // a once binding has had its dispatch
};

class CommandBinder {
public:
    explicit CommandBinder(InjectionBinder& injection);
    // Detaches every binding from its signal and drops the held commands.
    ~CommandBinder();
    CommandBinder(const CommandBinder&) = delete;
    CommandBinder& operator=(const CommandBinder&) = delete;

    template <class S>
        requires std::derived_from<S, SignalBase>
    CommandBinding& Bind();
    // The existing binding of S in this binder, or a new one.
    template <class S>
        requires std::derived_from<S, SignalBase>
    CommandBinding& SafeBind() {
        if (CommandBinding* existing = GetBinding<S>()) return *existing;
        return Bind<S>();
    }
    template <class S>
    bool Unbind() {
        return Unbind(std::type_index(typeid(S)));
    }
    bool Unbind(std::type_index key);
    template <class S>
    bool HasBinding() const {
        return GetBinding(std::type_index(typeid(S))) != nullptr;
    }
    template <class S>
    CommandBinding* GetBinding() const {
        return GetBinding(std::type_index(typeid(S)));
    }
    CommandBinding* GetBinding(std::type_index key) const;

    // Commands created and not yet finished (held by Retain).
    std::size_t HeldCommandCount() const;

private:
    // BindingError when the signal already has a command binding here.
    void CheckNotBound(std::type_index key) const;
    CommandBinding& Attach(std::type_index key, std::shared_ptr<SignalBase> signal);

    InjectionBinder* injection_;
    std::shared_ptr<detail::CommandBinderCore> core_;
};

template <class S>
    requires std::derived_from<S, SignalBase>
CommandBinding& CommandBinder::Bind() {
    const std::type_index key(typeid(S));
    CheckNotBound(key);
    if (!injection_->HasBinding(key)) injection_->Bind<S>().ToSingleton();
    return Attach(key, injection_->GetInstance<S>());
}

}  // namespace ioc

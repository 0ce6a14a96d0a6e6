/*
 * Checks how commands bound to a signal are created, injected, run, held and dropped when that
 * signal is dispatched. The fixture builds two contexts, main first, and binds one Log and one
 * Held so that both contexts reach the same objects. A test binds command classes to a signal
 * type, fetches the signal instance from a context, dispatches it and compares the log with the
 * expected order. A command that retains itself is parked in Held, so the test can release or fail
 * it after Dispatch has returned.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "IocTestTypes.h"
#include "platform/ioc/Context.h"

namespace {

using namespace ioc_test;
using ioc::BindingError;
using ioc::Context;

struct Log {
    std::vector<std::string> lines;
};

struct Start final : ioc::Signal<> {};
struct SceneStarted final : ioc::Signal<std::string, bool> {};
struct TwoInts final : ioc::Signal<int, int> {};
struct Purchased final : ioc::Signal<int> {};

// The commands of these tests record into the shared Log, and the last
// command that retained itself is kept in `Held` so a test can release it.
struct Held {
    std::shared_ptr<ioc::Command> command;
};

// The name is a template parameter so that each letter is a class of its own, because To<> picks a
// command by type.
template <const char* Name>
class Logging : public ioc::Command {
public:
    void Inject(ioc::Injector& in) {
        in.Into(log);
        in.Into(held);
    }
    void Execute() override { log->lines.push_back(Name); }
    std::shared_ptr<Log> log;
    std::shared_ptr<Held> held;
};

// Named arrays are needed here, since a string literal cannot itself be a template argument.
constexpr char kA[] = "A";
constexpr char kB[] = "B";
constexpr char kC[] = "C";
using CommandA = Logging<kA>;
using CommandB = Logging<kB>;
using CommandC = Logging<kC>;

class RetainingCommand : public ioc::Command {
public:
    void Inject(ioc::Injector& in) {
        in.Into(log);
        in.Into(held);
    }
    void Execute() override {
        log->lines.push_back("retain");
        // Leaves the command unfinished when Execute returns, so the binder counts it as held
        // until Release or Fail.
        Retain();
        held->command = shared_from_this();
    }
    std::shared_ptr<Log> log;
    std::shared_ptr<Held> held;
};

// Retains and releases within Execute, like a command whose promise is already resolved.
class ReleasesAtOnceCommand : public ioc::Command {
public:
    void Inject(ioc::Injector& in) { in.Into(log); }
    // The two log lines bracket Release, so whatever Release starts synchronously shows up between
    // them.
    void Execute() override {
        log->lines.push_back("release-begin");
        Retain();
        Release();
        log->lines.push_back("release-end");
    }
    std::shared_ptr<Log> log;
};

class FailingCommand : public ioc::Command {
public:
    void Inject(ioc::Injector& in) { in.Into(log); }
    // Fails without retaining first, so the failure arrives while Execute is still on the stack.
    void Execute() override {
        log->lines.push_back("fail");
        Fail();
    }
    std::shared_ptr<Log> log;
};

// Declares no Inject, which a command may leave out when it needs nothing.
class ThrowingCommand : public ioc::Command {
public:
    void Execute() override { throw std::runtime_error("command broke"); }
};

// Mixes both sources of injection: the string and the bool come from the arguments of
// SceneStarted, the log and the IDep from bindings. PostConstruct already uses the log and the
// scene name, so it works only once Inject has filled them.
class SceneCommand : public ioc::Command {
public:
    void Inject(ioc::Injector& in) {
        in.Into(sceneName);
        in.Into(first);
        in.Into(log);
        in.Into(dep);
    }
    void PostConstruct() { log->lines.push_back("post:" + sceneName); }
    void Execute() override {
        log->lines.push_back(sceneName + (first ? "/first/" : "/later/") + dep->Name());
        // Keeps the address of the binder that serves this command, so the test can tell which
        // context made it.
        binderSeen = &injectionBinder();
    }
    std::string sceneName;
    bool first = false;
    std::shared_ptr<Log> log;
    std::shared_ptr<IDep> dep;
    // Static because the test has no pointer to the command made by a dispatch. TearDown clears it
    // so that no address carries over into the next test.
    static inline ioc::InjectionBinder* binderSeen = nullptr;
};

// Asks for a single int, which is ambiguous when the signal carries two of them.
class IntCommand : public ioc::Command {
public:
    void Inject(ioc::Injector& in) { in.Into(value); }
    void Execute() override {}
    int value = 0;
};

// main is built before game and is therefore the first context. Both live until the fixture is
// destroyed, unless a test resets one, and game then goes before main because members are
// destroyed in reverse order.
class Commands : public IocTest {
protected:
    void SetUp() override {
        IocTest::SetUp();
        main = std::make_unique<Context>();
        game = std::make_unique<Context>();
        // Shared across contexts so that commands made by game find the same log as those made by
        // main.
        main->injectionBinder().Bind<Log>().ToValue(log).CrossContext();
        main->injectionBinder().Bind<Held>().ToValue(held).CrossContext();
    }
    void TearDown() override {
        held->command.reset();  // it holds `held` in turn
        SceneCommand::binderSeen = nullptr;
        IocTest::TearDown();
    }
    std::vector<std::string>& Lines() { return log->lines; }
    // Ask a context that can see the signal's binding: a local one is found only by its own
    // context, while a cross-context singleton gives the same instance from either.
    template <class S>
    std::shared_ptr<S> SignalOf(Context& context) {
        return context.injectionBinder().GetInstance<S>();
    }

    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<Held> held = std::make_shared<Held>();
    std::unique_ptr<Context> main;
    std::unique_ptr<Context> game;
};

TEST_F(Commands, EachDispatchCreatesInjectsAndExecutesFreshCommands) {
    // The signal has to be shared before commands are bound to it. Otherwise the command binder
    // would make it a singleton local to main, and game could not resolve it.
    main->injectionBinder().Bind<SceneStarted>().ToSingleton().CrossContext();
    main->injectionBinder().Bind<IDep>().To<DepA>();
    main->commandBinder().Bind<SceneStarted>().To<SceneCommand>().To<CommandA>();

    // Dispatched through game, yet the command is bound in main, so IDep is DepA: "Map" and true
    // give "Map/first/A". The "A" entry after it is the line of CommandA.
    SignalOf<SceneStarted>(*game)->Dispatch("Map", true);
    SignalOf<SceneStarted>(*main)->Dispatch("Level", false);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"post:Map", "Map/first/A", "A", "post:Level", "Level/later/A", "A"}))
        << "signal arguments by type and the binding context's own IDep; post-construction before Execute";
    EXPECT_EQ(SceneCommand::binderSeen, &main->injectionBinder());
}

TEST_F(Commands, SignalWithoutBindingBecomesASingletonOfTheBindingContextOnly) {
    main->commandBinder().Bind<Start>().To<CommandA>();
    // Looks in main's own binder, to show that the signal was added there and not to the shared
    // one.
    EXPECT_TRUE(main->injectionBinder().OwnBinder().Has<Start>());
    EXPECT_FALSE(game->injectionBinder().HasBinding<Start>());
    SignalOf<Start>(*main)->Dispatch();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"A"}));
}

TEST_F(Commands, WithoutSequenceARetainedCommandHoldsOnlyItself) {
    main->commandBinder().Bind<Start>().To<RetainingCommand>().To<CommandB>();
    SignalOf<Start>(*main)->Dispatch();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"retain", "B"}));
    EXPECT_EQ(main->commandBinder().HeldCommandCount(), 1u);
    // Nothing waits for this release, as B already ran during the dispatch. The held count drops
    // from 1 to 0 and the log stays at two lines.
    held->command->Release();
    EXPECT_EQ(main->commandBinder().HeldCommandCount(), 0u);
    EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(Commands, SequenceWaitsForARetainedCommandUntilItReleases) {
    main->commandBinder().Bind<Start>().To<CommandA>().To<RetainingCommand>().To<CommandB>().InSequence();
    auto start = SignalOf<Start>(*main);
    start->Dispatch();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"A", "retain"}));
    EXPECT_EQ(main->commandBinder().HeldCommandCount(), 1u);

    // Watches without owning, to show later that the binder holds no pointer of its own.
    std::weak_ptr<ioc::Command> watch = held->command;
    // The rest of the sequence runs inside this call, so B is in the log when it returns.
    held->command->Release();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"A", "retain", "B"}));
    EXPECT_EQ(main->commandBinder().HeldCommandCount(), 0u);
    // The fixture's pointer has to go before the check, or it alone would keep the command alive.
    held->command.reset();
    EXPECT_TRUE(watch.expired()) << "a released command is not kept";

    Lines().clear();
    start->Dispatch();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"A", "retain"})) << "every dispatch runs the sequence again";
}

TEST_F(Commands, ReleaseInsideExecuteRunsTheNextCommandNested) {
    main->commandBinder().Bind<Start>().To<ReleasesAtOnceCommand>().To<CommandA>().To<CommandB>().InSequence();
    SignalOf<Start>(*main)->Dispatch();
    // Release starts A from within the first command's Execute and B follows A, so both land
    // before "release-end".
    EXPECT_EQ(Lines(), (std::vector<std::string>{"release-begin", "A", "B", "release-end"}));
    EXPECT_EQ(main->commandBinder().HeldCommandCount(), 0u);
}

TEST_F(Commands, FailEndsTheSequence) {
    main->commandBinder().Bind<Start>().To<CommandA>().To<FailingCommand>().To<CommandB>().InSequence();
    SignalOf<Start>(*main)->Dispatch();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"A", "fail"}));

    // Failing while held, after Execute returned.
    main->commandBinder().Bind<Purchased>().To<RetainingCommand>().To<CommandC>().InSequence();
    SignalOf<Purchased>(*main)->Dispatch(1);
    // Copied so that the command can still be queried after it has failed.
    auto command = held->command;
    command->Fail();
    EXPECT_TRUE(command->IsFailed());
    EXPECT_EQ(main->commandBinder().HeldCommandCount(), 0u);
    // C is missing because a failure of a held command ends its sequence just as one inside
    // Execute does.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"A", "fail", "retain"}));
}

TEST_F(Commands, OnceRunsOnlyTheFirstDispatchThenTheBindingIsGone) {
    main->commandBinder().Bind<Purchased>().To<CommandA>().To<CommandB>().Once();
    auto signal = SignalOf<Purchased>(*main);
    signal->Dispatch(1);
    signal->Dispatch(2);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(main->commandBinder().HasBinding<Purchased>());
    // The binder also took its listener off the signal, so the second dispatch reached nobody.
    EXPECT_EQ(signal->ListenerCount(), 0u);
}

TEST_F(Commands, OnceSequenceIgnoresDispatchesWhileHeldAndIsRemovedAtItsEnd) {
    main->commandBinder().Bind<Start>().To<CommandA>().To<RetainingCommand>().To<CommandB>().InSequence().Once();
    auto start = SignalOf<Start>(*main);
    start->Dispatch();
    // A sequence that is still held is not started again, so the log gets no second "A".
    start->Dispatch();  // while the sequence is held
    EXPECT_EQ(Lines(), (std::vector<std::string>{"A", "retain"}));
    EXPECT_TRUE(main->commandBinder().HasBinding<Start>()) << "removed only when the sequence has ended";

    held->command->Release();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"A", "retain", "B"}));
    EXPECT_FALSE(main->commandBinder().HasBinding<Start>());
    // The binding is gone by now, so the log stays at its three lines.
    start->Dispatch();
    EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(Commands, BindingStaysOnTheInstanceResolvedWhenItWasMade) {
    main->injectionBinder().Bind<Purchased>().ToSingleton().CrossContext();
    // The signal is resolved and listened to at this point, not at each dispatch, which is why
    // replacing its injection binding later does not move the command.
    main->commandBinder().Bind<Purchased>().To<CommandA>();
    auto first = SignalOf<Purchased>(*main);

    // The game context replaces the shared binding: later requests get a new instance.
    game->injectionBinder().CrossContextBinder().Unbind<Purchased>();
    game->injectionBinder().Bind<Purchased>().ToSingleton().CrossContext();
    auto second = SignalOf<Purchased>(*main);
    EXPECT_NE(first, second);
    // game made the new binding, but it is shared, so both contexts resolve to the same new
    // instance.
    EXPECT_EQ(SignalOf<Purchased>(*game), second);

    second->Dispatch(1);
    EXPECT_TRUE(Lines().empty()) << "the command stays on the replaced instance";
    first->Dispatch(1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"A"}));
}

TEST_F(Commands, BindingsOfTwoContextsOnOneSharedSignalRunInBindingOrder) {
    main->injectionBinder().Bind<Purchased>().ToSingleton().CrossContext();
    main->commandBinder().Bind<Purchased>().To<CommandA>().To<CommandB>().InSequence();
    game->commandBinder().Bind<Purchased>().To<CommandC>();
    // Bind refuses a signal that this context has already bound, while main's binding of the same
    // signal is no obstacle.
    EXPECT_THROW(game->commandBinder().Bind<Purchased>(), BindingError);
    // SafeBind continues the existing binding, so A is appended after C and the binding then has
    // two commands.
    game->commandBinder().SafeBind<Purchased>().To<CommandA>();
    EXPECT_EQ(game->commandBinder().GetBinding<Purchased>()->Commands().size(), 2u);

    SignalOf<Purchased>(*game)->Dispatch(7);
    // main bound first, so its A and B come before the C and A of game.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"A", "B", "C", "A"}));
}

TEST_F(Commands, RetainReleaseAndFailOnAFinishedCommandAreErrors) {
    main->commandBinder().Bind<Start>().To<RetainingCommand>();
    SignalOf<Start>(*main)->Dispatch();
    auto command = held->command;
    // One Release matches the one Retain in Execute and finishes the command, so each of the three
    // calls below throws.
    command->Release();
    EXPECT_TRUE(command->IsFinished());
    EXPECT_THROW(command->Release(), std::logic_error);
    EXPECT_THROW(command->Retain(), std::logic_error);
    EXPECT_THROW(command->Fail(), std::logic_error);
}

TEST_F(Commands, AnEndedContextLeavesItsSignalsAndDropsItsHeldCommands) {
    game->injectionBinder().Bind<IDep>().To<DepB>();
    main->injectionBinder().Bind<Purchased>().ToSingleton().CrossContext();
    game->commandBinder().Bind<Purchased>().To<RetainingCommand>().To<CommandA>().InSequence();
    auto signal = SignalOf<Purchased>(*main);
    signal->Dispatch(1);
    auto command = held->command;
    EXPECT_NO_THROW(command->injectionBinder());

    // The command outlives its context here because the test and Held still point to it.
    game.reset();
    EXPECT_EQ(signal->ListenerCount(), 0u);
    EXPECT_THROW(command->injectionBinder(), ioc::InjectionError);
    EXPECT_NO_THROW(command->Release()) << "nothing is left to go on with";
    signal->Dispatch(2);
    // CommandA never ran: the release found no context to continue the sequence, and the second
    // dispatch found no listener.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"retain"}));
}

TEST_F(Commands, AThrowingCommandEndsItsSequenceAndReachesTheDispatcher) {
    main->commandBinder().Bind<Start>().To<ThrowingCommand>().To<CommandA>().InSequence().Once();
    auto start = SignalOf<Start>(*main);
    EXPECT_THROW(start->Dispatch(), std::runtime_error);
    EXPECT_TRUE(Lines().empty());
    // The Once binding is removed even though the sequence ended with an exception instead of
    // running through.
    EXPECT_FALSE(main->commandBinder().HasBinding<Start>());
    EXPECT_EQ(main->commandBinder().HeldCommandCount(), 0u);
}

TEST_F(Commands, ArgumentsOfOneTypeTwiceCannotBeInjectedByType) {
    main->commandBinder().Bind<TwoInts>().To<IntCommand>();
    // Arguments are matched by type, so 1 and 2 are both candidates for the one int. Binding the
    // command is accepted, and the error comes only at the dispatch.
    EXPECT_THROW(SignalOf<TwoInts>(*main)->Dispatch(1, 2), ioc::InjectionError);
}

TEST_F(Commands, UnbindDetachesTheCommands) {
    main->commandBinder().Bind<Start>().To<CommandA>();
    auto start = SignalOf<Start>(*main);
    EXPECT_TRUE(main->commandBinder().Unbind<Start>());
    // Nothing is left to remove the second time, which is reported by false and not by an
    // exception.
    EXPECT_FALSE(main->commandBinder().Unbind<Start>());
    start->Dispatch();
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(main->injectionBinder().HasBinding<Start>()) << "the signal's injection binding stays";
}

}  // namespace

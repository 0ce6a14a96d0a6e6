/*
 * Exercises the container that finds modules on the kernel, initialises them by stage or on
 * lookup, and starts and stops them. Test modules write their steps to a shared journal and count
 * their calls, so order and repetition can be checked. The container collects modules when it is
 * built, which the fixture delays until first use; modules therefore have to be added before that.
 * Ticked frames drive the waiting initializers. A module that fails is set apart and is not tried
 * again.
 */
#include "core/services/ModuleContainer.h"

#include <climits>
#include <stdexcept>

#include "AppTestSupport.h"
#include "foundation/debug/Debugger.h"
#include "core/services/Module.h"
#include "core/services/ServiceResolver.h"

namespace Zintar {
namespace {

using testing::Plan;
using testing::ScriptedTask;

// What the test modules did, in order, across modules ("init Alpha", "start Alpha").
using Journal = std::shared_ptr<std::vector<std::string>>;

// A module set up by the test: its stage; a real initializer (the Module base's
// task over ModuleInitializer) that waits `frames` frames, or a scripted one
// ending otherwise; or none at all.
class TestModule : public Module {
public:
    // Shared by the modules of a test, so entries from different modules form one sequence. It may
    // be null, in which case nothing is noted.
    Journal journal;
    std::string name = "?";
    std::optional<Plan> scripted;  // use a scripted initializer
    bool noInitializer = false;
    // Frames the real initializer waits; it has no effect on a scripted one, whose Plan has its
    // own count.
    int frames = 0;
    bool throwOnStart = false;
    // Counts requests for an initializer, including those answered with null, so a second attempt
    // at a failed module would show.
    int initializers = 0;
    int starts = 0;

    // Gives the tests a view of the protected fields that the container setup fills.
    IModuleContainer* Container() const { return moduleContainer_; }
    IServiceResolver* Resolver() const { return serviceResolver_; }

    std::shared_ptr<ITask> GetInitializer(IModuleContainer& container) override {
        ++initializers;
        // Returning null stands for a module that cannot offer an initializer; it takes precedence
        // over a scripted plan.
        if (noInitializer) return nullptr;
        if (scripted) {
            // This path bypasses the Module base, so the container has to be recorded here. The
            // module itself serves as the routine factory for the scripted countdown.
            moduleContainer_ = &container;
            return std::make_shared<ScriptedTask>(engine::Ref<IRoutineFactory>(this), *scripted);
        }
        return Module::GetInitializer(container);
    }
    void StartModule() override {
        ++starts;
        // Noted before the throw, so a failing start still leaves its mark in the journal.
        Note("start");
        if (throwOnStart) throw std::runtime_error("cannot start");
    }
    void StopModule() override { Note("stop"); }
    void Terminate() override { Note("terminate"); }

protected:
    engine::Routine ModuleInitializer() override {
        // This method is not itself a coroutine, so the note is written when it is called, not at
        // the first step of the wait.
        Note("init");
        return Wait(frames);
    }

private:
    void Note(const std::string& what) {
        if (journal) journal->push_back(what + " " + name);
    }
    static engine::Routine Wait(int frames) {
        // Each yield costs one step, and with 0 frames the routine ends at its first step without
        // yielding.
        for (int i = 0; i < frames; ++i) co_yield nullptr;
    }
};

// The container finds modules by their exact class, so each role in a test needs a class of its
// own.
class AlphaModule final : public TestModule {};
class BetaModule final : public TestModule {};
class GammaModule final : public TestModule {};
class DeltaModule final : public TestModule {};

class ModuleContainerTest : public testing::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Needs the kernel object, which exists only after the base SetUp.
        resolver = std::make_unique<ServiceResolver>(Kernel(), LoggerModules::GameApplication());
    }
    // Puts a module on the kernel, or on the given object, and fills in its stage, journal and
    // name. The name comes from the type registry, so journal entries carry the class name, as in
    // "init AlphaModule".
    template <class M>
    M* Add(int stage, engine::SceneObject* on = nullptr) {
        auto* module = (on ? on : &KernelObject())->AddComponent<M>();
        module->loadingStage = stage;
        module->journal = journal;
        module->name = engine::TypeRegistry::Instance().SimpleNameOf(typeid(M));
        return module;
    }
    // Builds the container on first use. Its set of modules is fixed at that point, so one added
    // later is seen only after container.reset() and another call.
    ModuleContainer& Container() {
        if (!container) container = std::make_unique<ModuleContainer>(Kernel(), *resolver);
        return *container;
    }
    template <class M>
    std::shared_ptr<IModule> Held(M* module) {
        // Turns the raw component pointer into the shared form the container hands out, so the two
        // can be compared.
        return engine::Ref<IModule>(module).Lock();
    }

    Journal journal = std::make_shared<std::vector<std::string>>();
    // Declared before the container, so it is destroyed after the container that refers to it.
    std::unique_ptr<ServiceResolver> resolver;
    std::unique_ptr<ModuleContainer> container;
};

// --- stages ------------------------------------------------------------------------

TEST_F(ModuleContainerTest, TheKernelsThreeRangesInitialiseNegativeZeroAndPositiveStagesInTurn) {
    for (bool blocking : {true, false}) {
        SCOPED_TRACE(blocking ? "blocking" : "non-blocking");
        journal->clear();
        container.reset();
        // The modules of the previous pass must go before new ones are added, since two of one
        // class cannot be held. Resetting the container above makes the next call collect again.
        for (auto* c : KernelObject().GetComponents<TestModule>()) engine::DestroyImmediate(c);
        // Added in the reverse of their stage order, so the expected journal can come only from
        // the stages and not from the order of adding.
        Add<GammaModule>(3);
        Add<BetaModule>(0);
        Add<AlphaModule>(-5);
        auto run = [&](int from, int to) {
            if (blocking)
                Container().Init(from, to);
            else
                Container().Init(from, to, [] {});
        };
        run(INT_MIN, -1);
        EXPECT_EQ(*journal, std::vector<std::string>{"init AlphaModule"});
        run(0, 0);
        run(1, INT_MAX);
        EXPECT_EQ(*journal, (std::vector<std::string>{"init AlphaModule", "init BetaModule", "init GammaModule"}));
        // No frame is ticked in either mode: with 0 frames to wait, even the non-blocking form has
        // placed its modules by the time the call returns.
        EXPECT_EQ(Container().Modules().size(), 3u);
        // Each was taken once: a second pass over the ranges finds nothing.
        run(INT_MIN, INT_MAX);
        EXPECT_EQ(journal->size(), 3u);
    }
}

TEST_F(ModuleContainerTest, BlockingInitRunsEachInitializerToItsEndAndSetsFailuresApart) {
    auto* ok = Add<AlphaModule>(0);
    ok->frames = 3;  // stepped at once: no frame passes
    auto* late = Add<BetaModule>(0);
    // This plan ends inside Start with Timeout, so the blocking call meets a failure without
    // waiting.
    late->scripted = Plan{TaskEnding::Timeout};
    auto* none = Add<GammaModule>(0);
    none->noInitializer = true;
    Container().Init(0, 0);

    // Logged compares the whole message, letter by letter, so any change to the container's log
    // wording has to be repeated in these tests.
    EXPECT_TRUE(Logged("requested blocking initialization of modules stages 0 to 0"));
    EXPECT_TRUE(Logged("located module AlphaModule"));
    EXPECT_TRUE(Logged("successfully initialized module AlphaModule"));
    EXPECT_TRUE(Logged("failed to initalize module BetaModule: Timeout"));
    EXPECT_TRUE(Log().Contains(engine::LogChannel::Error, "failed to retrieve initializer for module GammaModule"));
    // Only the module that ended with Done is listed; neither the timed-out one nor the one
    // without an initializer appears.
    EXPECT_EQ(Container().Modules(), std::vector<std::shared_ptr<IModule>>{Held(ok)});
    EXPECT_EQ(ok->Container(), &Container());
    EXPECT_EQ(ok->Resolver(), resolver.get());

    // Failed modules are never tried again, by stages or by lookups.
    Container().Init(0, 0);
    EXPECT_EQ(Container().Get<BetaModule>(), nullptr);
    EXPECT_EQ(Container().Get<GammaModule>(), nullptr);
    // Still 1 after a second Init and a lookup, so the failed modules were not asked again.
    EXPECT_EQ(late->initializers, 1);
    EXPECT_EQ(none->initializers, 1);
}

TEST_F(ModuleContainerTest, NonBlockingInitRunsTheRangeSideBySideAndAnswersWhenTheLastHasEnded) {
    // The endings are spread out on purpose: Alpha waits 1 frame, Gamma times out after 2 and Beta
    // waits 3. That fixes the order of the log lines and of the module list.
    auto* quick = Add<AlphaModule>(1);
    quick->frames = 1;
    auto* slow = Add<BetaModule>(2);
    slow->frames = 3;
    auto* late = Add<GammaModule>(1);
    late->scripted = Plan{TaskEnding::Timeout, 2};
    Add<DeltaModule>(0);  // outside the range

    int answered = 0;
    std::int64_t answeredAt = -1;
    const auto start = Frame();
    Container().Init(1, 2, [&] {
        ++answered;
        answeredAt = Frame();
        // Every module of the range is placed by then.
        EXPECT_EQ(Container().Modules().size(), 2u);
    });
    // The total of 4 counts what is available before the range is applied, so Delta at stage 0 is
    // included though it is not started.
    EXPECT_TRUE(Logged("requesgted non blocking initialization of modules stages 1 to 2; total available: 4"));
    EXPECT_TRUE(Logged("located module BetaModule - starting init"));
    // Started together at the parallel task's first step.
    EXPECT_EQ(*journal, (std::vector<std::string>{"init AlphaModule", "init BetaModule"}));
    // Taken out of the available set at once: a lookup meanwhile finds none of them.
    EXPECT_EQ(Container().Get<BetaModule>(), nullptr);

    Tick(10);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(answeredAt, start + 4);  // Beta ends in frame 3, the parallel task counts it in 4
    // Three modules are in the range, so the remaining count goes 2, 1, 0, and a failed module
    // lowers it just as a successful one does.
    EXPECT_TRUE(Logged("successfully done with module AlphaModule (Done); 2 modules remaining"));
    EXPECT_TRUE(Logged("failed with module GammaModule (Timeout); 1 modules remaining"));
    EXPECT_TRUE(Logged("successfully done with module BetaModule (Done); 0 modules remaining"));
    // The list follows the order of ending. Gamma ended between the two but failed, so it has no
    // place in it.
    EXPECT_EQ(Container().Modules(), (std::vector<std::shared_ptr<IModule>>{Held(quick), Held(slow)}));
    EXPECT_EQ(Container().Get<GammaModule>(), nullptr);
    EXPECT_EQ(Container().Get<BetaModule>(), Held(slow));
}

TEST_F(ModuleContainerTest, AnEmptyRangeAnswersInsideTheCall) {
    Add<AlphaModule>(0);
    bool answered = false;
    // Stage 0 lies outside 5 to 9, so there is nothing to wait for and the callback runs before
    // Init returns.
    Container().Init(5, 9, [&] { answered = true; });
    EXPECT_TRUE(answered);
    auto* none = Add<BetaModule>(7);  // made after the container: not collected
    none->noInitializer = true;
    answered = false;
    Container().Init(7, 7, [&] { answered = true; });
    EXPECT_TRUE(answered);
}

TEST_F(ModuleContainerTest, NonBlockingInitSetsApartAModuleWithoutInitializer) {
    auto* none = Add<AlphaModule>(0);
    none->noInitializer = true;
    bool answered = false;
    Container().Init(0, 0, [&] { answered = true; });
    // The only module in the range has no initializer, so no task is left to wait for and the
    // answer comes without a tick.
    EXPECT_TRUE(answered);
    EXPECT_TRUE(Log().Contains(engine::LogChannel::Error, "failed to retrieve initializer for module AlphaModule"));
    EXPECT_EQ(Container().Get<AlphaModule>(), nullptr);
    EXPECT_EQ(none->initializers, 1);
}

// --- start and stop ------------------------------------------------------------------

TEST_F(ModuleContainerTest, StartStartsTheInitialisedModulesOnceInTheirOrderAndGoesOnAfterAnError) {
    // Beta is added first but waits a frame, while Alpha waits none. The start order below is
    // therefore that of finishing, not of adding.
    auto* b = Add<BetaModule>(0);
    b->frames = 1;
    auto* a = Add<AlphaModule>(0);
    a->throwOnStart = true;
    auto* failed = Add<GammaModule>(0);
    failed->scripted = Plan{TaskEnding::Cancelled};
    Add<DeltaModule>(4);  // never initialised
    Container().Init(0, 0, [] {});
    Tick(3);  // Alpha finishes first, then Beta
    // Drops the init entries, so that the comparison below sees only starts.
    journal->clear();

    Container().Start();
    EXPECT_EQ(*journal, (std::vector<std::string>{"start AlphaModule", "start BetaModule"}));
    // The text after the module name is the exception's own message; the error is caught per
    // module, which is why Beta is still started.
    EXPECT_TRUE(Log().Contains(engine::LogChannel::Error, "failed to initialize module AlphaModule:cannot start"));
    EXPECT_TRUE(Logged("starting module BetaModule"));
    Container().Start();
    EXPECT_TRUE(Log().Contains(engine::LogChannel::Warning, "Start called twice!"));
    // One start each: the second Start only warned, and the module that threw was not tried again.
    EXPECT_EQ(a->starts + b->starts, 2);
    EXPECT_EQ(failed->starts, 0);
}

TEST_F(ModuleContainerTest, StopRunsOnceAfterStartStoppingThenTerminatingEachModule) {
    Add<AlphaModule>(0);
    Add<BetaModule>(0);
    Container().Init(0, 0);
    // A Stop before Start only warns and does not use up the one real stop, which still works
    // after Start below.
    Container().Stop();
    EXPECT_TRUE(Log().Contains(engine::LogChannel::Warning, "Stop called before Start!"));
    Container().Start();
    journal->clear();
    Container().Stop();
    // Each module is stopped and terminated before the next one is touched, instead of all being
    // stopped first.
    EXPECT_EQ(*journal, (std::vector<std::string>{"stop AlphaModule", "terminate AlphaModule", "stop BetaModule",
                                                  "terminate BetaModule"}));
    EXPECT_TRUE(Logged("stopping and terminating module AlphaModule"));
    Container().Stop();
    EXPECT_TRUE(Log().Contains(engine::LogChannel::Warning, "Stop called twice!"));
    EXPECT_EQ(journal->size(), 4u);
}

// --- lookups -------------------------------------------------------------------------

TEST_F(ModuleContainerTest, ALookupAfterStartInitialisesStartsAndKeepsTheModule) {
    // Stage 3 is outside the Init below, so Beta is still uninitialised when the lookup asks for
    // it.
    auto* later = Add<BetaModule>(3);
    Add<AlphaModule>(0);
    Container().Init(0, 0);
    Container().Start();
    journal->clear();

    // The container has already started, so the lookup must also start the module; no later Start
    // would do it.
    auto found = Container().Get<BetaModule>();
    EXPECT_EQ(found.get(), later);
    EXPECT_EQ(*journal, (std::vector<std::string>{"init BetaModule", "start BetaModule"}));
    EXPECT_LT(LineIndex("successfully initialized module BetaModule"), LineIndex("starting module BetaModule"));
    // The second lookup returns the module already held, which the counts of 1 below confirm.
    EXPECT_EQ(Container().Get<BetaModule>(), found);
    EXPECT_EQ(later->initializers, 1);
    EXPECT_EQ(later->starts, 1);
    // Now initialised, the stage of 3 finds nothing left to do.
    Container().Init(3, 3);
    EXPECT_EQ(later->initializers, 1);
}

TEST_F(ModuleContainerTest, ALookupBeforeStartInitialisesAndLeavesTheStartToStart) {
    auto* a = Add<AlphaModule>(0);
    auto found = Container().Get<AlphaModule>();
    EXPECT_EQ(found.get(), a);
    // Before Start the lookup only initialises. The module then waits with the others and is
    // started once by Start.
    EXPECT_EQ(a->starts, 0);
    Container().Start();
    EXPECT_EQ(a->starts, 1);
}

TEST_F(ModuleContainerTest, LookupsGoByTheExactClass) {
    Add<AlphaModule>(0);
    // AlphaModule derives from both TestModule and Module, yet asking for a base finds nothing.
    EXPECT_EQ(Container().Get<TestModule>(), nullptr);
    EXPECT_EQ(Container().Get<Module>(), nullptr);
    EXPECT_EQ(Container().Get<BetaModule>(), nullptr);
    std::vector<TaskEnding> endings;
    // The callback form reports an unknown class as Cancelled with a null module, and does so
    // inside the call, since no frame is ticked before the check.
    Container().Get<Module>([&](TaskEnding e, std::shared_ptr<Module> m) {
        endings.push_back(e);
        EXPECT_EQ(m, nullptr);
    });
    EXPECT_EQ(endings, std::vector<TaskEnding>{TaskEnding::Cancelled});
    EXPECT_NE(Container().Get<AlphaModule>(), nullptr);
}

TEST_F(ModuleContainerTest, ASynchronousLookupThatFailsSetsTheModuleApart) {
    auto* late = Add<AlphaModule>(0);
    late->scripted = Plan{TaskEnding::Timeout};
    auto* none = Add<BetaModule>(0);
    none->noInitializer = true;
    EXPECT_EQ(Container().Get<AlphaModule>(), nullptr);
    EXPECT_TRUE(Logged("failed to initialize module AlphaModule"));
    EXPECT_EQ(Container().Get<BetaModule>(), nullptr);
    EXPECT_TRUE(Logged("unable to retrieve initializer for module BetaModule failed"));
    // Start and a pass over the full stage range must both skip the failed modules. The sum of 2
    // below means one attempt for each.
    Container().Start();
    Container().Init(INT_MIN, INT_MAX);
    EXPECT_EQ(Container().Get<AlphaModule>(), nullptr);
    EXPECT_EQ(late->initializers + none->initializers, 2);
    EXPECT_EQ(late->starts, 0);
}

// Records the answers of callback lookups together with the frame each arrived in. The handlers
// keep a pointer to this object, so it has to outlive the lookups it is handed to.
struct Got {
    std::vector<std::pair<TaskEnding, std::shared_ptr<IModule>>> calls;
    std::vector<std::int64_t> frames;
    template <class M>
    std::function<void(TaskEnding, std::shared_ptr<M>)> Handler() {
        return [this](TaskEnding e, std::shared_ptr<M> m) {
            // Stored as IModule so that lookups of different classes can share one list; a null
            // module stays null through the cast.
            calls.emplace_back(e, std::dynamic_pointer_cast<IModule>(m));
            frames.push_back(engine::Engine::Instance().frame());
        };
    }
};

TEST_F(ModuleContainerTest, AnAsyncLookupWaitsForTheInitializerAndSharesItWithLaterLookups) {
    auto* slow = Add<AlphaModule>(0);
    slow->frames = 2;
    // Started while nothing is initialised yet, so the later start of Alpha can come only from the
    // lookup.
    Container().Start();
    Got first, second;
    const auto start = Frame();
    Container().Get<AlphaModule>(first.Handler<AlphaModule>());
    Container().Get<AlphaModule>(second.Handler<AlphaModule>());  // joins the running initializer
    // A synchronous lookup meanwhile is refused.
    EXPECT_EQ(Container().Get<AlphaModule>(), nullptr);
    EXPECT_TRUE(Log().Contains(engine::LogChannel::Error,
                               "module AlphaModule is initializing and cannot be retrieved at the moment"));
    EXPECT_TRUE(first.calls.empty());

    Tick(3);
    ASSERT_EQ(first.calls.size(), 1u);
    ASSERT_EQ(second.calls.size(), 1u);
    // Both waiters get the same module from one initializer run, as the count of 1 below shows.
    EXPECT_EQ(first.calls[0], std::make_pair(TaskEnding::Done, Held(slow)));
    EXPECT_EQ(second.calls[0], std::make_pair(TaskEnding::Done, Held(slow)));
    // The answer arrives in the frame where the 2-frame wait ends, one frame before the ticking
    // stops.
    EXPECT_EQ(first.frames[0], start + 2);
    EXPECT_EQ(slow->initializers, 1);
    EXPECT_EQ(slow->starts, 1);  // the container had started
    EXPECT_EQ(*journal, (std::vector<std::string>{"init AlphaModule", "start AlphaModule"}));

    Got third;
    Container().Get<AlphaModule>(third.Handler<AlphaModule>());
    // The module is now held, so the callback is answered at once and no further tick is needed.
    ASSERT_EQ(third.calls.size(), 1u);  // inside the call
    EXPECT_EQ(third.calls[0].first, TaskEnding::Done);
}

TEST_F(ModuleContainerTest, AnAsyncLookupThatFailsHandsOutNoModuleToAnyWaiter) {
    auto* late = Add<AlphaModule>(0);
    // The 2-frame delay leaves time for the second lookup to join before the failure is known.
    late->scripted = Plan{TaskEnding::Timeout, 2};
    Got first, second;
    Container().Get<AlphaModule>(first.Handler<AlphaModule>());
    Container().Get<AlphaModule>(second.Handler<AlphaModule>());
    Tick(3);
    ASSERT_EQ(first.calls.size(), 1u);
    ASSERT_EQ(second.calls.size(), 1u);
    EXPECT_EQ(first.calls[0], std::make_pair(TaskEnding::Timeout, std::shared_ptr<IModule>()));
    EXPECT_EQ(second.calls[0], std::make_pair(TaskEnding::Timeout, std::shared_ptr<IModule>()));
    EXPECT_TRUE(Logged("failed to initialize module AlphaModule"));
    Got third;
    Container().Get<AlphaModule>(third.Handler<AlphaModule>());
    // Waiters on the running initializer hear its real ending, Timeout. A lookup made after the
    // failure gets Cancelled, because the module is no longer available.
    EXPECT_EQ(third.calls[0], std::make_pair(TaskEnding::Cancelled, std::shared_ptr<IModule>()));
}

TEST_F(ModuleContainerTest, AnAsyncLookupOfAModuleWithoutInitializerAnswersCancelled) {
    auto* none = Add<AlphaModule>(0);
    none->noInitializer = true;
    Got got;
    Container().Get<AlphaModule>(got.Handler<AlphaModule>());
    ASSERT_EQ(got.calls.size(), 1u);
    // Without an initializer there is no task ending to pass on, so the lookup itself answers
    // Cancelled, within the call.
    EXPECT_EQ(got.calls[0], std::make_pair(TaskEnding::Cancelled, std::shared_ptr<IModule>()));
    EXPECT_TRUE(Logged("unable to retrieve initializer for module AlphaModule failed"));
    EXPECT_EQ(Container().Get<AlphaModule>(), nullptr);
    EXPECT_EQ(none->initializers, 1);
}

TEST_F(ModuleContainerTest, AStageReachingAModuleALookupIsInitialisingWaitsForItInsteadOfStartingItAgain) {
    auto* slow = Add<AlphaModule>(0);
    slow->frames = 3;
    auto* other = Add<BetaModule>(0);
    Got got;
    // The lookup comes first and starts Alpha's initializer, so the stage Init below meets a
    // module that is already under way.
    Container().Get<AlphaModule>(got.Handler<AlphaModule>());
    bool answered = false;
    Container().Init(0, 0, [&] { answered = true; });
    Tick(2);
    // Beta is done by now, but Alpha still has part of its 3 frames to go, so the stage may not
    // answer yet.
    EXPECT_FALSE(answered);
    Tick(3);
    EXPECT_TRUE(answered);
    EXPECT_EQ(slow->initializers, 1);
    EXPECT_EQ(got.calls.size(), 1u);
    // Beta waits no frames and is placed first, although Alpha was added and begun before it.
    EXPECT_EQ(Container().Modules(), (std::vector<std::shared_ptr<IModule>>{Held(other), Held(slow)}));

    // The blocking form leaves it to the lookup as well.
    auto* slower = Add<GammaModule>(1);
    slower->frames = 2;
    // Gamma was added after the first container had collected its modules, so a new one is needed
    // to see it.
    container.reset();
    Container().Get<GammaModule>([](TaskEnding, std::shared_ptr<GammaModule>) {});
    Container().Init(1, 1);
    // A blocking Init cannot wait for a routine that needs frames to pass, so it returns and the
    // lookup finishes the module during the ticks below.
    EXPECT_EQ(slower->initializers, 1);
    Tick(3);
    EXPECT_NE(Container().Get<GammaModule>(), nullptr);
}

// --- collecting ----------------------------------------------------------------------

TEST_F(ModuleContainerTest, ModulesAreCollectedFromTheKernelAndItsActiveDescendantsOnly) {
    // One child stays active and the other is switched off before the container is first built,
    // which is when activity matters for collecting.
    auto* child = engine::SceneObject::Create("Child", &KernelObject().transform());
    auto* hidden = engine::SceneObject::Create("Hidden", &KernelObject().transform());
    Add<AlphaModule>(0);
    Add<BetaModule>(0, child);
    Add<GammaModule>(0, hidden);
    hidden->SetActive(false);
    Container().Init(0, 0);
    EXPECT_NE(Container().Get<AlphaModule>(), nullptr);
    EXPECT_NE(Container().Get<BetaModule>(), nullptr);
    EXPECT_EQ(Container().Get<GammaModule>(), nullptr);
    // The factory and resolver given at construction can be reached through the container, as
    // modules receive only the container when asked for an initializer.
    EXPECT_EQ(Container().TaskFactory().NullTask()->Handle(), TaskEnding::Done);
    EXPECT_EQ(&Container().ServiceResolver(), resolver.get());
}

TEST_F(ModuleContainerTest, TwoModulesOfOneClassCannotBeHeld) {
    Add<AlphaModule>(0);
    // A different stage and a different object do not help: the clash is about the class alone,
    // and it is raised while the container is being built.
    Add<AlphaModule>(1, engine::SceneObject::Create("Child", &KernelObject().transform()));
    EXPECT_THROW(ModuleContainer(Kernel(), *resolver), AssertionFailedException);
}

TEST_F(ModuleContainerTest, AModuleInitializerRunsOnTheModulesOwnObject) {
    auto* child = engine::SceneObject::Create("Child", &KernelObject().transform());
    auto* module = Add<AlphaModule>(0, child);
    module->frames = 5;
    // The non-blocking form leaves the 5-frame wait running, so the object can be switched off
    // halfway through.
    Container().Init(0, 0, [] {});
    child->SetActive(false);  // its routines stop with it: the task never reports
    Tick(10);
    // Ten frames would be enough for the wait of 5 had the routine run on the kernel, which stays
    // active. The empty list shows that it belongs to the child.
    EXPECT_TRUE(Container().Modules().empty());
}

}  // namespace
}  // namespace Zintar

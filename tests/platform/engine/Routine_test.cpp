/*
 * Checks how the engine runs routines, whether they are coroutines that co_yield waits or plain
 * IRoutine classes, when started on a Host and advanced frame by frame. Routines append
 * "what@frame:phase" lines to a shared Journal, so comparing the journal checks order and timing
 * together. StartCoroutine runs the first step at once, and later steps need ticks from Frames or
 * Engine::Tick. Handles report how a routine ended: finished, stopped or failed. Shared-pointer
 * use counts show when a coroutine's frame is released.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "EngineTestSupport.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

using namespace engine;
using enginetest::Frames;
using enginetest::Host;
using enginetest::Journal;

namespace {

std::string Phase() { return ToString(Engine::Instance().phase()); }
// Reads the frame and phase at the moment of the call, so it has to be called inside the routine
// body. A second step in frame 1 gives "s2@1:Routines".
std::string Stamp(const std::string& what) {
    return what + "@" + std::to_string(Engine::Instance().frame()) + ":" + Phase();
}

// Logs each step with the frame and phase it ran in; yields null between steps.
Routine Steps(std::shared_ptr<Journal> journal, std::string name, int steps) {
    // The parameters are taken by value, so the coroutine frame owns its copies and can outlive
    // the caller's variables.
    for (int i = 1; i <= steps; ++i) {
        journal->Add(Stamp(name + std::to_string(i)));
        // No yield follows the last step, so the routine ends in the same step that logs it. With
        // steps = 1 it is finished before StartCoroutine returns; with 3 it needs two more frames.
        if (i < steps) co_yield nullptr;
    }
}

Routine Yielding(std::shared_ptr<Journal> journal, std::string name, YieldInstruction wait) {
    journal->Add(Stamp(name + " yields"));
    co_yield wait;
    journal->Add(Stamp(name + " resumed"));
}

// A routine as a plain class: yields null `count` times, then ends.
class CountDown final : public IRoutine {
public:
    // The counter may be null. Otherwise it belongs to the caller and must outlive the routine.
    explicit CountDown(int count, int* steps = nullptr) : left_(count), steps_(steps) {}
    bool MoveNext() override {
        // Counts calls, not yields, so the final call that returns false is included: a count of 2
        // leaves the counter at 3.
        if (steps_) ++*steps_;
        // Compares the old value, then decrements. A count of 2 answers true, true, false, and
        // further calls stay false as the value goes below zero.
        return left_-- > 0;
    }
    const YieldInstruction& Current() const override { return current_; }

private:
    int left_;
    int* steps_;
    YieldInstruction current_;
};

// A combinator with explicit state: steps every inner routine once per step until all have ended.
class Parallel final : public IRoutine {
public:
    explicit Parallel(std::vector<Routine> routines) : routines_(std::move(routines)) {}
    bool MoveNext() override {
        // The survivors move to a new vector in their old order, which avoids erasing while
        // iterating. Ended routines stay behind and are destroyed by the assignment below.
        std::vector<Routine> next;
        for (auto& r : routines_)
            if (r.MoveNext()) next.push_back(std::move(r));
        routines_ = std::move(next);
        // Becomes false in the very step in which the last inner routine ends, so the combinator
        // costs no extra frame.
        return !routines_.empty();
    }
    // Yields the default instruction whatever the inner routines yield. Their own waits are not
    // honoured: each is stepped again on the next step.
    const YieldInstruction& Current() const override { return current_; }

private:
    std::vector<Routine> routines_;
    YieldInstruction current_;
};

// GoogleTest builds a new fixture object for each test, so the journal starts empty and the host
// is new. The scene owns the host; the raw pointer must not be deleted here.
struct RoutineTest : ::testing::Test {
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    Host* host = SceneObject::Create("host")->AddComponent<Host>();
    std::vector<std::string>& lines() { return journal->lines; }
};

}  // namespace

TEST_F(RoutineTest, TheFirstStepRunsInsideStartAndLaterOnesOncePerFrameInTheRoutinesPhase) {
    auto handle = host->StartCoroutine(Steps(journal, "s", 3));
    // No tick has happened yet, hence frame 0 and the Idle phase.
    EXPECT_EQ(lines(), std::vector<std::string>{"s1@0:Idle"});
    EXPECT_TRUE(handle.isRunning());
    // The third frame is one more than the routine needs, and shows that nothing is logged after
    // the end.
    Frames(3);
    EXPECT_EQ(lines(), (std::vector<std::string>{"s1@0:Idle", "s2@1:Routines", "s3@2:Routines"}));
    EXPECT_EQ(handle.status(), RoutineStatus::Finished);
    EXPECT_EQ(Engine::Instance().RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, ANullYieldFromAnUpdateResumesInTheNextFrameNotLaterInTheSame) {
    class Starter : public Component {
    public:
        std::function<void()> onFirstUpdate;
        void OnUpdate() override {
            // The callback is cleared before it is called, so it runs in the first update only.
            if (onFirstUpdate) std::exchange(onFirstUpdate, nullptr)();
        }
    };
    auto* starter = host->sceneObject().AddComponent<Starter>();
    // Capturing locals by reference works because the callback runs within Frames below, while
    // they still exist.
    starter->onFirstUpdate = [&] { starter->StartCoroutine(Steps(journal, "u", 2)); };
    Frames(2);
    EXPECT_EQ(lines(), (std::vector<std::string>{"u1@1:Update", "u2@2:Routines"}));
}

TEST_F(RoutineTest, OneRoutineTypeIsSteppedByHandCombinedAndScheduled) {
    // By hand, to the end at once, reading what each step yields.
    Routine byHand = Yielding(journal, "h", WaitForSeconds{2});
    // Stepping by hand does not wait: the caller sees the two-second instruction and may go on
    // immediately.
    ASSERT_TRUE(byHand.MoveNext());
    ASSERT_TRUE(byHand.Current().Is<WaitForSeconds>());
    EXPECT_EQ(byHand.Current().Get<WaitForSeconds>().seconds, 2);
    EXPECT_FALSE(byHand.MoveNext());
    // Stepping an ended routine again is allowed and keeps answering false; its current
    // instruction then reads as null.
    EXPECT_FALSE(byHand.MoveNext());
    EXPECT_TRUE(byHand.Current().IsNull());

    // Combined: coroutines and plain classes inside a plain combinator, scheduled by the engine.
    int steps = 0;
    std::vector<Routine> inner;
    inner.push_back(Steps(journal, "a", 1));
    inner.push_back(Routine::Make<CountDown>(2, &steps));
    inner.push_back(Steps(journal, "b", 3));
    auto handle = host->StartCoroutine(Routine::Make<Parallel>(std::move(inner)));
    // The first step already ran inside StartCoroutine: "a" ended there, the count-down made its
    // first call, and "b" logged b1.
    EXPECT_EQ(steps, 1);
    Frames(1);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(handle.isRunning());
    Frames(1);
    EXPECT_EQ(steps, 3);  // the count-down has ended; "b" ends in this step too
    EXPECT_EQ(handle.status(), RoutineStatus::Finished);
    EXPECT_EQ(journal->Count("b3@2:Routines"), 1u);

    // An empty routine steps like one that has ended, but scheduling it is refused with an
    // exception.
    Routine empty;
    EXPECT_FALSE(empty.MoveNext());
    EXPECT_THROW(host->StartCoroutine(Routine()), std::invalid_argument);
    Routine coroutine = Steps(journal, "r", 2);
    // A coroutine body cannot be rewound, so Reset reports that instead of doing nothing.
    EXPECT_THROW(coroutine.Reset(), NotSupportedError);
}

namespace {
struct TimedCase {
    const char* name;
    float timeScale;
    YieldInstruction wait;
    int resumesAtFrame;  // 0: not within 20 frames
};
}  // namespace

TEST_F(RoutineTest, TimedWaitsCountGameOrRealTimeUnderTheTimeScale) {
    // Each tick is 0.25 s. One game second takes 4 frames at scale 1 and 8 at scale 0.5 (0.125 s
    // each), and does not pass at scale 0. Real time ignores the scale, so it takes 4 frames. A
    // wait of 0 s still costs one frame. These steps are exact in binary, so the sums reach 1
    // without rounding error.
    const TimedCase cases[] = {
        {"game 1s at scale 1", 1.0f, WaitForSeconds{1}, 4},
        {"game 1s at scale 0.5", 0.5f, WaitForSeconds{1}, 8},
        {"game 1s at scale 0", 0.0f, WaitForSeconds{1}, 0},
        {"real 1s at scale 0.5", 0.5f, WaitForSecondsRealtime{1}, 4},
        {"real 1s at scale 0", 0.0f, WaitForSecondsRealtime{1}, 4},
        {"game 0s", 1.0f, WaitForSeconds{0}, 1},
    };
    for (const auto& c : cases) {
        // Each case needs its own clock and frame count. The reset comes before the scale is set,
        // and a new host is made because the fixture's host was created before the reset.
        Engine::ResetForTests();
        Time::ResetForTests();
        Time::SetTimeScale(c.timeScale);
        auto* h = SceneObject::Create("h")->AddComponent<Host>();
        auto handle = h->StartCoroutine(Yielding(journal, "w", c.wait));
        // Zero means "not resumed yet" and keeps the loop going; it is also the expected value for
        // a wait that outlasts all 20 frames.
        int resumed = 0;
        for (int frame = 1; frame <= 20 && !resumed; ++frame) {
            Engine::Instance().Tick(0.25f);
            if (handle.isDone()) resumed = frame;
        }
        EXPECT_EQ(resumed, c.resumesAtFrame) << c.name;
    }
}

TEST_F(RoutineTest, EndOfFrameWaitsResumeInTheSameFrameWhenYieldedBeforeIt) {
    class Starter : public Component {
    public:
        std::shared_ptr<Journal> journal;
        bool done = false;
        void OnUpdate() override {
            // The exchange returns the previous flag, so only the first update gets past this
            // line.
            if (std::exchange(done, true)) return;
            StartCoroutine(Twice(journal));
        }
        // Static and given the journal by value, so the coroutine does not depend on the component
        // through this.
        static Routine Twice(std::shared_ptr<Journal> journal) {
            journal->Add(Stamp("first"));
            co_yield WaitForEndOfFrame{};
            journal->Add(Stamp("second"));
            co_yield WaitForEndOfFrame{};  // yielded in the end-of-frame phase: the next frame's
            journal->Add(Stamp("third"));
        }
    };
    // The journal must be set before the first tick, because the first update hands it to the
    // routine.
    host->sceneObject().AddComponent<Starter>()->journal = journal;
    host->StartCoroutine(Yielding(journal, "outside", WaitForEndOfFrame{}));
    Frames(3);
    // Both routines wait for the end of frame 1, and the one that yielded first resumes first. The
    // third tick adds no line.
    EXPECT_EQ(lines(), (std::vector<std::string>{"outside yields@0:Idle", "first@1:Update", "outside resumed@1:EndOfFrame",
                                                 "second@1:EndOfFrame", "third@2:EndOfFrame"}));
}

TEST_F(RoutineTest, AWaiterResumesInTheSamePhaseAsTheRoutineItWaitsOnEnds) {
    // Started first, so its turn comes before the child's in each frame.
    auto child = RoutineHandle();
    // The parent starts before the child exists, so it reads the child's handle through this
    // shared object once the test has filled it in.
    struct Shared {
        RoutineHandle child;
    };
    auto shared = std::make_shared<Shared>();
    // The lambda captures nothing and takes its data as parameters. Captures live in the closure,
    // a temporary destroyed after this statement, while parameters are copied into the coroutine
    // frame.
    auto parent = host->StartCoroutine([](std::shared_ptr<Journal> j, std::shared_ptr<Shared> s) -> Routine {
        co_yield nullptr;  // lets the test start the child
        j->Add(Stamp("parent waits"));
        co_yield s->child;
        j->Add(Stamp("parent resumed"));
    }(journal, shared));
    shared->child = host->StartCoroutine(Steps(journal, "c", 3));
    Frames(4);
    // In frame 2 the parent's turn comes before c3 ends the child, yet it resumes in that same
    // Routines phase instead of in frame 3.
    EXPECT_EQ(lines(), (std::vector<std::string>{"c1@0:Idle", "parent waits@1:Routines", "c2@1:Routines",
                                                 "c3@2:Routines", "parent resumed@2:Routines"}));
    EXPECT_TRUE(parent.isDone());

    // Yielding a routine that has already ended resumes at the next frame.
    journal->lines.clear();
    // Four frames have passed, so the yield is stamped with frame 4 and the resume with frame 5.
    host->StartCoroutine(Yielding(journal, "late", shared->child));
    Frames(1);
    EXPECT_EQ(lines(), (std::vector<std::string>{"late yields@4:Idle", "late resumed@5:Routines"}));
    // An empty handle counts as ended.
    EXPECT_TRUE(RoutineHandle().isDone());
    (void)child;
}

TEST_F(RoutineTest, AsyncOperationsAndCustomInstructionsResumeOnceDone) {
    auto op = std::make_shared<AsyncOperation>();
    int completions = 0;
    op->OnCompleted([&](AsyncOperation& o) {
        EXPECT_TRUE(o.isDone());
        ++completions;
    });
    auto handle = host->StartCoroutine(Yielding(journal, "op", op));
    Frames(2);
    op->SetProgress(0.5f);
    EXPECT_FLOAT_EQ(op->progress(), 0.5f);
    // Progress is clamped to 1, but full progress is not completion: the routine goes on waiting
    // until Complete is called.
    op->SetProgress(7);
    EXPECT_FLOAT_EQ(op->progress(), 1);
    EXPECT_TRUE(handle.isRunning());
    op->Complete();
    // A second Complete has no effect, so the callback count stays at 1.
    op->Complete();
    EXPECT_EQ(completions, 1);
    op->OnCompleted([&](AsyncOperation&) { ++completions; });  // already done: at once
    EXPECT_EQ(completions, 2);
    op->SetProgress(0.2f);  // ignored once done
    EXPECT_FLOAT_EQ(op->progress(), 1);
    // The operation completed between frames, so the waiter resumes in the next Routines phase, in
    // frame 3.
    Frames(1);
    EXPECT_TRUE(handle.isDone());
    EXPECT_EQ(journal->Count("op resumed@3:Routines"), 1u);

    struct Until : CustomYieldInstruction {
        int* counter;
        explicit Until(int* c) : counter(c) {}
        // The method is const, so it counts through a pointer. Calls 1 and 2 keep waiting and call
        // 3 ends the wait.
        bool keepWaiting() const override { return ++*counter < 3; }
    };
    int checks = 0;
    auto custom = host->StartCoroutine(Yielding(journal, "custom", std::make_shared<Until>(&checks)));
    // The condition is checked once a frame and not at the yield itself; a check at the start
    // would end the wait within these two frames.
    Frames(2);
    EXPECT_TRUE(custom.isRunning());
    Frames(1);
    EXPECT_TRUE(custom.isDone());
    EXPECT_EQ(checks, 3);
}

TEST_F(RoutineTest, StoppedRoutinesAreNotSteppedAgainAndReleaseTheirFrames) {
    // Serves two purposes: the value counts steps over both routines, and the use count shows how
    // many coroutine frames still hold a copy.
    auto token = std::make_shared<int>(0);
    auto holder = [](std::shared_ptr<int> t) -> Routine {
        while (true) {
            ++*t;
            co_yield nullptr;
        }
    };
    auto a = host->StartCoroutine(holder(token));
    auto b = host->StartCoroutine(holder(token));
    EXPECT_EQ(*token, 2);
    // One reference is the test's own and one belongs to each of the two frames.
    EXPECT_EQ(token.use_count(), 3);
    host->StopCoroutine(a);
    EXPECT_EQ(a.status(), RoutineStatus::Stopped);
    EXPECT_EQ(token.use_count(), 2);  // the stopped frame is gone
    Frames(2);
    EXPECT_EQ(*token, 4);  // only b ran
    auto* other = SceneObject::Create("other")->AddComponent<Host>();
    // Stopping works only through the component that started the routine, so the request through
    // another host changes nothing.
    other->StopCoroutine(b);  // not its routine: nothing
    EXPECT_TRUE(b.isRunning());
    host->StopAllCoroutines();
    EXPECT_TRUE(b.isDone());
    EXPECT_EQ(token.use_count(), 1);

    // A routine may stop itself from inside its own step.
    struct Self {
        Host* host;
        RoutineHandle handle;
    };
    // The handle is known only after StartCoroutine returns, so the routine yields once before it
    // uses it.
    auto self = std::make_shared<Self>(Self{host, {}});
    self->handle = host->StartCoroutine([](std::shared_ptr<Self> s, std::shared_ptr<Journal> j) -> Routine {
        co_yield nullptr;
        s->host->StopCoroutine(s->handle);
        j->Add("after stop");  // the current step still finishes
        co_yield nullptr;
        j->Add("never");
    }(self, journal));
    Frames(3);
    EXPECT_EQ(lines(), std::vector<std::string>{"after stop"});
    // Stopping from inside is recorded as Stopped, although the step ran on to its next yield.
    EXPECT_EQ(self->handle.status(), RoutineStatus::Stopped);
}

TEST_F(RoutineTest, DestroyingOrDeactivatingTheHostStopsItsRoutinesDisablingDoesNot) {
    auto ticks = std::make_shared<int>(0);
    auto forever = [](std::shared_ptr<int> t) -> Routine {
        while (true) {
            ++*t;
            co_yield nullptr;
        }
    };
    // Disabling blocks neither the start nor the stepping: one step runs in the start and one in
    // the frame, giving 2.
    host->SetEnabled(false);
    auto onDisabled = host->StartCoroutine(forever(ticks));
    Frames(1);
    EXPECT_EQ(*ticks, 2);
    host->SetEnabled(true);

    host->sceneObject().SetActive(false);
    EXPECT_EQ(onDisabled.status(), RoutineStatus::Stopped);
    host->sceneObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(*ticks, 2);  // not restarted

    // On an inactive object nothing starts.
    LogCapture log;
    host->sceneObject().SetActive(false);
    auto refused = host->StartCoroutine(forever(ticks));
    // The refusal shows in the handle's status and the error log, not as an exception, and the
    // body does not run at all.
    EXPECT_EQ(refused.status(), RoutineStatus::Stopped);
    EXPECT_EQ(*ticks, 2);
    EXPECT_TRUE(log.Contains(LogChannel::Error, "inactive"));
    host->sceneObject().SetActive(true);

    // Destroy: the routine keeps running until the destroy takes effect at the frame's end.
    auto beforeDestroy = host->StartCoroutine(forever(ticks));
    Destroy(&host->sceneObject());
    EXPECT_TRUE(beforeDestroy.isRunning());
    Frames(1);
    EXPECT_EQ(beforeDestroy.status(), RoutineStatus::Stopped);
    // The count was 2; the start adds one step and the frame in which the destroy takes effect
    // adds another.
    EXPECT_EQ(*ticks, 4);
    EXPECT_EQ(ticks.use_count(), 1);

    auto* second = SceneObject::Create("second")->AddComponent<Host>();
    auto onComponent = second->StartCoroutine(forever(ticks));
    // Destroying just the component is enough, and its routine stops without a tick.
    DestroyImmediate(second);
    EXPECT_EQ(onComponent.status(), RoutineStatus::Stopped);
}

TEST_F(RoutineTest, AThrowingStepEndsOnlyItsRoutineAndIsLogged) {
    LogCapture log;
    auto failing = [](int failAt) -> Routine {
        for (int i = 1;; ++i) {
            // Steps count from 1, so failing(1) throws inside StartCoroutine and failing(3) throws
            // in frame 2.
            if (i == failAt) throw std::runtime_error("step " + std::to_string(i) + " failed");
            co_yield nullptr;
        }
    };
    RoutineHandle atOnce;
    EXPECT_NO_THROW(atOnce = host->StartCoroutine(failing(1)));
    EXPECT_EQ(atOnce.status(), RoutineStatus::Failed);
    auto later = host->StartCoroutine(failing(3));
    // Started after the failing routine, it still has to reach its fifth step in frame 4, which
    // shows that the failure does not disturb its neighbours.
    auto healthy = host->StartCoroutine(Steps(journal, "ok", 5));
    Frames(4);
    EXPECT_EQ(later.status(), RoutineStatus::Failed);
    EXPECT_EQ(healthy.status(), RoutineStatus::Finished);
    EXPECT_EQ(journal->Count("ok5@4:Routines"), 1u);
    EXPECT_TRUE(log.Contains(LogChannel::Error, "step 1 failed"));
    EXPECT_TRUE(log.Contains(LogChannel::Error, "step 3 failed"));
    EXPECT_TRUE(log.Contains(LogChannel::Error, "routine on 'host'"));
    // One error line for each failed routine, not one for each later frame.
    EXPECT_EQ(log.Lines(LogChannel::Error).size(), 2u);

    // By hand, the exception reaches the caller and the coroutine is over.
    Routine byHand = failing(1);
    // Outside the engine nothing catches the exception for the caller, and the coroutine then
    // steps as ended.
    EXPECT_THROW(byHand.MoveNext(), std::runtime_error);
    EXPECT_FALSE(byHand.MoveNext());
}

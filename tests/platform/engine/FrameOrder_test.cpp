/*
 * Drives the engine with Tick or RunRealtime and checks what runs in which phase of a frame, in
 * which order and how often. Many tests let components, routines and hooks write into one journal,
 * often with the current phase appended, and compare it with an expected list. The engine instance
 * and the clock are shared state, so the absolute frame numbers hold only when both start a test
 * at zero. Two runner tests replace the wall clock with a stepped one, which makes their frame
 * counts exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <stdexcept>

#include "EngineTestSupport.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

using namespace engine;
using enginetest::Frames;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

// Reads the phase at the moment of the call, so the hooks must call it from inside their callbacks
// to record when they ran.
std::string Phase() { return ToString(Engine::Instance().phase()); }

// The parameters are taken by value because the coroutine lives on after the call that made it. It
// writes only after a yield, so the phase in each line is the one the wait resumes in: Routines
// for null, EndOfFrame for WaitForEndOfFrame.
Routine EveryFrame(std::shared_ptr<Journal> journal, YieldInstruction wait, std::string name) {
    while (true) {
        co_yield wait;
        journal->Add(name + "@" + ToString(Engine::Instance().phase()));
    }
}

}  // namespace

TEST(EngineFrame, PhasesRunInTheirFixedOrder) {
    auto journal = std::make_shared<Journal>();
    // With the fixed step equal to the tick below, the frame holds exactly one fixed step and the
    // expected list has one line for each fixed receiver.
    Time::SetFixedDeltaTime(0.1f);
    auto* o = SceneObject::Create("o");
    auto* r = o->AddComponent<Recorder>(journal, "c");
    r->withPhase = true;
    r->withFixed = true;
    r->StartCoroutine(EveryFrame(journal, nullptr, "routine"));
    r->StartCoroutine(EveryFrame(journal, WaitForEndOfFrame{}, "eof"));
    auto& e = Engine::Instance();
    e.AddHook(FrameHook::FixedStep, [&] { journal->Add("fixedhook@" + Phase()); });
    e.AddHook(FrameHook::BeforeRoutines, [&] { journal->Add("poll@" + Phase()); });
    e.AddHook(FrameHook::Animator, [&] { journal->Add("animator@" + Phase()); });
    auto* doomed = SceneObject::Create("doomed")->AddComponent<Recorder>(journal, "d");
    doomed->withPhase = true;
    doomed->withFixed = true;
    Destroy(doomed);  // still runs through this frame
    // Drops the create and enable lines already written while the components were being added,
    // leaving only the frame's own steps.
    journal->lines.clear();

    e.Tick(0.1f);
    // Within a phase "c" comes before "d" because it was added first. The fixed-step hook follows
    // the components' fixed updates, and the poll hook comes ahead of the routines. The
    // destruction requested before the tick takes effect only after the end-of-frame routine.
    EXPECT_EQ(journal->lines,
              (std::vector<std::string>{"c:start@Starts", "d:start@Starts", "c:fixed@FixedUpdate", "d:fixed@FixedUpdate",
                                        "fixedhook@FixedUpdate", "c:update@Update", "d:update@Update", "poll@Routines",
                                        "routine@Routines", "animator@Animator", "c:late@LateUpdate",
                                        "d:late@LateUpdate", "eof@EndOfFrame", "d:disable@Destroy",
                                        "d:destroyed@Destroy"}));
    EXPECT_EQ(e.phase(), FramePhase::Idle);
    EXPECT_EQ(e.frame(), 1);
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_FLOAT_EQ(Time::time(), 0.1f);
}

TEST(EngineFrame, FixedStepsAccumulateFromScaledTime) {
    struct Case {
        float dt;
        float scale;
        int frames;
        int steps;
    };
    // The expected steps are the scaled time of all frames divided by the 0.02 fixed step: 4 x
    // 0.05 = 0.2 gives 10, and 10 x 0.02 x 0.5 = 0.1 gives 5. A frame of 0.05 is worth two and a
    // half steps, so the total is reached only if the remainder is carried into later frames.
    const Case cases[] = {
        {0.05f, 1, 4, 10},   // two steps a frame
        {0.01f, 1, 10, 5},   // one step every other frame
        {0.02f, 0.5f, 10, 5},
        {0.02f, 0, 10, 0},   // nothing while time stands still
    };
    for (const auto& c : cases) {
        // Each case needs an empty engine and a clock at zero, or the previous case's counter and
        // leftover time would still be there. The case's own settings therefore go in after both
        // resets.
        Engine::ResetForTests();
        Time::ResetForTests();
        Time::SetFixedDeltaTime(0.02f);
        Time::SetTimeScale(c.scale);
        class Counter : public Component {
        public:
            int steps = 0;
            float deltaInStep = 0;
            void OnFixedUpdate() override {
                ++steps;
                // During a fixed step the delta time reads as the fixed step, not as the frame's;
                // it is kept here for the check after the frames.
                deltaInStep = Time::deltaTime();
            }
        };
        auto* counter = SceneObject::Create("o")->AddComponent<Counter>();
        Frames(c.frames, c.dt);
        EXPECT_EQ(counter->steps, c.steps) << c.dt << " x" << c.scale;
        // Without a step the recorded delta is still its initial 0, so there is nothing to
        // compare.
        if (c.steps) {
            EXPECT_FLOAT_EQ(counter->deltaInStep, 0.02f);
        }
        EXPECT_FLOAT_EQ(Time::deltaTime(), c.dt * c.scale);  // restored after the steps
    }
}

// Each per-frame step reaches only the components whose type has it, an
// inherited one included, in the order the components were added.
TEST(EngineFrame, EachStepReachesTheComponentsWhoseTypeHasItInTheOrderAdded) {
    auto journal = std::make_shared<Journal>();
    // Overrides no frame step itself, so the plain instance tagged "none" must leave no line in
    // the journal.
    class Tagged : public Component {
    public:
        Tagged(std::shared_ptr<Journal> j, std::string t) : journal(std::move(j)), tag(std::move(t)) {}
        std::shared_ptr<Journal> journal;
        std::string tag;
        void Note(const char* step) { journal->Add(tag + ":" + step); }
    };
    class Updates : public Tagged {
    public:
        using Tagged::Tagged;
        void OnUpdate() override { Note("update"); }
    };
    // Has OnUpdate only by inheritance and adds OnLateUpdate, so its "c" must show up in both
    // phases.
    class AlsoLate : public Updates {
    public:
        using Updates::Updates;
        void OnLateUpdate() override { Note("late"); }
    };
    class LateOnly : public Tagged {
    public:
        using Tagged::Tagged;
        void OnLateUpdate() override { Note("late"); }
    };
    class FixedOnly : public Tagged {
    public:
        using Tagged::Tagged;
        void OnFixedUpdate() override { Note("fixed"); }
    };
    Time::SetFixedDeltaTime(0.1f);
    auto* first = SceneObject::Create("first");
    first->AddComponent<LateOnly>(journal, "a");
    first->AddComponent<Updates>(journal, "b");
    first->AddComponent<Tagged>(journal, "none");
    auto* second = SceneObject::Create("second");
    second->AddComponent<AlsoLate>(journal, "c");
    second->AddComponent<FixedOnly>(journal, "d");
    // Goes on the first object after the second object has its components. Its update comes after
    // "c", which shows that the order is by time of adding across the whole engine and not object
    // by object.
    first->AddComponent<Updates>(journal, "e");
    Frames(1);
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"d:fixed", "b:update", "c:update", "e:update", "a:late",
                                                        "c:late"}));
}

// The start phase goes over the waiting components in the order added: one
// that waited on an inactive object starts ahead of one added after it, one
// an OnStart adds starts in the same phase, one an earlier OnStart destroys never.
TEST(EngineFrame, StartsGoInTheOrderAddedWaitingOnesFirst) {
    auto journal = std::make_shared<Journal>();
    class Starter : public Component {
    public:
        std::function<void()> onStart;
        void OnStart() override {
            if (onStart) onStart();
        }
    };
    auto* off = SceneObject::Create("off");
    // Switched off before the component is added, so "waited" cannot start during the two frames
    // that follow.
    off->SetActive(false);
    off->AddComponent<Recorder>(journal, "waited", true);
    Frames(2);
    auto* on = SceneObject::Create("on");
    auto* starter = on->AddComponent<Starter>();
    auto* doomed = on->AddComponent<Recorder>(journal, "doomed", true);
    on->AddComponent<Recorder>(journal, "later", true);
    // Set after AddComponent, which is early enough because OnStart waits for the next frame. The
    // captured locals are still alive then, as that frame runs inside this test.
    starter->onStart = [&] {
        DestroyImmediate(doomed);
        on->AddComponent<Recorder>(journal, "added", true);
    };
    off->SetActive(true);
    journal->lines.clear();
    Frames(1);
    // Keeps only the start lines, since the same frame also writes updates and a disable. The "@"
    // in the pattern relies on the recorders being made with their phase flag on.
    const std::vector<std::string> starts = [&] {
        std::vector<std::string> out;
        for (const auto& line : journal->lines)
            if (line.find(":start@") != std::string::npos) out.push_back(line);
        return out;
    }();
    EXPECT_EQ(starts, (std::vector<std::string>{"waited:start@Starts", "later:start@Starts", "added:start@Starts"}));
    // A component added during the start phase is in time for the update phase of that same frame.
    EXPECT_EQ(journal->Count("added:update@Update"), 1u);
}

TEST(EngineFrame, HooksCanBeRemovedAndAThrowingHookIsContained) {
    LogCapture log;
    auto& e = Engine::Instance();
    int calls = 0;
    auto id = e.AddHook(FrameHook::Animator, [&] { ++calls; });
    e.AddHook(FrameHook::Animator, [] { throw std::runtime_error("animator broke"); });
    // After this frame the counting hook is removed while the throwing one stays. One call and two
    // logged errors over two frames show that throwing does not unregister a hook.
    Frames(1);
    e.RemoveHook(id);
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.Count("animator broke"), 2u);
    // The null pointer becomes an empty callback, which is refused when it is added and not when
    // the hook would run.
    EXPECT_THROW(e.AddHook(FrameHook::Animator, nullptr), std::invalid_argument);
}

TEST(EngineFrame, HooksAddedOrRemovedDuringARoundTakeEffectFromTheNextRound) {
    auto& e = Engine::Instance();
    std::vector<std::string> calls;
    // Declared before the hooks because the first callback refers to them. Both ids are filled in
    // by the time the first frame runs that callback.
    Engine::HookId later = 0, self = 0;
    std::vector<Engine::HookId> added;
    self = e.AddHook(FrameHook::BeforeRoutines, [&] {
        calls.push_back("self");
        e.RemoveHook(self);  // its callback keeps running to its end
        e.RemoveHook(later);
        // Enough new hooks to move the list while this one runs.
        for (int i = 0; i < 64; ++i) added.push_back(e.AddHook(FrameHook::BeforeRoutines, [&] { calls.push_back("new"); }));
        calls.push_back("self done");
    });
    later = e.AddHook(FrameHook::BeforeRoutines, [&] { calls.push_back("later"); });
    e.AddHook(FrameHook::Animator, [&] { calls.push_back("animator"); });
    Frames(1);
    // The hook "later" was removed before its turn, so it is skipped even in this round, while the
    // 64 new ones stay silent until the next. The running callback still reaches its last line.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "self done", "animator"}));
    calls.clear();
    // Starts at index 1 so that exactly one of the new hooks is left, and the next round writes a
    // single "new".
    for (std::size_t i = 1; i < added.size(); ++i) e.RemoveHook(added[i]);
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"new", "animator"}));
}

TEST(EngineFrame, EachFrameEndsByFlushingTheLog) {
    class CountingSink final : public ILogSink {
    public:
        void Write(LogChannel, std::string_view) override {}
        void Flush() override {
            ++flushes;
            // Stores the phase seen at the flush, so the test can tell where in the frame it
            // happened and not only how often.
            phase = Engine::Instance().phase();
        }
        int flushes = 0;
        FramePhase phase = FramePhase::Idle;
    };
    auto sink = std::make_shared<CountingSink>();
    Debug::SetSink(sink);
    Frames(3);
    EXPECT_EQ(sink->flushes, 3);
    EXPECT_EQ(sink->phase, FramePhase::Destroy);  // after the frame's work
    // Takes the sink out of the static logger again, so later tests do not write to it.
    Debug::ResetForTests();
}

TEST(EngineFrame, BadFrameTimesAndNestedFramesAreRefused) {
    auto& e = Engine::Instance();
    EXPECT_THROW(e.Tick(-0.1f), std::invalid_argument);
    EXPECT_THROW(e.Tick(std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW(e.Tick(std::numeric_limits<float>::infinity()), std::invalid_argument);
    // The refused ticks threw before counting a frame.
    EXPECT_EQ(e.frame(), 0);

    LogCapture log;
    class Nested : public Component {
        // The inner tick throws inside a component's update. That is logged like any other failing
        // step, and the outer frame still finishes and is counted once.
        void OnUpdate() override { Engine::Instance().Tick(0.1f); }
    };
    SceneObject::Create("o")->AddComponent<Nested>();
    Frames(1);
    EXPECT_TRUE(log.Contains(LogChannel::Error, "called from inside a frame"));
    EXPECT_EQ(e.frame(), 1);
    EXPECT_EQ(e.phase(), FramePhase::Idle);
}

// --- Posted actions, through a minimal dispatcher built the way the framework's is ---

namespace {

// Runs posted actions after a number of its passes; its pass is a routine
// started at creation that yields null after each pass.
class MiniDispatcher : public Component {
public:
    // The delay counts passes, the one that picks the action up included, so 1 means the very next
    // pass. It has to be at least 1, because an action fires when its countdown reaches exactly
    // zero.
    void Post(std::function<void()> action, int delay) { news_.push_back({std::move(action), delay}); }

protected:
    // Creation runs inside AddComponent on an active object, so the loop is already started when
    // the caller gets the dispatcher back.
    void OnCreate() override { StartCoroutine(Loop(this)); }

private:
    struct Entry {
        std::function<void()> action;
        int delay;
    };
    // The component outlives its routine (the routine stops when it is destroyed).
    static Routine Loop(MiniDispatcher* self) {
        while (true) {
            // New posts are moved over before the countdown, so one made in this frame's update
            // already counts this pass.
            while (!self->news_.empty()) {
                self->post_.push_back(std::move(self->news_.front()));
                self->news_.pop_front();
            }
            // An action that posts again adds to the other queue, so this vector does not grow or
            // move while one of its functions is running.
            for (std::size_t i = 0; i < self->post_.size(); ++i)
                if (--self->post_[i].delay == 0) self->post_[i].action();
            // Finished entries go in one sweep after the loop, so no index shifts and no function
            // is destroyed during its own call.
            std::erase_if(self->post_, [](const Entry& e) { return e.delay == 0; });
            co_yield nullptr;
        }
    }
    std::deque<Entry> news_;
    std::vector<Entry> post_;
};

class Poster : public Component {
public:
    std::function<void()> onUpdate;
    void OnUpdate() override {
        // The callback is emptied before it is called, so it runs once, and a new one set from
        // inside would be kept for the next update.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
};

}  // namespace

TEST(EngineFrame, ActionsPostedDuringUpdatesRunInThatFramesRoutinesPhase) {
    auto journal = std::make_shared<Journal>();
    auto* o = SceneObject::Create("o");
    auto* dispatcher = o->AddComponent<MiniDispatcher>();
    auto* poster = o->AddComponent<Poster>();
    auto stamp = [&](const std::string& what) {
        journal->Add(what + "@" + std::to_string(Engine::Instance().frame()) + ":" + Phase());
    };
    // Uses up frame 1, so the posting below happens in frame 2 and the stamps count from there.
    Frames(1);
    poster->onUpdate = [&] {
        dispatcher->Post([&] { stamp("delay1"); }, 1);
        dispatcher->Post([&] { stamp("delay3"); }, 3);
        dispatcher->Post(
            [&] {
                stamp("outer");
                // Posted from inside a pass: taken by the next pass, in the next frame.
                dispatcher->Post([&] { stamp("inner"); }, 1);
            },
            1);
    };
    Frames(4);
    // The action with delay 3 is counted down in the passes of frames 2, 3 and 4 and runs in the
    // last. "inner" was posted during frame 2's pass, so its single pass is the one in frame 3.
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"delay1@2:Routines", "outer@2:Routines", "inner@3:Routines",
                                                        "delay3@4:Routines"}));
}

// --- The real-time runner ---------------------------------------------------------

TEST(EngineRunner, RunsBoundedFramesFromTheWallClock) {
    auto& e = Engine::Instance();
    EXPECT_EQ(e.RunRealtime({.maxFrames = 3, .afterFrame = {}}), 3);
    EXPECT_EQ(e.frame(), 3);
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_GE(Time::realtimeAsDouble(), 0.0);
    // A limit of zero runs no frame at all; it does not mean unlimited.
    EXPECT_EQ(e.RunRealtime({.maxFrames = 0, .afterFrame = {}}), 0);
}

TEST(EngineRunner, QuitEndsTheRunAfterItsFrameWithTheQuitNotice) {
    auto journal = std::make_shared<Journal>();
    auto* o = SceneObject::Create("o");
    o->AddComponent<Recorder>(journal, "r");
    class Quitter : public Component {
    public:
        int updates = 0;
        void OnUpdate() override {
            if (++updates == 2) Engine::Instance().Quit();
        }
    };
    o->AddComponent<Quitter>();
    auto& e = Engine::Instance();
    // No limit is given, so the quit request alone ends this run. It comes in the second update,
    // and that frame is completed and counted.
    EXPECT_EQ(e.RunRealtime({}), 2);
    EXPECT_TRUE(e.quitRequested());
    EXPECT_EQ(journal->Count("r:quit"), 1u);
    // The notice follows the last frame's late update, so components get it after their final
    // frame of work.
    EXPECT_EQ(journal->lines.back(), "r:quit");
    EXPECT_EQ(e.RunRealtime({}), 0);  // a quit application runs no more frames
}

namespace {
// A clock that moves one tick per reading; a sleep jumps it to the wake time.
class SteppedClock final : public Engine::RunClock {
public:
    explicit SteppedClock(double tick) : tick_(tick) {}
    // Returns the time before moving on, so the first reading is 0 and the second is one tick.
    double Now() override {
        const double t = now_;
        now_ += tick_;
        return t;
    }
    void SleepUntil(double seconds) override {
        ++sleeps;
        // A wake time already past leaves the clock where it is, so time never runs backwards.
        if (seconds > now_) now_ = seconds;
    }
    int sleeps = 0;

private:
    double tick_;
    double now_ = 0;
};
}  // namespace

TEST(EngineRunner, AHeadlessRunTicksBackToBackWhateverTheTargetFrameRate) {
    auto& e = Engine::Instance();
    // A target is set although the run is not paced, to show that it is ignored without pacing.
    e.SetTargetFrameRate(60);
    SteppedClock clock(0.001);
    // 100 ticks of the clock: one reading per frame, no sleep, so 99 frames after the first reading.
    EXPECT_EQ(e.RunRealtime({.maxSeconds = 0.0995, .clock = &clock, .afterFrame = {}}), 99);
    EXPECT_EQ(clock.sleeps, 0);
    EXPECT_NEAR(Time::realtimeAsDouble(), 0.099, 1e-6);
}

TEST(EngineRunner, APacedRunSleepsEachFrameToTheTargetFrameRate) {
    auto& e = Engine::Instance();
    e.SetTargetFrameRate(50);
    SteppedClock clock(0.001);
    // Each frame wakes 20 ms after its reading: frames at 1, 21, 41, 61, 81 ms.
    EXPECT_EQ(e.RunRealtime({.maxSeconds = 0.0995, .paced = true, .clock = &clock, .afterFrame = {}}), 5);
    // The fifth frame's sleep wakes at 101 ms, past the 99.5 ms limit, so no sixth frame starts,
    // yet that last sleep is counted.
    EXPECT_EQ(clock.sleeps, 5);
    // Paced but with no target: back to back again.
    e.SetTargetFrameRate(0);
    // A second clock starts its sleep count at zero, so the five sleeps above do not hide a new
    // one.
    SteppedClock unbounded(0.001);
    EXPECT_EQ(e.RunRealtime({.maxFrames = 10, .paced = true, .clock = &unbounded, .afterFrame = {}}), 10);
    EXPECT_EQ(unbounded.sleeps, 0);
}

/*
 * Tests a task that runs an action as an engine routine and turns the way it stops into a single
 * ending. A controller routine, begun by Start, takes the action's first step within the call and
 * one more per frame when the yield is null; after a step it looks for the action's end, then for
 * a passed deadline, then for a cancel request. Exceptions go through a policy that decides
 * between logging with an ending and passing them on. Handle is the other way in: it runs the
 * action to its end inside the call, without raising an ending.
 */
#include "core/tasks/RoutineTask.h"

#include "TaskTestSupport.h"

namespace Zintar {
namespace {

using testing::Endings;
using testing::NullYields;
using testing::Script;
using testing::ScriptFactory;

class RoutineTaskTest : public testing::TasksTest {
protected:
    std::shared_ptr<RoutineTask> Make(std::shared_ptr<Script> script, int estimate = 4, std::string name = "work") {
        return std::make_shared<RoutineTask>(engine::Ref<IRoutineFactory>(Factory()),
                                             EnumerableAction::Create(ScriptFactory(std::move(script)), estimate, std::move(name)));
    }
};

TEST_F(RoutineTaskTest, ActionEndingAtItsFirstStepReportsDoneInsideStart) {
    auto task = Make(NullYields(0), 4);
    Endings endings;
    task->Start(endings.Handler(), -1);
    EXPECT_EQ(endings.seen, std::vector<TaskEnding>{TaskEnding::Done});
    EXPECT_EQ(task->State(), TaskState::Done);
    // One iteration over an estimate of 4: finishing doesn't lift progress to 1.
    EXPECT_FLOAT_EQ(task->Progress(), 1.0f / 4.0f);
    EXPECT_EQ(task->Name(), "work");
}

TEST_F(RoutineTaskTest, StepsOncePerFrameAndReportsExactlyOneDone) {
    auto script = NullYields(3);
    auto task = Make(script);
    Endings endings;
    task->Start(endings.Handler(), -1);
    EXPECT_EQ(script->advances, 1);
    Tick(2);
    EXPECT_EQ(script->advances, 3);
    EXPECT_TRUE(endings.seen.empty());
    EXPECT_EQ(task->State(), TaskState::Started);
    // The end comes one frame in, at advance 4; the other frames show that nothing runs or reports
    // again.
    Tick(5);
    EXPECT_EQ(script->advances, 4);
    EXPECT_EQ(endings.seen, std::vector<TaskEnding>{TaskEnding::Done});
}

TEST_F(RoutineTaskTest, TimeoutRunsOnTheGameClockOnlyWhenAboveZero) {
    struct Case {
        float timeout;
        float timeScale;
        int frames;
        bool timesOut;
    };
    // 0.5 s frames: a 2 s deadline is passed in the fifth frame (2.5 > 2).
    for (auto c : {Case{0.0f, 1.0f, 10, false}, Case{-1.0f, 1.0f, 10, false}, Case{2.0f, 1.0f, 4, false},
                   Case{2.0f, 1.0f, 5, true}, Case{2.0f, 0.0f, 40, false}}) {
        engine::Time::SetTimeScale(c.timeScale);
        auto task = Make(NullYields(1000));
        Endings endings;
        task->Start(endings.Handler(), c.timeout);
        Tick(c.frames, 0.5f);
        if (c.timesOut)
            EXPECT_EQ(endings.seen, std::vector<TaskEnding>{TaskEnding::Timeout}) << c.timeout;
        else
            EXPECT_TRUE(endings.seen.empty()) << c.timeout << " scale " << c.timeScale;
        // Ends the tasks that are still running, and the frame lets them notice, so that none goes
        // on into the next case.
        task->Cancel();
        Tick();
    }
}

TEST_F(RoutineTaskTest, CancelTakesOneMoreAdvanceAndEveryHandlerSeesTheOneEnding) {
    auto script = NullYields(100);
    auto task = Make(script);
    Endings fromStart, fromCancel;
    task->Start(fromStart.Handler(), -1);
    Tick();
    const int before = script->advances;
    // Cancel is only a request. The controller advances the action from 2 to 3 in the next frame,
    // then sees the request and stops for good.
    task->Cancel(fromCancel.Handler());
    Tick();
    EXPECT_EQ(script->advances, before + 1);
    EXPECT_EQ(fromStart.seen, std::vector<TaskEnding>{TaskEnding::Cancelled});
    EXPECT_EQ(fromCancel.seen, std::vector<TaskEnding>{TaskEnding::Cancelled});
    Tick(3);
    EXPECT_EQ(script->advances, before + 1);
}

TEST_F(RoutineTaskTest, CancelBeforeStartEndsInsideStartUnlessTheActionEndedThere) {
    Endings running, instant;
    auto a = Make(NullYields(5));
    // A cancel made before Start is remembered, and Start doesn't clear it. The first step still
    // runs: the script with 5 yields is then cancelled, while the one with none has already ended
    // and reports Done.
    a->Cancel();
    a->Start(running.Handler(), -1);
    EXPECT_EQ(running.seen, std::vector<TaskEnding>{TaskEnding::Cancelled});
    auto b = Make(NullYields(0));
    b->Cancel();
    b->Start(instant.Handler(), -1);
    EXPECT_EQ(instant.seen, std::vector<TaskEnding>{TaskEnding::Done});
}

TEST_F(RoutineTaskTest, EndChecksComeInOrderRoutineEndThenDeadlineThenCancel) {
    // The action ends in the step after the cancel request: Done wins.
    Endings ended;
    // One yield places the action's end in the first frame, the same one in which the cancel
    // request would be seen.
    auto a = Make(NullYields(1));
    a->Start(ended.Handler(), -1);
    a->Cancel();
    Tick();
    EXPECT_EQ(ended.seen, std::vector<TaskEnding>{TaskEnding::Done});
    // Deadline passed together with a cancel request: Timeout wins.
    Endings both;
    auto b = Make(NullYields(100));
    b->Start(both.Handler(), 0.5f);
    b->Cancel();
    Tick(1, 1.0f);
    EXPECT_EQ(both.seen, std::vector<TaskEnding>{TaskEnding::Timeout});
}

TEST_F(RoutineTaskTest, CancelledHandlersStillReadThePreviousDoneTime) {
    auto task = Make(NullYields(100));
    float seenDoneTime = -1;
    task->Start([&](TaskEnding) { seenDoneTime = task->DoneTime(); }, -1);
    Tick(3);
    task->Cancel();
    Tick();
    // Handlers run before the done time is stored, so in a first run they read 0. Code that needs
    // the time of this ending has to read it after the raise.
    EXPECT_EQ(seenDoneTime, 0.0f);
    EXPECT_FLOAT_EQ(task->DoneTime(), engine::Time::time());
    EXPECT_GT(task->WorkTime(), 0.0f);
}

TEST_F(RoutineTaskTest, ExceptionPolicyDecidesTheLogLineAndTheEnding) {
    struct Case {
        TaskExceptionHandling policy;
        engine::LogChannel channel;
        const char* severity;
    };
    // Ignore still ends the task with Exception; the two policies here differ in the log's channel
    // and severity word.
    for (auto c : {Case{TaskExceptionHandling::ReportAsError, engine::LogChannel::Error, ":Error:"},
                   Case{TaskExceptionHandling::Ignore, engine::LogChannel::Message, ":Notice:"}}) {
        auto script = NullYields(10);
        script->throwAtAdvance = 3;
        auto task = Make(script);
        task->ExceptionHandling = c.policy;
        Endings endings;
        engine::LogCapture capture;
        task->Start(endings.Handler(), -1);
        Tick(6);
        EXPECT_EQ(endings.seen, std::vector<TaskEnding>{TaskEnding::Exception});
        EXPECT_EQ(script->advances, 3);
        const auto lines = capture.Lines(c.channel);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.severity), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("Tasks:exception raised by task [work] during iteration #3: boom at 3, std::runtime_error)"),
                  std::string::npos)
            << lines[0];
    }
}

TEST_F(RoutineTaskTest, FirstStepExceptionUsesTheFirstStepText) {
    auto script = NullYields(10);
    // The first step has a message of its own, without an iteration number, and its ending is
    // raised before Start returns.
    script->throwAtAdvance = 1;
    auto task = Make(script);
    Endings endings;
    engine::LogCapture capture;
    task->Start(endings.Handler(), -1);
    EXPECT_EQ(endings.seen, std::vector<TaskEnding>{TaskEnding::Exception});
    EXPECT_TRUE(capture.Contains(engine::LogChannel::Error,
                                 "Tasks:exception raised by task [work]: boom at 1)\nStack:\nstd::runtime_error"));
}

TEST_F(RoutineTaskTest, RaisePolicyReportsNothingAndLeavesTheTaskStarted) {
    auto script = NullYields(10);
    script->throwAtAdvance = 2;
    auto task = Make(script);
    // With Raise the exception leaves the controller routine and ends it. No handler is told and
    // the state stays Started, so code that waits for this task to be done would keep waiting.
    task->ExceptionHandling = TaskExceptionHandling::Raise;
    Endings endings;
    engine::LogCapture capture;
    task->Start(endings.Handler(), -1);
    Tick(4);
    EXPECT_TRUE(endings.seen.empty());
    EXPECT_EQ(task->State(), TaskState::Started);
    EXPECT_EQ(script->advances, 2);
    EXPECT_TRUE(capture.Contains(engine::LogChannel::Error, "boom at 2")) << "the engine logs what ended the routine";
}

TEST_F(RoutineTaskTest, TaskWithoutActionEndsWithExceptionAfterAnEmptyAssertLine) {
    auto task = std::make_shared<RoutineTask>(engine::Ref<IRoutineFactory>(Factory()), nullptr);
    Endings endings;
    engine::LogCapture capture;
    task->Start(endings.Handler(), -1);
    EXPECT_EQ(endings.seen, std::vector<TaskEnding>{TaskEnding::Exception});
    const auto errors = capture.Lines(engine::LogChannel::Error);
    // The failed assert writes one line and the report of its exception another.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Default:"), std::string::npos);
    // The prefix is 8 characters long, so a line that ends with it carries no text after it.
    EXPECT_EQ(errors[0].substr(errors[0].size() - 8), "Default:") << "the assert's message is empty";
}

TEST_F(RoutineTaskTest, PausedTaskDoesNotAdvanceItsAction) {
    // Nothing in the system pauses a task; a subclass can.
    class PausableTask final : public RoutineTask {
    public:
        using RoutineTask::RoutineTask;
        void Pause(bool paused) { taskState_ = paused ? TaskState::Paused : TaskState::Started; }
    };
    auto script = NullYields(100);
    auto task = std::make_shared<PausableTask>(engine::Ref<IRoutineFactory>(Factory()),
                                               EnumerableAction::Create(ScriptFactory(script), 4, "p"));
    task->Start(-1);
    Tick();
    task->Pause(true);
    const int before = script->advances;
    Tick(3);
    EXPECT_EQ(script->advances, before + 1) << "the yield already handed out is consumed once";
    // The controller kept looping while paused, so setting the state back is enough to go on.
    task->Pause(false);
    Tick(2);
    EXPECT_GT(script->advances, before + 1);
}

TEST_F(RoutineTaskTest, SecondStartFailsTheStoppedAssertInTheLaterController) {
    auto task = Make(NullYields(2));
    Endings endings;
    engine::LogCapture capture;
    task->Start(endings.Handler(), -1);
    Tick();
    task->Start(-1);  // a second controller, one frame behind the first
    // The first controller to see the end reports it; the later one fails its assert instead, so
    // the handlers hear of a single Done.
    Tick(4);
    EXPECT_EQ(endings.seen, std::vector<TaskEnding>{TaskEnding::Done});
    EXPECT_TRUE(capture.Contains(engine::LogChannel::Error, "task should have stopped already!"));
}

TEST_F(RoutineTaskTest, YieldsOfTheActionAreWaitedForByTheEngine) {
    auto script = std::make_shared<Script>();
    script->yields = {engine::WaitForSeconds(1.0f)};
    auto task = Make(script);
    task->Start(-1);
    // Five frames make 0.5 s of the 1 s wait; six more bring it to 1.1 s, and the action's second
    // advance ends it.
    Tick(5, 0.1f);
    EXPECT_EQ(script->advances, 1);
    Tick(6, 0.1f);
    EXPECT_EQ(script->advances, 2);
    EXPECT_EQ(task->State(), TaskState::Done);
}

TEST_F(RoutineTaskTest, HandleRunsTheActionWithinTheCallWithoutRaisingDone) {
    auto script = NullYields(5);
    auto task = Make(script);
    Endings endings;
    task->SubscribeDone(endings.Handler());
    int results = 0;
    auto action = EnumerableAction::Create(ScriptFactory(script), 1, "h");
    action->SubscribeResultSet([&](const std::any&) { ++results; });
    auto handled = std::make_shared<RoutineTask>(engine::Ref<IRoutineFactory>(Factory()), action);
    handled->SubscribeDone(endings.Handler());
    // No frame passes here: five yields and the end make 6 advances within the call. The task's
    // state and handlers are left out of it.
    EXPECT_EQ(handled->Handle(), TaskEnding::Done);
    EXPECT_EQ(script->advances, 6);
    EXPECT_EQ(results, 1) << "the action's own result is still announced";
    EXPECT_TRUE(endings.seen.empty());
    EXPECT_EQ(handled->State(), TaskState::Ready);

    auto failing = NullYields(3);
    failing->throwAtAdvance = 2;
    // Handle lets the exception reach its caller, even though under Start the same default policy
    // would log it.
    EXPECT_THROW(Make(failing)->Handle(), std::runtime_error);
    // Without an action Handle reports Done, whereas Start ends such a task with Exception.
    EXPECT_EQ(std::make_shared<RoutineTask>()->Handle(), TaskEnding::Done);
}

TEST_F(RoutineTaskTest, NamesAndTextForm) {
    EXPECT_EQ(std::make_shared<RoutineTask>()->Name(), "[Unknown]");
    auto unnamed = std::make_shared<RoutineTask>(engine::Ref<IRoutineFactory>(Factory()), EnumerableAction::Create([] {}));
    EXPECT_EQ(unnamed->Name(), "");
    auto task = Make(NullYields(3));
    task->Start(-1);
    EXPECT_EQ(task->ToString(), "[Task: Routine=Zintar::EnumerableAction::Action, State=Started]");
}

TEST_F(RoutineTaskTest, TypedTaskExposesTheResultItsSubclassSets) {
    class CountingTask final : public RoutineTaskOf<int> {
    public:
        using RoutineTaskOf<int>::RoutineTaskOf;
        void Produce(int v) {
            // The value is stored first because InvokeResultSet takes no argument and hands the
            // stored one to the handlers.
            result_ = v;
            InvokeResultSet();
        }
    };
    // The action would give 1, but it is never started, so the 42 below can only come from the
    // subclass.
    auto action = EnumerableAction::Create<int>(EnumeratorFactory([] { return EnumerableAction::NullAction(); }),
                                                std::function<int()>([] { return 1; }));
    auto task = std::make_shared<CountingTask>(engine::Ref<IRoutineFactory>(Factory()), action);
    int heard = 0;
    task->SubscribeResultSet([&](const int& v) { heard = v; });
    task->Produce(42);
    EXPECT_EQ(heard, 42);
    EXPECT_EQ(task->Result(), 42);
}

}  // namespace
}  // namespace Zintar

#include "core/tasks/TaskFactory.h"

#include "TaskTestSupport.h"
#include "core/tasks/AsyncOperationTask.h"
#include "core/tasks/ControllerTask.h"
#include "core/tasks/SerializedTask.h"
#include "core/tasks/StopwatchObject.h"
#include "core/tasks/WaitTask.h"

namespace Zintar {
namespace {

using testing::Endings;
using testing::NullYields;
using testing::Script;
using testing::ScriptFactory;

class TaskFactoryTest : public testing::TasksTest {
protected:
    // A task that ends when the test says so, with the ending it says.
    struct Gate {
        bool open = false;
    };
    std::shared_ptr<ITask> Gated(std::shared_ptr<Gate> gate, std::string name = "gated") {
        return Factory()->FromPredicate([gate] { return gate->open; }, std::move(name));
    }
};

TEST_F(TaskFactoryTest, FromPredicateReportsDoneAtTheFirstStepAtWhichItHolds) {
    Endings instant;
    auto task = Factory()->FromPredicate([] { return true; }, "now");
    EXPECT_EQ(task->State(), TaskState::Ready) << "nothing the factory returns is started";
    task->Start(instant.Handler(), -1);
    EXPECT_EQ(instant.seen, std::vector<TaskEnding>{TaskEnding::Done});
    EXPECT_EQ(task->Name(), "now");

    int checks = 0;
    Endings later;
    const auto start = Frame();
    std::int64_t doneAt = -1;
    Factory()->FromPredicate([&] { return ++checks == 3; }, "third")->Start([&](TaskEnding e) {
        later.seen.push_back(e);
        doneAt = Frame();
    }, -1);
    Tick(5);
    EXPECT_EQ(later.seen, std::vector<TaskEnding>{TaskEnding::Done});
    EXPECT_EQ(doneAt - start, 2);
}

TEST_F(TaskFactoryTest, NullTaskIsANewInstantTaskOnEachRead) {
    auto a = Factory()->NullTask();
    auto b = Factory()->NullTask();
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Name(), "NullTask");
    Endings endings;
    a->Start(endings.Handler(), -1);
    EXPECT_EQ(endings.seen, std::vector<TaskEnding>{TaskEnding::Done});
}

TEST_F(TaskFactoryTest, TasksFromActionsTakeTheFactorysExceptionPolicy) {
    auto* f = Factory();
    f->exceptionHandling = TaskFactory::ExceptionHandling::Ignore;
    auto script = NullYields(2);
    script->throwAtAdvance = 2;
    auto task = f->FromEnumerableAction(ScriptFactory(script));
    Endings endings;
    engine::LogCapture capture;
    task->Start(endings.Handler(), -1);
    Tick(2);
    EXPECT_EQ(endings.seen, std::vector<TaskEnding>{TaskEnding::Exception});
    EXPECT_TRUE(capture.Lines(engine::LogChannel::Error).empty());
    EXPECT_TRUE(capture.Contains(engine::LogChannel::Message, ":Notice:"));

    auto typed = f->FromEnumerableAction<int>(EnumerableAction::Create<int>(
        EnumeratorFactory([] { return EnumerableAction::NullAction(); }), std::function<int()>([] { return 5; })));
    EXPECT_EQ(std::dynamic_pointer_cast<RoutineTaskOf<int>>(typed)->ExceptionHandling, TaskExceptionHandling::Ignore);
}

TEST_F(TaskFactoryTest, ParallelizeCountsOneEndingPerMemberWhateverItIs) {
    // Empty: Done at its first step.
    Endings none;
    auto empty = Factory()->Parallelize({});
    EXPECT_EQ(empty->Name(), "parallelization of 0 tasks");
    empty->Start(none.Handler(), -1);
    EXPECT_EQ(none.seen, std::vector<TaskEnding>{TaskEnding::Done});

    // Members that end inside their own Start: Done inside the parallel Start.
    Endings instant;
    Factory()->Parallelize({Factory()->NullTask(), Factory()->NullTask(), Factory()->NullTask()})->Start(instant.Handler(), -1);
    EXPECT_EQ(instant.seen, std::vector<TaskEnding>{TaskEnding::Done});

    // Members ending at different frames, one of them by time-out.
    auto g1 = std::make_shared<Gate>();
    auto g2 = std::make_shared<Gate>();
    auto parallel = Factory()->Parallelize({Gated(g1), Gated(g2), Factory()->GetWaiter(0, 1)});
    EXPECT_EQ(parallel->Name(), "parallelization of 3 tasks");
    Endings endings;
    parallel->Start(endings.Handler(), -1);
    Tick(2);
    g1->open = true;
    Tick(2);
    EXPECT_TRUE(endings.seen.empty());
    g2->open = true;
    Tick();  // the member sees its gate open and ends in this frame's routines
    Tick();  // the parallel task counts the third ending at its next step
    EXPECT_EQ(endings.seen, std::vector<TaskEnding>{TaskEnding::Done});
}

TEST_F(TaskFactoryTest, ParallelizeDoesNotLookAtMemberEndingsNorCancelMembers) {
    auto never = Factory()->FromPredicate([] { return false; }, "never");
    auto cancelled = Factory()->FromPredicate([] { return false; }, "cancelled");
    cancelled->Cancel();
    Endings endings;
    auto parallel = Factory()->Parallelize({cancelled, never});
    parallel->Start(endings.Handler(), 0.25f);
    Tick(5);
    EXPECT_EQ(endings.seen, std::vector<TaskEnding>{TaskEnding::Timeout});
    EXPECT_EQ(never->State(), TaskState::Started) << "the member goes on after the parallel task's own time-out";
    never->Cancel();
    Tick();
}

TEST_F(TaskFactoryTest, SerializedTaskRunsMembersOneFrameApartAndIgnoresTheirEndings) {
    int order = 0;
    int firstAt = 0, secondAt = 0;
    auto first = Factory()->FromPredicate([&] { firstAt = ++order; return true; }, "a");
    auto second = Factory()->FromPredicate([&] { secondAt = ++order; return true; }, "b");
    auto serial = Factory()->Serialize({first, second});
    EXPECT_EQ(serial->Name(), "serialized task");
    Endings endings;
    TaskState stateSeen = TaskState::Ready;
    const auto start = Frame();
    std::int64_t doneAt = -1;
    serial->Start([&](TaskEnding e) {
        endings.seen.push_back(e);
        stateSeen = serial->State();
        doneAt = Frame();
    }, -1);
    EXPECT_EQ(firstAt, 1);
    EXPECT_EQ(secondAt, 0);
    EXPECT_EQ(serial->State(), TaskState::Started);
    Tick(4);
    EXPECT_EQ(secondAt, 2);
    EXPECT_EQ(endings.seen, std::vector<TaskEnding>{TaskEnding::Done});
    EXPECT_EQ(doneAt - start, 2);
    EXPECT_EQ(stateSeen, TaskState::Started) << "the state becomes Done right after the report";
    EXPECT_EQ(serial->State(), TaskState::Done);

    // A failing member does not stop the sequence.
    auto failing = NullYields(1);
    failing->throwAtAdvance = 1;
    int ranAfter = 0;
    Endings mixed;
    engine::LogCapture quiet;
    Factory()->Serialize({Factory()->FromEnumerableAction(ScriptFactory(failing)),
                          Factory()->FromPredicate([&] { ++ranAfter; return true; }, "after")})->Start(mixed.Handler(), -1);
    Tick(3);
    EXPECT_EQ(ranAfter, 1);
    EXPECT_EQ(mixed.seen, std::vector<TaskEnding>{TaskEnding::Done});
}

TEST_F(TaskFactoryTest, SerializedTimeoutIsRealTimeAndCancelsTheRunningMember) {
    engine::Time::SetTimeScale(0.0f);  // game time stands still; the deadline does not
    auto stuck = Factory()->FromPredicate([] { return false; }, "stuck");
    Endings member;
    stuck->SubscribeDone(member.Handler());
    auto serial = Factory()->Serialize({stuck});
    Endings endings;
    serial->Start(endings.Handler(), 1.0f);
    Tick(10, 0.1f);  // real time reaches 1.0, not past it
    EXPECT_TRUE(endings.seen.empty());
    Tick(1, 0.1f);
    EXPECT_EQ(endings.seen, std::vector<TaskEnding>{TaskEnding::Timeout});
    Tick();
    EXPECT_EQ(member.seen, std::vector<TaskEnding>{TaskEnding::Cancelled});
}

TEST_F(TaskFactoryTest, SerializedCancelEndsAtTheNextStepAndHandleRunsMembersAtOnce) {
    auto stuck = Factory()->FromPredicate([] { return false; }, "stuck");
    auto serial = Factory()->Serialize({stuck});
    Endings endings;
    serial->Start(endings.Handler(), -1);
    Tick(2);
    serial->Cancel();
    Tick();
    EXPECT_EQ(endings.seen, std::vector<TaskEnding>{TaskEnding::Cancelled});

    int ran = 0;
    auto handled = Factory()->Serialize({Factory()->FromEnumerableAction(ScriptFactory(NullYields(3))),
                                         Factory()->FromPredicate([&] { return ++ran > 0; }, "p")});
    Endings once;
    handled->SubscribeDone(once.Handler());
    EXPECT_EQ(handled->Handle(), TaskEnding::Done);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(once.seen, std::vector<TaskEnding>{TaskEnding::Done});
    EXPECT_EQ(handled->State(), TaskState::Done);
}

TEST_F(TaskFactoryTest, WaiterWaitsGameSecondsThenFrames) {
    struct Case {
        float seconds;
        int frames;
        float timeScale;
        int framesToDone;  // frames after the start; 0: inside Start
    };
    // 0.25 s frames; a timed wait resumes at the first frame after it.
    for (auto c : {Case{0, 0, 1, 0}, Case{0, 3, 1, 3}, Case{1.0f, 0, 1, 4}, Case{1.0f, 0, 0.5f, 8}, Case{0.5f, 2, 1, 4}}) {
        auto waiter = Factory()->GetWaiter(c.seconds, c.frames);
        Endings endings;
        const auto start = Frame();
        std::int64_t doneAt = -1;
        engine::Time::SetTimeScale(c.timeScale);
        waiter->Start([&](TaskEnding e) {
            endings.seen.push_back(e);
            doneAt = Frame();
        }, 0.01f);  // the time-out is not used
        waiter->Cancel();  // nor can it be cancelled
        Tick(12, 0.25f);
        EXPECT_EQ(endings.seen, std::vector<TaskEnding>{TaskEnding::Done}) << c.seconds << "/" << c.frames;
        EXPECT_EQ(doneAt - start, c.framesToDone) << c.seconds << "/" << c.frames << " scale " << c.timeScale;
        EXPECT_EQ(waiter->State(), TaskState::Done);
    }
}

TEST_F(TaskFactoryTest, WaiterHandleAndProgress) {
    auto waiter = Factory()->GetWaiter(5.0f, 10);
    Endings endings;
    waiter->Cancel(endings.Handler());
    EXPECT_EQ(waiter->Handle(), TaskEnding::Done);
    EXPECT_EQ(endings.seen, std::vector<TaskEnding>{TaskEnding::Done});
    EXPECT_EQ(waiter->State(), TaskState::Done);

    EXPECT_FLOAT_EQ(Factory()->GetWaiter(0, 1)->Progress(), 1.0f);
    auto timed = Factory()->GetWaiter(2.0f, 0);
    timed->Start(-1);
    Tick(2, 0.5f);
    EXPECT_FLOAT_EQ(timed->Progress(), 0.5f);
    Tick(4, 0.5f);
    EXPECT_FLOAT_EQ(timed->Progress(), 1.0f);
}

class AsyncOperationTaskTest : public TaskFactoryTest {
protected:
    // The kernel: where asynchronous-operation tasks run, whichever factory made them.
    testing::TestTaskFactory* kernel = nullptr;
    void SetUp() override {
        TaskFactoryTest::SetUp();
        kernel = AddOn<testing::TestTaskFactory>("Kernel");
        engine::Ref<ITaskFactory> ref(static_cast<ITaskFactory*>(kernel));
        KernelTaskFactory::SetProvider([ref] { return ref; });
    }
};

TEST_F(AsyncOperationTaskTest, TimeoutZeroEndsAtTheFirstStepAndNothingFollows) {
    auto op = std::make_shared<engine::AsyncOperation>();
    auto task = Factory()->FromAsyncOperation(op);
    EXPECT_EQ(task->Name(), "");
    Endings endings;
    task->Start(endings.Handler(), 0.0f);
    EXPECT_EQ(endings.seen, std::vector<TaskEnding>{TaskEnding::Timeout});
    op->Complete();
    Tick(3);
    EXPECT_EQ(endings.seen, std::vector<TaskEnding>{TaskEnding::Timeout});
}

TEST_F(AsyncOperationTaskTest, WithoutTimeoutReportsDoneAtTheFirstLaterStepAfterTheOperationIsDone) {
    auto done = std::make_shared<engine::AsyncOperation>();
    done->Complete();
    Endings already;
    Factory()->FromAsyncOperation(done)->Start(already.Handler(), -1);
    EXPECT_TRUE(already.seen.empty()) << "never at the first step";
    Tick();
    EXPECT_EQ(already.seen, std::vector<TaskEnding>{TaskEnding::Done});

    int made = 0;
    std::shared_ptr<engine::AsyncOperation> op;
    auto task = Factory()->FromAsyncOperation(AsyncOperationFactory([&] {
        ++made;
        op = std::make_shared<engine::AsyncOperation>();
        return op;
    }));
    Endings endings;
    task->Start(endings.Handler(), -1);
    ASSERT_EQ(made, 1);
    EXPECT_FLOAT_EQ(task->Progress(), 0.0f);
    op->SetProgress(0.4f);
    Tick(3);
    EXPECT_FLOAT_EQ(task->Progress(), 0.4f);
    EXPECT_TRUE(endings.seen.empty());
    op->Complete();
    Tick();
    EXPECT_EQ(endings.seen, std::vector<TaskEnding>{TaskEnding::Done});
    Tick(3);
    EXPECT_EQ(endings.seen.size(), 1u);
    EXPECT_EQ(made, 1);
}

TEST_F(AsyncOperationTaskTest, TimeoutAboveZeroIsRealTimeAndCancelHasNoEffect) {
    engine::Time::SetTimeScale(0.0f);
    auto task = Factory()->FromAsyncOperation(std::make_shared<engine::AsyncOperation>());
    Endings endings;
    task->Start(endings.Handler(), 1.0f);
    task->Cancel(endings.Handler());
    Tick(9, 0.1f);
    EXPECT_TRUE(endings.seen.empty());
    Tick(2, 0.1f);
    // Both handlers (from Start and from Cancel) hear the one ending.
    EXPECT_EQ(endings.seen, (std::vector<TaskEnding>{TaskEnding::Timeout, TaskEnding::Timeout}));
}

TEST_F(AsyncOperationTaskTest, RunsOnTheKernelsObjectWhicheverFactoryMadeIt) {
    auto op = std::make_shared<engine::AsyncOperation>();
    auto task = Factory()->FromAsyncOperation(op);
    Endings endings;
    task->Start(endings.Handler(), -1);
    // The maker's object goes away; the task goes on, because it runs on the kernel.
    engine::DestroyImmediate(&Factory()->sceneObject());
    op->Complete();
    Tick(2);
    EXPECT_EQ(endings.seen, std::vector<TaskEnding>{TaskEnding::Done});

    auto op2 = std::make_shared<engine::AsyncOperation>();
    auto task2 = std::make_shared<AsyncOperationTask>(engine::Ref<IRoutineFactory>(), op2, "k");
    Endings second;
    task2->Start(second.Handler(), -1);
    kernel->sceneObject().SetActive(false);  // the kernel stops: so does the task
    op2->Complete();
    Tick(3);
    EXPECT_TRUE(second.seen.empty());
}

TEST_F(AsyncOperationTaskTest, MissingOperationEndsWithExceptionAndHandleNeverWaits) {
    Endings endings;
    engine::LogCapture capture;
    Factory()->FromAsyncOperation(AsyncOperationFactory([] { return nullptr; }))->Start(endings.Handler(), -1);
    EXPECT_EQ(endings.seen, std::vector<TaskEnding>{TaskEnding::Exception});
    EXPECT_TRUE(capture.Contains(engine::LogChannel::Error, "has no operation"));

    auto done = std::make_shared<engine::AsyncOperation>();
    done->Complete();
    EXPECT_EQ(Factory()->FromAsyncOperation(done)->Handle(), TaskEnding::Done);
    Endings pending;
    auto open = Factory()->FromAsyncOperation(std::make_shared<engine::AsyncOperation>());
    open->SubscribeDone(pending.Handler());
    EXPECT_EQ(open->Handle(), TaskEnding::Timeout);
    EXPECT_EQ(pending.seen, std::vector<TaskEnding>{TaskEnding::Timeout});
}

TEST_F(AsyncOperationTaskTest, WithoutAnInstalledKernelFactoryTheAssertFails) {
    KernelTaskFactory::ResetForTests();
    EXPECT_THROW(Factory()->FromAsyncOperation(std::make_shared<engine::AsyncOperation>()), AssertionFailedException);
}

// A controller task whose routine is a script; counts Starting.
class ScriptedControllerTask final : public ControllerTask {
public:
    ScriptedControllerTask(std::shared_ptr<Script> script) : script_(std::move(script)) {}
    ScriptedControllerTask(engine::Ref<ITaskFactory> factory, std::shared_ptr<Script> script)
        : ControllerTask(std::move(factory)), script_(std::move(script)) {}
    using ControllerTask::Cancel;
    void Cancel() override {}
    float Timeout() const { return timeout_; }

protected:
    engine::Routine Controller() override { return engine::Routine::Make<testing::ScriptedRoutine>(script_); }

private:
    std::shared_ptr<Script> script_;
};

class ControllerTaskTest : public AsyncOperationTaskTest {};

TEST_F(ControllerTaskTest, StartRaisesStartingThenReportsTheInnerEndingInsideStart) {
    auto script = NullYields(0);
    auto task = std::make_shared<ScriptedControllerTask>(engine::Ref<ITaskFactory>(static_cast<ITaskFactory*>(Factory())), script);
    std::vector<std::string> events;
    task->SubscribeStarting([&] { events.push_back(std::string("starting:") + std::string(ToString(task->State()))); });
    engine::Time::SetRealtime(7.0);
    task->Start([&](TaskEnding e) { events.push_back(std::string("done:") + std::string(ToString(e))); }, 3.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"starting:Started", "done:Done"}));
    EXPECT_FLOAT_EQ(task->StartTime(), 7.0f);
    EXPECT_FLOAT_EQ(task->Timeout(), 3.0f);
    EXPECT_EQ(task->State(), TaskState::Done);
}

TEST_F(ControllerTaskTest, InnerTimeoutIsGameTime) {
    auto task = std::make_shared<ScriptedControllerTask>(engine::Ref<ITaskFactory>(static_cast<ITaskFactory*>(Factory())),
                                                         NullYields(1000));
    Endings endings;
    task->Start(endings.Handler(), 1.0f);
    Tick(10, 0.1f);
    EXPECT_TRUE(endings.seen.empty());
    Tick(1, 0.1f);
    EXPECT_EQ(endings.seen, std::vector<TaskEnding>{TaskEnding::Timeout});
}

TEST_F(ControllerTaskTest, HandleAdvancesTheRoutineToItsEndAndReportsDoneOnce) {
    auto script = NullYields(5);
    auto task = std::make_shared<ScriptedControllerTask>(script);
    Endings endings;
    int starting = 0;
    task->SubscribeDone(endings.Handler());
    task->SubscribeStarting([&] { ++starting; });
    EXPECT_EQ(task->Handle(), TaskEnding::Done);
    EXPECT_EQ(script->advances, 6);
    EXPECT_EQ(endings.seen, std::vector<TaskEnding>{TaskEnding::Done});
    EXPECT_EQ(starting, 0);
    EXPECT_EQ(task->StartTime(), 0.0f);
}

TEST_F(ControllerTaskTest, WithoutAFactoryArgumentItRunsOnTheKernelsObject) {
    auto script = NullYields(3);
    auto task = std::make_shared<ScriptedControllerTask>(script);  // made while another factory exists
    (void)Factory();
    task->Start(-1);
    EXPECT_EQ(script->advances, 1);
    kernel->sceneObject().SetActive(false);
    Tick(3);
    EXPECT_EQ(script->advances, 1) << "its routine stopped with the kernel's object";
    EXPECT_EQ(task->State(), TaskState::Started);
}

TEST(StopwatchObjectTest, StartsStoppedWithoutAnId) {
    StopwatchObject record;
    EXPECT_FALSE(record.stopwatch.IsRunning());
    EXPECT_EQ(record.stopwatch.Elapsed(), Stopwatch::Clock::duration::zero());
    EXPECT_TRUE(record.id.empty());
    record.stopwatch.Start();
    EXPECT_TRUE(record.stopwatch.IsRunning());
    record.stopwatch.Stop();
    const auto held = record.stopwatch.Elapsed();
    EXPECT_EQ(record.stopwatch.Elapsed(), held) << "a stopped stopwatch does not move";
    record.stopwatch.Reset();
    EXPECT_EQ(record.stopwatch.Elapsed(), Stopwatch::Clock::duration::zero());
}

}  // namespace
}  // namespace Zintar

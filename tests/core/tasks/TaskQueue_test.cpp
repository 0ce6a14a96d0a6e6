/*
 * Drives a TaskQueue frame by frame through the shared task fixture and checks when entries start,
 * end and let the next one in. Entries go in by Enqueue, by Parallelize with a predicate, or by
 * FromPredicate and NullTask, and then Tick advances the engine so that the queue's own loop takes
 * them in order. HandleAll is the exception: it drains a queue inside the call, with no frame
 * passing. Tests observe the outcome through captured vectors, the empties counter, Endings
 * records and captured log lines.
 */
#include "core/tasks/TaskQueue.h"

#include "TaskTestSupport.h"

namespace Zintar {
namespace {

using testing::Endings;

class TaskQueueTest : public testing::TasksTest {
protected:
    TaskQueue* queue = nullptr;
    int empties = 0;
    void SetUp() override {
        // The base class resets the engine and the task statics, so it has to run before the queue
        // is created in that engine.
        TasksTest::SetUp();
        queue = AddOn<TaskQueue>("StartupQueue");
        queue->SubscribeQueueEmpty([this] { ++empties; });
    }
};

TEST_F(TaskQueueTest, StartsWithTheComponentAndRaisesQueueEmptyOncePerFrameWhileEmpty) {
    EXPECT_EQ(empties, 0) << "the loop starts with the component, not at its creation";
    Tick();
    EXPECT_EQ(empties, 1);
    Tick(3);
    EXPECT_EQ(empties, 4);
    std::vector<std::int64_t> ran;
    queue->Enqueue([&] { ran.push_back(Frame()); }, "later");
    EXPECT_TRUE(ran.empty());
    // Read after Enqueue and before Tick, so the expected value shows that the entry runs in the
    // very next frame and not inside Enqueue.
    const auto enqueuedAt = Frame();
    Tick();
    EXPECT_EQ(ran, std::vector<std::int64_t>{enqueuedAt + 1});
}

TEST_F(TaskQueueTest, EntriesEndingAtTheirFirstStepRunBackToBackInOneFrameAndLogBothLines) {
    CoreLogger::Enabled = true;
    engine::LogCapture capture;
    std::vector<std::pair<int, std::int64_t>> ran;
    // The index is captured by value because the callbacks run in Tick, after the loop variable is
    // gone.
    for (int i = 0; i < 3; ++i) queue->Enqueue([&, i] { ran.emplace_back(i, Frame()); }, "step" + std::to_string(i));
    Tick();
    ASSERT_EQ(ran.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ran[static_cast<std::size_t>(i)].first, i);
        EXPECT_EQ(ran[static_cast<std::size_t>(i)].second, ran[0].second);
        EXPECT_TRUE(capture.Contains(":Info:                  StartupQueue:starting task...step" + std::to_string(i)));
        EXPECT_TRUE(capture.Contains("StartupQueue:done with task step" + std::to_string(i) + ", result: Done, time: "));
    }
    EXPECT_EQ(empties, 1) << "the queue ran dry once, after the third entry";
}

TEST_F(TaskQueueTest, WaitingEntryHoldsEveryLaterEntryUntilItsPredicateHolds) {
    int frames = 0;
    std::vector<std::string> order;
    queue->Enqueue([&] { order.push_back("before"); }, "before");
    // The predicate counts its own calls. It is asked once a frame, so it first holds in the
    // fifth.
    auto waiting = queue->Parallelize([&] { return ++frames >= 5; }, -1.0f, "find service IModalityManager");
    queue->Enqueue([&] { order.push_back("after"); }, "after");
    EXPECT_EQ(waiting->Name(), "find service IModalityManager");
    Tick(5);
    EXPECT_EQ(waiting->State(), TaskState::Done) << "the predicate held in the fifth frame";
    EXPECT_EQ(order, std::vector<std::string>{"before"});
    // The queue's loop was resumed before the entry ended in that frame; it sees
    // the ending at its next step and starts the next entry then.
    Tick();
    EXPECT_EQ(order, (std::vector<std::string>{"before", "after"}));
}

TEST_F(TaskQueueTest, WaitingEntryWithATimeoutGivesUpOnGameTime) {
    std::vector<std::string> order;
    // Handler() captures the address of this object, so it must outlive the last report of the
    // task it subscribes to.
    Endings endings;
    queue->Parallelize([] { return false; }, 1.0f, "bounded")->SubscribeDone(endings.Handler());
    queue->Enqueue([&] { order.push_back("after"); }, "after");
    // Ten frames of 0.1 add up to about the limit of 1.0, yet the entry must still be waiting.
    // Three more leave room for the timeout and for the following entry to start.
    Tick(10, 0.1f);
    EXPECT_TRUE(endings.seen.empty());
    EXPECT_TRUE(order.empty());
    Tick(3, 0.1f);
    EXPECT_EQ(endings.seen, std::vector<TaskEnding>{TaskEnding::Timeout});
    EXPECT_EQ(order, std::vector<std::string>{"after"});
}

TEST_F(TaskQueueTest, CountIncludesTheRunningEntry) {
    bool open = false;
    // The explicit EnumeratorFactory makes this a routine stepped over frames, unlike the plain
    // callbacks that end at their first step.
    queue->Enqueue(EnumeratorFactory([&open] { return EnumerableAction::WaitForPredicate([&open] { return open; }); }), "gate");
    EXPECT_EQ(queue->Count(), 1);
    Tick();
    EXPECT_EQ(queue->Count(), 1) << "running";
    open = true;
    Tick(2);
    EXPECT_EQ(queue->Count(), 0);
}

TEST_F(TaskQueueTest, InactiveQueueDelaysTheNextEntryByOneFrameOnly) {
    Tick(2);
    queue->Active(false);
    std::vector<std::int64_t> ran;
    queue->Enqueue([&] { ran.push_back(Frame()); }, "x");
    const auto at = Frame();
    // With at = 2 the entry runs in frame 4, where an active queue would run it in frame 3. The
    // queue is still inactive afterwards.
    Tick(3);
    EXPECT_FALSE(queue->Active());
    EXPECT_EQ(ran, std::vector<std::int64_t>{at + 2});
}

TEST_F(TaskQueueTest, FailedAndCancelledEntriesAreFollowedByTheNext) {
    engine::LogCapture quiet;
    std::vector<std::string> order;
    auto failing = queue->Enqueue([] { throw std::runtime_error("broken step"); }, "broken");
    auto cancelled = queue->Enqueue(EnumeratorFactory([] { return EnumerableAction::WaitForPredicate([] { return false; }); }), "stuck");
    queue->Enqueue([&] { order.push_back("next"); }, "next");
    Endings f, c;
    failing->SubscribeDone(f.Handler());
    cancelled->SubscribeDone(c.Handler());
    // By now the first entry has thrown and "stuck" is holding the queue, so the Cancel below hits
    // a running entry.
    Tick(2);
    EXPECT_EQ(f.seen, std::vector<TaskEnding>{TaskEnding::Exception});
    EXPECT_TRUE(order.empty());
    cancelled->Cancel();
    Tick();
    EXPECT_EQ(c.seen, std::vector<TaskEnding>{TaskEnding::Cancelled});
    Tick();
    EXPECT_EQ(order, std::vector<std::string>{"next"});
}

TEST_F(TaskQueueTest, HandleAllRunsEveryPendingEntryBeforeItReturns) {
    auto* manual = AddOn<TaskQueue>("Manual");
    // Must be set before the first frame, since the loop starts with the component and not at its
    // creation.
    manual->autoStart = false;
    int manualEmpties = 0;
    manual->SubscribeQueueEmpty([&] { ++manualEmpties; });
    std::vector<std::string> order;
    // Four yields take five advances: four that go on and a last one that reports the end.
    auto script = testing::NullYields(4);
    manual->Enqueue(testing::ScriptFactory(script), "multi-frame");
    manual->Enqueue([&] { order.push_back("second"); }, "second");
    manual->HandleAll();
    EXPECT_EQ(script->advances, 5);
    EXPECT_EQ(order, std::vector<std::string>{"second"});
    EXPECT_EQ(manualEmpties, 1);
    EXPECT_EQ(manual->Count(), 0);
    Tick(2);
    EXPECT_EQ(manualEmpties, 1) << "autoStart false: no run loop";
}

TEST_F(TaskQueueTest, KernelStyleStartupEnqueuesWhileInactiveThenRuns) {
    auto* kernelQueue = AddOn<TaskQueue>("GameApplication");
    kernelQueue->Active(false);
    std::vector<std::string> order;
    kernelQueue->Enqueue([&] { order.push_back("Create Resolvers"); }, "Create Resolvers");
    kernelQueue->Enqueue([&] { order.push_back("Add Service Providers to Service Resolver"); },
                         "Add Service Providers to Service Resolver");
    // No frame passes between the two Active calls, so the one-frame delay of an inactive queue
    // does not arise and both entries run in the first Tick.
    kernelQueue->Active(true);
    Tick();
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(TaskQueueTest, SecondManualStartIsRefusedWithANotice) {
    Tick();
    engine::LogCapture capture;
    queue->ManualStart();
    EXPECT_TRUE(capture.Contains("Notice:                  StartupQueue:TaskQueue.ManualStart called when queue already handling!"));
    // A second loop would raise the empty signal twice per frame, giving before + 2.
    const int before = empties;
    Tick();
    EXPECT_EQ(empties, before + 1) << "still one loop";
}

TEST_F(TaskQueueTest, PredicateTasksAndNullTaskOfAQueueAreEnqueued) {
    bool open = false;
    auto entry = queue->FromPredicate([&] { return open; }, "wait for it");
    auto null = queue->NullTask();
    EXPECT_EQ(queue->Count(), 2);
    EXPECT_EQ(entry->Name(), "wait for it");
    EXPECT_EQ(null->Name(), "NullTask");
    Tick(3);
    // Still Ready after three frames because the unfinished predicate entry ahead of it blocks the
    // queue.
    EXPECT_EQ(null->State(), TaskState::Ready);
    open = true;
    Tick(2);
    EXPECT_EQ(entry->State(), TaskState::Done);
    EXPECT_EQ(null->State(), TaskState::Done);
}

TEST_F(TaskQueueTest, TasksMadeByTheQueueAsFactoryAreNotQueued) {
    auto waiter = queue->GetWaiter(0, 1);
    // Unlike the predicate overload, the overload taking a task list does not enqueue its result,
    // so the caller starts it. With an empty list it reports Done inside Start, without a frame.
    auto parallel = queue->Parallelize(std::vector<std::shared_ptr<ITask>>{});
    EXPECT_EQ(queue->Count(), 0);
    Endings endings;
    parallel->Start(endings.Handler(), -1);
    EXPECT_EQ(endings.seen, std::vector<TaskEnding>{TaskEnding::Done});
    (void)waiter;
}

}  // namespace
}  // namespace Zintar

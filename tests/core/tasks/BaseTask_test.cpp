/*
 * Checks the ending and state helpers, then drives the handler bookkeeping of BaseTask without an
 * engine or frames. InstantTask makes that possible: its Start raises the ending inside the call,
 * and its Cancel leaves the raising to the test. Endings travel through InvokeDone, which moves
 * the task to Done and calls the handlers that were subscribed when the raise began. Handlers come
 * in through SubscribeDone or through the Start and Cancel overloads that take one.
 */
#include "core/tasks/BaseTask.h"

#include <gtest/gtest.h>

#include <vector>

namespace Zintar {
namespace {

// The smallest concrete task: Start and Handle end it at once with a chosen ending.
class InstantTask final : public BaseTask {
public:
    explicit InstantTask(TaskEnding ending) : ending_(ending) {}
    using BaseTask::Start;
    using BaseTask::Cancel;
    std::shared_ptr<ITask> Start(float) override {
        taskState_ = TaskState::Started;
        InvokeDone(ending_);
        return Self();
    }
    // Only records the call, so the cancel test can tell that nothing was raised until it calls
    // Raise itself.
    void Cancel() override { cancelled = true; }
    TaskEnding Handle() override { return ending_; }
    void Raise(TaskEnding ending) { InvokeDone(ending); }
    bool cancelled = false;

private:
    TaskEnding ending_;
};

TEST(TaskEndingTest, OnlyDoneIsOkAndRunningMeansStartedOrPaused) {
    struct Case {
        TaskEnding ending;
        bool ok;
    };
    for (auto c : {Case{TaskEnding::Cancelled, false}, Case{TaskEnding::Timeout, false}, Case{TaskEnding::Done, true},
                   Case{TaskEnding::Exception, false}})
        EXPECT_EQ(TaskEndingExtensions::IsOk(c.ending), c.ok) << ToString(c.ending);

    struct StateCase {
        TaskState state;
        bool running;
        bool done;
    };
    for (auto c : {StateCase{TaskState::Ready, false, false}, StateCase{TaskState::Started, true, false},
                   StateCase{TaskState::Paused, true, false}, StateCase{TaskState::Done, false, true}}) {
        EXPECT_EQ(TaskStateExtensions::IsRunning(c.state), c.running) << ToString(c.state);
        EXPECT_EQ(TaskStateExtensions::IsDone(c.state), c.done) << ToString(c.state);
    }
    // The numbers are pinned along with the names, so inserting or reordering enumerators ahead of
    // these fails here.
    EXPECT_EQ(static_cast<int>(TaskEnding::Exception), 3);
    EXPECT_EQ(static_cast<int>(TaskState::Done), 3);
    EXPECT_EQ(ToString(TaskEnding::Timeout), "Timeout");
    // A value outside the enumeration turns into a question mark instead of failing.
    EXPECT_EQ(ToString(static_cast<TaskEnding>(9)), "?");
}

TEST(BaseTaskTest, RaisingDoneWithoutSubscribersIsHarmlessAndEndsTheTask) {
    auto task = std::make_shared<InstantTask>(TaskEnding::Done);
    EXPECT_EQ(task->State(), TaskState::Ready);
    EXPECT_EQ(task->Progress(), 0.0f);
    EXPECT_EQ(task->StartTime(), 0.0f);
    EXPECT_EQ(task->Name(), "");
    task->Raise(TaskEnding::Timeout);
    EXPECT_EQ(task->State(), TaskState::Done);
}

TEST(BaseTaskTest, StartWithHandlerSubscribesBeforeStartingAndSubscribersSeeDoneState) {
    auto task = std::make_shared<InstantTask>(TaskEnding::Exception);
    std::vector<std::pair<TaskEnding, TaskState>> seen;
    // Start ends the task before it returns, so seen can only be filled if the handler was
    // subscribed first.
    auto returned = task->Start([&](TaskEnding e) { seen.emplace_back(e, task->State()); }, 3.0f);
    EXPECT_EQ(returned.get(), static_cast<ITask*>(task.get()));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, TaskEnding::Exception);
    EXPECT_EQ(seen[0].second, TaskState::Done);
}

TEST(BaseTaskTest, CancelWithHandlerSubscribesThenCancels) {
    auto task = std::make_shared<InstantTask>(TaskEnding::Done);
    std::vector<TaskEnding> seen;
    task->Cancel([&](TaskEnding e) { seen.push_back(e); });
    EXPECT_TRUE(task->cancelled);
    EXPECT_TRUE(seen.empty());
    task->Raise(TaskEnding::Cancelled);
    EXPECT_EQ(seen, std::vector<TaskEnding>{TaskEnding::Cancelled});
}

TEST(BaseTaskTest, HandlerAddedDuringRaiseIsNotCalledByThatRaiseAndUnsubscribeWorks) {
    auto task = std::make_shared<InstantTask>(TaskEnding::Done);
    int late = 0, removed = 0;
    auto removedId = task->SubscribeDone([&](TaskEnding) { ++removed; });
    task->SubscribeDone([&](TaskEnding) { task->SubscribeDone([&](TaskEnding) { ++late; }); });
    task->UnsubscribeDone(removedId);
    task->Raise(TaskEnding::Done);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(removed, 0);
    // The second raise calls the first late handler and again runs the handler that adds one. That
    // newest handler has to wait for a third raise, so late is 1 and not 2.
    task->Raise(TaskEnding::Done);
    EXPECT_EQ(late, 1);
}

TEST(BaseTaskTest, NameIsWritable) {
    auto task = std::make_shared<InstantTask>(TaskEnding::Done);
    task->Name("load");
    EXPECT_EQ(task->Name(), "load");
}

}  // namespace
}  // namespace Zintar

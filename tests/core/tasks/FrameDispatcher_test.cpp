/*
 * Tests the dispatcher, the routine factory, the retainer and the routine runner, mostly on an
 * engine whose frames the tests advance with Tick. The dispatcher queues posted actions and runs
 * them from a loop that makes one pass a frame, counting delays in passes; Send bypasses the
 * queue. The factory starts routines and builds waits around tasks, taking the first step of a
 * routine inside the call. Expected counts therefore follow one pattern: one advance at the start,
 * then one per frame while the routine yields null.
 */
#include "core/tasks/FrameDispatcher.h"

#include "TaskTestSupport.h"
#include "foundation/collections/Retainer.h"
#include "core/tasks/RoutineRunner.h"

namespace Zintar {
namespace {

using testing::TasksTest;

class DispatcherTest : public TasksTest {
protected:
    FrameDispatcher* dispatcher = nullptr;
    void SetUp() override {
        TasksTest::SetUp();
        dispatcher = AddOn<FrameDispatcher>("Dispatcher");
    }
    // Passes of the loop: the first ran inside the creation, one more per frame.
    std::function<void()> Record(std::vector<std::int64_t>& into) {
        // Holds a reference, so the vector has to outlive the posted action.
        return [&into] { into.push_back(engine::Engine::Instance().frame()); };
    }
};

TEST_F(DispatcherTest, ActionRunsInTheNthPassThatBeginsAfterThePostOnceOnly) {
    struct Case {
        int delay;
        std::int64_t frame;
    };
    // A delay of 0 or less runs at the next pass, as if it were 1.
    for (auto c : {Case{1, 1}, Case{3, 3}, Case{0, 1}, Case{-5, 1}}) {
        std::vector<std::int64_t> ran;
        // The engine's frame count runs on from case to case, so each case measures from its own
        // start.
        const auto start = Frame();
        dispatcher->Post(Record(ran), c.delay);
        EXPECT_TRUE(ran.empty()) << "nothing runs at Post";
        Tick(6);
        ASSERT_EQ(ran.size(), 1u) << "delay " << c.delay;
        EXPECT_EQ(ran[0] - start, c.frame) << "delay " << c.delay;
    }
}

TEST_F(DispatcherTest, LimitTakesEntriesPerPassAndDelaysCountFromTheTakingPass) {
    dispatcher->actionsPerIteration = 2;
    std::vector<std::int64_t> ran;
    std::vector<int> order;
    const auto start = Frame();
    for (int i = 0; i < 5; ++i)
        dispatcher->Post([&, i] { ran.push_back(Frame() - start); order.push_back(i); }, i == 4 ? 2 : 1);
    Tick(6);
    // Taken 2, 2, 1: the fifth (delay 2) is taken in pass 3 and runs in pass 4.
    EXPECT_EQ(ran, (std::vector<std::int64_t>{1, 1, 2, 2, 4}));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(DispatcherTest, LimitZeroNeverRunsAnything) {
    // Zero means that a pass takes no entries, not that there is no limit.
    dispatcher->actionsPerIteration = 0;
    int ran = 0;
    dispatcher->Post([&] { ++ran; }, 1);
    Tick(5);
    EXPECT_EQ(ran, 0);
}

TEST_F(DispatcherTest, ThrowingActionIsLoggedAndTheRestOfThePassStillRuns) {
    engine::LogCapture capture;
    int after = 0;
    // The pass catches per action, so the second one runs in spite of the first, and the caller of
    // Post learns of the failure only through the log.
    dispatcher->Post([] { throw std::runtime_error("kaput"); }, 1);
    dispatcher->Post([&] { ++after; }, 1);
    Tick(3);
    EXPECT_EQ(after, 1);
    const auto errors = capture.Lines(engine::LogChannel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Tasks:Error in Dispatcher Action: kaput\n Stack Trace:std::runtime_error"),
              std::string::npos)
        << errors[0];
}

TEST_F(DispatcherTest, ActionPostedFromAPassRunsInTheNextPass) {
    std::vector<std::int64_t> ran;
    const auto start = Frame();
    // The outer action runs in pass 1. The entry it posts isn't taken by that same pass, so its
    // delay of 1 leads to frame 2.
    dispatcher->Post([&] { dispatcher->Post([&] { ran.push_back(Frame() - start); }, 1); }, 1);
    Tick(4);
    EXPECT_EQ(ran, (std::vector<std::int64_t>{2}));
}

// Posts once, from its update of a chosen frame.
class PostingComponent final : public engine::Component {
public:
    FrameDispatcher* target = nullptr;
    std::int64_t postAt = -1;
    std::int64_t ranAt = -1;
    std::int64_t updatedAt = -1;

protected:
    void OnUpdate() override {
        const auto frame = engine::Engine::Instance().frame();
        if (frame != postAt) return;
        updatedAt = frame;
        target->Post([this] { ranAt = engine::Engine::Instance().frame(); }, 1);
    }
};

// The dispatcher's pass comes after the updates of a frame. An action posted from an update thus
// meets the next pass in the same frame, whereas one posted between frames waits for the following
// frame.
TEST_F(DispatcherTest, DelayOnePostedDuringUpdatesRunsLaterInTheSameFrame) {
    auto* poster = AddOn<PostingComponent>("Poster");
    poster->target = dispatcher;
    poster->postAt = Frame() + 2;
    Tick(4);
    // Both fields start at -1, so without this check the comparison below would hold even if
    // nothing had run.
    ASSERT_NE(poster->updatedAt, -1);
    EXPECT_EQ(poster->ranAt, poster->updatedAt);
}

TEST_F(DispatcherTest, SendRunsAtOnceAndLetsTheExceptionThrough) {
    int ran = 0;
    dispatcher->Send([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_THROW(dispatcher->Send([] { throw std::runtime_error("x"); }), std::runtime_error);
    EXPECT_THROW(dispatcher->Post(nullptr, 1), std::invalid_argument);
}

TEST_F(DispatcherTest, LogsStartingUpAndGoingDownAtDebugLevel) {
    CoreLogger::Enabled = true;
    // The capture has to exist before the dispatcher, which logs its first line while it is being
    // added.
    engine::LogCapture capture;
    auto* other = AddOn<FrameDispatcher>("Pump");
    EXPECT_TRUE(capture.Contains("Tasks:dispatcher Pump starting up!"));
    engine::DestroyImmediate(&other->sceneObject());
    EXPECT_TRUE(capture.Contains("Tasks:dispatcher Pump going down"));
}

class RoutineFactoryTest : public TasksTest {};

TEST_F(RoutineFactoryTest, RunsNoDispatchLoopSoPostedEntriesNeverRun) {
    auto* factory = Factory();
    int ran = 0;
    factory->Post([&] { ++ran; }, 1);
    Tick(5);
    EXPECT_EQ(ran, 0);
}

TEST_F(RoutineFactoryTest, SharedInstanceIsMadeOncePersistentAndReplacedOnlyWhenDestroyed) {
    auto& first = RoutineFactory::Instance();
    EXPECT_EQ(&RoutineFactory::Instance(), &first);
    EXPECT_TRUE(first.sceneObject().isPersistent());
    // The id is read now because first refers to a destroyed object after the next line. Ids are
    // compared and not addresses, since a new object may reuse the old address.
    const auto firstId = first.GetInstanceID();
    engine::DestroyImmediate(&first.sceneObject());
    auto& second = RoutineFactory::Instance();
    EXPECT_TRUE(second.IsAlive());
    EXPECT_NE(second.GetInstanceID(), firstId);
    EXPECT_EQ(&RoutineFactory::Instance(), &second);
}

TEST_F(RoutineFactoryTest, FirstCreatedFactoryBecomesTheSharedInstance) {
    auto* factory = Factory();
    EXPECT_EQ(&RoutineFactory::Instance(), static_cast<RoutineFactory*>(factory));
    auto* second = AddOn<testing::TestTaskFactory>("Second");
    EXPECT_NE(&RoutineFactory::Instance(), static_cast<RoutineFactory*>(second));
}

TEST_F(RoutineFactoryTest, StartRoutineRunsTheFirstStepInsideTheCallAndRejectsAnEmptyFactory) {
    auto script = testing::NullYields(2);
    auto handle = Factory()->StartRoutine(testing::ScriptFactory(script));
    EXPECT_EQ(script->advances, 1);
    Tick(2);
    EXPECT_EQ(script->advances, 3);
    EXPECT_TRUE(handle.isDone());

    engine::LogCapture capture;
    EXPECT_THROW(Factory()->StartRoutine(EnumeratorFactory()), AssertionFailedException);
    EXPECT_TRUE(capture.Contains(engine::LogChannel::Error, "serialAction parameter cannot be null!"));
}

TEST_F(RoutineFactoryTest, StartRoutineOfAnEnumerableActionRunsItsRun) {
    auto script = testing::NullYields(1);
    int results = 0;
    auto action = EnumerableAction::Create(testing::ScriptFactory(script), 2, "a");
    action->SubscribeResultSet([&](const std::any&) { ++results; });
    Factory()->StartRoutine(action);
    Tick(2);
    EXPECT_EQ(script->advances, 2);
    EXPECT_EQ(results, 1);
}

TEST_F(RoutineFactoryTest, ConcatEndsOnceBothRoutinesHaveEnded) {
    auto* f = Factory();
    auto a = f->StartRoutine(testing::ScriptFactory(testing::NullYields(1)));
    auto b = f->StartRoutine(testing::ScriptFactory(testing::NullYields(3)));
    // a ends in the first frame and b, with three yields, in the third. The joined routine may
    // only end after the later of the two, which the checks at frames 2 and 4 bracket.
    auto both = f->Concat(a, b);
    EXPECT_TRUE(both.isRunning());
    Tick(2);
    EXPECT_TRUE(a.isDone());
    EXPECT_TRUE(both.isRunning());
    Tick(2);
    EXPECT_TRUE(b.isDone());
    EXPECT_TRUE(both.isDone());
}

TEST_F(RoutineFactoryTest, StartWaitOnATaskEndingInsideStartEndsAtTheNextFrame) {
    auto task = Factory()->NullTask();
    // The null task is done before StartWait returns, but the wait has yielded once by then and
    // needs a frame to resume.
    auto wait = Factory()->StartWait(task);
    EXPECT_EQ(task->State(), TaskState::Done);
    EXPECT_TRUE(wait.isRunning());
    Tick();
    EXPECT_TRUE(wait.isDone());
}

TEST_F(RoutineFactoryTest, StartWaitPassesTheTimeoutToTheTask) {
    auto task = Factory()->FromPredicate([] { return false; }, "never");
    testing::Endings endings;
    task->SubscribeDone(endings.Handler());
    // The limit goes into the task's own Start, so the task itself ends with Timeout and the wait
    // merely follows it.
    auto wait = Factory()->StartWait(task, 0.25f);
    Tick(4);
    EXPECT_EQ(endings.seen, std::vector<TaskEnding>{TaskEnding::Timeout});
    Tick();
    EXPECT_TRUE(wait.isDone());
}

TEST_F(RoutineFactoryTest, WaitNeverStartsTheTaskAndHonoursItsRealTimeLimit) {
    auto* f = Factory();
    auto task = f->FromPredicate([] { return false; }, "never");
    auto forever = f->Wait(task);
    auto atOnce = f->Wait(task, 0.0f);
    EXPECT_TRUE(atOnce.isDone());
    EXPECT_EQ(task->State(), TaskState::Ready);

    // Game time stands still; the limit is on the real clock.
    engine::Time::SetTimeScale(0.0f);
    auto limited = f->Wait(task, 1.0f);
    // 0.9 s of real time is still under the limit of 1 s; two more frames make 1.1 s.
    Tick(9, 0.1f);
    EXPECT_TRUE(limited.isRunning());
    Tick(2, 0.1f);
    EXPECT_TRUE(limited.isDone());
    Tick(20);
    EXPECT_TRUE(forever.isRunning());
    EXPECT_EQ(task->State(), TaskState::Ready);
}

TEST_F(RoutineFactoryTest, WaitEndsOnceTheTaskIsDone) {
    bool open = false;
    auto task = Factory()->FromPredicate([&] { return open; }, "gate");
    auto wait = Factory()->Wait(task, 100.0f);
    task->Start(-1);
    Tick(2);
    EXPECT_TRUE(wait.isRunning());
    open = true;
    // Two frames give the task time to see the open gate and the wait time to see the ended task,
    // whichever runs first.
    Tick(2);
    EXPECT_TRUE(wait.isDone());
}

TEST(RetainerTest, KeepsEachObjectOnceForAsLongAsItLives) {
    std::weak_ptr<int> watch;
    {
        RetainerOf<int> retainer;
        {
            auto value = std::make_shared<int>(7);
            watch = value;
            retainer.Retain(value);
            retainer.Retain(value);
            // Neither the repeated object nor the empty pointer adds to the count. After this
            // scope the retainer holds the only owner, so watch shows whether it lets go.
            retainer.Retain(std::shared_ptr<int>());
        }
        EXPECT_EQ(retainer.Count(), 1u);
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}

class RoutineRunnerTest : public TasksTest {};

TEST_F(RoutineRunnerTest, RunsRoutinesOnTheBehaviourItAddsToTheContextObject) {
    auto* context = engine::SceneObject::Create("Context");
    RoutineRunner runner;
    EXPECT_THROW(runner.StartRoutine(engine::Routine::Make<testing::ScriptedRoutine>(testing::NullYields(1))),
                 AssertionFailedException);
    // The object must be set before PostConstruct, which adds the behaviour that routines run on.
    // Until then StartRoutine fails its assert.
    runner.contextView = engine::Ref<engine::SceneObject>(context);
    runner.PostConstruct();
    ASSERT_NE(context->GetComponent<RoutineRunnerBehaviour>(), nullptr);

    auto script = testing::NullYields(5);
    auto handle = runner.StartRoutine(engine::Routine::Make<testing::ScriptedRoutine>(script));
    Tick();
    EXPECT_EQ(script->advances, 2);
    runner.StopRoutine(handle);
    Tick(3);
    // The count stays at 2, one advance from the start and one from the frame, and a stopped
    // routine reports done although its script had yields left.
    EXPECT_EQ(script->advances, 2);
    EXPECT_TRUE(handle.isDone());
}

}  // namespace
}  // namespace Zintar

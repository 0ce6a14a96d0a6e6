/*
 * Pins how many steps the combined routines take and what happens within a step. Scripts stand for
 * inner routines: a script holds a list of yields and counts its advances, so one with k yields
 * ends at advance k + 1. The serial forms hand inner yields through and start the next routine in
 * the step where the last one ended, while the parallel forms swallow yields and give null. The
 * tests step routines by hand with MoveNext; the last one runs on the engine to show what
 * swallowed yields mean for waits.
 */
#include "core/tasks/EnumerableAction.h"

#include "TaskTestSupport.h"

namespace Zintar {
namespace {

using testing::NullYields;
using testing::Script;
using testing::ScriptFactory;
using testing::StepsToEnd;

// A script whose routine ends at its n-th advance.
EnumeratorFactory EndsAtAdvance(int n, std::shared_ptr<Script>& script) {
    // The end needs an advance of its own: with n = 4 three advances yield null and the fourth
    // ends. n must be at least 1.
    script = NullYields(n - 1);
    return ScriptFactory(script);
}

TEST(EnumerableActionTest, SerializeOfNothingOrOfInstantActionsEndsAtItsFirstStep) {
    EXPECT_EQ(StepsToEnd(EnumerableAction::Serialize(std::vector<std::shared_ptr<IEnumerableAction>>{})->Run()), 1);
    EXPECT_EQ(StepsToEnd(EnumerableAction::Serialize(std::vector<EnumeratorFactory>{})()), 1);

    std::vector<int> ran;
    std::vector<std::shared_ptr<IEnumerableAction>> three;
    for (int i = 0; i < 3; ++i) three.push_back(EnumerableAction::Create([&ran, i] { ran.push_back(i); }));
    auto routine = EnumerableAction::Serialize(three)->Run();
    EXPECT_FALSE(routine.MoveNext());
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

TEST(EnumerableActionTest, SerialRoutinePassesYieldsThroughAndAnnouncesEachResultInTheStepItsRoutineEnds) {
    const engine::YieldInstruction P = engine::WaitForSeconds(1.0f);
    const engine::YieldInstruction Q = engine::WaitForEndOfFrame();
    const engine::YieldInstruction R = engine::WaitForSecondsRealtime(2.0f);
    auto x = std::make_shared<Script>();
    x->yields = {P, Q};
    auto y = std::make_shared<Script>();
    y->yields = {R};
    std::vector<std::string> events;
    auto X = EnumerableAction::Create<int>(ScriptFactory(x), [] { return 1; });
    auto Y = EnumerableAction::Create<int>(ScriptFactory(y), [] { return 2; });
    X->SubscribeResultSet([&](const int& v) { events.push_back("X" + std::to_string(v)); });
    Y->SubscribeResultSet([&](const int& v) { events.push_back("Y" + std::to_string(v)); });
    // Serialize takes untyped actions; wrap the typed runs.
    auto serial = EnumerableAction::Serialize(std::vector<EnumeratorFactory>{[X] { return X->Run(); }, [Y] { return Y->Run(); }})();

    ASSERT_TRUE(serial.MoveNext());
    EXPECT_TRUE(serial.Current().Is<engine::WaitForSeconds>());
    EXPECT_EQ(y->advances, 0) << "Y is made only once X has ended";
    ASSERT_TRUE(serial.MoveNext());
    EXPECT_TRUE(serial.Current().Is<engine::WaitForEndOfFrame>());
    // This step does three things: x ends at its third advance, X announces 1, and Y is made and
    // advanced to its first yield. No empty step lies between the two routines.
    ASSERT_TRUE(serial.MoveNext());
    EXPECT_TRUE(serial.Current().Is<engine::WaitForSecondsRealtime>());
    EXPECT_EQ(events, std::vector<std::string>{"X1"});
    EXPECT_FALSE(serial.MoveNext());
    EXPECT_EQ(events, (std::vector<std::string>{"X1", "Y2"}));
    EXPECT_TRUE(serial.Current().IsNull());
}

TEST(EnumerableActionTest, ConcatMakesTheSecondRoutineOnlyAfterTheFirstEnded) {
    int made = 0;
    auto first = NullYields(2);
    EnumeratorFactory second = [&made] {
        ++made;
        return EnumerableAction::NullAction();
    };
    auto routine = EnumerableAction::Concat(ScriptFactory(first), second)();
    EXPECT_TRUE(routine.MoveNext());
    EXPECT_TRUE(routine.MoveNext());
    EXPECT_EQ(made, 0);
    // The third step ends the first routine, makes the second and finds it ended too, so no
    // further step is needed.
    EXPECT_FALSE(routine.MoveNext());
    EXPECT_EQ(made, 1);

    int ranA = 0, ranB = 0;
    auto both = EnumerableAction::Concat(EnumerableAction::Create([&] { ++ranA; }), EnumerableAction::Create([&] { ++ranB; }));
    EXPECT_EQ(StepsToEnd(both->Run()), 1);
    EXPECT_EQ(ranA + ranB, 2);
}

TEST(EnumerableActionTest, FromActionsRunsOnePerStepAndEndsAtStepNPlusOne) {
    std::vector<int> ran;
    auto routine = EnumerableAction::FromActions({[&] { ran.push_back(1); }, [&] { ran.push_back(2); }, [&] { ran.push_back(3); }});
    // A null yield follows each action, the last one included, so three actions take a fourth step
    // to end. Serialize, by contrast, runs actions that don't yield in one step.
    for (int step = 1; step <= 3; ++step) {
        ASSERT_TRUE(routine.MoveNext()) << step;
        EXPECT_EQ(ran.size(), static_cast<std::size_t>(step));
        EXPECT_TRUE(routine.Current().IsNull());
    }
    EXPECT_FALSE(routine.MoveNext());
}

TEST(EnumerableActionTest, ParallelizeAdvancesEveryLiveRoutineOncePerStepAndEndsOneStepAfterTheLast) {
    for (bool expanded : {false, true}) {
        std::shared_ptr<Script> a, b, c;
        std::vector<EnumeratorFactory> members{EndsAtAdvance(1, a), EndsAtAdvance(2, b), EndsAtAdvance(4, c)};
        auto routine = (expanded ? EnumerableAction::ParallelizeExpanded(members) : EnumerableAction::Parallelize(members))();
        std::vector<std::vector<int>> advances;
        int steps = 0;
        do {
            ++steps;
            if (!routine.MoveNext()) break;
            advances.push_back({a->advances, b->advances, c->advances});
            EXPECT_TRUE(routine.Current().IsNull());
        } while (steps < 20);
        // In step 4 the last member ends, yet the step still yields null; step 5 finds no live
        // member and ends. The bound of 20 in the loop keeps a routine that never ends from
        // hanging the test.
        EXPECT_EQ(steps, 5) << expanded;
        EXPECT_EQ(advances, (std::vector<std::vector<int>>{{1, 1, 1}, {1, 2, 2}, {1, 2, 3}, {1, 2, 4}})) << expanded;
    }
    // With no members there is still one null yield before the end, unlike an empty Serialize,
    // which ends at step 1.
    EXPECT_EQ(StepsToEnd(EnumerableAction::Parallelize({})()), 2);
}

TEST(EnumerableActionTest, PredicateActionEndsAtTheFirstCheckThatHolds) {
    EXPECT_EQ(StepsToEnd(EnumerableAction::Create([] { return true; })->Run()), 1);
    int checks = 0;
    EXPECT_EQ(StepsToEnd(EnumerableAction::Create([&] { return ++checks == 3; })->Run()), 3);
    EXPECT_EQ(checks, 3);
}

TEST(EnumerableActionTest, EstimateProgressIsAFloatDivision) {
    struct Case {
        int estimated;
        int iteration;
        float expected;
    };
    // The estimate isn't a cap: 5 iterations against an estimate of 1 give 5.0. An unknown
    // estimate is the largest int, so its progress stays close to zero.
    for (auto c : {Case{10, 5, 0.5f}, Case{1, 5, 5.0f}, Case{3, 1, 1.0f / 3.0f}, Case{EnumerableAction::UnknownIterations, 100, 100.0f / 2147483647.0f}}) {
        auto action = EnumerableAction::Create(EnumeratorFactory([] { return EnumerableAction::NullAction(); }), c.estimated, "x");
        EXPECT_FLOAT_EQ(action->EstimateProgress(c.iteration), c.expected) << c.estimated;
    }
}

TEST(EnumerableActionTest, ResultGoesToEveryHandlerEverPassedToRunAtEachRunsEnd) {
    int value = 10;
    // value is captured by reference and read when a run ends, so the two runs announce 10 and 20.
    auto action = EnumerableAction::Create<int>(EnumeratorFactory([] { return EnumerableAction::NullAction(); }),
                                                std::function<int()>([&] { return value; }));
    std::vector<std::string> heard;
    auto first = action->Run([&](const int& v) { heard.push_back("a" + std::to_string(v)); });
    EXPECT_TRUE(heard.empty()) << "nothing is announced before the run ends";
    EXPECT_FALSE(first.MoveNext());
    value = 20;
    // Passing a handler to Run subscribes it to the action, not to this run alone. The first
    // handler therefore hears 20 as well, ahead of the second.
    auto second = action->Run([&](const int& v) { heard.push_back("b" + std::to_string(v)); });
    EXPECT_FALSE(second.MoveNext());
    EXPECT_FALSE(second.MoveNext()) << "an ended run announces once";
    EXPECT_EQ(heard, (std::vector<std::string>{"a10", "a20", "b20"}));
}

TEST(EnumerableActionTest, NamesAndTheSharedNullAction) {
    auto null = EnumerableAction::Null();
    EXPECT_EQ(null, EnumerableAction::Null());
    EXPECT_EQ(null->Name(), "NullAction");
    EXPECT_FLOAT_EQ(null->EstimateProgress(1), 1.0f);
    EXPECT_EQ(StepsToEnd(null->Run()), 1);
    EXPECT_EQ(EnumerableAction::Create([] {})->Name(), "");
    EnumeratorFactory f = [] { return EnumerableAction::NullAction(); };
    EXPECT_EQ((EnumerableAction::Create<int>(f, std::function<int()>([] { return 1; }), 3)->Name()), "<unkonwn>");
    EXPECT_EQ((EnumerableAction::Create<int>(f, std::function<int()>([] { return 1; }), 3, "n")->Name()), "n");
}

TEST(EnumerableActionTest, InnerRoutineIsMadeByRunAndRoutinesCannotBeRewound) {
    int made = 0;
    auto action = EnumerableAction::Create(EnumeratorFactory([&made] {
        ++made;
        return EnumerableAction::NullAction();
    }));
    auto routine = action->Run();
    // The factory is called by Run itself, before the first MoveNext, so work placed in a factory
    // happens early.
    EXPECT_EQ(made, 1);
    EXPECT_THROW(routine.Reset(), engine::NotSupportedError);
    EXPECT_THROW(EnumerableAction::Parallelize({})().Reset(), engine::NotSupportedError);
}

TEST(EnumerableActionTest, ExceptionsLeaveTheCombinedStepAndEndTheWalk) {
    int after = 0;
    auto serial = EnumerableAction::Serialize(std::vector<std::shared_ptr<IEnumerableAction>>{
        EnumerableAction::Create([] { throw std::runtime_error("first"); }), EnumerableAction::Create([&] { ++after; })})->Run();
    EXPECT_THROW(serial.MoveNext(), std::runtime_error);
    // Once a step has thrown, the routine counts as ended: the next step returns false and the
    // second action stays unrun.
    EXPECT_FALSE(serial.MoveNext());
    EXPECT_EQ(after, 0);

    auto actions = EnumerableAction::FromActions({[] { throw std::runtime_error("x"); }, [&] { ++after; }});
    EXPECT_THROW(actions.MoveNext(), std::runtime_error);
    EXPECT_FALSE(actions.MoveNext());
    EXPECT_EQ(after, 0);
}

class EnumerableActionOnEngineTest : public testing::TasksTest {};

TEST_F(EnumerableActionOnEngineTest, ParallelMemberYieldingAWaitIsAdvancedAtTheNextFrameAnyway) {
    auto script = std::make_shared<Script>();
    script->yields = {engine::WaitForSeconds(2.0f), engine::WaitForSeconds(2.0f)};
    // StartRoutine takes the first step within the call. The member's 2 s wait never reaches the
    // engine, which sees a null yield and resumes at the next frame, here 0.01 s later.
    auto handle = Factory()->StartRoutine(EnumerableAction::Parallelize({testing::ScriptFactory(script)}));
    EXPECT_EQ(script->advances, 1);
    Tick(1, 0.01f);
    EXPECT_EQ(script->advances, 2);
    Tick(1, 0.01f);
    EXPECT_EQ(script->advances, 3);
    // The script ended at its third advance, but the combined routine needs this one further frame
    // to find that out.
    Tick(1, 0.01f);
    EXPECT_TRUE(handle.isDone());
}

}  // namespace
}  // namespace Zintar

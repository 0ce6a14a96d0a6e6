// Navigation: requests refused, answered at once or later; walks on scaled
// time around obstacles; failures when the goal cannot be reached; plans
// again after a regeneration.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/NavAgent2D.h"
#include "platform/engine/NavMap2D.h"
#include "platform/engine/Time.h"

using namespace engine;

namespace {

// At the agent's speed of 6 this makes 0.1 units a frame, the figure behind the frame counts
// below.
constexpr float Dt = 1.0f / 60;

// The level's room: an 18 x 16 play area, obstacles on "Obstacles".
class Room : public ::testing::Test {
protected:
    void SetUp() override {
        LayerMask::SetLayerName(9, "Obstacles");
        auto* area = SceneObject::Create("nav");
        // Centred on the origin, the box spans x -9..9 and y -8..8. Goals outside it or on its
        // edge are refused.
        area->AddComponent<BoxCollider2D>(Vector2{18, 16});
        map = area->AddComponent<NavMap2D>();
        auto* hero = SceneObject::Create("hero");
        // The depth of -30 is unlike anything else in the room, so a walk that changed z would
        // show.
        hero->transform().SetPosition({0, -6, -30});
        agent = hero->AddComponent<NavAgent2D>();
        agent->speed = 6;
        // As long as one frame's step, so a walk may end about a frame short of its full distance.
        agent->stoppingDistance = 0.1f;
    }

    BoxCollider2D* Table(Vector2 at, Vector2 size) {
        auto* o = SceneObject::Create("table");
        // Puts the table on the layer named "Obstacles" in SetUp. The map is not regenerated here:
        // callers place their tables, then call Regenerate, and add a table to obstacles if Walk
        // is to watch it.
        o->SetLayer(9);
        o->transform().SetPosition({at.x, at.y, 0});
        return o->AddComponent<BoxCollider2D>(size);
    }

    // Asks, then steps until the callback comes (or the cap).
    std::optional<bool> Walk(Vector2 goal, int cap = 600) {
        // Has to come before the request, since an agent already at its goal calls back inside
        // SetDestination; clearing afterwards would lose that answer.
        result.reset();
        calls = 0;
        EXPECT_TRUE(agent->SetDestination(goal, [this](bool arrived) {
            result = arrived;
            ++calls;
        }));
        // Checks after every tick that the agent is outside the listed obstacles. The count stays
        // in the member for the tests to read, and an answer given inside the request leaves it at
        // 0.
        for (frames = 0; !result && frames < cap; ++frames) {
            Engine::Instance().Tick(Dt);
            for (auto* obstacle : obstacles)
                EXPECT_FALSE(obstacle->OverlapPoint(agent->position())) << ToString(agent->position());
        }
        return result;
    }

    // Plain pointers to components that belong to their scene objects; once such an object is
    // destroyed, the pointer must not be used.
    NavMap2D* map = nullptr;
    NavAgent2D* agent = nullptr;
    std::vector<BoxCollider2D*> obstacles;
    // Three outcomes: empty while no answer has come, true on arrival, false when the walk failed.
    // Walk returns empty if the cap is reached.
    std::optional<bool> result;
    int calls = 0;
    int frames = 0;
};

}  // namespace

TEST_F(Room, AStraightWalkTakesDistanceOverSpeedAndKeepsDepth) {
    Engine::Instance().Tick(Dt);  // started
    EXPECT_EQ(Walk({3.5f, -1}), std::optional<bool>(true));
    const float distance = std::hypot(3.5f, 5.0f);
    // From (0, -6) the way is hypot(3.5, 5) = 6.1 units, or about 61 frames of 0.1. The tolerance
    // covers the frame saved by the stopping distance and rounding.
    EXPECT_NEAR(frames, distance / (6 * Dt), 1.5);
    EXPECT_LE(Vector2::Distance(agent->position(), {3.5f, -1}), 0.1f + 1e-4f);
    EXPECT_FLOAT_EQ(agent->transform().position().z, -30);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->movingDirection(), Vector2{});
}

TEST_F(Room, AnAgentAlreadyThereArrivesInsideTheRequest) {
    bool arrivedDuringRequest = false;
    bool inside = true;
    // The goal is 0.05 away, within the stopping distance of 0.1. The flag inside drops once the
    // request returns, so a callback that came later would record false.
    EXPECT_TRUE(agent->SetDestination({0.05f, -6}, [&](bool arrived) { arrivedDuringRequest = arrived && inside; }));
    inside = false;
    EXPECT_TRUE(arrivedDuringRequest);
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(Room, RequestsThatCannotBeAskedForAreRefused) {
    int called = 0;
    auto count = [&](bool) { ++called; };
    EXPECT_FALSE(agent->SetDestination({9.5f, 0}, count));  // outside the box
    EXPECT_FALSE(agent->SetDestination({9, 0}, count));     // on its edge
    // Takes the map away with its object, and leaves the member map dangling for the rest of this
    // test.
    DestroyImmediate(&map->sceneObject());
    EXPECT_FALSE(agent->SetDestination({1, 1}, count));  // no map at all
    // A refusal is told by the return value alone; the callback is not called with false.
    EXPECT_EQ(called, 0);
}

TEST_F(Room, TheWalkGoesAroundAnObstacleAndMovesOnlyOnScaledTime) {
    // Covers x -3..3 and y 0.25..1.75, right across the straight line from (0, -6) to (0, 5).
    obstacles.push_back(Table({0, 1}, {6, 1.5f}));
    map->Regenerate();
    Engine::Instance().Tick(Dt);
    ASSERT_TRUE(agent->SetDestination({0, 5}, [this](bool arrived) { result = arrived; }));
    ASSERT_GE(agent->activePath().size(), 2u) << "a straight line would cross the table";
    // The goal is let through by name because the path ends at the exact point asked for, whatever
    // the map says of that point.
    for (const Vector2& corner : agent->activePath()) EXPECT_TRUE(map->IsWalkable(corner) || corner == Vector2(0, 5));
    const Vector2 start = agent->position();
    Time::SetTimeScale(0);
    for (int i = 0; i < 10; ++i) Engine::Instance().Tick(Dt);
    EXPECT_EQ(agent->position(), start);
    Time::SetTimeScale(1);
    Engine::Instance().Tick(Dt);
    // One tick after time runs again the agent is at its full speed of 6 units a second, with no
    // run-up.
    EXPECT_NEAR(agent->velocity().magnitude(), 6, 1e-3);
    EXPECT_EQ(Walk({0, 5}), std::optional<bool>(true));
    // The same question gets the same path.
    agent->transform().SetPosition({0, -6, 0});
    // No tick lies between the two requests, so start, goal and map are the same and the corners
    // must match exactly. The callback may be left out.
    ASSERT_TRUE(agent->SetDestination({0, 5}));
    const auto first = agent->activePath();
    ASSERT_TRUE(agent->SetDestination({0, 5}));
    EXPECT_EQ(agent->activePath(), first);
}

TEST_F(Room, AnUnreachableGoalFailsInTheNextUpdateAndTheAgentStays) {
    // A closed pen around (5, 4), and a goal inside a table.
    for (auto [at, size] : {std::pair<Vector2, Vector2>{{5, 5.5f}, {4, 0.5f}}, {{5, 2.5f}, {4, 0.5f}},
                            {{3.25f, 4}, {0.5f, 3.5f}}, {{6.75f, 4}, {0.5f, 3.5f}}})
        obstacles.push_back(Table(at, size));
    // Spans x -6..-4 and y 2..4, with the goal (-5, 3) at its centre. The four walls before it
    // overlap at their corners, leaving no gap around (5, 4).
    auto* table = Table({-5, 3}, {2, 2});
    obstacles.push_back(table);
    map->Regenerate();
    for (Vector2 goal : {Vector2{5, 4}, Vector2{-5, 3}}) {
        agent->transform().SetPosition({0, -6, 0});
        // The request itself is accepted, which Walk checks; the failure comes through the
        // callback in the first tick after it.
        EXPECT_EQ(Walk(goal, 5), std::optional<bool>(false)) << ToString(goal);
        EXPECT_EQ(frames, 1);
        EXPECT_EQ(agent->position(), Vector2(0, -6));
    }
}

TEST_F(Room, StopEndsAWalkWithoutItsCallbackAndACallbackMayAskAgain) {
    int arrivals = 0;
    ASSERT_TRUE(agent->SetDestination({0, 0}, [&](bool) { ++arrivals; }));
    Engine::Instance().Tick(Dt);
    agent->Stop();
    // Two seconds, twice what the six units would take, so an agent that had kept walking would
    // have arrived by now.
    for (int i = 0; i < 120; ++i) Engine::Instance().Tick(Dt);
    EXPECT_EQ(arrivals, 0);
    EXPECT_GT(agent->position().y, -6);
    EXPECT_LT(agent->position().y, 0);

    std::vector<bool> legs;
    ASSERT_TRUE(agent->SetDestination({2, -3}, [&](bool first) {
        legs.push_back(first);
        // Asks again from within the callback of the finished walk. The new request must outlast
        // the end of the old one, or the second leg would never be reported.
        agent->SetDestination({-2, -3}, [&](bool second) { legs.push_back(second); });
    }));
    // The legs are about 3.5 and 4 units, some 75 frames together, so the cap of 240 is reached
    // only if one of them gets lost.
    for (int i = 0; i < 240 && legs.size() < 2; ++i) Engine::Instance().Tick(Dt);
    EXPECT_EQ(legs, (std::vector<bool>{true, true}));
    EXPECT_NEAR(agent->position().x, -2, 0.11);
}

TEST_F(Room, ARegeneratedMapMakesAWalkPlanAgain) {
    Engine::Instance().Tick(Dt);
    ASSERT_TRUE(agent->SetDestination({0, 6}, [this](bool arrived) { result = arrived; }));
    // In the empty room the goal is the single corner, so the detour later on can only come from
    // planning again.
    EXPECT_EQ(agent->activePath().size(), 1u);
    for (int i = 0; i < 20; ++i) Engine::Instance().Tick(Dt);  // two units on
    // Spans x -4..4 and y 1.5..2.5, ahead of the agent, which is near y = -4 by now.
    obstacles.push_back(Table({0, 2}, {8, 1}));
    map->Regenerate();
    for (frames = 0; !result && frames < 600; ++frames) {
        Engine::Instance().Tick(Dt);
        EXPECT_FALSE(obstacles[0]->OverlapPoint(agent->position()));
    }
    EXPECT_EQ(result, std::optional<bool>(true));
    // Walled in completely meanwhile: the walk fails.
    agent->transform().SetPosition({0, -6, 0});
    result.reset();
    ASSERT_TRUE(agent->SetDestination({0, 6}, [this](bool arrived) { result = arrived; }));
    // As wide as the room, x -9..9, so it cuts the goal off. The request was accepted before the
    // wall stood, and the walk has to find out after the regeneration.
    obstacles.push_back(Table({0, 4}, {18, 1}));
    map->Regenerate();
    Engine::Instance().Tick(Dt);
    EXPECT_EQ(result, std::optional<bool>(false));
}

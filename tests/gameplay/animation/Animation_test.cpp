// The walk-direction component faces the figure by the agent's direction, the
// idle picker shares one draw per step in the level scene, and the group
// optimizer registers with the level.
#include <gtest/gtest.h>

#include <memory>

#include "../support/FakeLevelHost.h"
#include "gameplay/animation/AnimationGroupOptimizer.h"
#include "gameplay/animation/CharacterMovement.h"
#include "gameplay/animation/PickRandom.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/NavAgent2D.h"
#include "platform/engine/NavMap2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"

namespace Zintar::testing {
namespace {

// "Idle" (default, with the PickRandom behaviour of `variations`) and "Walking", reached by "walk".
std::shared_ptr<const engine::AnimatorController> FigureGraph(int variations = 2) {
    // The graph below names the behaviour type "PickRandom", so the type is registered before the
    // JSON is read. The call is repeated for every graph made here.
    PickRandom::Register();
    // No transition leads out of "Walking": once "walk" has fired, a figure stays in that state
    // for the rest of its test.
    return engine::AnimatorController::FromJson("figure", {
        {"parameters", {{{"name", "walk"}, {"type", "Trigger"}},
                        {{"name", "x"}, {"type", "Float"}},
                        {{"name", "y"}, {"type", "Float"}},
                        {{"name", "next_idle_state_index"}, {"type", "Int"}},
                        {{"name", "pick_next_state"}, {"type", "Trigger"}}}},
        {"anyStateTransitions", {{{"to", "Walking"}, {"conditions", {{{"parameter", "walk"}}}}}}},
        {"states", {{{"name", "Idle"}, {"clip", "idle"}, {"length", 1}, {"loop", true},
                     {"behaviours", {{{"type", "PickRandom"}, {"numberOfVariations", variations}}}}},
                    {{"name", "Walking"}, {"clip", "walk"}, {"length", 1}, {"loop", true}}}}});
}

// One engine step of a sixtieth of a second. Three of them make 0.05 s, far less than the
// one-second length of either state.
void Frame() { engine::Engine::Instance().Tick(1.0f / 60); }

// A walkable 100 x 100 box around the origin.
void Floor() {
    // The box reaches 50 units to each side of the origin, so the goals used below, at most 30
    // away on an axis, lie on the floor.
    auto* floor = engine::SceneObject::Create("floor");
    floor->AddComponent<engine::BoxCollider2D>(engine::Vector2{100, 100});
    floor->AddComponent<engine::NavMap2D>();
}

// hero (agent) / visual (flipped) / figure (animator, CharacterMovement)
struct Figure {
    // Borrowed pointers: the objects are created through the engine, and nothing in these tests
    // deletes them.
    engine::NavAgent2D* agent;
    engine::SceneObject* visual;
    engine::Animator* animator;
};

// The floor is laid before the agent exists, and isOutfit is set before the first frame runs, so
// no step sees a half-made figure.
Figure MakeFigure(bool isOutfit) {
    Floor();
    auto* hero = engine::SceneObject::Create("Hero");
    auto* agent = hero->AddComponent<engine::NavAgent2D>();
    auto* visual = engine::SceneObject::Create("visual", &hero->transform());
    auto* figure = engine::SceneObject::Create("figure", &visual->transform());
    auto* animator = figure->AddComponent<engine::Animator>(FigureGraph());
    figure->AddComponent<CharacterMovement>()->isOutfit = isOutfit;
    return {agent, visual, animator};
}

// Walks a few frames towards the goal in the Walking state.
void WalkTowards(const Figure& f, engine::Vector2 goal) {
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on to its own
    // checks.
    ASSERT_TRUE(f.agent->SetDestination(goal));
    f.animator->SetTrigger("walk");
    for (int i = 0; i < 3; ++i) Frame();
}

// An angle in degrees, the blend pair expected for the animator's "x" and "y", and the facing: 1
// or -1 for a side, 0 for going up or down.
struct AngleCase {
    float theta;
    float x, y;
    int facing;
};

// The ranges are half-open: up from 20 to 160, left from 160 to 200, down from 200 to 340, and
// right for the rest, wrapping through 0. So 19.99 still gives (-1, 0), while 20 already gives (0,
// 1).
TEST(CharacterMovement, EachAngleMapsToItsBlendAndFacingWithBoundariesStartingTheirRange) {
    const AngleCase cases[] = {{0, -1, 0, 1},    {19.99f, -1, 0, 1}, {20, 0, 1, 0},    {90, 0, 1, 0},
                               {159.99f, 0, 1, 0}, {160, 1, 0, -1},  {199.99f, 1, 0, -1}, {200, 0, -1, 0},
                               {270, 0, -1, 0},  {339.99f, 0, -1, 0}, {340, -1, 0, 1},  {359.99f, -1, 0, 1}};
    for (const auto& c : cases) {
        const auto blend = CharacterMovement::BlendFor(c.theta);
        EXPECT_EQ(blend.x, c.x) << c.theta;
        EXPECT_EQ(blend.y, c.y) << c.theta;
        EXPECT_EQ(blend.facing, c.facing) << c.theta;
    }
    // The direction (1, -1) lies at -45 degrees, which becomes 360 - 45 = 315.
    EXPECT_NEAR(CharacterMovement::AngleOf(1, -1), 315, 1e-3) << "a negative angle is replaced by 360 - |angle|";
    EXPECT_NEAR(CharacterMovement::AngleOf(-1, 0), 180, 1e-3);
}

TEST(CharacterMovement, AWalkingFigureFacesItsWayAndKeepsItsFacingGoingUpOrDown) {
    Figure f = MakeFigure(false);
    WalkTowards(f, {-20, 0});
    // Going left is 180 degrees: the blend is (1, 0) and the facing -1, which ends up as the x
    // scale of "visual".
    EXPECT_EQ(f.animator->GetFloat("x"), 1);
    EXPECT_EQ(f.animator->GetFloat("y"), 0);
    EXPECT_EQ(f.visual->transform().localScale().x, -1) << "left";

    // The goal takes the agent's present x, so the way is straight up at 90 degrees. The facing
    // there is 0, and the scale of -1 left by the first walk must stay.
    WalkTowards(f, {f.agent->position().x, 30});
    EXPECT_EQ(f.animator->GetFloat("x"), 0);
    EXPECT_EQ(f.animator->GetFloat("y"), 1);
    EXPECT_EQ(f.visual->transform().localScale().x, -1) << "going up keeps the facing";

    // Here the present y is kept, which makes the direction 0 degrees: blend (-1, 0), facing 1, so
    // the figure turns back.
    WalkTowards(f, {30, f.agent->position().y});
    EXPECT_EQ(f.animator->GetFloat("x"), -1);
    EXPECT_EQ(f.visual->transform().localScale().x, 1) << "right";
}

// The same walk left as the hero's gives the same blend, yet the scale of "visual" stays 1: an
// outfit that mirrored it as well would interfere with the hero's own facing.
TEST(CharacterMovement, AnOutfitReportsItsDirectionButNeverMirrorsTheHero) {
    Figure f = MakeFigure(true);
    WalkTowards(f, {-20, 0});
    EXPECT_EQ(f.animator->GetFloat("x"), 1);
    EXPECT_EQ(f.visual->transform().localScale().x, 1);
}

TEST(CharacterMovement, OutsideTheWalkingStateNothingIsSet) {
    Figure f = MakeFigure(false);
    // The agent gets a goal but "walk" is not fired, so the animator stays in "Idle" and both
    // values keep their defaults.
    ASSERT_TRUE(f.agent->SetDestination({-20, 0}));
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(f.animator->GetFloat("x"), 0);
    EXPECT_EQ(f.visual->transform().localScale().x, 1);
}

// Two figures whose idle state is entered in the same step.
class PickRandomTest : public ::testing::Test {
protected:
    engine::Animator* Idler(int variations) {
        auto* object = engine::SceneObject::Create("idler");
        return object->AddComponent<engine::Animator>(FigureGraph(variations));
    }
};

TEST_F(PickRandomTest, InTheLevelSceneEveryFigureTakesTheStepsSharedDraw) {
    FakeLevelHost host;
    host.sharedRandom = 3;
    // The scene's objects are made by this function, and the pointers Idler returns are dropped;
    // the test gathers the animators from the engine afterwards.
    engine::SceneManager::AddScene("Game", [this] {
        Idler(4);
        Idler(4);
    });
    ASSERT_TRUE(engine::SceneManager::LoadScene("Game"));
    Frame();
    std::vector<engine::Animator*> animators;
    for (auto* object : engine::Engine::Instance().Objects())
        if (auto* a = object->GetComponent<engine::Animator>()) animators.push_back(a);
    // Without this count the loop below would pass on an empty list.
    ASSERT_EQ(animators.size(), 2u);
    for (auto* a : animators) {
        EXPECT_EQ(a->GetInteger("next_idle_state_index"), 3);
        EXPECT_TRUE(a->GetBool("pick_next_state"));
    }
    // The host is asked once per figure with the figure's numberOfVariations, and answers both
    // with the same 3.
    EXPECT_EQ(host.randomAsked, (std::vector<int>{4, 4}));
}

TEST_F(PickRandomTest, AGraphWhoseBehaviourCarriesAnythingButAWholeNumberOfVariationsIsRefused) {
    PickRandom::Register();
    // The first behaviour has the right key with text for a value, the second a whole number under
    // a key that is not numberOfVariations.
    for (const nlohmann::json& behaviour : {nlohmann::json{{"type", "PickRandom"}, {"numberOfVariations", "four"}},
                                            nlohmann::json{{"type", "PickRandom"}, {"variations", 4}}}) {
        EXPECT_THROW(engine::AnimatorController::FromJson(
                         "figure", {{"states", {{{"name", "Idle"}, {"clip", "idle"}, {"length", 1},
                                                 {"behaviours", {behaviour}}}}}}),
                     engine::AnimatorControllerError)
            << behaviour.dump();
    }
}

TEST_F(PickRandomTest, OutsideTheLevelSceneTheVariationIsOne) {
    FakeLevelHost host;
    // A draw of 3 is on offer, so an index of 1 together with an empty randomAsked shows that the
    // host was not consulted.
    host.sharedRandom = 3;
    engine::SceneManager::AddScene("Map", [this] { Idler(4); });
    ASSERT_TRUE(engine::SceneManager::LoadScene("Map"));
    Frame();
    auto* animator = engine::FindObjectOfType<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetInteger("next_idle_state_index"), 1);
    EXPECT_TRUE(host.randomAsked.empty());
}

TEST(AnimationGroupOptimizer, RegistersWithTheLevelWhenStarted) {
    FakeLevelHost host;
    // Adding the component does not register it; the first step starts it, and only then does the
    // host know it.
    auto* optimizer = engine::SceneObject::Create("groups")->AddComponent<AnimationGroupOptimizer>();
    EXPECT_TRUE(host.optimizers.empty()) << "not before its start";
    Frame();
    EXPECT_EQ(host.optimizers, (std::vector<AnimationGroupOptimizer*>{optimizer}));
}

}  // namespace
}  // namespace Zintar::testing

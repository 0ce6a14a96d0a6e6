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
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"

namespace Zintar::testing {
namespace {

using engine::AnimatorControllerParameterType;

// "Idle" (default, calls OnStateEnter at its start) and "Walking", reached by "walk".
std::shared_ptr<const engine::AnimatorController> FigureGraph() {
    return engine::AnimatorController::FromJson("figure", {
        {"parameters", {{{"name", "walk"}, {"type", "Trigger"}},
                        {{"name", "x"}, {"type", "Float"}},
                        {{"name", "y"}, {"type", "Float"}},
                        {{"name", "next_idle_state_index"}, {"type", "Int"}},
                        {{"name", "pick_next_state"}, {"type", "Trigger"}}}},
        {"anyStateTransitions", {{{"to", "Walking"}, {"conditions", {{{"parameter", "walk"}}}}}}},
        {"states", {{{"name", "Idle"}, {"clip", "idle"}, {"length", 1}, {"loop", true},
                     {"events", {{{"time", 0}, {"function", "OnStateEnter"}}}}},
                    {{"name", "Walking"}, {"clip", "walk"}, {"length", 1}, {"loop", true}}}}});
}

void Frame() { engine::Engine::Instance().Tick(1.0f / 60); }

// hero (agent) / visual (flipped) / figure (animator, CharacterMovement)
struct Figure {
    StraightAgent* agent;
    engine::SceneObject* visual;
    engine::Animator* animator;
    CharacterMovement* movement;
};

Figure MakeFigure(bool isOutfit) {
    auto* hero = engine::SceneObject::Create("Hero");
    auto* agent = hero->AddComponent<StraightAgent>();
    auto* visual = engine::SceneObject::Create("visual", &hero->transform());
    auto* figure = engine::SceneObject::Create("figure", &visual->transform());
    auto* animator = figure->AddComponent<engine::Animator>(FigureGraph());
    auto* movement = figure->AddComponent<CharacterMovement>();
    movement->isOutfit = isOutfit;
    return {agent, visual, animator, movement};
}

struct DirectionCase {
    float dx, dy;
    float x, y;
    float parentScaleX;  // 0: unchanged from the 5 it starts with
    const char* name;
};

class CharacterMovementTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(CharacterMovementTest, TheAngleOfTravelSetsTheBlendAndTheFacing) {
    const auto& c = GetParam();
    Figure f = MakeFigure(false);
    f.visual->transform().SetLocalScale({5, 1, 1});
    f.agent->direction = {c.dx, c.dy};
    f.agent->SetDestination({100, 100}, [](bool) {});
    f.agent->direction = {c.dx, c.dy};  // the case's direction, whatever the goal
    f.agent->speed = 0;
    f.animator->SetTrigger("walk");
    Frame();  // the animator enters Walking after the updates
    Frame();
    EXPECT_FLOAT_EQ(f.animator->GetFloat("x"), c.x);
    EXPECT_FLOAT_EQ(f.animator->GetFloat("y"), c.y);
    EXPECT_FLOAT_EQ(f.visual->transform().localScale().x, c.parentScaleX == 0 ? 5 : c.parentScaleX);
}

// Boundaries belong to the range that starts at them.
INSTANTIATE_TEST_SUITE_P(
    Angles, CharacterMovementTest,
    ::testing::Values(DirectionCase{1, 0, -1, 0, 1, "right"},
                      DirectionCase{std::cos(0.349066f), std::sin(0.349066f), 0, 1, 0, "at20IsUp"},
                      DirectionCase{0, 1, 0, 1, 0, "up"},
                      DirectionCase{std::cos(2.792527f), std::sin(2.792527f), 1, 0, -1, "at160IsLeft"},
                      DirectionCase{-1, 0, 1, 0, -1, "left"},
                      DirectionCase{std::cos(3.490659f), std::sin(3.490659f), 0, -1, 0, "at200IsDown"},
                      DirectionCase{0, -1, 0, -1, 0, "down"},
                      DirectionCase{std::cos(5.934119f), std::sin(5.934119f), -1, 0, 1, "at340IsRight"},
                      DirectionCase{1, -0.1f, -1, 0, 1, "justBelowZeroIsRight"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterMovement, AnOutfitReportsItsDirectionButNeverMirrorsTheHero) {
    Figure f = MakeFigure(true);
    f.agent->SetDestination({-100, 0}, [](bool) {});
    f.animator->SetTrigger("walk");
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(f.animator->GetFloat("x"), 1);
    EXPECT_FLOAT_EQ(f.visual->transform().localScale().x, 1);
}

TEST(CharacterMovement, OutsideTheWalkingStateNothingIsSet) {
    Figure f = MakeFigure(false);
    f.agent->SetDestination({-100, 0}, [](bool) {});
    Frame();
    Frame();
    EXPECT_EQ(f.animator->GetFloat("x"), 0);
    EXPECT_FLOAT_EQ(f.visual->transform().localScale().x, 1);
}

// Two figures whose idle state is entered in the same step.
class PickRandomTest : public ::testing::Test {
protected:
    engine::Animator* Idler(int variations) {
        auto* object = engine::SceneObject::Create("idler");
        auto* animator = object->AddComponent<engine::Animator>(FigureGraph());
        object->AddComponent<PickRandom>()->numberOfVariations = variations;
        return animator;
    }
};

TEST_F(PickRandomTest, InTheLevelSceneEveryFigureTakesTheStepsSharedDraw) {
    FakeLevelHost host;
    host.sharedRandom = 3;
    engine::SceneManager::AddScene("Game", [this] {
        Idler(4);
        Idler(4);
    });
    ASSERT_TRUE(engine::SceneManager::LoadScene("Game"));
    Frame();
    std::vector<engine::Animator*> animators;
    for (auto* object : engine::Engine::Instance().Objects())
        if (auto* a = object->GetComponent<engine::Animator>()) animators.push_back(a);
    ASSERT_EQ(animators.size(), 2u);
    for (auto* a : animators) {
        EXPECT_EQ(a->GetInteger("next_idle_state_index"), 3);
        EXPECT_TRUE(a->GetBool("pick_next_state"));
    }
    EXPECT_EQ(host.randomAsked, (std::vector<int>{4, 4}));
}

TEST_F(PickRandomTest, OutsideTheLevelSceneTheVariationIsOne) {
    FakeLevelHost host;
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
    auto* optimizer = engine::SceneObject::Create("groups")->AddComponent<AnimationGroupOptimizer>();
    EXPECT_TRUE(host.optimizers.empty()) << "not before its start";
    Frame();
    EXPECT_EQ(host.optimizers, (std::vector<AnimationGroupOptimizer*>{optimizer}));
}

}  // namespace
}  // namespace Zintar::testing

// The hero's costumes on stepped frames, on a real hero: worn with their
// power-up, hiding the hero's own figure and the outfit, blinking while the
// power-up runs out and taken off at its end; the end-of-level rule and the
// revive.
#include <gtest/gtest.h>

#include "../support/ActorWorld.h"
#include "gameplay/costumes/HeroCostumes.h"
#include "gameplay/powerups/Powerup.h"

namespace Zintar::testing {
namespace {

// Drives HeroCostumes through its signals on a hero built in SetUp, then reads the outcome from
// transforms and from the active and old costume fields. The hero gets three costumes in the order
// ghost, cute, super, and the tests address them by that index. The signals are assigned before
// OnRegister is called by hand, and one frame then runs before a test body begins. Dispatches are
// checked at once; frames are stepped where blinking is measured.
class Costumes : public ActorWorld {
protected:
    void SetUp() override {
        ActorWorld::SetUp();
        Start();
        hero = MakeHero(MakeSeat("start", 0, -6));
        auto* holder = engine::SceneObject::Create("costumes", &hero->transform());
        for (const char* name : {"Hero_ghost_powerup", "Hero_cute_powerup", "Hero_super_powerup"}) {
            auto* object = engine::SceneObject::Create(name, &holder->transform());
            // Starting at z 0 gives the first check of the ghost test its meaning: a costume can
            // read as hidden only if something has moved it there.
            object->transform().SetPosition({0, -6, 0});  // shown in the template
            auto costume = std::make_shared<Costume>();
            costume->animator = engine::Ref<engine::Animator>(object->AddComponent<engine::Animator>());
            // Each flag singles out one costume: replacesHero is true for index 0 alone and
            // hasAllAnimations for index 2 alone. Index 1 has neither, so it is the one that must
            // come off at a level's end.
            costume->replacesHero = std::string(name) == "Hero_ghost_powerup";
            costume->hasAllAnimations = std::string(name) == "Hero_super_powerup";
            hero->costumes.push_back(costume);
        }
        auto* outfit = engine::SceneObject::Create("outfit", &hero->visual->transform());
        hero->outfitAnimator = engine::Ref<engine::Animator>(outfit->AddComponent<engine::Animator>());
        costumes = hero->sceneObject().AddComponent<HeroCostumes>();
        costumes->cuteFX = engine::Ref<engine::SceneObject>(engine::SceneObject::Create("cuteFX"));
        costumes->cuteFX->SetActive(false);
        costumes->requiresContext = false;
        costumes->autoRegisterWithContext = false;
        costumes->powerUpStarted = Signal<PowerUpStarted>();
        costumes->powerUpFinished = Signal<PowerUpFinished>();
        costumes->powerUpBlink = Signal<PowerUpBlink>();
        costumes->levelInitialized = Signal<LevelInitialized>();
        costumes->levelWon = Signal<LevelWon>();
        costumes->levelFailed = Signal<LevelFailed>();
        costumes->reviveStart = Signal<ReviveStart>();
        costumes->reviveSuccess = Signal<ReviveSuccess>();
        costumes->OnRegister();
        Frame();
    }
    // Builds a new power-up object on every call and returns the handle that the signals carry.
    // Two calls for one kind therefore give a start and a later blink or finish different objects
    // that share only their kind.
    std::shared_ptr<Powerup> Power(PowerupConfigData::Type kind) {
        auto* object = engine::SceneObject::Create("power");
        auto* p = object->AddComponent<Powerup>();
        p->powerType = kind;
        return p->handle();
    }
    // Hidden means 100,000 behind the camera.
    bool Shown(int i) const { return hero->costumes[static_cast<std::size_t>(i)]->animator->transform().position().z > -1000; }
    bool HeroShown() const { return hero->heroAnimator->transform().position().z > -1000; }
    float YScale() const { return hero->visual->transform().localScale().y; }

    Hero* hero = nullptr;
    HeroCostumes* costumes = nullptr;
};

TEST_F(Costumes, TheGhostReplacesTheHeroHidesTheOutfitBlinksAndComesOffAtTheEnd) {
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown(i));  // hidden when the hero starts
    EXPECT_TRUE(HeroShown());
    auto ghost = Power(PowerupConfigData::Type::INVISIBILITY);
    Signal<PowerUpStarted>()->Dispatch(ghost);
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(HeroShown());
    // The outfit is hidden by a zero scale, while the hero's figure is moved away in z, so the
    // finish has two separate things to undo.
    EXPECT_EQ(hero->outfitAnimator->transform().localScale().x, 0);
    EXPECT_EQ(costumes->activeCostume, hero->costumes[0]);

    Signal<PowerUpBlink>()->Dispatch(ghost);
    int toggles = 0;
    float last = YScale();
    for (int i = 0; i < 60; ++i) {
        Frame();
        // Both halves of the comma expression belong to the if, so last moves on only when a
        // change is counted.
        if (YScale() != last) ++toggles, last = YScale();
    }
    // Between 8 and 10 changes in 60 frames is one change every 6 to 7.5 frames.
    EXPECT_GE(toggles, 8);
    EXPECT_LE(toggles, 10);

    Signal<PowerUpFinished>()->Dispatch(ghost);
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(HeroShown());
    // The finish may fall on either phase of a blink, so the scale has to be put back rather than
    // left as it was.
    EXPECT_EQ(YScale(), 1);
    EXPECT_EQ(hero->outfitAnimator->transform().localScale().x, 1);
    EXPECT_FALSE(costumes->activeCostume);
    EXPECT_FALSE(costumes->isBlinking);
}

TEST_F(Costumes, ACostumeWithoutEndAnimationsComesOffForTheEndAndBackAfterARevive) {
    Signal<PowerUpStarted>()->Dispatch(Power(PowerupConfigData::Type::PLUSHK));
    EXPECT_TRUE(Shown(1));
    EXPECT_TRUE(costumes->cuteFX->activeSelf());
    Signal<PowerUpBlink>()->Dispatch(Power(PowerupConfigData::Type::PLUSHK));
    Signal<LevelFailed>()->Dispatch(LevelEndCause::FAIL_CAUGHT);
    EXPECT_FALSE(Shown(1));
    EXPECT_FALSE(costumes->cuteFX->activeSelf());
    // oldCostume holds the removed costume between the failure and the revive, and is empty again
    // once the costume is back on.
    EXPECT_EQ(costumes->oldCostume, hero->costumes[1]);
    Frames(30);
    EXPECT_EQ(YScale(), 1);  // blinking stopped with the costume
    Signal<ReviveSuccess>()->Dispatch(0);
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(costumes->oldCostume);

    // The super costume has all its animations: it stays on for a win.
    Signal<PowerUpStarted>()->Dispatch(Power(PowerupConfigData::Type::PIZZA));
    EXPECT_FALSE(Shown(1));  // one costume at a time
    EXPECT_TRUE(Shown(2));
    Signal<LevelWon>()->Dispatch(true);
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(costumes->oldCostume);

    // Kinds without a costume wear nothing.
    Signal<PowerUpFinished>()->Dispatch(Power(PowerupConfigData::Type::PIZZA));
    Signal<PowerUpStarted>()->Dispatch(Power(PowerupConfigData::Type::TIMEFREEZE));
    EXPECT_FALSE(costumes->activeCostume);
}

}  // namespace
}  // namespace Zintar::testing

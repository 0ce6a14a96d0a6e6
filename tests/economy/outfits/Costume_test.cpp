// The costume rule the hero follows and the costume-change effect that
// removes itself when its particles have died, on stepped frames.
#include <gtest/gtest.h>

#include "economy/outfits/Costume.h"
#include "economy/outfits/CostumeChangeFX.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SceneObject.h"

namespace Zintar::testing {
namespace {

void Frame() { engine::Engine::Instance().Tick(0.1f); }

TEST(Costume, OnlyACostumeWithoutAllAnimationsComesOffAndOnlyForItsFourTriggers) {
    Costume partial;
    partial.hasAllAnimations = false;
    Costume full;
    full.hasAllAnimations = true;
    for (const char* trigger : {"win mega", "win small", "lose", "beam hit"}) {
        EXPECT_TRUE(partial.IsTakenOffBefore(trigger)) << trigger;
        EXPECT_FALSE(full.IsTakenOffBefore(trigger)) << trigger;
    }
    for (const char* trigger : {"walk", "Lose", "", "win"}) EXPECT_FALSE(partial.IsTakenOffBefore(trigger)) << trigger;
}

TEST(CostumeChangeFX, LivesUntilTheLastParticleOfItsTreeHasDied) {
    auto* fx = engine::SceneObject::Create("CostumeChangeFX");
    fx->AddComponent<engine::ParticleSystem>()->Emit(5, 0.25f);
    auto* spark = engine::SceneObject::Create("Spark", &fx->transform());
    spark->AddComponent<engine::ParticleSystem>()->Emit(1, 0.65f);
    fx->AddComponent<CostumeChangeFX>();
    engine::Ref<engine::SceneObject> ref(fx);

    int frames = 0;
    while (ref && frames < 20) {
        Frame();
        ++frames;
    }
    EXPECT_FALSE(ref);
    // The child's particle lives 0.65 s: it dies in the seventh frame of
    // 0.1 s, and the effect goes in the frame after that at the latest.
    EXPECT_GE(frames, 7);
    EXPECT_LE(frames, 8);
}

TEST(CostumeChangeFX, WithoutParticlesItGoesAtOnceAndWhileDisabledItStays) {
    auto* bare = engine::SceneObject::Create("Bare");
    bare->AddComponent<CostumeChangeFX>();
    engine::Ref<engine::SceneObject> bareRef(bare);

    auto* held = engine::SceneObject::Create("Held");
    held->AddComponent<engine::ParticleSystem>();
    auto* fx = held->AddComponent<CostumeChangeFX>();
    fx->SetEnabled(false);
    engine::Ref<engine::SceneObject> heldRef(held);

    Frame();
    EXPECT_FALSE(bareRef);
    Frame();
    EXPECT_TRUE(heldRef);
    fx->SetEnabled(true);
    Frame();
    EXPECT_FALSE(heldRef);
}

}  // namespace
}  // namespace Zintar::testing

/*
 * Gives actors under test a level host whose replies come straight from public fields. The
 * constructor makes the object the current host and the destructor withdraws it, so it serves for
 * as long as it lives. Setters write to the same fields or to counters, which lets a test script
 * the replies and check the calls on one object. The raw pointers are not owned here, so what a
 * test stores must outlive its use.
 */
#pragma once
// A level controller as the actors see it, with every answer a test sets.
#include <functional>
#include <memory>
#include <vector>

#include "contracts/gameplay/LevelActors.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace Zintar::testing {

class FakeLevelHost final : public LevelActorHost {
public:
    FakeLevelHost() { SetCurrent(this); }
    ~FakeLevelHost() override { ClearCurrent(this); }

    bool skip = false;
    int sharedRandom = 1;
    std::vector<int> randomAsked;
    std::vector<AnimationGroupOptimizer*> optimizers;
    bool endAnimations = false;
    GameDefinitions::GameModes mode = GameDefinitions::GameModes::BASIC;
    IFeedingHero* heroSet = nullptr;
    IFeedBarLook* bar = nullptr;
    engine::SceneObject* nav = nullptr;
    CaughtBy caughtBy = CaughtBy::NONE;
    int boxes = 0;
    int premiumBoxes = 0;
    int hardCurrency = 0;
    int powerType = 0;
    std::function<std::shared_ptr<Powerup>(const Seat*)> powerOnSeat;
    const Patron* targeted = nullptr;
    float leaveStart = 0;
    bool gateOpen = false;
    int blinkingAllowed = 1000;
    int blinking = 0;
    int decreased = 0;

    std::vector<engine::Ref<engine::SceneObject>> splats;
    std::vector<engine::Ref<engine::SceneObject>> foodSplatFXPrefabs() const override { return splats; }
    bool shouldSkipUpdater() const override { return skip; }
    // Logs the bound asked for and returns sharedRandom as it is, even when that is not below n.
    int randomForThisFrame(int n) override {
        randomAsked.push_back(n);
        return sharedRandom;
    }
    void AddAnimationGroupOptimizer(AnimationGroupOptimizer* o) override { optimizers.push_back(o); }
    bool playingEndAnimations() const override { return endAnimations; }
    GameDefinitions::GameModes gameMode() const override { return mode; }
    void SetHero(IFeedingHero* h) override { heroSet = h; }
    IFeedingHero* hero() const override { return heroSet; }
    IFeedBarLook* feedBar() const override { return bar; }
    engine::SceneObject* polyNav() const override { return nav; }
    void SetCoughtBy(CaughtBy by) override { caughtBy = by; }
    // The conditional yields the counter itself, so the increment lands on the chosen field.
    void AddCollectedMysteryBox(bool premium) override { ++(premium ? premiumBoxes : boxes); }
    void AddCollectedHardCurrency() override { ++hardCurrency; }
    int activePowerType() const override { return powerType; }
    std::shared_ptr<Powerup> powerupOnSeat(const Seat* seat) const override {
        // An unset function means an empty seat; calling it would throw.
        return powerOnSeat ? powerOnSeat(seat) : nullptr;
    }
    std::function<int(const Powerup*)> typeOf;
    int powerTypeOf(const Powerup* p) const override { return typeOf ? typeOf(p) : 0; }
    const Patron* lastTargetedPatron() const override { return targeted; }
    float patronDissapearancesStartTime() const override { return leaveStart; }
    // Does not raise blinking; the test sets that count itself.
    bool canNextPatronStartBlinking() override { return gateOpen && blinking < blinkingAllowed; }
    // No floor at zero: one call on a new host leaves decreased at 1 and blinking at -1.
    void decreaseBlinkingPatrons() override {
        ++decreased;
        --blinking;
    }
};

}  // namespace Zintar::testing

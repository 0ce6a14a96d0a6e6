#pragma once
// The hero's power-up costumes, a component beside the Hero on its object:
// the ghost for invisibility, the cute costume for the teddy bear, the super
// costume for the dish. A costume goes on when its power-up starts, blinks
// while the power-up has under 2 s left (PowerUpBlink) and comes off when it
// ends; one without the end-of-level animations is taken off for the win or
// failure animation and worn again after a revive.
//
// Rules:
// - Visibility of a costume or of the hero's own figure is held in the depth
//   of its animator's object: at the visual's position shown, 100,000 behind
//   it hidden (more than half of that behind the visual counts as hidden).
// - The worn outfit is hidden (scale 0) while any costume is worn.
// - Blinking toggles the visual's y scale every `blinkTime` game seconds and
//   stops by itself once no costume is worn.
#include <memory>
#include <string>

#include "contracts/gameplay/LevelSignals.h"
#include "contracts/gameplay/PowerUpSignals.h"
#include "economy/outfits/Costume.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

class Hero;

class HeroCostumes final : public engine::CopyableComponent<HeroCostumes, GameView> {
public:
    HeroCostumes() = default;
    HeroCostumes(const HeroCostumes& other);

    std::shared_ptr<Costume> activeCostume;
    std::shared_ptr<Costume> oldCostume;
    engine::Ref<engine::SceneObject> cuteFX;
    engine::Ref<engine::SceneObject> superFX;
    engine::Ref<engine::SceneObject> costumeChangeFX;
    bool isBlinking = false;
    float blinkTime = 0.1f;
    float blinkCurrentTime = 0;

    std::shared_ptr<PowerUpStarted> powerUpStarted;
    std::shared_ptr<PowerUpFinished> powerUpFinished;
    std::shared_ptr<PowerUpBlink> powerUpBlink;
    std::shared_ptr<LevelInitialized> levelInitialized;
    std::shared_ptr<LevelWon> levelWon;
    std::shared_ptr<LevelFailed> levelFailed;
    std::shared_ptr<ReviveStart> reviveStart;
    std::shared_ptr<ReviveSuccess> reviveSuccess;

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    void OnRegister() override { GameView::OnRegister(); }

    void WearCostume(const std::string& name);
    void UnwearCostume();
    void ToggleVisibility(engine::Animator& animator);
    void ToggleVisibilityForOutfit();
    void playCostumeChangeFX();
    // The end-animation rule: a worn costume without all animations is taken
    // off before `trigger` ("win mega", "win small", "lose", "beam hit").
    void BeforeTrigger(const std::string& trigger);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    Hero* hero() const;
    engine::SceneObject* visual() const;
    void OnPowerStarted(std::shared_ptr<Powerup> power);
    void OnPowerFinished(std::shared_ptr<Powerup> power);
    void Blink(std::shared_ptr<Powerup> power);
    void Blinking();
    void OnLevelInitialized(std::shared_ptr<LevelData>) { isBlinking = false; }
    void OnLevelWon(bool massive);
    void OnLevelFailed(LevelEndCause cause);
    void OnReviveStart(ReasonForRevive, float, bool) { StopBlinking(); }
    void OnReviveSuccess(int);
    void StopBlinking();
    void SetVisualYScale(float y);
};

}  // namespace Zintar

#pragma once
// The mystery boxes of a level: pooled boxes laid now and then on a free seat
// for a short time. `ObjectPooler` holds inactive copies of one template;
// `PickupPoolObject` removes itself from its seat once its stay is over (the
// hero collecting it calls Kill, which cancels that); `PickupManager`, on the
// level's object beside the pools, counts down the spawn interval and draws
// the drop and premium chances at each attempt.
//
// Rules:
// - A box is never placed on the hero's seat (sat on or walked to), nor on a
//   seat that holds a power-up or a box. No free seat, an exhausted pool that
//   may not grow, or a missing pool drops the attempt silently.
// - Every timer runs on game time: a paused level (time scale 0) stops the
//   countdown and the boxes' stays. `pausedForScreen` (level end, revive
//   offer, end screen) stops the countdown only; a revive resumes it where it
//   stood.
// - The level is read through PickupHost::current(); with none no box is placed.
#include <memory>
#include <string>
#include <vector>

#include "contracts/gameplay/LevelSignals.h"
#include "gameplay/pickups/Pickup.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/Component.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

class GeneralParameterConfigModel;

// The level controller as the mystery boxes see it.
class PickupHost {
public:
    virtual ~PickupHost() = default;
    static PickupHost* current();
    static void SetCurrent(PickupHost* host);
    // Clears it only when it is still `host`.
    static void ClearCurrent(PickupHost* host);

    // The room's seats in order (the start seat is not among them).
    virtual std::vector<Seat*> allSeats() const = 0;
    // The seat the hero sits on or walks to; none.
    virtual const Seat* heroSeat() const = 0;
};

class PickupPoolObject final : public engine::CopyableComponent<PickupPoolObject, Pickup> {
public:
    // Cancels the pending removal and removes the pickup at once.
    void Kill() override;
    // Frees its seat and deactivates its object, which returns it to its pool.
    void Destroy();

    const engine::MessageTable* Messages() const override;

protected:
    // Each activation schedules Destroy after `stayDuration` of game time; deactivation cancels it.
    void OnEnable() override;
    void OnDisable() override;
};

class ObjectPooler final : public engine::CopyableComponent<ObjectPooler> {
public:
    engine::Ref<engine::SceneObject> pooledObject;
    int pooledAmount = 20;
    bool willGrow = false;
    // "mystery", "mysteryPremium" or "currency".
    std::string poolType;
    std::vector<engine::Ref<engine::SceneObject>> pooledObjects;

    // The pool created last; nothing reads it.
    static ObjectPooler* current;

    // The first copy not active in the scene; else a new copy when the pool may grow; else none.
    engine::SceneObject* GetPooledObject();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    engine::SceneObject* MakeCopy();
};

class PickupManager final : public engine::CopyableComponent<PickupManager, GameView> {
public:
    float mistBoxSponInterval = 0;
    float mistBoxSponCounter = 0;
    engine::Ref<ObjectPooler> mysteryBoxPool;
    engine::Ref<ObjectPooler> mysteryBoxPremiumPool;
    engine::Ref<ObjectPooler> currencyPool;
    std::vector<Seat*> freeSeats;
    bool pausedForScreen = false;

    std::shared_ptr<GeneralParameterConfigModel> generalParameters;
    std::shared_ptr<LevelInitialized> levelInitialized;
    std::shared_ptr<LevelWon> levelWon;
    std::shared_ptr<LevelFailed> levelFailed;
    std::shared_ptr<ReviveStart> reviveStart;
    std::shared_ptr<ReviveSuccess> reviveSuccess;
    std::shared_ptr<ShowEndScreen> showEndScreen;

    void Inject(ioc::Injector& in) override;
    void OnRegister() override { GameView::OnRegister(); }

    // Places one box on a random free seat.
    void SponMysteryBox(bool isPremium);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void OnLevelInitialized(std::shared_ptr<LevelData>);
    void OnLevelWon(bool) { pausedForScreen = true; }
    void OnLevelFailed(LevelEndCause) { pausedForScreen = true; }
    void OnReviveStart(ReasonForRevive, float, bool) { pausedForScreen = true; }
    void OnShowEndScreen(LevelEndCause) { pausedForScreen = true; }
    void OnReviveSuccess(int) { pausedForScreen = false; }
    int Parameter(const char* id) const;
};

}  // namespace Zintar

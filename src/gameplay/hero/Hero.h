#pragma once
// The player's hero in a level. Holding a finger on a seat sends it there
// over the navigation map; at a patron it begs meals (the meal cycle is in
// HeroFeeding.cpp), at an empty seat it stands, on a power-up or a pickup it
// collects them at arrival. Lifting the finger sends it back to its start
// seat (the safe zone), the one place the watcher's beams cannot catch it.
// A beam cone that touches the hero calls ReactToBeamHit; the hero reports a
// capture with `Caught` and leaves the failure to the level controller.
//
// Rules:
// - The navigation agent (the NavAgent2D on the hero's object) may report the
//   arrival inside the destination request; `settingDestination` and
//   `nearDestinationWhileSettingIt` keep the switch to WALKING from
//   overwriting it.
// - A target seat with no reachable stand spot moves nothing; the attempt
//   repeats every frame while the finger stays.
// - The controller, power-ups and watcher are reached through the level host
//   (contracts/gameplay/LevelActors.h); without a host the hero plays on:
//   nothing is skipped and no power-up is active.
// - Incomplete content never crashes: no start seat, agent, camera or
//   navigation map is logged and the step that needs it is skipped.
#include <memory>
#include <string>
#include <vector>

#include "contracts/economy/ItemSignals.h"
#include "contracts/gameplay/ActorSignals.h"
#include "contracts/gameplay/HeroLook.h"
#include "contracts/gameplay/LevelActors.h"
#include "contracts/gameplay/LevelSignals.h"
#include "contracts/gameplay/PowerUpSignals.h"
#include "economy/outfits/Costume.h"
#include "economy/state/InventoryStateModel.h"
#include "gameplay/feeding/Food.h"
#include "gameplay/patron/ActorUpdater.h"
#include "gameplay/patron/Patron.h"
#include "gameplay/room/Seat.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Bounds.h"
#include "platform/engine/NavAgent2D.h"
#include "platform/engine/Physics2D.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

class HeroData {
public:
    enum class State { HYBERNATED = 0, SITTING = 1, WALKING = 2, FEEDING = 3, STANDING = 4, FAILED = 5, WON = 6 };

    State state = State::HYBERNATED;
    engine::Ref<Seat> startSeat;
    engine::Ref<Seat> seat;
    engine::Ref<Patron> patron;
    bool eatingAnimTriggered = false;
};

class Hero final : public engine::CopyableComponent<Hero, GameView>, public HeroLook, public IFeedingHero {
public:
    enum class Callback { EmptyUpdater, GameplayUpdater };

    Hero() = default;
    Hero(const Hero& other);

    // Injected.
    std::shared_ptr<PowerUpStarted> powerUpStarted;
    std::shared_ptr<PowerUpFinished> powerUpFinished;
    std::shared_ptr<LevelInitialized> levelInitialized;
    std::shared_ptr<SceneObjectReferencesValid> sceneObjectReferencesValid;
    std::shared_ptr<GameplayStarted> gameplayStarted;
    std::shared_ptr<LevelWon> levelWon;
    std::shared_ptr<LevelFailed> levelFailed;
    std::shared_ptr<FeedingStarted> feedingStarted;
    std::shared_ptr<FeedingEnded> feedingEnded;
    std::shared_ptr<HeroLeftPatron> heroLeftPatron;
    std::shared_ptr<Caught> caught;
    std::shared_ptr<ReviveStart> reviveStart;
    std::shared_ptr<ReviveSuccess> reviveSuccess;
    std::shared_ptr<LevelTogglePause> levelTogglePause;
    std::shared_ptr<SingleUseItemQuantuityChanged> singleUseItemQuantuityChanged;
    std::shared_ptr<InventoryStateModel> inventoryStateModel;
    std::shared_ptr<SoundManager> soundManager;

    // Descendant names of the parts, read when the hero is created (see ActorComponentTypes.h).
    struct Parts {
        std::string visual = "visual";
        std::string defaultHero = "visual/defaultHero";
        std::string costumes = "costumes";
    } parts;

    // Set by the level build: the start seat's object.
    engine::Ref<engine::SceneObject> startMarker;
    // Set in the template.
    engine::Ref<engine::SceneObject> visual;
    std::shared_ptr<const engine::AnimationClip> eatingAnimationClip;
    std::vector<engine::Ref<Food>> foodTemplates;
    engine::Ref<engine::SceneObject> mouthLocator;
    engine::Ref<Food> activeFood;

    HeroData data;
    ActorUpdater<Callback> updater;
    bool settingDestination = false;
    bool nearDestinationWhileSettingIt = false;
    bool skipInputInThisTick = false;
    engine::Vector3 flipping{1, 1, 1};
    float zOffsetTowardsCameraWhenWalking = 1;
    float zOffsetTowardsCameraWhenSitting = 1.72f;
    float pizzaSpeedupFactor = 2;
    float foodLaunchTimeParam = 1;
    // The navigation map's box.
    engine::Bounds playAreaBounds;

    // The level build's wiring of the placed hero: its start seat's object.
    // Nullptr (logged) when the object carries no Hero.
    static Hero* Bind(engine::SceneObject& object, engine::SceneObject& startMarker);

    // The navigation agent on the hero's object; none when it has none.
    engine::NavAgent2D* agent();

    void ReactToBeamHit(bool isPrincipalBeam);
    void LeavePatron();
    bool isPlaying() const;
    bool isSafe() const;
    bool inSafeZone() const;
    bool isStandingByPatronForAnyReason() const { return static_cast<bool>(data.patron); }
    bool isWalking() const { return data.state == HeroData::State::WALKING; }
    bool hasFailed() const { return data.state == HeroData::State::FAILED; }
    bool isHybernated() const { return data.state == HeroData::State::HYBERNATED; }

    // The meal cycle.
    bool CanStartFeeding() const;
    void StartFeeding(const std::shared_ptr<Patron>& patron);
    void StopFeeding(bool cycleFinished);

    // IFeedingHero.
    engine::Vector3 heroPosition() const override { return transform().position(); }
    void Feeding(float progress) override;
    float feedingSpeedupFactor() const override;
    bool isFeeding() const override { return data.state == HeroData::State::FEEDING; }
    bool isStanding() const override { return data.state == HeroData::State::STANDING; }
    bool hasWon() const override { return data.state == HeroData::State::WON; }
    const Food* activeFoodPiece() const override { return activeFood.Get(); }

    // HeroLook.
    engine::Component& lookComponent() override { return *this; }

    // The seat under a world point: none without a hit, under a touch
    // blocker, or when no hit has a Seat; of several, the nearest the camera.
    Seat* getSeatAt(engine::Vector2 point) const;
    bool nearEnoughStartSeat();
    void StartWalkingToSeat(Seat* seat);
    void ArrivedAtSeat(bool hasArrived);
    void Sit(Seat* seat);
    void Stand() { SwitchState(HeroData::State::STANDING); }
    void PutAtStartSeat();
    void SwitchState(HeroData::State state);
    void Trigger(const std::string& name);

    // The handlers of the level's signals.
    void OnSceneObjectReferencesValid();
    void OnLevelInitialized(std::shared_ptr<LevelData> levelData);
    void OnGameplayStarted();
    void OnLevelWon(bool massive);
    void OnLevelFailed(LevelEndCause cause);
    void OnReviveStart(ReasonForRevive reason, float time, bool cache);
    void OnReviveSuccess(int seconds);
    void OnPowerFinished(std::shared_ptr<Powerup> powerup);
    void OnGamePaused(bool paused);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroyed() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void EnableGameplayUpdater();
    void DisableGameplayUpdater();
    void GameplayUpdater();
    void ProcessInput();
    bool colidingWithObstacles(engine::Vector2 spot) const;
    bool insidePlayArea(engine::Vector2 spot) const;
    void StandUp();
    void AdjustZ(float offset);
    void KillWalkSound();
    void CheckMealTiming();
    void CollectAt(Seat& seat, bool& tookPowerup);
    bool InCurrentState(const char* stateName) const;
    void FindParts();
    static engine::Bounds PlayAreaOf(engine::SceneObject& nav);
    std::shared_ptr<Patron> RecordedPatron() const { return data.patron.Lock(); }

    engine::Ref<engine::NavAgent2D> agent_;
    // The point queries' results, kept between frames (they run every frame).
    mutable std::vector<engine::RaycastHit2D> seatHits_;
    mutable std::vector<engine::Collider2D*> safeZoneColliders_;
    mutable engine::AnimatorStateInfo stateInfo_;
};

}  // namespace Zintar

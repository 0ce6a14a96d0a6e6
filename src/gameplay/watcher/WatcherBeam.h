#pragma once
// The watcher's search beam: a state machine stepped once per frame of play
// that waits, warns, spreads a cone of light from its watcher, sweeps it
// across the room, closes it and starts over. While the cone is open, the
// hero overlapping it is reported to the hero's capture test (the cone,
// WatcherBeamCone.h). An angry patron's alert closes the beam and brings it
// back as the alert beam aimed at that patron; the dog and the summoned
// friend shut it off until they are gone; the level's end closes it; a
// successful revive starts it again.
//
// Rules:
// - A beam without a warning bubble animator is the principal's: it comes to
//   the door (principalMaxAppearances + 1 times a level), ignores alerts and
//   the dog, and reacts to the friend.
// - The per-frame list holds exactly one of Empty (from creation and after
//   LevelInitialized), GamePlayUpdater (from GameplayStarted to the level's
//   end, again after ReviveSuccess) and EndAnimationUpdater (after the end).
// - `timer` advances by the frame's game time before each step, so nothing
//   moves while the time scale is 0.
// - Weighted draws take the first entry whose running total exceeds the draw,
//   else the last. A beam list without entries draws nothing: a normal beam
//   without candidates never warns; an alert with no alert beam returns the
//   normal beam to idle.
// - On ReviveSuccess the beam also clears its dog and dance flags
//   (pibboDistractingHarlo, distractionEndTriggered, dancePending), so alerts
//   are heard again after a failure during a distraction.
// - Template references by descendant name: `normalBeamPath` ("normalBeam"),
//   `alertBeamPath` ("alertBeam"), `warningAnimatorPath` ("Watcher_warning";
//   its animator). The watcher is the Watcher on the parent object.
// - It reads the level through WatcherBeamHost::current(); without one it
//   warns never, aims nowhere and reports nothing.
#include <memory>
#include <string>
#include <vector>

#include "contracts/gameplay/ActorSignals.h"
#include "contracts/gameplay/LevelSignals.h"
#include "contracts/gameplay/PowerUpSignals.h"
#include "contracts/gameplay/WatcherSignals.h"
#include "foundation/collections/Range.h"
#include "foundation/scene/Updater.h"
#include "gameplay/config/WatcherBeamConfigData.h"
#include "gameplay/config/WatcherConfigData.h"
#include "gameplay/watcher/Watcher.h"
#include "gameplay/watcher/WatcherBeamCone.h"
#include "kernel/ioc/GameView.h"
#include "presentation/sound/SoundMapping.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

namespace Zintar {

class SoundManager;

class WatcherBeam final : public engine::CopyableComponent<WatcherBeam, GameView> {
public:
    enum class State : int {
        IDLE = 0,
        WARNING_OPEN = 1,
        WARNING = 2,
        WARNING_CLOSE = 3,
        WAITING_TURN_FORWARD = 4,
        SPREADING = 5,
        SPREAD_TO_SWEEP_DELAY = 6,
        SWEEPING = 7,
        DELAY_BETWEEN_SWEEPS = 8,
        DELAY_BEFORE_CLOSE = 9,
        CLOSING = 10,
        WAITING_TURN_TO_IDLE = 11,
        CLOSING_FOR_ALERT = 12,
        PREPARE_ALERT_BEAM = 13,
        DISTRACTED = 14,
        DANCING = 15,
        WAITING_PRINCIPAL_HIDE = 16,
        PRINCIPAL_LEFT_FOREVER = 17,
    };

    WatcherBeam();
    WatcherBeam(const WatcherBeam& other);

    // Template.
    engine::Ref<WatcherBeamConeAndSpotlight> normalBeam;
    engine::Ref<WatcherBeamConeAndSpotlight> alertBeam;
    engine::Ref<engine::Animator> warningAnimator;
    std::string normalBeamPath = "normalBeam";
    std::string alertBeamPath = "alertBeam";
    std::string warningAnimatorPath = "Watcher_warning";

    // Set by the level controller.
    std::vector<WatcherBeamDescription> beams;
    std::vector<WatcherBeamDescription> alertBeams;
    engine::Vector3 originalPosition;

    bool isPrincipal = false;
    std::weak_ptr<Patron> lastTargetedPatron;
    engine::Ref<WatcherBeamConeAndSpotlight> currentBeam;
    State state = State::IDLE;
    engine::Ref<Watcher> watcher;
    WatcherBeamConfigData config;
    float timer = 0;
    float beamAppearTime = 0;
    float currentAngle = 0;
    float direction = 1;
    float angularSpeed = 0;
    float maxSwingHalfAngle = 0;
    float currentWidth = 0;
    float currentLength = 0;
    float targetLength = 0;
    float oneBlinkTime = 0;
    int blinkCount = 0;
    int sweepCount = 0;
    engine::Vector3 initialLengthVector;
    engine::Vector2 alertBeamTarget;
    float nextPrincipalAppearanceTime = -1;
    int principalAppearanceCount = 0;
    bool duskoDanceActivated = false;
    bool pibboDistractingHarlo = false;
    bool distractionEndTriggered = false;
    bool dancePending = false;
    float warningMarkDissapearDuration = 0;

    const int idleHash, watchingHash, idleToWatchingHash, watchingToIdleHash;
    const int bubbleHiddenHash, markAppearingHash, markShownHash, decideHash;
    const int kittrelTailIdleHash, kittrelHiddenHash;

    Updater updater;

    // Injected.
    std::shared_ptr<GameplayStarted> gameplayStarted;
    std::shared_ptr<ReviveSuccess> reviveSuccess;
    std::shared_ptr<LevelInitialized> levelInitialized;
    std::shared_ptr<LevelWon> levelWon;
    std::shared_ptr<LevelFailed> levelFailed;
    std::shared_ptr<AlertWatcher> alertWatcher;
    std::shared_ptr<PibboArrived> pibboArrived;
    std::shared_ptr<DuskoRunStarted> duskoRunStarted;
    std::shared_ptr<DuskoDanceStarted> duskoDanceStarted;
    std::shared_ptr<DuskoDanceEnded> duskoDanceEnded;
    std::shared_ptr<PowerUpStarted> powerUpStarted;
    std::shared_ptr<PowerUpFinished> powerUpFinished;
    std::shared_ptr<Caught> caught;
    std::shared_ptr<WatcherWarningShown> watcherWarningShown;
    std::shared_ptr<WatcherSpreadingNormalBeam> watcherSpreadingNormalBeam;
    std::shared_ptr<WatcherSpreadingAlertBeam> watcherSpreadingAlertBeam;
    std::shared_ptr<SoundManager> soundManager;

    void Inject(ioc::Injector& in) override;

    // The dynamic-difficulty intervention moves these.
    float Timer() const { return timer; }
    void Timer(float value) { timer = value; }
    float BeamAppearTime() const { return beamAppearTime; }
    void BeamAppearTime(float value) { beamAppearTime = value; }

    // The angle from the beam to a world point: 0 straight down, positive towards +x.
    float AngleTo(engine::Vector2 point) const;
    // Which per-frame step runs now.
    bool inGameplay() const;
    bool inEndAnimation() const;

    // Handlers (public for the signals and the editor bindings).
    void OnLevelInitialized(std::shared_ptr<LevelData> data);
    void OnGameplayStarted();
    void OnAlertWatcher(std::shared_ptr<Patron> patron);
    void OnPowerUpStarted(std::shared_ptr<Powerup> powerup);
    void OnPibboArrived();
    void OnPowerUpFinished(std::shared_ptr<Powerup> powerup);
    void OnDuskoRunStarted();
    void OnDuskoDanceStarted();
    void OnDuskoDanceEnded();
    void OnLevelWon(bool massive);
    void OnLevelFailed(LevelEndCause cause);
    void OnReviveSuccess(int seconds);
    void OnCaught();
    void OnReviveFail();
    void ResetBeamToStartPosition() { PickBeam(); }
    void IncreaseTimer();
    void ResetTimer() { timer = 0; }
    void SetTargetLength(float length) { targetLength = length; }
    void SubscribeEmptyIfUnsubscribed();
    void OnReviveStart() {}
    void OnTutorialStepStarted() {}
    void OnTutorialStepFinished() {}

    void OnRegister() override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void Empty() {}
    void GamePlayUpdater();
    void EndAnimationUpdater();
    void SetStep(void (WatcherBeam::*step)());

    void FindWatcher();
    void Init();
    void PickBeam();
    Range pickBeamAppearTime() const;
    void SetupBeam(const WatcherBeamConfigData& setup);
    void SetBeamToTable(engine::Vector2 point);
    void ApplyAngle();
    void SetWidth(float width);
    void SetLength(float length);
    void SwitchState(State next);
    void WarningTrigger(const char* name);
    int BubbleState() const;
    int WatcherState() const;
    WatcherBeamCone* CurrentCone() const;
    bool AlertIsCurrent() const;
    void ShutOffBeamAbruptlyAndEndWatchingIfActive(bool duskoRunStarting);
    void ToggleBeamType(const engine::Ref<WatcherBeamConeAndSpotlight>& next, bool show);
    void StartClosingForAlert(const std::shared_ptr<Patron>& patron);
    void StartDancing();
    void CloseBeamForLevelEnd();
    void ClosingAfterEnd(bool forAlert);
    void Play(const SoundList& list, bool looping = false);
    void Stop(const SoundList& list);

    void StepIdle();
    void StepWarningOpen();
    void StepWarning();
    void StepWarningClose();
    void StepSpreading();
    void StepSweeping();
    void StepDistracted();
    void StepWaitingPrincipalHide();

    // The bubble's state, asked every frame; kept so that asking allocates nothing.
    mutable engine::AnimatorStateInfo bubbleInfo_;
};

const char* ToString(WatcherBeam::State state);

}  // namespace Zintar

#pragma once
// The in-level tutorial, one per level scene: it takes the level's tutorial
// type and ordered step list at the level's set-up, starts steps from game
// events and finishes them by the player's tap on the overlay, by game
// events, after an automatic delay or when the end screen opens. A step
// shows the narrator's balloon at a named locator, may point the hand or the
// arrow at a target, lift one element in front of the darkening overlay, fade
// the overlay in, pause the game while it is up and let a tap finish it.
//
// Rules:
// - At most one step is shown (`currentStep`, NONE when none). A start while
//   one is shown, past the end of the list, or of an entry already finished
//   logs an error and starts nothing; the asking event is not remembered.
// - Finishing advances the sequence also when nothing is shown (so a late
//   auto-dismiss or the end screen moves the index on); unsequenced steps
//   never move it, and reminders are never recorded as finished.
// - The overlay fades on real time (0.5 alpha a second, up to 0.4); the pause
//   and the tap begin only once it is fully dark. A step finished while its
//   overlay still fades in stops that fade: every finished overlay step ends
//   with the overlay hidden and the game running.
// - Start routines wait on game time (scaled variant) or real time
//   (unscaled); auto-dismiss waits always run on game time and are not
//   stopped by a finish.
// - The scene sets the panel's pieces; a scene that sets none gets a default
//   panel (BuildDefaultPanel) with every locator the steps name.
// - The level is read through Game::game(); without a controller, the steps
//   that need it point at nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contracts/gameplay/ActorSignals.h"
#include "contracts/gameplay/LevelSignals.h"
#include "contracts/gameplay/PowerUpSignals.h"
#include "contracts/gameplay/TutorialSignals.h"
#include "contracts/gameplay/TutorialStep.h"
#include "contracts/gameplay/WatcherSignals.h"
#include "foundation/scene/Updater.h"
#include "gameplay/tutorial/TutorialBaloon.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/Vector3.h"

namespace Zintar {

class IAnalyticsService;
class LevelConfigData;
class Patron;
class Powerup;

class TutorialLevel : public engine::CopyableComponent<TutorialLevel, GameView> {
public:
    using TutorialLevelType = Zintar::TutorialLevelType;
    using TutorialStep = Zintar::TutorialStep;

    static constexpr float fadeStepOvelayAlpha = 0.5f;
    static constexpr float fadeLimitOverlayAlpha = 0.4f;

    // Registers "TutorialLevel" and "TutorialBaloon" for templates and for the
    // level controller, which adds a tutorial to a level scene that has none.
    static void RegisterComponentTypes();

    TutorialLevel() = default;
    // A copy has the scene-set pieces; its state starts afresh.
    TutorialLevel(const TutorialLevel& other);

    // --- Scene-set: the tutorial panel ---
    engine::Ref<engine::Text> baloonText;
    engine::Ref<TutorialBaloon> tutorialBaloon;
    engine::Ref<engine::SceneObject> headAndBaloon;
    engine::Ref<engine::SceneObject> secondBaloon;
    engine::Ref<engine::SceneObject> tutorialHand;
    engine::Ref<engine::SceneObject> tutorialArrow;
    engine::Ref<engine::RectTransform> timerRectTransform;
    engine::Ref<engine::RectTransform> hungerBarRectTransform;
    engine::Ref<engine::RectTransform> summonDuskoButtonRectTransform;
    std::vector<engine::Ref<engine::SceneObject>> tutorialPostionLocators;
    std::vector<engine::Ref<engine::RectTransform>> tutorialPointersPosHolders;
    engine::Ref<engine::Animator> TutorialGameAnimator;
    engine::Ref<engine::Animator> TutorialDuskoAnimator;
    // The darkening overlay; its object's Button calls OnClickHandlerOverlay.
    engine::Ref<engine::Image> overlayMask;
    engine::Ref<engine::SceneObject> duskoHead;
    engine::Ref<engine::SceneObject> tailCurved;
    engine::Ref<engine::SceneObject> tailStreight;

    // --- Steps and progress ---
    std::vector<TutorialStep> steps;
    std::vector<TutorialStep> finishedSteps;
    std::vector<TutorialStep> unsequencedSteps;
    std::vector<TutorialStep> finishedUnsequencedSteps;
    std::vector<TutorialStep> reminders;
    std::vector<TutorialStep> stepsForReturnFeaturedElemntInNormal;
    TutorialLevelType currentLevelType = TutorialLevelType::NONE;
    TutorialStep currentStep = TutorialStep::NONE;
    int currentStepIndex = 0;
    bool allStepsInLevelFinished = false;

    // --- Overlay of the current step ---
    float currentOverlayAlpha = 0;
    bool enableOverlayMask = false;
    bool pauseGameInThisStep = false;
    bool enableClickOnOverlay = false;
    bool finishStepOnClickOnOverlay = false;
    float delayForEnablingClickOnOverlay = -1;

    // --- Pointer and targets ---
    float offsetX = 0;
    float offsetY = 0;
    engine::Vector3 newPos;
    engine::Ref<engine::SceneObject> patronPos;
    engine::Ref<engine::Component> leavingPatron;
    engine::Ref<engine::SceneObject> spawnedTutorialPowerup;
    engine::Ref<engine::SceneObject> warningMarkTransform;
    engine::Ref<engine::SceneObject> beamTransform;
    engine::Ref<engine::SceneObject> angredPatronVisualEffects;
    engine::Ref<engine::SceneObject> featuredElement;
    float memorizedZ = 0;
    // Unscaled time at which the last wait began.
    float start = 0;
    Updater updater;

    // --- Injected ---
    std::shared_ptr<IAnalyticsService> analytics;
    std::shared_ptr<SetupTutorialInLevel> setupTutorialInLevel;
    std::shared_ptr<GameplayStarted> gameplayStarted;
    std::shared_ptr<TutorialStepStarted> tutorialStepStarted;
    std::shared_ptr<TutorialStepFinished> tutorialStepFinished;
    std::shared_ptr<ShowEndScreen> showEndScreen;
    std::shared_ptr<TutorialLevelAnimOutFinised> tutorialLevelAnimOutFinised;
    std::shared_ptr<LevelTogglePause> levelTogglePause;
    std::shared_ptr<SuppressedWatcherAlert> suppressedWatcherAlert;
    std::shared_ptr<FeedingStarted> feedingStarted;
    std::shared_ptr<FeedingEnded> feedingEnded;
    std::shared_ptr<AlertWatcher> alertWatcher;
    std::shared_ptr<PatronStartedBlinking> patronStartedBlinking;
    std::shared_ptr<PatronLeft> patronLeft;
    std::shared_ptr<PatronBlockingStarted> patronBlockingStarted;
    std::shared_ptr<WatcherSpreadingNormalBeam> watcherSpreadingNormalBeam;
    std::shared_ptr<WatcherSpreadingAlertBeam> watcherSpreadingAlertBeam;
    std::shared_ptr<DuskoRunStarted> duskoRunStarted;
    std::shared_ptr<DuskoDanceEnded> duskoDanceEnded;
    std::shared_ptr<TutorialInvisibilityPowerupSpawned> tutorialInvisibilityPowerupSpawned;
    std::shared_ptr<TutorialPibboPowerupSpawned> tutorialPibboPowerupSpawned;
    std::shared_ptr<PowerUpStarted> powerUpStarted;
    std::shared_ptr<LevelFailed> levelFailed;

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;

    // --- Operations ---
    void StartNextStep();
    void StartUnsequencedStep(TutorialStep step);
    void CurrentStepFinished();
    bool isFinishedStep(TutorialStep step) const;
    bool isUnsequencedStep(TutorialStep step) const;
    bool isFinishedUnsequencedStep(TutorialStep step) const;
    bool allPreviousStepsFinished(TutorialStep step) const;
    // The start routines of a step: wait, size the balloon, set the triggers,
    // arm the auto-dismiss, place the pointer, announce the step and pulse the pointer.
    engine::Routine StartTutorialStepWithScaledTime(float time, float autoDismissTime,
                                                    engine::Ref<engine::SceneObject> targetTransform,
                                                    engine::Ref<engine::SceneObject> pointer, float offsetX,
                                                    float offsetY);
    engine::Routine StartTutorialStepWithUnscaledTime(float time, float autoDismissTime,
                                                      engine::Ref<engine::SceneObject> targetTransform,
                                                      engine::Ref<engine::SceneObject> pointer, float offsetX,
                                                      float offsetY);
    void WaitToStartNextStepScaledTime(float delay);
    void WaitToStartNextStepUnscaledTime(float delay);
    void AutoDismiss(float autoDismissTime);
    // Without a pointer or a target: nothing placed, false.
    bool SetPointerWithOffset(engine::SceneObject* targetTransform, engine::SceneObject* pointer, float offsetX,
                              float offsetY);
    void SetHeadAndBaloonPosOnHolder(const std::string& holderName);
    engine::RectTransform* FindTutorialPointerLocator(const std::string& holderName) const;
    void OnClickHandlerOverlay();
    void ResetAllAnimationTriggers();

    // Builds the panel's pieces as children of this object (on the "UI"
    // layer): overlay with its button, head and balloon with its text and
    // tails, second balloon, hand and arrow with their pulses, the named
    // position locators and pointer holders, stand-in HUD targets.
    void BuildDefaultPanel();

    // --- Handlers ---
    void OnSetupTutorialInLevel(const std::shared_ptr<LevelConfigData>& levelConfData);
    void OnGameplayStarted();
    void OnTutorialStepStarted(TutorialStep step);
    void OnTutorialStepFinished(TutorialStep step);
    void OnShowEndScreen();
    void OnTutorialLevelAnimOutFinised();

    // Per-frame steps of `updater`.
    void Empty() {}
    void FadeInOverlay();
    void FadeOutOverlay();
    void WaitForLeavingPatronBlink();
    void TweenSecondBaloon();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroyed() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    // What a step's row prepares before its start routine runs.
    struct StartRoutineArgs {
        bool unscaled = false;
        float time = 0;
        float autoDismissTime = 0;
        engine::Ref<engine::SceneObject> target;
        engine::Ref<engine::SceneObject> pointer;
        float offsetX = 0;
        float offsetY = 0;
    };
    // The step's row: text, locator, pointer, targets, lift and overlay
    // settings; its start routine's arguments. False for a step without one.
    bool PrepareSequencedStep(TutorialStep step, StartRoutineArgs& args);
    bool PrepareUnsequencedStep(TutorialStep step, StartRoutineArgs& args);
    void RunStartRoutine(const StartRoutineArgs& args);
    static engine::Routine StartRoutine(TutorialLevel* self, StartRoutineArgs args);
    static engine::Routine WaitThenStartNext(TutorialLevel* self, float delay, bool unscaled);
    static engine::Routine AutoDismissRoutine(TutorialLevel* self, float autoDismissTime);
    static engine::Routine EnableClickAfter(TutorialLevel* self, float delay, int stepSerial);
    void SetText(const std::string& text);
    void SetPointerRotation(engine::SceneObject* pointer, float degrees);
    void Lift(engine::SceneObject* element, float amount);
    void SetOverlayInteractable(bool on);
    void ApplyOverlayAlpha();
    bool GamePaused() const;
    void LogStartError(TutorialStep shown) const;
    void SendStepEvent(const std::string& event, TutorialStep step) const;
    engine::SceneObject* PatronObject(const std::shared_ptr<Patron>& patron) const;
    static engine::SceneObject* ObjectOf(engine::Component* component);

    template <class S, class F>
    void Listen(const std::shared_ptr<S>& signal, F&& handler);
    std::vector<std::function<void()>> unsubscribe_;
    std::function<void()> unsubscribeSetup_;
    bool eventsListening_ = false;
    engine::RoutineHandle startRoutine_;
    // Counts the steps shown, so a delayed tap enabling of an earlier step does nothing.
    int stepSerial_ = 0;
    // The second balloon's scale tween (game time).
    float tweenFrom_ = 0, tweenTo_ = 0, tweenDuration_ = 0, tweenElapsed_ = 0;
};

}  // namespace Zintar

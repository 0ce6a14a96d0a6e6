/*
 * Runs a level's tutorial as a queue of steps, one at a time. OnSetupTutorialInLevel loads the
 * queue, and gameplay signals call StartNextStep, or StartUnsequencedStep for hints outside it. A
 * Prepare method sets text, positions and flags and fills StartRoutineArgs; StartRoutine then
 * waits, shows the balloon and dispatches tutorialStepStarted, which starts the overlay's fade. A
 * tap, a timer or a signal ends the step through CurrentStepFinished, whose tutorialStepFinished
 * fades the overlay out. currentStep is NONE between steps, and a new step can start only then.
 * Fades and tweens run from the updater in OnUpdate.
 */
#include "gameplay/tutorial/TutorialLevel.h"

#include <algorithm>
#include <cmath>

#include "contracts/analytics/IAnalyticsService.h"
#include "foundation/scene/Pulsar.h"
#include "gameplay/config/LevelConfigData.h"
#include "gameplay/level/Game.h"
#include "gameplay/patron/Patron.h"
#include "gameplay/powerups/Powerup.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/Button.h"
#include "platform/engine/Debug.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Random.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/Time.h"

namespace Zintar {

namespace {

using Step = TutorialStep;
using Type = TutorialLevelType;

// Has to equal the name of a locator object, because SetHeadAndBaloonPosOnHolder searches by name.
// The trigger names below must likewise match the triggers of the animator controllers in use.
constexpr const char* kDefaultLocator = "default_tut_locator";
constexpr const char* kTriggerIn = "TriggerTutorialMapPopupIn";
constexpr const char* kTriggerOut = "TriggerTutorialMapPopupOut";
constexpr const char* kTriggerTalking = "TriggerTutorialDuskoTalking";

// The head-and-balloon locators and the pointer holders the steps name.
const std::vector<std::string>& LocatorNames() {
    // BuildDefaultPanel creates one object per name. A step that asks for a name missing here
    // would leave the balloon at its previous place in the default panel.
    static const std::vector<std::string> names = {
        kDefaultLocator,
        "TIMER_STEP_1_tut_locator",
        "BEAM_1_tut_locator",
        "BEAM_2_tut_locator",
        "BEAM_3_tut_locator",
        "ANGER_STEP_1_tut_locator",
        "ANGER_STEP_2_tut_locator",
        "ANGER_STEP_3_tut_locator",
        "POWERUP_STEP_1_tut_locator",
        "SUMMON_DUSKO_STEP_1_tut_locator",
        "SUMMON_DUSKO_STEP_2_tut_locator",
        "NO_FOOD_STEP_1_tut_locator",
        "STOP_LEAVING_tut_locator",
        "POWERUP_PIBBO_STEP_1_tut_locator",
        "REMINDER_TIME_BELOW_TUT_LIMIT_tut_locator"};
    return names;
}
const std::vector<std::string>& PointerHolderNames() {
    // FindTutorialPointerLocator returns null for a name that no holder has, and the step then
    // shows no pointer.
    static const std::vector<std::string> names = {"BEAM_1_pointer_locator", "BEAM_2_pointer_locator",
                                                   "BEAM_3_pointer_locator", "ANGER_STEP_3_pointer_locator"};
    return names;
}

bool Contains(const std::vector<Step>& list, Step step) { return std::find(list.begin(), list.end(), step) != list.end(); }

// Slow at both ends and fast in the middle: 0.25 gives 8 × 0.25^4 = 0.03125, 0.5 gives 0.5, and
// 0.75 gives 1 - 0.5^4 / 2 = 0.96875. The clamp keeps late frames at exactly 1.
float EaseInOutQuart(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool on) {
    if (object && object->activeSelf() != on) object->SetActive(on);
}

Pulsar* PulsarOf(engine::SceneObject* pointer) { return pointer ? pointer->GetComponent<Pulsar>() : nullptr; }

// The layer matters beyond drawing: SetPointerWithOffset reads it to choose between local and
// world coordinates. The RectTransform added here is fetched again for the pointer holders and the
// HUD targets.
engine::SceneObject* Child(engine::SceneObject& parent, const std::string& name, int layer, bool withRect = true) {
    auto* object = engine::SceneObject::Create(name, &parent.transform());
    object->SetLayer(layer);
    if (withRect) object->AddComponent<engine::RectTransform>();
    return object;
}

}  // namespace

void TutorialLevel::RegisterComponentTypes() {
    engine::ComponentTypes::Register<TutorialLevel>("TutorialLevel");
    engine::ComponentTypes::Register<TutorialBaloon>("TutorialBaloon");
}

// Copies the references a template sets up and nothing of a running tutorial: steps, finished
// lists, injected signals and listener removers start fresh in the copy. A new template reference
// has to be added here and in RemapReferences, or clones lose it.
TutorialLevel::TutorialLevel(const TutorialLevel& other)
    : CopyableComponent(other),
      baloonText(other.baloonText),
      tutorialBaloon(other.tutorialBaloon),
      headAndBaloon(other.headAndBaloon),
      secondBaloon(other.secondBaloon),
      tutorialHand(other.tutorialHand),
      tutorialArrow(other.tutorialArrow),
      timerRectTransform(other.timerRectTransform),
      hungerBarRectTransform(other.hungerBarRectTransform),
      summonDuskoButtonRectTransform(other.summonDuskoButtonRectTransform),
      tutorialPostionLocators(other.tutorialPostionLocators),
      tutorialPointersPosHolders(other.tutorialPointersPosHolders),
      TutorialGameAnimator(other.TutorialGameAnimator),
      TutorialDuskoAnimator(other.TutorialDuskoAnimator),
      overlayMask(other.overlayMask),
      duskoHead(other.duskoHead),
      tailCurved(other.tailCurved),
      tailStreight(other.tailStreight) {}

void TutorialLevel::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    // Analytics is the one dependency asked for as optional; SendStepEvent returns early without
    // it.
    in.IntoOptional(analytics);
    in.Into(setupTutorialInLevel);
    in.Into(gameplayStarted);
    in.Into(tutorialStepStarted);
    in.Into(tutorialStepFinished);
    in.Into(showEndScreen);
    in.Into(tutorialLevelAnimOutFinised);
    in.Into(levelTogglePause);
    in.Into(suppressedWatcherAlert);
    in.Into(feedingStarted);
    in.Into(feedingEnded);
    in.Into(alertWatcher);
    in.Into(patronStartedBlinking);
    in.Into(patronLeft);
    in.Into(patronBlockingStarted);
    in.Into(watcherSpreadingNormalBeam);
    in.Into(watcherSpreadingAlertBeam);
    in.Into(duskoRunStarted);
    in.Into(duskoDanceEnded);
    in.Into(tutorialInvisibilityPowerupSpawned);
    in.Into(tutorialPibboPowerupSpawned);
    in.Into(powerUpStarted);
    in.Into(levelFailed);
}

// Covers each reference that the copy constructor takes over, both lists included. One left out
// would still point into the object that was cloned.
void TutorialLevel::RemapReferences(const engine::CloneMap& map) {
    map.Remap(baloonText);
    map.Remap(tutorialBaloon);
    map.Remap(headAndBaloon);
    map.Remap(secondBaloon);
    map.Remap(tutorialHand);
    map.Remap(tutorialArrow);
    map.Remap(timerRectTransform);
    map.Remap(hungerBarRectTransform);
    map.Remap(summonDuskoButtonRectTransform);
    for (auto& locator : tutorialPostionLocators) map.Remap(locator);
    for (auto& holder : tutorialPointersPosHolders) map.Remap(holder);
    map.Remap(TutorialGameAnimator);
    map.Remap(TutorialDuskoAnimator);
    map.Remap(overlayMask);
    map.Remap(duskoHead);
    map.Remap(tailCurved);
    map.Remap(tailStreight);
}

template <class S, class F>
void TutorialLevel::Listen(const std::shared_ptr<S>& signal, F&& handler) {
    // A signal that was not injected is skipped, so a tutorial can run with some of its signals
    // absent.
    if (!signal) return;
    const auto id = signal->AddListener(std::forward<F>(handler));
    // The remover holds its own shared pointer to the signal, which keeps the signal alive until
    // RemoveListeners has taken the handler off.
    unsubscribe_.push_back([signal, id] { signal->RemoveListener(id); });
}

// --- lifecycle -------------------------------------------------------------------

void TutorialLevel::OnCreate() {
    updater.Add(Updater::Of(this, &TutorialLevel::Empty));
    // Builds the panel only if overlay, balloon and locators are all missing. A template that
    // brings any one of them is used as it is, and the code below copes with the missing parts.
    if (!overlayMask && !headAndBaloon && tutorialPostionLocators.empty()) BuildDefaultPanel();
    if (overlayMask) {
        if (auto* button = overlayMask->GetComponent<engine::Button>()) {
            // The button may outlive this component, so the handler carries a weak pointer and
            // touches this only while the component still exists.
            std::weak_ptr<engine::Object> self = weak_from_this();
            button->onClick.AddListener([self, this] {
                if (!self.expired()) OnClickHandlerOverlay();
            });
            // Taps stay off until FadeInOverlay has finished darkening the overlay and the step
            // allows them.
            button->interactable = false;
        }
    }
    SetActive(tailStreight, false);
    GameView::OnCreate();
}

void TutorialLevel::AddListeners() {
    // The set-up comes while the level builds, before this scene's starts.
    if (setupTutorialInLevel) {
        // Kept apart from the handlers in unsubscribe_, because this one is added here while those
        // wait for OnStart; RemoveListeners takes off both kinds.
        const auto id = setupTutorialInLevel->AddListener(
            [this](const std::shared_ptr<LevelConfigData>& config) { OnSetupTutorialInLevel(config); });
        auto signal = setupTutorialInLevel;
        unsubscribeSetup_ = [signal, id] { signal->RemoveListener(id); };
    }
}

void TutorialLevel::OnStart() {
    GameView::OnStart();
    // Prevents double subscription, which would start or finish steps twice per signal.
    // RemoveListeners clears the flag, so a later OnStart can subscribe again.
    if (eventsListening_ || !registeredWithContext()) return;
    eventsListening_ = true;
    Listen(gameplayStarted, [this] { OnGameplayStarted(); });
    Listen(tutorialStepStarted, [this](TutorialStep step) { OnTutorialStepStarted(step); });
    Listen(tutorialStepFinished, [this](TutorialStep step) { OnTutorialStepFinished(step); });
    Listen(showEndScreen, [this](LevelEndCause) { OnShowEndScreen(); });
    Listen(tutorialLevelAnimOutFinised, [this] { OnTutorialLevelAnimOutFinised(); });

    Listen(feedingStarted, [this](const std::shared_ptr<Patron>& patron) {
        // The first feeding of MAIN_STEP_1 only shrinks the second balloon, from its present scale
        // to 0 in 0.3 s. The step itself ends in the feedingEnded handler, once a whole cycle is
        // done.
        if (currentStep == Step::MAIN_STEP_1 && !isFinishedStep(Step::MAIN_STEP_1) && secondBaloon) {
            tweenFrom_ = secondBaloon->transform().localScale().x;
            tweenTo_ = 0;
            tweenDuration_ = 0.3f;
            tweenElapsed_ = 0;
            // Removing before adding leaves a single entry, even when the growing tween from
            // MAIN_STEP_1 is still running; two entries would advance the time twice per frame.
            updater.Remove(Updater::Of(this, &TutorialLevel::TweenSecondBaloon));
            updater.Add(Updater::Of(this, &TutorialLevel::TweenSecondBaloon));
        }
        if (currentLevelType == Type::SUMMON_DUSKO && !isFinishedStep(Step::SUMMON_DUSKO_STEP_2)) CurrentStepFinished();
        // Only feeding the patron that is about to leave ends this step; feeding another one
        // changes nothing.
        if (currentLevelType == Type::STOP_LEAVING && currentStep == Step::STOP_LEAVING_STEP_1 && patron &&
            patron.get() == leavingPatron.Get())
            CurrentStepFinished();
    });
    Listen(feedingEnded, [this](const std::shared_ptr<Patron>&, bool cycleFinished) {
        if (cycleFinished && currentStep == Step::MAIN_STEP_1 && !isFinishedStep(Step::MAIN_STEP_1)) CurrentStepFinished();
    });
    Listen(duskoRunStarted, [this] {
        if (currentLevelType != Type::SUMMON_DUSKO || isFinishedStep(Step::SUMMON_DUSKO_STEP_1)) return;
        CurrentStepFinished();
        // The wait leaves a second of game time between the first step's end and the start of the
        // next one in the queue.
        WaitToStartNextStepScaledTime(1.0f);
    });
    Listen(duskoDanceEnded, [this] {
        if (currentLevelType == Type::SUMMON_DUSKO && !isFinishedStep(Step::SUMMON_DUSKO_STEP_2)) CurrentStepFinished();
    });
    Listen(watcherSpreadingNormalBeam, [this] {
        // Beams start the queue's steps up to BEAM_2. The step after it is started by
        // OnTutorialStepFinished, without waiting for another beam.
        if (currentLevelType == Type::BEAM && !isFinishedStep(Step::BEAM_2)) StartNextStep();
    });
    Listen(alertWatcher, [this](const std::shared_ptr<Patron>& patron) {
        if (currentLevelType != Type::ANGER || isFinishedStep(Step::ANGER_STEP_2)) return;
        // The alerting patron is the angered one the first anger step points at.
        if (patron && currentStep == Step::NONE) {
            patronPos = engine::Ref<engine::SceneObject>(&patron->sceneObject());
            angredPatronVisualEffects = patron->angryFX;
        }
        StartNextStep();
    });
    Listen(watcherSpreadingAlertBeam, [this] {
        // The alert beam takes over once ANGER_STEP_2 is finished; until then the alertWatcher
        // handler starts the steps.
        if (currentLevelType == Type::ANGER && isFinishedStep(Step::ANGER_STEP_2) && !isFinishedStep(Step::ANGER_STEP_3))
            StartNextStep();
    });
    Listen(tutorialInvisibilityPowerupSpawned, [this](const std::shared_ptr<Powerup>& power) {
        if (currentLevelType != Type::POWERUP_INVISIBILITY || !power || power->powerType != Powerup::Type::INVISIBILITY ||
            isFinishedStep(Step::POWERUP_INVISIBILITY_STEP_1))
            return;
        // Stored before StartNextStep, because the step's row reads it as the pointer's target.
        spawnedTutorialPowerup = engine::Ref<engine::SceneObject>(&power->sceneObject());
        StartNextStep();
    });
    Listen(powerUpStarted, [this](const std::shared_ptr<Powerup>& power) {
        if (currentLevelType == Type::POWERUP_INVISIBILITY && power && !isFinishedStep(Step::POWERUP_INVISIBILITY_STEP_1))
            CurrentStepFinished();
    });
    Listen(tutorialPibboPowerupSpawned, [this](const std::shared_ptr<Powerup>& power) {
        if (currentLevelType != Type::POWERUP_PIBBO || !power || power->powerType != Powerup::Type::PIBBO ||
            isFinishedStep(Step::POWERUP_PIBBO_STEP_1))
            return;
        spawnedTutorialPowerup = engine::Ref<engine::SceneObject>(&power->sceneObject());
        StartNextStep();
    });
    Listen(patronStartedBlinking, [this](const std::shared_ptr<Patron>& patron) {
        if (currentLevelType != Type::STOP_LEAVING || !patron) return;
        // The first blinking patron starts the sequenced step, after the wait in
        // WaitForLeavingPatronBlink. Once that step is finished, a different patron that blinks
        // brings the short unsequenced hint, until that hint has been finished once.
        if (!isFinishedStep(Step::STOP_LEAVING_STEP_1)) {
            leavingPatron = engine::Ref<engine::Component>(patron.get());
            updater.Remove(Updater::Of(this, &TutorialLevel::WaitForLeavingPatronBlink));
            updater.Add(Updater::Of(this, &TutorialLevel::WaitForLeavingPatronBlink));
        } else if (currentStep == Step::NONE && !isFinishedUnsequencedStep(Step::UNSEQUENCED_STEP_LEAVING) &&
                   patron.get() != leavingPatron.Get()) {
            StartUnsequencedStep(Step::UNSEQUENCED_STEP_LEAVING);
        }
    });
    Listen(patronLeft, [this](const std::shared_ptr<Patron>& patron) {
        // Signals can arrive before the queue has reached this step, so the steps ahead of it must
        // be finished first.
        if (currentLevelType != Type::STOP_LEAVING || !allPreviousStepsFinished(Step::STOP_LEAVING_STEP_2) ||
            isFinishedStep(Step::STOP_LEAVING_STEP_2))
            return;
        leavingPatron = engine::Ref<engine::Component>(patron.get());
        StartNextStep();
    });
    Listen(patronBlockingStarted, [this](const std::shared_ptr<Patron>& patron) {
        if (currentLevelType != Type::NO_FOOD) return;
        // The first blocking patron gets the full step with pointer and pause. Later ones bring
        // the two-second hint, until it has been finished once.
        if (!isFinishedStep(Step::NO_FOOD_STEP_1)) {
            patronPos = patron ? engine::Ref<engine::SceneObject>(&patron->sceneObject()) : engine::Ref<engine::SceneObject>();
            StartNextStep();
        } else if (!isFinishedUnsequencedStep(Step::UNSEQUENCED_STEP_NO_FOOD)) {
            StartUnsequencedStep(Step::UNSEQUENCED_STEP_NO_FOOD);
        }
    });
    Listen(levelFailed, [this](LevelEndCause cause) {
        if (cause == LevelEndCause::FAIL_TIME_OUT) StartUnsequencedStep(Step::REMINDER_LEVEL_FAILED_DUE_TIME_OUT);
    });
}

void TutorialLevel::RemoveListeners() {
    // Runs the removers before the list is cleared; clearing first would leave the handlers
    // subscribed.
    for (auto& remove : unsubscribe_) remove();
    unsubscribe_.clear();
    if (unsubscribeSetup_) unsubscribeSetup_();
    unsubscribeSetup_ = nullptr;
    eventsListening_ = false;
}

void TutorialLevel::OnDestroyed() { GameView::OnDestroyed(); }

void TutorialLevel::OnUpdate() { updater.Invoke(); }

// --- set-up and play --------------------------------------------------------------

void TutorialLevel::OnSetupTutorialInLevel(const std::shared_ptr<LevelConfigData>& levelConfData) {
    // Cleared before the null check, so an absent config leaves an empty queue instead of the
    // previous level's steps. The level type is not changed in that case.
    steps.clear();
    if (!levelConfData) return;
    steps.assign(levelConfData->tutorialSteps.begin(), levelConfData->tutorialSteps.end());
    currentLevelType = levelConfData->tutorialType;
}

void TutorialLevel::OnGameplayStarted() {
    allStepsInLevelFinished = false;
    currentStep = Step::NONE;
    currentStepIndex = 0;
    // These four types show their first step at once. BEAM, ANGER, NO_FOOD, STOP_LEAVING and the
    // two power-up types wait for the signals handled in OnStart.
    if (currentLevelType == Type::MAIN || currentLevelType == Type::TIMER || currentLevelType == Type::SUMMON_DUSKO ||
        currentLevelType == Type::HUNGER)
        StartNextStep();
    if (currentLevelType == Type::BEAM || currentLevelType == Type::ANGER) {
        // Looked up by name when play starts, for the steps that lift the warning mark or the
        // beam. If nothing is found the reference is empty and Lift does nothing.
        warningMarkTransform = engine::Ref<engine::SceneObject>(engine::SceneObject::Find("Watcher_warning"));
        beamTransform = engine::Ref<engine::SceneObject>(engine::SceneObject::Find("WatcherBeam"));
    }
}

// --- starting and finishing -------------------------------------------------------------

void TutorialLevel::LogStartError(TutorialStep shown) const {
    engine::Debug::LogError("Trying to StartNextStep in TutorialLevel with currentState who is NOT NONE ! currentState: " +
                            ToString(shown));
}

void TutorialLevel::StartNextStep() {
    // A step still showing blocks the next one. The attempt is logged as an error, except when all
    // steps are finished, where it is ignored silently.
    if (currentStep != Step::NONE) {
        if (allStepsInLevelFinished) return;
        LogStartError(currentStep);
        return;
    }
    if (allStepsInLevelFinished) return;
    // Reached for instance with an empty queue: index 0 is not below size 0, so the error is
    // logged and the vector is not indexed.
    if (currentStepIndex < 0 || currentStepIndex >= static_cast<int>(steps.size())) {
        engine::Debug::LogError(
            "Trying to StartNextStep in TutorialLevel with currentStepIndex which is higher of length of list steps ! "
            "Preventing OutOfRange exception.");
        return;
    }
    const Step next = steps[static_cast<std::size_t>(currentStepIndex)];
    if (isFinishedStep(next)) {
        LogStartError(Step::NONE);
        return;
    }
    // Set before the row is prepared, because Lift records currentStep as the step whose end puts
    // the element back. The new serial makes a pending EnableClickAfter of an earlier step void.
    currentStep = next;
    ++stepSerial_;
    // The default place comes first; rows with a locator of their own then override it. BEAM_4 and
    // HEARTS_1, for example, stay here.
    SetHeadAndBaloonPosOnHolder(kDefaultLocator);
    StartRoutineArgs args;
    const bool prepared = PrepareSequencedStep(next, args);
    // The event goes out even for a step without a row, whereas the routine runs only for a
    // prepared one.
    SendStepEvent("tutorialStepStarted", next);
    if (prepared) RunStartRoutine(args);
}

void TutorialLevel::StartUnsequencedStep(TutorialStep step) {
    // A hint is dropped, not queued, while another step is showing.
    if (currentStep != Step::NONE) return;
    StartRoutineArgs args;
    const bool prepared = PrepareUnsequencedStep(step, args);
    currentStep = step;
    ++stepSerial_;
    // Membership in this list tells CurrentStepFinished to leave currentStepIndex alone, so the
    // queue resumes where it was.
    unsequencedSteps.push_back(step);
    // Reminders are kept out of finishedUnsequencedSteps when they end.
    if (step == Step::REMINDER_LEVEL_FAILED_DUE_TIME_OUT || step == Step::REMINDER_TIME_BELOW_TUT_LIMIT)
        reminders.push_back(step);
    if (prepared) RunStartRoutine(args);
}

void TutorialLevel::CurrentStepFinished() {
    // The start routine may still be waiting. Stopping it keeps a finished step from popping up
    // late or starting its pulse after the pointers were told to stop.
    if (startRoutine_) StopCoroutine(startRoutine_);
    startRoutine_ = {};
    const Step finished = currentStep;
    if (finished != Step::NONE) SendStepEvent("tutorialStepCompleted", finished);
    // Undoes Lift for the steps that used it. The position is read afresh and only z is put back,
    // so an element that has moved in the meantime keeps its x and y.
    if (Contains(stepsForReturnFeaturedElemntInNormal, finished) && featuredElement) {
        auto at = featuredElement->transform().position();
        at.z = memorizedZ;
        featuredElement->transform().SetPosition(at);
    }
    // Sent with the step's value while currentStep still holds it; OnTutorialStepFinished uses it
    // to fade the overlay out and to handle BEAM_2.
    if (tutorialStepFinished) tutorialStepFinished->Dispatch(finished);
    // With two steps queued, finishing the first moves the index from 0 to 1, and finishing the
    // second to 2, which equals the size and marks the level's steps as finished below. An
    // unsequenced step leaves the index as it is.
    if (!isUnsequencedStep(finished)) {
        ++currentStepIndex;
        finishedSteps.push_back(finished);
    } else if (!isFinishedUnsequencedStep(finished) && !Contains(reminders, finished)) {
        finishedUnsequencedSteps.push_back(finished);
    }
    // From here StartNextStep and StartUnsequencedStep accept a new step.
    currentStep = Step::NONE;
    if (currentStepIndex >= static_cast<int>(steps.size())) allStepsInLevelFinished = true;
    if (TutorialGameAnimator) TutorialGameAnimator->SetTrigger(kTriggerOut);
    for (const auto& pointer : {tutorialHand, tutorialArrow})
        if (pointer && pointer->activeSelf())
            if (auto* pulse = PulsarOf(pointer.Get())) pulse->StopPulse();
    // Back to "no delay"; otherwise a step that gives no tapDelay would inherit the wait of the
    // one before.
    delayForEnablingClickOnOverlay = -1;
}

bool TutorialLevel::isFinishedStep(TutorialStep step) const { return Contains(finishedSteps, step); }
bool TutorialLevel::isUnsequencedStep(TutorialStep step) const { return Contains(unsequencedSteps, step); }
bool TutorialLevel::isFinishedUnsequencedStep(TutorialStep step) const {
    return Contains(finishedUnsequencedSteps, step);
}

bool TutorialLevel::allPreviousStepsFinished(TutorialStep step) const {
    // With STOP_LEAVING_STEP_1 and STOP_LEAVING_STEP_2 queued, asking for the second gives index
    // 1, so the answer is true once one step before it is finished. The first step of a queue has
    // index 0 and passes at once; a step not queued gives false.
    const auto it = std::find(steps.begin(), steps.end(), step);
    if (it == steps.end()) return false;
    const auto index = std::distance(steps.begin(), it);
    const auto finishedBefore =
        std::count_if(steps.begin(), it, [this](Step s) { return isFinishedStep(s); });
    return finishedBefore == index;
}

// --- the steps' rows ------------------------------------------------------------------------

bool TutorialLevel::PrepareSequencedStep(TutorialStep step, StartRoutineArgs& args) {
    Game* game = Game::game();
    // Only raises flags; the overlay itself darkens after tutorialStepStarted. FadeInOverlay then
    // applies the pause and the taps, so both begin when the overlay is fully dark, and tapDelay
    // counts from that moment.
    const auto dark = [this](bool pause, bool tap, float tapDelay = -1) {
        enableOverlayMask = true;
        if (pause) pauseGameInThisStep = true;
        if (tap) {
            enableClickOnOverlay = true;
            finishStepOnClickOnOverlay = true;
            if (tapDelay > 0) delayForEnablingClickOnOverlay = tapDelay;
        }
    };
    // An absent rectangle becomes an empty reference, which makes SetPointerWithOffset return
    // false, and the step goes on without its pointer.
    const auto rect = [](const engine::Ref<engine::RectTransform>& r) {
        return r ? engine::Ref<engine::SceneObject>(&r->sceneObject()) : engine::Ref<engine::SceneObject>();
    };
    const auto holder = [this](const char* name) {
        engine::RectTransform* r = FindTutorialPointerLocator(name);
        return r ? engine::Ref<engine::SceneObject>(&r->sceneObject()) : engine::Ref<engine::SceneObject>();
    };
    const auto size = [](const engine::Ref<engine::RectTransform>& r) {
        return r ? r->rect().size() : engine::Vector2{0, 0};
    };
    // Fills args for StartRoutine. Offsets are added to the target's local position on the UI
    // layer and to its world position elsewhere, which is why some rows use values near 1 and
    // others use sizes in panel units.
    const auto routine = [&args](bool unscaled, float time, engine::Ref<engine::SceneObject> target,
                                 engine::Ref<engine::SceneObject> pointer, float x, float y) {
        args.unscaled = unscaled;
        args.time = time;
        args.target = std::move(target);
        args.pointer = std::move(pointer);
        args.offsetX = x;
        args.offsetY = y;
    };
    // Steps that pause and show a pointer wait in real time, since the one-second wait before the
    // pulse runs into the pause. BEAM_4 and HEARTS_1 can use game time: they have no pointer, and
    // their only wait comes before their own pause.
    constexpr bool real = true, gameTime = false;
    const engine::Ref<engine::SceneObject> none;

    switch (step) {
        case Step::MAIN_STEP_1: {
            SetText("Hold to cheat!");
            engine::Ref<engine::SceneObject> patron;
            if (game && !game->allPatrons.empty()) {
                const int count = static_cast<int>(game->allPatrons.size());
                // Random is asked only when there is a choice; a single patron gets index 0.
                const int index = count >= 2 ? engine::Random::Range(0, count) : 0;
                patron = engine::Ref<engine::SceneObject>(&game->allPatrons[static_cast<std::size_t>(index)]->sceneObject());
            }
            patronPos = patron;
            if (secondBaloon) {
                secondBaloon->SetActive(true);
                // The world position is set to the hero's first, then the local height is raised
                // by 434. The reverse order would lose the offset.
                if (game && game->heroObject()) secondBaloon->transform().SetPosition(game->heroObject()->transform().position());
                auto local = secondBaloon->transform().localPosition();
                local.y += 434;
                secondBaloon->transform().SetLocalPosition(local);
                // Grows from the scale the balloon has now, 0 in the default panel, to 1 in 0.7 s.
                // Removing the tween before adding it keeps a single entry.
                tweenFrom_ = secondBaloon->transform().localScale().x;
                tweenTo_ = 1;
                tweenDuration_ = 0.7f;
                tweenElapsed_ = 0;
                updater.Remove(Updater::Of(this, &TutorialLevel::TweenSecondBaloon));
                updater.Add(Updater::Of(this, &TutorialLevel::TweenSecondBaloon));
            }
            if (suppressedWatcherAlert) suppressedWatcherAlert->Dispatch();
            routine(gameTime, 0, patronPos, tutorialHand, 0.1f, 1);
            return true;
        }
        case Step::TIMER_STEP_1: {
            SetHeadAndBaloonPosOnHolder("TIMER_STEP_1_tut_locator");
            SetText("Cheat quickly before time's up!");
            SetPointerRotation(tutorialArrow.Get(), -45);
            const auto timer = size(timerRectTransform);
            // Moves the timer to the end of its siblings, and so after the overlay when both share
            // a parent, as they do in the default panel.
            if (timerRectTransform) timerRectTransform->transform().SetAsLastSibling();
            // The offset follows the timer's size: 160 by 80 gives x = 160 - 50 = 110 and y = 50 -
            // 80 = -30.
            routine(gameTime, 1, rect(timerRectTransform), tutorialArrow, timer.x - 50, 50 - timer.y);
            // Play goes on during this step. Taps count one second after the overlay is dark, so
            // an early tap does not skip the text.
            dark(false, true, 1);
            return true;
        }
        case Step::BEAM_1:
            SetHeadAndBaloonPosOnHolder("BEAM_1_tut_locator");
            SetText("Watch out for Harlo, he'll see you cheating!");
            SetPointerRotation(tutorialArrow.Get(), -54);
            // Moves the warning mark 150 down in z for as long as the step lasts;
            // CurrentStepFinished puts it back.
            Lift(warningMarkTransform.Get(), 150);
            routine(real, 0, holder("BEAM_1_pointer_locator"), tutorialArrow, 0, 0);
            dark(true, true);
            return true;
        case Step::BEAM_2:
            SetHeadAndBaloonPosOnHolder("BEAM_2_tut_locator");
            SetText("Don\u2019t let him catch you!");
            SetPointerRotation(tutorialArrow.Get(), -113);
            Lift(beamTransform.Get(), 100);
            routine(real, 0.1f, holder("BEAM_2_pointer_locator"), tutorialArrow, 0, 0);
            dark(true, true, 0.5f);
            return true;
        case Step::BEAM_3:
            SetHeadAndBaloonPosOnHolder("BEAM_3_tut_locator");
            SetText("You\u2019re safe at your seat.");
            SetPointerRotation(tutorialArrow.Get(), 90);
            routine(real, 0.01f, holder("BEAM_3_pointer_locator"), tutorialArrow, 0, 0);
            dark(true, true, 1);
            return true;
        case Step::BEAM_4:
            SetText("He caught you! Told you so!");
            routine(gameTime, 0.5f, none, none, 0, 0);
            dark(true, true);
            return true;
        case Step::ANGER_STEP_1:
            SetHeadAndBaloonPosOnHolder("ANGER_STEP_1_tut_locator");
            SetText("Angry students draw attention! Don't let them warn Harlo!");
            SetPointerRotation(tutorialArrow.Get(), -120);
            Lift(angredPatronVisualEffects.Get(), 100);
            routine(real, 0, patronPos, tutorialArrow, 0.08f, 1);
            dark(true, true);
            return true;
        case Step::ANGER_STEP_2:
            SetHeadAndBaloonPosOnHolder("ANGER_STEP_2_tut_locator");
            SetText("I told you! Harlo is now very angry!");
            routine(real, 0, none, none, 0, 0);
            dark(true, true);
            return true;
        case Step::ANGER_STEP_3:
            SetHeadAndBaloonPosOnHolder("ANGER_STEP_3_tut_locator");
            SetText("See... red beam, go to your seat, You'll be safe!");
            SetPointerRotation(tutorialArrow.Get(), 140);
            Lift(beamTransform.Get(), 1.4f);
            routine(real, 0.1f, holder("ANGER_STEP_3_pointer_locator"), tutorialArrow, 0, 0);
            dark(true, true);
            return true;
        case Step::POWERUP_INVISIBILITY_STEP_1:
            SetHeadAndBaloonPosOnHolder("POWERUP_STEP_1_tut_locator");
            SetText("Grab the POWERUP to be invisible!");
            routine(gameTime, 0, spawnedTutorialPowerup, tutorialHand, 0.15f, 1);
            return true;
        case Step::POWERUP_INVISIBILITY_STEP_2:
            SetText("Your Ghost suit is waning! Be careful!");
            routine(real, 0, none, none, 0, 0);
            dark(true, true);
            return true;
        case Step::SUMMON_DUSKO_STEP_1: {
            SetHeadAndBaloonPosOnHolder("SUMMON_DUSKO_STEP_1_tut_locator");
            SetText("Tap here to distract the teacher!");
            SetPointerRotation(tutorialHand.Get(), 307);
            const auto button = size(summonDuskoButtonRectTransform);
            // The offset is the button's whole size to the left and down: a button of 120 by 120
            // gives (-120, -120).
            routine(real, 0, rect(summonDuskoButtonRectTransform), tutorialHand, -button.x, -button.y);
            // Pauses but takes no tap on the overlay, so that a tap beside the button does not end
            // the step; the start of Dusko's run ends it.
            dark(true, false);
            return true;
        }
        case Step::SUMMON_DUSKO_STEP_2:
            SetHeadAndBaloonPosOnHolder("SUMMON_DUSKO_STEP_2_tut_locator");
            SetText("Cheat while I distract him!");
            // Hides the head and swaps the balloon's tail while this step shows.
            // OnTutorialLevelAnimOutFinised reverses the three changes after the balloon has gone.
            SetActive(duskoHead, false);
            SetActive(tailCurved, false);
            SetActive(tailStreight, true);
            routine(gameTime, 0, none, none, 0, 0);
            return true;
        case Step::NO_FOOD_STEP_1:
            SetHeadAndBaloonPosOnHolder("NO_FOOD_STEP_1_tut_locator");
            SetText("This icon means that the students gave you all their food!");
            SetPointerRotation(tutorialArrow.Get(), -90);
            routine(real, 0, patronPos, tutorialArrow, 0.08f, 3.2f);
            dark(true, true);
            return true;
        case Step::STOP_LEAVING_STEP_1:
            SetHeadAndBaloonPosOnHolder("STOP_LEAVING_tut_locator");
            SetText("This student's LEAVING, tap to STOP her!");
            // ObjectOf gives null when the patron no longer exists; the text still shows, without
            // a hand.
            routine(real, 0, engine::Ref<engine::SceneObject>(ObjectOf(leavingPatron.Get())), tutorialHand, 0.15f, 1);
            dark(true, true);
            return true;
        case Step::STOP_LEAVING_STEP_2:
            SetHeadAndBaloonPosOnHolder("STOP_LEAVING_tut_locator");
            SetText("This student has left, don't let it happen next time!");
            routine(real, 0, none, none, 0, 0);
            dark(true, true);
            return true;
        case Step::POWERUP_PIBBO_STEP_1:
            SetHeadAndBaloonPosOnHolder("POWERUP_PIBBO_STEP_1_tut_locator");
            SetText("Call Pibbo to distract Harlo!");
            // The order of lifting and pointing does not matter, because SetPointerWithOffset
            // takes only x and y from the target and sets the pointer's z to 0.
            Lift(spawnedTutorialPowerup.Get(), 100);
            routine(real, 0, spawnedTutorialPowerup, tutorialHand, 0.15f, 0);
            dark(true, true);
            return true;
        case Step::HEARTS_1:
            SetText("You now have 9 lives. Use them wisely!");
            routine(gameTime, 0.5f, none, none, 0, 0);
            dark(true, true);
            return true;
        case Step::HUNGER_STEP_1: {
            SetText("This a RUSH level, don't stop cheating!");
            SetPointerRotation(tutorialArrow.Get(), -45);
            const auto bar = size(hungerBarRectTransform);
            // Shifts the arrow by the bar's width and down by its height: a bar of 400 by 40 gives
            // (400, -40).
            routine(gameTime, 0.5f, rect(hungerBarRectTransform), tutorialArrow, bar.x, -bar.y);
            dark(false, true);
            return true;
        }
        default: return false;
    }
}

bool TutorialLevel::PrepareUnsequencedStep(TutorialStep step, StartRoutineArgs& args) {
    // Hints appear without delay. A positive autoDismissTime ends them by themselves, so a new row
    // needs either that or the overlay's tap flags.
    args.unscaled = true;
    args.time = 0;
    switch (step) {
        case Step::UNSEQUENCED_STEP_NO_FOOD:
            SetHeadAndBaloonPosOnHolder("NO_FOOD_STEP_1_tut_locator");
            SetText("Student gave you all the food.");
            args.autoDismissTime = 2;
            return true;
        case Step::UNSEQUENCED_STEP_LEAVING:
            SetHeadAndBaloonPosOnHolder("STOP_LEAVING_tut_locator");
            SetText("Watch out, another student's leaving!");
            args.autoDismissTime = 4;
            return true;
        case Step::REMINDER_LEVEL_FAILED_DUE_TIME_OUT:
            SetHeadAndBaloonPosOnHolder(kDefaultLocator);
            SetText("Woah, be careful! You should think about the time!");
            args.autoDismissTime = 3;
            return true;
        // The hints nothing starts, ready for a trigger.
        case Step::UNSEQUENCED_STEP_WARNING: {
            SetHeadAndBaloonPosOnHolder("BEAM_1_tut_locator");
            SetText("Watch out for Harlo, he'll see you cheating!");
            SetPointerRotation(tutorialArrow.Get(), -54);
            engine::RectTransform* holder = FindTutorialPointerLocator("BEAM_1_pointer_locator");
            if (holder) args.target = engine::Ref<engine::SceneObject>(&holder->sceneObject());
            args.pointer = tutorialArrow;
            args.autoDismissTime = 2.5f;
            return true;
        }
        case Step::UNSEQUENCED_STEP_RED_BEAM:
            SetHeadAndBaloonPosOnHolder(kDefaultLocator);
            SetText("If you were on your seat, you wouldn't be caught!");
            args.autoDismissTime = 3;
            return true;
        case Step::UNSEQUENCED_STEP_TAKE_NEW_POWERUP_INVISIBILITY:
            SetHeadAndBaloonPosOnHolder(kDefaultLocator);
            SetText("Here is another one! Take it!");
            args.autoDismissTime = 3;
            return true;
        case Step::UNSEQUENCED_STEP_HERO_SAVED_BY_POWERUP_INVISIBILITY:
            SetHeadAndBaloonPosOnHolder(kDefaultLocator);
            SetText("See?! He is looking at you but he can't see you!");
            // The one hint without a dismiss time: it darkens the overlay, pauses the game and
            // ends on a tap.
            enableOverlayMask = pauseGameInThisStep = enableClickOnOverlay = finishStepOnClickOnOverlay = true;
            return true;
        case Step::REMINDER_TIME_BELOW_TUT_LIMIT:
            SetHeadAndBaloonPosOnHolder("REMINDER_TIME_BELOW_TUT_LIMIT_tut_locator");
            SetText("Watch the time!");
            args.autoDismissTime = 3;
            return true;
        default: return false;
    }
}

void TutorialLevel::RunStartRoutine(const StartRoutineArgs& args) {
    // The coroutine is started only while this object is active in the hierarchy; otherwise the
    // step is current but its balloon is not shown.
    if (!sceneObject().activeInHierarchy()) return;
    startRoutine_ = StartCoroutine(StartRoutine(this, args));
}

// Takes args by value, so the coroutine keeps its own copy across the waits. The caller's args are
// a local variable that is gone by the time the first wait ends.
engine::Routine TutorialLevel::StartRoutine(TutorialLevel* self, StartRoutineArgs args) {
    if (args.unscaled)
        co_yield engine::WaitForSecondsRealtime{args.time};
    else
        co_yield engine::WaitForSeconds{args.time};
    // The height is set before the trigger, so the balloon already fits its text when it animates
    // in.
    if (self->tutorialBaloon) self->tutorialBaloon->CalculateAndSetHeight();
    if (self->TutorialGameAnimator) self->TutorialGameAnimator->SetTrigger(kTriggerIn);
    if (self->TutorialDuskoAnimator) self->TutorialDuskoAnimator->SetTrigger(kTriggerTalking);
    if (args.autoDismissTime > 0) self->AutoDismiss(args.autoDismissTime);
    // The pointer is placed before listeners hear of the step. Without a target or a pointer the
    // routine ends after the dispatch.
    const bool pointed = self->SetPointerWithOffset(args.target.Get(), args.pointer.Get(), args.offsetX, args.offsetY);
    if (self->tutorialStepStarted) self->tutorialStepStarted->Dispatch(self->currentStep);
    if (!pointed) co_return;
    if (args.unscaled)
        co_yield engine::WaitForSecondsRealtime{1.0f};
    else
        co_yield engine::WaitForSeconds{1.0f};
    // Reached a second after the step appeared, and only if CurrentStepFinished has not stopped
    // the routine. The pulse gets the same choice of clock as the waits, so it can keep going
    // through a pause.
    if (auto* pulse = PulsarOf(args.pointer.Get())) pulse->StartPulse(args.unscaled);
}

engine::Routine TutorialLevel::StartTutorialStepWithScaledTime(float time, float autoDismissTime,
                                                               engine::Ref<engine::SceneObject> targetTransform,
                                                               engine::Ref<engine::SceneObject> pointer, float x,
                                                               float y) {
    // The braces fill StartRoutineArgs by position: clock, delay, dismiss time, target, pointer,
    // x, y. Reordering its fields would change the meaning of this call and of the one below.
    return StartRoutine(this, {false, time, autoDismissTime, std::move(targetTransform), std::move(pointer), x, y});
}

engine::Routine TutorialLevel::StartTutorialStepWithUnscaledTime(float time, float autoDismissTime,
                                                                 engine::Ref<engine::SceneObject> targetTransform,
                                                                 engine::Ref<engine::SceneObject> pointer, float x,
                                                                 float y) {
    return StartRoutine(this, {true, time, autoDismissTime, std::move(targetTransform), std::move(pointer), x, y});
}

engine::Routine TutorialLevel::WaitThenStartNext(TutorialLevel* self, float delay, bool unscaled) {
    self->start = engine::Time::unscaledTime();
    if (unscaled)
        co_yield engine::WaitForSecondsRealtime{delay};
    else
        co_yield engine::WaitForSeconds{delay};
    // StartNextStep makes its checks now, after the wait, so a step begun in the meantime still
    // blocks this one.
    self->StartNextStep();
}

engine::Routine TutorialLevel::AutoDismissRoutine(TutorialLevel* self, float autoDismissTime) {
    // Counts game time, so a hint's dismissal does not advance while the time scale is 0.
    co_yield engine::WaitForSeconds{autoDismissTime};
    self->CurrentStepFinished();
}

engine::Routine TutorialLevel::EnableClickAfter(TutorialLevel* self, float delay, int stepSerial) {
    self->start = engine::Time::unscaledTime();
    co_yield engine::WaitForSecondsRealtime{delay};
    // Two checks after the wait: the serial rejects a delay begun for an earlier step, and the
    // flag rejects a step whose overlay has already started to fade out.
    if (self->stepSerial_ == stepSerial && self->enableClickOnOverlay) self->SetOverlayInteractable(true);
}

void TutorialLevel::WaitToStartNextStepScaledTime(float delay) {
    if (sceneObject().activeInHierarchy()) StartCoroutine(WaitThenStartNext(this, delay, false));
}

void TutorialLevel::WaitToStartNextStepUnscaledTime(float delay) {
    if (sceneObject().activeInHierarchy()) StartCoroutine(WaitThenStartNext(this, delay, true));
}

void TutorialLevel::AutoDismiss(float autoDismissTime) {
    if (sceneObject().activeInHierarchy()) StartCoroutine(AutoDismissRoutine(this, autoDismissTime));
}

// --- pointer, balloon, lift -----------------------------------------------------------

bool TutorialLevel::SetPointerWithOffset(engine::SceneObject* targetTransform, engine::SceneObject* pointer, float x,
                                         float y) {
    if (!pointer || !targetTransform) return false;
    offsetX = x;
    offsetY = y;
    // On the UI layer the target's local position is used, which puts the pointer right only if
    // both have parents with the same origin and scale, such as the one panel BuildDefaultPanel
    // makes. Other targets use world positions.
    if (targetTransform->layer() == engine::LayerMask::NameToLayer("UI")) {
        const auto at = targetTransform->transform().localPosition();
        newPos = {at.x + x, at.y + y, 0};
        pointer->transform().SetLocalPosition(newPos);
    } else {
        const auto at = targetTransform->transform().position();
        newPos = {at.x + x, at.y + y, 0};
        pointer->transform().SetPosition(newPos);
    }
    return true;
}

void TutorialLevel::SetHeadAndBaloonPosOnHolder(const std::string& holderName) {
    if (!headAndBaloon) return;
    // The first locator with the name wins. Without a match the balloon stays put, so after
    // StartNextStep's earlier call it remains at the default place.
    for (const auto& locator : tutorialPostionLocators) {
        if (!locator || locator->name() != holderName) continue;
        headAndBaloon->transform().SetPosition(locator->transform().position());
        return;
    }
}

engine::RectTransform* TutorialLevel::FindTutorialPointerLocator(const std::string& holderName) const {
    for (const auto& holder : tutorialPointersPosHolders)
        if (holder && holder->name() == holderName) return holder.Get();
    return nullptr;
}

void TutorialLevel::SetText(const std::string& text) {
    if (baloonText) baloonText->text = text;
}

void TutorialLevel::SetPointerRotation(engine::SceneObject* pointer, float degrees) {
    if (pointer) pointer->transform().SetLocalEulerAngles({0, 0, degrees});
}

void TutorialLevel::Lift(engine::SceneObject* element, float amount) {
    if (!element) return;
    // There is room for one lifted element and one remembered z, so a step may lift only one. From
    // z = 5, an amount of 100 gives -95, and CurrentStepFinished brings back 5.
    featuredElement = engine::Ref<engine::SceneObject>(element);
    auto at = element->transform().position();
    memorizedZ = at.z;
    stepsForReturnFeaturedElemntInNormal.push_back(currentStep);
    at.z -= amount;
    element->transform().SetPosition(at);
}

void TutorialLevel::TweenSecondBaloon() {
    // Also guards the division below against a duration of 0.
    if (!secondBaloon || tweenDuration_ <= 0) {
        updater.Remove(Updater::Of(this, &TutorialLevel::TweenSecondBaloon));
        return;
    }
    tweenElapsed_ += engine::Time::deltaTime();
    // Growing from 0 to 1 in 0.7 s, 0.35 s elapsed gives t = 0.5, eased 0.5 and scale 0.5. Capping
    // t at 1 makes the last frame land on tweenTo_. The time is game time, so a pause holds the
    // balloon's size.
    const float t = std::min(1.0f, tweenElapsed_ / tweenDuration_);
    const float scale = tweenFrom_ + (tweenTo_ - tweenFrom_) * EaseInOutQuart(t);
    secondBaloon->transform().SetLocalScale({scale, scale, scale});
    if (t >= 1) updater.Remove(Updater::Of(this, &TutorialLevel::TweenSecondBaloon));
}

void TutorialLevel::WaitForLeavingPatronBlink() {
    auto* patron = dynamic_cast<Patron*>(leavingPatron.Get());
    engine::SceneObject* visual = patron ? patron->visual.Get() : nullptr;
    // Called each frame until the patron's drawing is not squeezed flat, so that the pause which
    // follows does not freeze the patron in its invisible phase. If the patron or its drawing is
    // gone, the step starts at once.
    if (visual && visual->transform().localScale().y < 0.001f) return;
    if (visual) visual->transform().SetLocalScale({1, 1, 1});
    updater.Remove(Updater::Of(this, &TutorialLevel::WaitForLeavingPatronBlink));
    StartNextStep();
}

// --- overlay ------------------------------------------------------------------------------

bool TutorialLevel::GamePaused() const {
    // With no Game object to ask, a time scale of 0 counts as paused.
    if (Game* game = Game::game()) return game->isPaused;
    return engine::Time::timeScale() == 0.0f;
}

void TutorialLevel::SetOverlayInteractable(bool on) {
    if (!overlayMask) return;
    if (auto* button = overlayMask->GetComponent<engine::Button>()) button->interactable = on;
}

void TutorialLevel::ApplyOverlayAlpha() {
    if (overlayMask) overlayMask->color.a = currentOverlayAlpha;
}

void TutorialLevel::OnTutorialStepStarted(TutorialStep) {
    if (!enableOverlayMask) return;
    // Starts from the alpha on screen, so an overlay that is still partly dark does not jump.
    currentOverlayAlpha = overlayMask ? overlayMask->color.a : 0;
    updater.Remove(Updater::Of(this, &TutorialLevel::FadeInOverlay));
    updater.Add(Updater::Of(this, &TutorialLevel::FadeInOverlay));
}

void TutorialLevel::FadeInOverlay() {
    if (overlayMask && !overlayMask->sceneObject().activeSelf()) overlayMask->sceneObject().SetActive(true);
    // Uses unscaled time, so the fade does not depend on the game's clock. A fadeStepOvelayAlpha
    // of 2 would add 0.1 in a frame of 0.05 s.
    currentOverlayAlpha += fadeStepOvelayAlpha * engine::Time::unscaledDeltaTime();
    if (currentOverlayAlpha >= fadeLimitOverlayAlpha) {
        currentOverlayAlpha = fadeLimitOverlayAlpha;
        // Dispatched only if the game is not paused yet, and once per fade, since the entry is
        // removed below.
        if (pauseGameInThisStep && !GamePaused() && levelTogglePause) levelTogglePause->Dispatch(true);
        if (enableClickOnOverlay) {
            if (delayForEnablingClickOnOverlay <= 0)
                SetOverlayInteractable(true);
            else if (sceneObject().activeInHierarchy())
                StartCoroutine(EnableClickAfter(this, delayForEnablingClickOnOverlay, stepSerial_));
        }
        updater.Remove(Updater::Of(this, &TutorialLevel::FadeInOverlay));
    }
    ApplyOverlayAlpha();
}

void TutorialLevel::OnTutorialStepFinished(TutorialStep step) {
    if (enableOverlayMask) {
        currentOverlayAlpha = overlayMask ? overlayMask->color.a : 0;
        // A step finished before its overlay was dark fades out from where it got to.
        updater.Remove(Updater::Of(this, &TutorialLevel::FadeInOverlay));
        updater.Remove(Updater::Of(this, &TutorialLevel::FadeOutOverlay));
        updater.Add(Updater::Of(this, &TutorialLevel::FadeOutOverlay));
    }
    if (step == Step::BEAM_2) {
        // BEAM_2 skips the visible fade. With alpha at 0, the first run of FadeOutOverlay finishes
        // and clears the pause, tap and overlay flags. A slow fade could clear them after the next
        // step, due in 0.1 s, had set its own.
        currentOverlayAlpha = 0;
        ApplyOverlayAlpha();
        updater.Remove(Updater::Of(this, &TutorialLevel::FadeOutOverlay));
        updater.Add(Updater::Of(this, &TutorialLevel::FadeOutOverlay));
        // Real time, because the game may still be paused. The delay also lets CurrentStepFinished
        // set currentStep back to NONE, which StartNextStep requires.
        WaitToStartNextStepUnscaledTime(0.1f);
    }
}

void TutorialLevel::FadeOutOverlay() {
    // The first run of the fade resumes the game and turns taps off; the cleared flags make later
    // runs only lower the alpha.
    if (pauseGameInThisStep) {
        if (GamePaused() && levelTogglePause) levelTogglePause->Dispatch(false);
        pauseGameInThisStep = false;
    }
    if (enableClickOnOverlay) {
        SetOverlayInteractable(false);
        enableClickOnOverlay = false;
    }
    currentOverlayAlpha -= fadeStepOvelayAlpha * engine::Time::unscaledDeltaTime();
    if (currentOverlayAlpha <= 0) {
        currentOverlayAlpha = 0;
        updater.Remove(Updater::Of(this, &TutorialLevel::FadeOutOverlay));
        // Cleared only when the overlay is fully transparent, which marks the end of the step's
        // use of it.
        enableOverlayMask = false;
    }
    ApplyOverlayAlpha();
    // The alpha is applied first, since this test reads it. Deactivating takes the invisible
    // overlay off the screen until the next fade-in.
    if (overlayMask && overlayMask->sceneObject().activeSelf() && overlayMask->color.a <= 0)
        overlayMask->sceneObject().SetActive(false);
}

void TutorialLevel::OnClickHandlerOverlay() {
    // Steps without a tap ending, such as SUMMON_DUSKO_STEP_1, do not set this flag, and a click
    // then does nothing.
    if (!finishStepOnClickOnOverlay) return;
    CurrentStepFinished();
    finishStepOnClickOnOverlay = false;
}

// --- end screen and panel ------------------------------------------------------------------

void TutorialLevel::OnShowEndScreen() {
    // Finishing sets the "out" trigger, so the triggers are reset afterwards; in the reverse order
    // the "out" trigger would stay pending behind the end screen.
    CurrentStepFinished();
    ResetAllAnimationTriggers();
}

void TutorialLevel::ResetAllAnimationTriggers() {
    if (TutorialGameAnimator) {
        TutorialGameAnimator->ResetTrigger(kTriggerOut);
        TutorialGameAnimator->ResetTrigger(kTriggerIn);
    }
    if (TutorialDuskoAnimator) TutorialDuskoAnimator->ResetTrigger(kTriggerTalking);
}

void TutorialLevel::OnTutorialLevelAnimOutFinised() {
    // Restores the head and the tail that SUMMON_DUSKO_STEP_2 changed. For other steps the objects
    // are already in this state and SetActive leaves them alone.
    SetActive(duskoHead, true);
    SetActive(tailCurved, true);
    SetActive(tailStreight, false);
}

// --- analytics and helpers ------------------------------------------------------------------

void TutorialLevel::SendStepEvent(const std::string& event, TutorialStep step) const {
    if (!analytics) return;
    analytics->LogEvent(IAnalyticsService::ANALYTICS_TARGET_DELTA_DNA, event, {{"tutorialStep", ToString(step)}}, false);
}

engine::SceneObject* TutorialLevel::PatronObject(const std::shared_ptr<Patron>& patron) const {
    return patron ? &patron->sceneObject() : nullptr;
}

engine::SceneObject* TutorialLevel::ObjectOf(engine::Component* component) {
    return component ? &component->sceneObject() : nullptr;
}

void TutorialLevel::BuildDefaultPanel() {
    const int ui = engine::LayerMask::NameToLayer("UI");
    engine::SceneObject& root = sceneObject();
    auto* panel = Child(root, "TutorialPanel", ui);
    // The panel and the narrator animate on real time: overlay steps pause the game.
    const auto animator = [](engine::SceneObject& object, const char* controller) {
        auto* a = object.AddComponent<engine::Animator>(engine::AnimatorControllers::Load(controller));
        a->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
        return engine::Ref<engine::Animator>(a);
    };
    TutorialGameAnimator = animator(*panel, "Animators/Level/TutorialPanel");

    auto* overlay = Child(*panel, "overlayMask", ui);
    auto* image = overlay->AddComponent<engine::Image>();
    image->color = engine::Color(0, 0, 0, 0);
    // Starts in the state a finished fade-out leaves: transparent, inactive and not clickable.
    // FadeInOverlay turns it on again.
    overlay->AddComponent<engine::Button>()->interactable = false;
    overlay->SetActive(false);
    overlayMask = engine::Ref<engine::Image>(image);

    auto* head = Child(*panel, "headAndBaloon", ui);
    headAndBaloon = engine::Ref<engine::SceneObject>(head);
    auto* narrator = Child(*head, "duskoHead", ui);
    duskoHead = engine::Ref<engine::SceneObject>(narrator);
    TutorialDuskoAnimator = animator(*narrator, "Animators/Level/TutorialDusko");
    auto* baloon = Child(*head, "tutorialBaloon", ui);
    auto* textObject = Child(*baloon, "baloonText", ui);
    baloonText = engine::Ref<engine::Text>(textObject->AddComponent<engine::Text>());
    auto* sizing = baloon->AddComponent<TutorialBaloon>();
    // The balloon measures this text and resizes it along with itself, so it needs the same
    // reference that SetText writes to.
    sizing->baloonText = baloonText;
    tutorialBaloon = engine::Ref<TutorialBaloon>(sizing);
    tailCurved = engine::Ref<engine::SceneObject>(Child(*baloon, "tailCurved", ui));
    tailStreight = engine::Ref<engine::SceneObject>(Child(*baloon, "tailStreight", ui));

    auto* second = Child(*panel, "secondBaloon", ui);
    // Scale 0 hides the second balloon until MAIN_STEP_1 tweens it up from there.
    second->transform().SetLocalScale({0, 0, 0});
    secondBaloon = engine::Ref<engine::SceneObject>(second);

    // Both pointers get a Pulsar, which StartRoutine and CurrentStepFinished look for, and start
    // inactive.
    for (auto [name, pointer] : {std::pair{"tutorialHand", &tutorialHand}, std::pair{"tutorialArrow", &tutorialArrow}}) {
        auto* object = Child(*panel, name, ui);
        object->AddComponent<Pulsar>();
        object->SetActive(false);
        *pointer = engine::Ref<engine::SceneObject>(object);
    }

    // Locators spread over the panel, each at its own place.
    float y = 300;
    // The locators run down in steps of 40 from y = 300, so the fifteenth ends at 300 - 14 × 40 =
    // -260.
    for (const auto& name : LocatorNames()) {
        auto* locator = Child(*panel, name, ui);
        locator->transform().SetLocalPosition({0, y, 0});
        y -= 40;
        tutorialPostionLocators.emplace_back(locator);
    }
    float x = -300;
    // The four holders stand at x = -300, -100, 100 and 300, all at y = 200.
    for (const auto& name : PointerHolderNames()) {
        auto* holder = Child(*panel, name, ui);
        holder->transform().SetLocalPosition({x, 200, 0});
        x += 200;
        tutorialPointersPosHolders.emplace_back(holder->GetComponent<engine::RectTransform>());
    }

    // Stand-ins for the HUD's timer, hunger bar and summon button until a HUD hands its own.
    const auto target = [&](const char* name, engine::Vector2 at, engine::Vector2 size) {
        // Made on the UI layer, so the pointer is placed by local position, in the same panel
        // space as these coordinates.
        auto* object = Child(*panel, name, ui);
        auto* rect = object->GetComponent<engine::RectTransform>();
        rect->SetSizeDelta(size);
        object->transform().SetLocalPosition({at.x, at.y, 0});
        return engine::Ref<engine::RectTransform>(rect);
    };
    timerRectTransform = target("timerTarget", {-700, 400}, {160, 80});
    hungerBarRectTransform = target("hungerBarTarget", {0, 400}, {400, 40});
    summonDuskoButtonRectTransform = target("summonDuskoButtonTarget", {700, -350}, {120, 120});
}

}  // namespace Zintar

/*
 * Runs a beam as a state machine: the per-frame step in `updater` adds the frame time to one
 * shared `timer`, and the current state either waits for that time or for an animation state of
 * the bubble or the watcher. A normal round goes from idle through warning, spreading and sweeping
 * to closing, and a fresh configuration is drawn before the next idle. Signals cut into the round
 * for alerts, distractions, dances and level end by changing the state, the timer or the step
 * itself. Init prepares a level with nothing moving yet, and OnGameplayStarted then puts
 * GamePlayUpdater in place. A beam with no warning bubble is treated as the principal's, and many
 * steps branch on that.
 */
#include "gameplay/watcher/WatcherBeam.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "foundation/collections/Pair.h"
#include "gameplay/config/LevelConfigData.h"
#include "gameplay/room/ChildPath.h"
#include "gameplay/room/Room.h"
#include "gameplay/room/Seat.h"
#include "gameplay/watcher/Watcher.h"
#include "gameplay/watcher/WatcherBeamHost.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "presentation/sound/CustomSoundMapping.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

namespace {

// Compared with what the host returns from powerTypeOf; power-ups of other types leave the beam
// untouched.
constexpr int PibboType = 2;

int Hash(const char* name) { return engine::Animator::StringToHash(name); }

// The reference is resolved after the wait, not before it, so a room that is gone by then is
// simply skipped.
engine::Routine CloseDoorLater(engine::Ref<Room> room) {
    co_yield engine::WaitForSeconds(0.5f);
    if (Room* r = room.Get()) r->CloseDoor();
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

// Takes a raw pointer, so it checks for null and for a destroyed component before touching the
// scene object; callers can pass the result of Get() directly.
void SetActive(engine::Component* component, bool active) {
    if (component && component->IsAlive()) component->sceneObject().SetActive(active);
}

}  // namespace

// There is no default case, so a compiler that checks enum switches can point out a newly added
// state; the "?" is reached only by a value outside the enum.
const char* ToString(WatcherBeam::State state) {
    switch (state) {
        case WatcherBeam::State::IDLE: return "IDLE";
        case WatcherBeam::State::WARNING_OPEN: return "WARNING_OPEN";
        case WatcherBeam::State::WARNING: return "WARNING";
        case WatcherBeam::State::WARNING_CLOSE: return "WARNING_CLOSE";
        case WatcherBeam::State::WAITING_TURN_FORWARD: return "WAITING_TURN_FORWARD";
        case WatcherBeam::State::SPREADING: return "SPREADING";
        case WatcherBeam::State::SPREAD_TO_SWEEP_DELAY: return "SPREAD_TO_SWEEP_DELAY";
        case WatcherBeam::State::SWEEPING: return "SWEEPING";
        case WatcherBeam::State::DELAY_BETWEEN_SWEEPS: return "DELAY_BETWEEN_SWEEPS";
        case WatcherBeam::State::DELAY_BEFORE_CLOSE: return "DELAY_BEFORE_CLOSE";
        case WatcherBeam::State::CLOSING: return "CLOSING";
        case WatcherBeam::State::WAITING_TURN_TO_IDLE: return "WAITING_TURN_TO_IDLE";
        case WatcherBeam::State::CLOSING_FOR_ALERT: return "CLOSING_FOR_ALERT";
        case WatcherBeam::State::PREPARE_ALERT_BEAM: return "PREPARE_ALERT_BEAM";
        case WatcherBeam::State::DISTRACTED: return "DISTRACTED";
        case WatcherBeam::State::DANCING: return "DANCING";
        case WatcherBeam::State::WAITING_PRINCIPAL_HIDE: return "WAITING_PRINCIPAL_HIDE";
        case WatcherBeam::State::PRINCIPAL_LEFT_FOREVER: return "PRINCIPAL_LEFT_FOREVER";
    }
    return "?";
}

// State names are hashed once here, so the checks made every frame compare plain integers.
WatcherBeam::WatcherBeam()
    : idleHash(Hash("Idle")),
      watchingHash(Hash("Watching")),
      idleToWatchingHash(Hash("IdleToWatching")),
      watchingToIdleHash(Hash("WatchingToIdle")),
      bubbleHiddenHash(Hash("Bubble Hidden")),
      markAppearingHash(Hash("Mark Appearing")),
      markShownHash(Hash("Mark Shown")),
      decideHash(Hash("Decide")),
      kittrelTailIdleHash(Hash("Tail Idle")),
      kittrelHiddenHash(Hash("Hidden")) {
    // A placeholder that does nothing, held until SetStep swaps it for a real step.
    updater.Add(Updater::Of(this, &WatcherBeam::Empty));
}

// A copy is a new beam: the template's references and settings, its own list.
WatcherBeam::WatcherBeam(const WatcherBeam& other)
    : CopyableComponent(other),
      normalBeam(other.normalBeam),
      alertBeam(other.alertBeam),
      warningAnimator(other.warningAnimator),
      normalBeamPath(other.normalBeamPath),
      alertBeamPath(other.alertBeamPath),
      warningAnimatorPath(other.warningAnimatorPath),
      beams(other.beams),
      alertBeams(other.alertBeams),
      originalPosition(other.originalPosition),
      idleHash(other.idleHash),
      watchingHash(other.watchingHash),
      idleToWatchingHash(other.idleToWatchingHash),
      watchingToIdleHash(other.watchingToIdleHash),
      bubbleHiddenHash(other.bubbleHiddenHash),
      markAppearingHash(other.markAppearingHash),
      markShownHash(other.markShownHash),
      decideHash(other.decideHash),
      kittrelTailIdleHash(other.kittrelTailIdleHash),
      kittrelHiddenHash(other.kittrelHiddenHash) {
    // Callbacks are bound to an object, so the list is built anew for `this`; copied entries would
    // go on calling the template.
    updater.Add(Updater::Of(this, &WatcherBeam::Empty));
}

void WatcherBeam::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(gameplayStarted);
    in.Into(reviveSuccess);
    in.Into(levelInitialized);
    in.Into(levelWon);
    in.Into(levelFailed);
    in.Into(alertWatcher);
    in.Into(pibboArrived);
    in.Into(duskoRunStarted);
    in.Into(duskoDanceStarted);
    in.Into(duskoDanceEnded);
    in.Into(powerUpStarted);
    in.Into(powerUpFinished);
    in.Into(caught);
    in.Into(watcherWarningShown);
    in.Into(watcherSpreadingNormalBeam);
    in.Into(watcherSpreadingAlertBeam);
    in.Into(soundManager);
}

// Covers the references that the copy constructor took from the template. The watcher isn't
// copied, so it needs no entry here: FindWatcher looks it up from the new parent.
void WatcherBeam::RemapReferences(const engine::CloneMap& map) {
    map.Remap(normalBeam);
    map.Remap(alertBeam);
    map.Remap(warningAnimator);
}

// Paths are a fallback: a reference that is already set is kept, and an empty path is skipped. The
// current beam starts as the normal one, which has to wait until the paths are resolved.
void WatcherBeam::OnCreate() {
    auto& self = sceneObject();
    auto resolve = [&](const std::string& path, engine::Ref<WatcherBeamConeAndSpotlight>& ref) {
        if (ref || path.empty()) return;
        engine::Ref<engine::SceneObject> object;
        if (ResolveChild(self, path, object, "WatcherBeam"))
            ref = engine::Ref<WatcherBeamConeAndSpotlight>(object->GetComponent<WatcherBeamConeAndSpotlight>());
    };
    resolve(normalBeamPath, normalBeam);
    resolve(alertBeamPath, alertBeam);
    if (!warningAnimator && !warningAnimatorPath.empty()) {
        // No bubble is how a principal's beam is made: not worth a warning.
        if (engine::Transform* bubble = self.transform().Find(warningAnimatorPath))
            warningAnimator = engine::Ref<engine::Animator>(bubble->sceneObject().GetComponent<engine::Animator>());
    }
    if (!currentBeam) currentBeam = normalBeam;
    GameView::OnCreate();
}

void WatcherBeam::OnStart() {
    GameView::OnStart();
    FindWatcher();
}

void WatcherBeam::OnRegister() { GameView::OnRegister(); }

// Called from both OnStart and Init, so it works whichever comes first; once a watcher is found,
// later calls return at once.
void WatcherBeam::FindWatcher() {
    if (watcher) return;
    engine::Transform* parent = transform().parent();
    if (parent) watcher = engine::Ref<Watcher>(parent->sceneObject().GetComponent<Watcher>());
    warningMarkDissapearDuration = 0;
    auto* body = watcher ? watcher->animator.Get() : nullptr;
    if (body && body->runtimeAnimatorController())
        for (const auto& s : body->runtimeAnimatorController()->states())
            if (s.motion && s.motion->name() == "Mark Disappearing") {
                // StepWarning subtracts this length so that the mark has finished vanishing when
                // the blink's time is up. It stays 0 if no such clip is found, and the mark then
                // starts to vanish at the end of the blink.
                warningMarkDissapearDuration = s.motion->length();
                break;
            }
}

// Mirrors RemoveListeners signal for signal; a signal added to one must be added to the other.
// Each pointer is tested because a signal that wasn't injected is simply not listened to.
void WatcherBeam::AddListeners() {
    if (levelInitialized) levelInitialized->AddListener(this, &WatcherBeam::OnLevelInitialized);
    if (gameplayStarted) gameplayStarted->AddListener(this, &WatcherBeam::OnGameplayStarted);
    if (alertWatcher) alertWatcher->AddListener(this, &WatcherBeam::OnAlertWatcher);
    if (powerUpStarted) powerUpStarted->AddListener(this, &WatcherBeam::OnPowerUpStarted);
    if (pibboArrived) pibboArrived->AddListener(this, &WatcherBeam::OnPibboArrived);
    if (powerUpFinished) powerUpFinished->AddListener(this, &WatcherBeam::OnPowerUpFinished);
    if (duskoRunStarted) duskoRunStarted->AddListener(this, &WatcherBeam::OnDuskoRunStarted);
    if (duskoDanceStarted) duskoDanceStarted->AddListener(this, &WatcherBeam::OnDuskoDanceStarted);
    if (duskoDanceEnded) duskoDanceEnded->AddListener(this, &WatcherBeam::OnDuskoDanceEnded);
    if (levelWon) levelWon->AddListener(this, &WatcherBeam::OnLevelWon);
    if (levelFailed) levelFailed->AddListener(this, &WatcherBeam::OnLevelFailed);
    if (reviveSuccess) reviveSuccess->AddListener(this, &WatcherBeam::OnReviveSuccess);
    if (caught) caught->AddListener(this, &WatcherBeam::OnCaught);
}

void WatcherBeam::RemoveListeners() {
    if (levelInitialized) levelInitialized->RemoveListener(this, &WatcherBeam::OnLevelInitialized);
    if (gameplayStarted) gameplayStarted->RemoveListener(this, &WatcherBeam::OnGameplayStarted);
    if (alertWatcher) alertWatcher->RemoveListener(this, &WatcherBeam::OnAlertWatcher);
    if (powerUpStarted) powerUpStarted->RemoveListener(this, &WatcherBeam::OnPowerUpStarted);
    if (pibboArrived) pibboArrived->RemoveListener(this, &WatcherBeam::OnPibboArrived);
    if (powerUpFinished) powerUpFinished->RemoveListener(this, &WatcherBeam::OnPowerUpFinished);
    if (duskoRunStarted) duskoRunStarted->RemoveListener(this, &WatcherBeam::OnDuskoRunStarted);
    if (duskoDanceStarted) duskoDanceStarted->RemoveListener(this, &WatcherBeam::OnDuskoDanceStarted);
    if (duskoDanceEnded) duskoDanceEnded->RemoveListener(this, &WatcherBeam::OnDuskoDanceEnded);
    if (levelWon) levelWon->RemoveListener(this, &WatcherBeam::OnLevelWon);
    if (levelFailed) levelFailed->RemoveListener(this, &WatcherBeam::OnLevelFailed);
    if (reviveSuccess) reviveSuccess->RemoveListener(this, &WatcherBeam::OnReviveSuccess);
    if (caught) caught->RemoveListener(this, &WatcherBeam::OnCaught);
}

// --- per-frame steps ---------------------------------------------------------

void WatcherBeam::OnUpdate() { updater.Invoke(); }

// Removing all three candidates first leaves exactly one of them in the list, even when the same
// step is set again. A step listed twice would advance `timer` twice a frame and run the beam at
// double speed.
void WatcherBeam::SetStep(void (WatcherBeam::*step)()) {
    updater.Remove(Updater::Of(this, &WatcherBeam::Empty));
    updater.Remove(Updater::Of(this, &WatcherBeam::GamePlayUpdater));
    updater.Remove(Updater::Of(this, &WatcherBeam::EndAnimationUpdater));
    updater.Add(Updater::Of(this, step));
}

// The cast only serves to build a value to look up in the list; nothing is called through it.
bool WatcherBeam::inGameplay() const {
    return updater.Contains(Updater::Of(const_cast<WatcherBeam*>(this), &WatcherBeam::GamePlayUpdater));
}

bool WatcherBeam::inEndAnimation() const {
    return updater.Contains(Updater::Of(const_cast<WatcherBeam*>(this), &WatcherBeam::EndAnimationUpdater));
}

void WatcherBeam::SubscribeEmptyIfUnsubscribed() {
    const auto empty = Updater::Of(this, &WatcherBeam::Empty);
    if (!updater.Contains(empty)) updater.Add(empty);
}

void WatcherBeam::IncreaseTimer() { timer += engine::Time::deltaTime(); }

// State and timer keep their values, but no frame step advances them until SetStep installs
// another one.
void WatcherBeam::OnReviveFail() { SetStep(&WatcherBeam::Empty); }

// Time is added before the state is examined, so a state entered with `timer` at 0 sees one
// frame's time on its first step. One state runs per frame; a switch made here is acted on in the
// next.
void WatcherBeam::GamePlayUpdater() {
    timer += engine::Time::deltaTime();
    switch (state) {
        case State::IDLE: StepIdle(); break;
        case State::WARNING_OPEN: StepWarningOpen(); break;
        case State::WARNING: StepWarning(); break;
        case State::WARNING_CLOSE: StepWarningClose(); break;
        case State::WAITING_TURN_FORWARD:
            // Any state other than the turn itself ends the wait. Without a watcher the hash is 0,
            // so the beam spreads at once instead of waiting forever.
            if (WatcherState() != idleToWatchingHash) {
                timer = 0;
                SwitchState(State::SPREADING);
            }
            break;
        case State::SPREADING: StepSpreading(); break;
        case State::SPREAD_TO_SWEEP_DELAY:
            if (timer > config.spreadToSweepDelay) {
                timer = 0;
                SwitchState(State::SWEEPING);
            }
            break;
        case State::SWEEPING: StepSweeping(); break;
        case State::DELAY_BETWEEN_SWEEPS:
            // The timer isn't reset on the way out because StepSweeping moves by frame time and
            // clears it at each end of the swing.
            if (timer > config.delayBetweenSweeps) SwitchState(State::SWEEPING);
            break;
        case State::DELAY_BEFORE_CLOSE:
            if (timer > config.beamCloseDelay) {
                timer = 0;
                // Forgetting the patron as an alert beam begins to close lets the same patron
                // raise a new alert.
                if (AlertIsCurrent()) lastTargetedPatron.reset();
                SwitchState(State::CLOSING);
            }
            break;
        case State::CLOSING:
            // Width shrinks linearly: with widthParam 2 and closeTime 0.5, it is 1 after 0.25
            // seconds. The last frame overshoots closeTime, so the call below sets the width to
            // exactly 0.
            if (timer <= config.closeTime)
                SetWidth(config.widthParam * (1 - timer / config.closeTime));
            else
                ShutOffBeamAbruptlyAndEndWatchingIfActive(false);
            break;
        case State::WAITING_TURN_TO_IDLE:
            if (WatcherState() != watchingToIdleHash) {
                // The next round's configuration and appearance time are drawn now, before idle
                // starts counting towards them.
                PickBeam();
                timer = 0;
                SwitchState(State::IDLE);
            }
            break;
        case State::CLOSING_FOR_ALERT:
            // Same shrinking as CLOSING, but it leads to the alert beam and the watcher isn't told
            // to stop watching.
            if (timer > config.closeTime)
                SwitchState(State::PREPARE_ALERT_BEAM);
            else
                SetWidth(config.widthParam * (1 - timer / config.closeTime));
            break;
        case State::PREPARE_ALERT_BEAM:
            if (alertBeams.empty()) {
                // Nothing to aim with: back to the normal beam, idle.
                lastTargetedPatron.reset();
                PickBeam();
                timer = 0;
                SwitchState(State::IDLE);
                break;
            }
            // The order matters. PickBeam chooses its list by the current beam, so the switch
            // comes first; SetupBeam inside it sets an angle of its own, so aiming at the alert's
            // target comes last.
            ToggleBeamType(alertBeam, true);
            PickBeam();
            SetBeamToTable(alertBeamTarget);
            if (auto* w = watcher.Get()) w->StartWatching();
            WarningTrigger("open");
            timer = 0;
            SwitchState(State::WARNING_OPEN);
            break;
        case State::DISTRACTED: StepDistracted(); break;
        case State::WAITING_PRINCIPAL_HIDE: StepWaitingPrincipalHide(); break;
        // Neither state does anything per frame; they are left only when a signal changes the
        // state.
        case State::DANCING:
        case State::PRINCIPAL_LEFT_FOREVER: break;
    }
}

void WatcherBeam::StepIdle() {
    // From the start of the run until the dance ends no new warning may begin, though the timer
    // keeps counting.
    if (duskoDanceActivated) return;
    if (!isPrincipal) {
        // An appearance time of 0 means this beam never opens; PickBeam leaves it so when there
        // are no times or no beams to draw from.
        if (beamAppearTime > 0.01f && timer > beamAppearTime) {
            WarningTrigger("open");
            SwitchState(State::WARNING_OPEN);
        }
        return;
    }
    // A negative time means no appearance is planned. Init and StepWaitingPrincipalHide both use
    // -1 for that.
    if (nextPrincipalAppearanceTime >= 0 && timer > nextPrincipalAppearanceTime) {
        ++principalAppearanceCount;
        if (auto* host = WatcherBeamHost::current())
            if (Room* room = host->room()) room->OpenDoor();
        if (auto* w = watcher.Get()) w->StartWarning();
        SwitchState(State::WARNING_OPEN);
    }
}

// Waits for the animation, not for time. The timer is cleared only when the mark or the tail is
// reached, so the length of the opening animation isn't taken out of the warning time.
void WatcherBeam::StepWarningOpen() {
    if (!isPrincipal) {
        if (BubbleState() == markAppearingHash) {
            timer = 0;
            SwitchState(State::WARNING);
        }
        return;
    }
    if (WatcherState() == kittrelTailIdleHash) {
        // Played as a loop, because it has to last through the whole WARNING state, whose length
        // comes from the configuration.
        Play(CustomSoundMapping::Map()->KittrelSignal, true);
        timer = 0;
        SwitchState(State::WARNING);
    }
}

// The principal's warning is one plain wait. The bubble's is a loop driven by its animator: the
// mark is shown, told to disappear, and on reaching the Decide state either appears again or
// closes the bubble.
void WatcherBeam::StepWarning() {
    if (isPrincipal) {
        if (timer >= config.warningTime) {
            Play(CustomSoundMapping::Map()->KittrelSignal);
            if (auto* w = watcher.Get()) w->EndWarning();
            SwitchState(State::WARNING_CLOSE);
        }
        return;
    }
    const int bubble = BubbleState();
    // With warningTime 3 and 3 blinks, one blink lasts 1 second; if the vanishing clip takes 0.25,
    // the trigger is set from 0.75 on.
    if (bubble == markShownHash && timer >= oneBlinkTime - warningMarkDissapearDuration) WarningTrigger("disappear");
    if (bubble == decideHash) {
        ++blinkCount;
        // With numberOfBlinks 3 the mark reappears at counts 1 and 2 and the bubble closes at
        // count 3, so the blink from the opening is included. The timer restarts for each new
        // blink.
        if (blinkCount < config.numberOfBlinks) {
            Play(CustomSoundMapping::Map()->WatcherSignal);
            if (watcherWarningShown) watcherWarningShown->Dispatch();
            WarningTrigger("appear");
            timer = 0;
        } else {
            WarningTrigger("close");
            SwitchState(State::WARNING_CLOSE);
        }
    }
}

// The principal's beam spreads once the watcher is in its watching state. The other kind starts
// the turn only when the bubble is fully hidden, and WAITING_TURN_FORWARD then waits that turn
// out.
void WatcherBeam::StepWarningClose() {
    if (isPrincipal) {
        // Stopping stops the whole Main layer, the looping signal with it.
        Stop(CustomSoundMapping::Map()->KittrelEnter);
        if (WatcherState() == watchingHash) {
            timer = 0;
            SwitchState(State::SPREADING);
        }
        return;
    }
    if (BubbleState() == bubbleHiddenHash) {
        if (auto* w = watcher.Get()) w->StartWatching();
        SwitchState(State::WAITING_TURN_FORWARD);
    }
}

// Width and length grow together from 0. With spreadTime 0.5, after 0.2 seconds both are at 40
// percent of their targets.
void WatcherBeam::StepSpreading() {
    if (auto* beam = currentBeam.Get()) {
        SetActive(beam->cone.Get(), true);
        SetActive(beam->spotlight, true);
    }
    if (auto* cone = CurrentCone()) cone->beamActive = true;
    if (timer < config.spreadTime) {
        SetWidth(timer / config.spreadTime * config.widthParam);
        SetLength(timer / config.spreadTime * targetLength);
        return;
    }
    timer = 0;
    // The frame that ends the spread has passed spreadTime, so the exact full size is set here
    // instead of leaving the last partial one.
    SetWidth(config.widthParam);
    SetLength(targetLength);
    // Zero sweeps must bypass sweeping altogether: StepSweeping counts first and then tests for
    // equality, so a target of 0 would never be met.
    SwitchState(config.numberOfSweeps != 0 ? State::SPREAD_TO_SWEEP_DELAY : State::DELAY_BEFORE_CLOSE);
}

// Each arrival at an edge counts as one sweep. With sweepAngle 60 and sweepTime 2 the beam moves
// 30 degrees a second between -30 and 30; starting at 20 and heading left, its first sweep covers
// only 50 degrees.
void WatcherBeam::StepSweeping() {
    currentAngle += direction * angularSpeed * engine::Time::deltaTime();
    if (std::fabs(currentAngle) >= maxSwingHalfAngle) {
        // Overshoot within the frame is dropped, so the beam turns exactly at the edge and the
        // next sweep begins inside the range.
        currentAngle = maxSwingHalfAngle * direction;
        direction = -direction;
        ++sweepCount;
        timer = 0;
        // An alert beam closes after its first edge, whatever number of sweeps is configured.
        const bool done = sweepCount == config.numberOfSweeps || (AlertIsCurrent() && sweepCount == 1);
        SwitchState(done ? State::DELAY_BEFORE_CLOSE : State::DELAY_BETWEEN_SWEEPS);
    }
    ApplyAngle();
}

// Two things must both have happened before the distraction ends: the power-up has finished, and
// the watcher's animation is back in a state tagged Idle. The order of the two doesn't matter.
void WatcherBeam::StepDistracted() {
    if (!distractionEndTriggered) return;
    auto* w = watcher.Get();
    if (!w || !w->currentStateHasTag("Idle")) return;
    pibboDistractingHarlo = false;
    distractionEndTriggered = false;
    timer = 0;
    // A dance put off by the distraction takes precedence over a new alert or idle.
    if (dancePending) {
        dancePending = false;
        StartDancing();
        return;
    }
    auto* host = WatcherBeamHost::current();
    if (host && host->heroFeedingAtAngryPatron()) {
        // Going straight to the alert skips OnAlertWatcher, so the remembered patron is cleared
        // here to keep a later alert for the same patron from being ignored.
        lastTargetedPatron.reset();
        SwitchState(State::PREPARE_ALERT_BEAM);
    } else {
        SwitchState(State::IDLE);
    }
}

// The door is closed only after the hidden animation state is reached, so it doesn't shut while
// the figure is still on its way out. The next interval is counted from this moment, because the
// timer restarts on the way to idle.
void WatcherBeam::StepWaitingPrincipalHide() {
    if (WatcherState() != kittrelHiddenHash) return;
    auto* host = WatcherBeamHost::current();
    if (host)
        if (Room* room = host->room()) room->CloseDoor();
    const LevelConfigData* level = host ? host->levelConfig() : nullptr;
    nextPrincipalAppearanceTime = level ? level->principalAppearInterval.GetRandom() : -1;
    const int most = level ? level->principalMaxAppearances : 0;
    if (principalAppearanceCount > most) {
        SwitchState(State::PRINCIPAL_LEFT_FOREVER);
        return;
    }
    PickBeam();
    timer = 0;
    SwitchState(State::IDLE);
}

// Once the level has ended only a closing beam still moves; all other states stand still.
void WatcherBeam::EndAnimationUpdater() {
    timer += engine::Time::deltaTime();
    if (state == State::CLOSING) ClosingAfterEnd(false);
    else if (state == State::CLOSING_FOR_ALERT) ClosingAfterEnd(true);
}

// Closes the beam without sending the watcher a trigger, unlike
// ShutOffBeamAbruptlyAndEndWatchingIfActive, so a win or fail animation that is already playing
// isn't disturbed.
void WatcherBeam::ClosingAfterEnd(bool forAlert) {
    engine::Debug::Log(forAlert ? "CLOSING FOR ALERT AFTER END" : "CLOSING AFTER END");
    if (timer > config.closeTime) {
        timer = 0;
        if (forAlert) {
            SwitchState(State::IDLE);
            SetWidth(0);
        } else {
            // Width goes to 0 before the switch, because SetWidth acts on whichever beam is
            // current.
            SetWidth(0);
            if (AlertIsCurrent()) ToggleBeamType(normalBeam, false);
            SwitchState(State::IDLE);
        }
        return;
    }
    const float width = config.widthParam * (1 - timer / config.closeTime);
    engine::Debug::Log("param: " + fmt::format("{}", width));
    SetWidth(width);
}

// --- set-up ------------------------------------------------------------------

void WatcherBeam::Init() {
    // Needed here as well as in OnStart, since the level may be initialised before this object has
    // started.
    FindWatcher();
    state = State::IDLE;
    auto* host = WatcherBeamHost::current();
    const LevelConfigData* level = host ? host->levelConfig() : nullptr;
    // When both bounds are practically 0, or there is no level configuration, the principal never
    // appears on its own; -1 marks this for StepIdle.
    if (!level || (level->principalFirstAppearance.min < 0.001f && level->principalFirstAppearance.max < 0.001f))
        nextPrincipalAppearanceTime = -1;
    else
        nextPrincipalAppearanceTime = level->principalFirstAppearance.GetRandom();
    principalAppearanceCount = 0;
    currentBeam = normalBeam;
    if (auto* beam = currentBeam.Get()) {
        auto* cone = beam->cone.Get();
        auto* spot = beam->spotlight.Get();
        // Taken as the spotlight's offset for a length of 1, which SetLength then multiplies. It
        // must be read before PickBeam below, because setting up a beam sets the length to 0 and
        // moves the spotlight.
        if (cone && spot) initialLengthVector = spot->transform().localPosition() - cone->transform().localPosition();
        SetActive(cone, false);
        SetActive(beam->spotlight, false);
    }
    const auto empty = Updater::Of(this, &WatcherBeam::Empty);
    // Remove and then add, so that initialising again doesn't leave the placeholder in the list
    // twice.
    updater.Remove(empty);
    updater.Add(empty);
    // Has to be decided before PickBeam, which draws from a different source for a principal.
    isPrincipal = !warningAnimator;
    pibboDistractingHarlo = false;
    duskoDanceActivated = false;
    dancePending = false;
    lastTargetedPatron.reset();
    PickBeam();
    timer = 0;
    SwitchState(State::IDLE);
    if (auto* cone = CurrentCone()) cone->beamActive = false;
}

// Picks a range with a chance proportional to its weight, which is `Second`. With weights 1 and 3
// the draw is from 0 to 3: 0 gives the first range and 1 to 3 the second. An empty list gives a
// range of 0, which StepIdle reads as never.
Range WatcherBeam::pickBeamAppearTime() const {
    auto* host = WatcherBeamHost::current();
    const LevelConfigData* level = host ? host->levelConfig() : nullptr;
    if (!level || level->beamAppearTimes.empty()) return Range(0.0f, 0.0f);
    int sum = 0;
    for (const auto& entry : level->beamAppearTimes) sum += entry.Second;
    const int r = engine::Random::Range(0, sum);
    int running = 0;
    for (const auto& entry : level->beamAppearTimes) {
        running += entry.Second;
        if (r < running) return entry.First;
    }
    // Reached when no running total exceeds the draw, as when the weights add up to 0.
    return level->beamAppearTimes.back().First;
}

// Draws the configuration for the beam that is current at the time of the call, so a caller that
// wants the other kind must switch beams first. An appearance time is drawn only for the normal
// beam, because an alert opens at once.
void WatcherBeam::PickBeam() {
    if (isPrincipal) {
        auto* host = WatcherBeamHost::current();
        const WatcherBeamConfigData* principal = host ? host->principalBeamConfig() : nullptr;
        SetupBeam(principal ? *principal : WatcherBeamConfigData{});
        return;
    }
    const bool normal = !AlertIsCurrent();
    const auto& candidates = normal ? beams : alertBeams;
    if (normal) beamAppearTime = pickBeamAppearTime().GetRandom();
    if (candidates.empty()) {
        // No beam to open: this one never warns.
        if (normal) beamAppearTime = 0;
        return;
    }
    float sum = 0;
    for (const auto& c : candidates) sum += c.weight;
    const float r = engine::Random::Range(0.0f, sum);
    float running = 0;
    for (const auto& c : candidates) {
        running += c.weight;
        if (r < running) {
            SetupBeam(c.config);
            return;
        }
    }
    // The draw is a float and may equal the full sum, or rounding may leave the running total just
    // short of it; the last candidate then stands in.
    SetupBeam(candidates.back().config);
}

// Sets everything derived from the configuration and leaves the beam with no size. With sweepAngle
// 60 and sweepTime 2, angularSpeed is 30 and the swing reaches 30 degrees to each side.
void WatcherBeam::SetupBeam(const WatcherBeamConfigData& setup) {
    config = setup;
    angularSpeed = config.sweepAngle / config.sweepTime;
    maxSwingHalfAngle = config.sweepAngle * 0.5f;
    SetWidth(0);
    SetLength(0);
    sweepCount = 0;
    targetLength = config.lengthParam;
    blinkCount = 0;
    oneBlinkTime = config.warningTime / static_cast<float>(config.numberOfBlinks);
    std::vector<Seat*> seats;
    if (config.picksRandomTable)
        if (auto* host = WatcherBeamHost::current()) seats = host->allSeats();
    // If no random table is wanted, or the room has no seats, the configured start angle is used.
    if (!seats.empty()) {
        Seat* seat = seats[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(seats.size())))];
        const engine::Vector3 at = seat->transform().position();
        SetBeamToTable({at.x, at.y});
    } else {
        currentAngle = config.startAngle;
    }
    // Within 1 degree of the centre the first direction is random. Otherwise the beam first
    // crosses the centre towards the far side: from 20 it starts with -1, from -20 with 1.
    if (std::fabs(currentAngle) < 1)
        direction = engine::Random::value() > 0.5f ? 1.0f : -1.0f;
    else
        direction = currentAngle > 0 ? -1.0f : 1.0f;
    ApplyAngle();
}

// Angle in degrees from straight down, positive to the right. A point 3 right and 3 below gives a
// cosine of about 0.707 and so 45; the same distance to the left gives -45.
float WatcherBeam::AngleTo(engine::Vector2 point) const {
    const engine::Vector3 b = transform().position();
    const engine::Vector2 d{point.x - b.x, point.y - b.y};
    const float length = d.magnitude();
    // The beam's own position has no direction, and dividing by its length would give NaN.
    if (length < 1e-15f) return 0;
    // Rounding can push the quotient slightly beyond 1, for which acos returns NaN.
    const float cosine = std::clamp(-d.y / length, -1.0f, 1.0f);
    const float degrees = std::acos(cosine) * 180.0f / 3.14159265358979f;
    return point.x < b.x ? -degrees : degrees;
}

// Aims at a world point and restarts the sweep from there with no size, keeping the rest of the
// configuration. It reads lengthParam, so the configuration must already be in place.
void WatcherBeam::SetBeamToTable(engine::Vector2 point) {
    currentAngle = AngleTo(point);
    ApplyAngle();
    sweepCount = 0;
    direction = currentAngle > 0 ? -1.0f : 1.0f;
    SetWidth(0);
    SetLength(0);
    targetLength = config.lengthParam;
}

void WatcherBeam::ApplyAngle() {
    const engine::Vector3 e = transform().localEulerAngles();
    transform().SetLocalEulerAngles({e.x, e.y, currentAngle});
}

// The width is remembered even when there is no cone to scale, because StartClosingForAlert works
// out its timer from it. The spotlight takes the cone's other two scale values, not its own.
void WatcherBeam::SetWidth(float width) {
    currentWidth = width;
    auto* beam = currentBeam.Get();
    auto* cone = beam ? beam->cone.Get() : nullptr;
    if (!cone) return;
    engine::Transform& c = cone->transform();
    const engine::Vector3 s = c.localScale();
    c.SetLocalScale({width, s.y, s.z});
    if (auto* spot = beam->spotlight.Get()) spot->transform().SetLocalScale({width, s.y, s.z});
}

// Length is the cone's y scale, while the spotlight is moved to the far end: an offset of (0, -2,
// 0) and a length of 1.5 put it at (0, -3, 0).
void WatcherBeam::SetLength(float length) {
    currentLength = length;
    auto* beam = currentBeam.Get();
    auto* cone = beam ? beam->cone.Get() : nullptr;
    if (!cone) return;
    engine::Transform& c = cone->transform();
    const engine::Vector3 s = c.localScale();
    c.SetLocalScale({s.x, length, s.z});
    if (auto* spot = beam->spotlight.Get()) spot->transform().SetLocalPosition(initialLengthVector * length);
}

// --- states, beams and sounds -----------------------------------------------

void WatcherBeam::SwitchState(State next) {
    state = next;
    switch (next) {
        case State::CLOSING:
        case State::CLOSING_FOR_ALERT:
            WarningTrigger("reset");
            Play(CustomSoundMapping::Map()->WatcherBeamRetract);
            break;
        case State::WARNING_OPEN: Play(CustomSoundMapping::Map()->WatcherSignal); break;
        case State::SPREADING:
            Play(CustomSoundMapping::Map()->WatcherBeamSpread);
            if (!AlertIsCurrent()) {
                if (watcherSpreadingNormalBeam) watcherSpreadingNormalBeam->Dispatch();
            } else if (watcherSpreadingAlertBeam) {
                watcherSpreadingAlertBeam->Dispatch();
            }
            break;
        default: break;
    }
}

void WatcherBeam::WarningTrigger(const char* name) {
    if (auto* a = warningAnimator.Get()) a->SetTrigger(name);
}

// Fills a member that is reused on every call instead of building a new result each frame. It
// returns 0 when there is no bubble.
int WatcherBeam::BubbleState() const {
    auto* a = warningAnimator.Get();
    if (!a) return 0;
    a->GetCurrentAnimatorStateInfo(0, bubbleInfo_);
    return bubbleInfo_.shortNameHash;
}

int WatcherBeam::WatcherState() const {
    auto* w = watcher.Get();
    return w ? w->currentStateHash() : 0;
}

WatcherBeamCone* WatcherBeam::CurrentCone() const {
    auto* beam = currentBeam.Get();
    return beam ? beam->cone.Get() : nullptr;
}

// Both references are tested first; otherwise two empty ones would compare as equal and count as
// an alert.
bool WatcherBeam::AlertIsCurrent() const { return currentBeam && alertBeam && currentBeam.Get() == alertBeam.Get(); }

void WatcherBeam::Play(const SoundList& list, bool looping) {
    if (soundManager) soundManager->PlaySound(list, SoundLayer::Main, looping);
}

void WatcherBeam::Stop(const SoundList& list) {
    if (soundManager) soundManager->StopSound(list, SoundLayer::Main);
}

// Ends a round at once from any state. Clearing the width and the patron comes before the change
// to the normal beam, since both depend on the alert beam still being current.
void WatcherBeam::ShutOffBeamAbruptlyAndEndWatchingIfActive(bool duskoRunStarting) {
    timer = 0;
    SetWidth(0);
    if (auto* cone = CurrentCone()) cone->beamActive = false;
    if (AlertIsCurrent()) lastTargetedPatron.reset();
    WarningTrigger("reset");
    // The check keeps a stop trigger from being sent to an animator that isn't watching.
    if (auto* w = watcher.Get(); w && w->isWatching()) w->StopWatching();
    if (AlertIsCurrent()) ToggleBeamType(normalBeam, false);
    if (isPrincipal) {
        SwitchState(State::WAITING_PRINCIPAL_HIDE);
        return;
    }
    // During a distraction the state is left as it is, so that StepDistracted can still finish it
    // and start the dance that is waiting.
    if (duskoRunStarting && pibboDistractingHarlo) return;
    Play(CustomSoundMapping::Map()->KittrelLeave);
    SwitchState(State::WAITING_TURN_TO_IDLE);
}

// Hides the old beam completely before showing the new one, so passing the beam that is already
// current works too. `show` affects only the cone and spotlight; `beamActive` stays false until
// spreading sets it.
void WatcherBeam::ToggleBeamType(const engine::Ref<WatcherBeamConeAndSpotlight>& next, bool show) {
    if (auto* beam = currentBeam.Get()) {
        if (auto* cone = beam->cone.Get()) cone->beamActive = false;
        SetActive(beam->cone.Get(), false);
        SetActive(beam->spotlight, false);
        SetActive(beam, false);
    }
    currentBeam = next;
    if (auto* beam = currentBeam.Get()) {
        SetActive(beam, true);
        SetActive(beam->cone.Get(), show);
        SetActive(beam->spotlight, show);
        if (auto* cone = beam->cone.Get()) cone->beamActive = false;
    }
}

// --- signals -------------------------------------------------------------------

void WatcherBeam::OnLevelInitialized(std::shared_ptr<LevelData>) { Init(); }

// Until this signal the beam stands still in idle, because Init installs only the placeholder.
void WatcherBeam::OnGameplayStarted() {
    transform().SetPosition(originalPosition);
    SetStep(&WatcherBeam::GamePlayUpdater);
}

void WatcherBeam::OnAlertWatcher(std::shared_ptr<Patron> patron) {
    if (isPrincipal || duskoDanceActivated || pibboDistractingHarlo || !patron) return;
    // The same patron can't restart an alert that is already aimed at them. A patron that no
    // longer exists locks to null and so never matches.
    if (lastTargetedPatron.lock() == patron) return;
    StartClosingForAlert(patron);
    lastTargetedPatron = patron;
}

void WatcherBeam::StartClosingForAlert(const std::shared_ptr<Patron>& patron) {
    if (auto* host = WatcherBeamHost::current()) alertBeamTarget = host->patronPosition(*patron);
    switch (state) {
        case State::SPREADING:
            // Carries the reached width over into closing time. At width 0.4 with closeTime 0.5
            // the timer becomes 0.3, and with widthParam 1 the closing formula again gives 0.4, so
            // the beam doesn't jump.
            timer = (1 - currentWidth) * config.closeTime;
            SwitchState(State::CLOSING_FOR_ALERT);
            break;
        // The timer is kept, so a beam that is already closing goes on from its present width.
        case State::CLOSING:
        case State::CLOSING_FOR_ALERT: SwitchState(State::CLOSING_FOR_ALERT); break;
        // In these states the beam is fully spread, so closing starts from the beginning.
        case State::SPREAD_TO_SWEEP_DELAY:
        case State::SWEEPING:
        case State::DELAY_BETWEEN_SWEEPS:
        case State::DELAY_BEFORE_CLOSE:
            timer = 0;
            SwitchState(State::CLOSING_FOR_ALERT);
            break;
        // No beam is open here, so there is nothing to close and the alert beam is prepared in the
        // next step.
        default: SwitchState(State::PREPARE_ALERT_BEAM); break;
    }
}

void WatcherBeam::OnPowerUpStarted(std::shared_ptr<Powerup> powerup) {
    if (isPrincipal) return;
    auto* host = WatcherBeamHost::current();
    if (!host || host->powerTypeOf(powerup.get()) != PibboType) return;
    // Must be read before the shut-off below changes the state; it lets the dance resume once the
    // distraction is over.
    if (state == State::DANCING) dancePending = true;
    ShutOffBeamAbruptlyAndEndWatchingIfActive(false);
    pibboDistractingHarlo = true;
    distractionEndTriggered = false;
}

void WatcherBeam::OnPibboArrived() {
    if (isPrincipal) return;
    if (auto* w = watcher.Get()) w->Distract();
    SwitchState(State::DISTRACTED);
}

void WatcherBeam::OnPowerUpFinished(std::shared_ptr<Powerup> powerup) {
    if (isPrincipal) return;
    auto* host = WatcherBeamHost::current();
    if (!host || host->powerTypeOf(powerup.get()) != PibboType) return;
    // Only marks the end. The state is left later by StepDistracted, when the watcher's animation
    // has returned to idle.
    distractionEndTriggered = true;
    if (auto* w = watcher.Get()) w->EndDistraction();
}

// The flag is raised for the principal too, so StepIdle opens nothing for either kind until the
// dance ends.
void WatcherBeam::OnDuskoRunStarted() {
    duskoDanceActivated = true;
    ShutOffBeamAbruptlyAndEndWatchingIfActive(!isPrincipal);
}

void WatcherBeam::OnDuskoDanceStarted() {
    if (isPrincipal) return;
    // A distraction goes first: the dance is noted and started by StepDistracted when the
    // distraction ends.
    if (pibboDistractingHarlo) {
        dancePending = true;
        return;
    }
    StartDancing();
}

void WatcherBeam::StartDancing() {
    SwitchState(State::DANCING);
    if (auto* w = watcher.Get()) w->StartDancing();
}

void WatcherBeam::OnDuskoDanceEnded() {
    // Cleared before the principal check, because OnDuskoRunStarted sets it for the principal as
    // well, and a leftover flag would keep it idle for good.
    duskoDanceActivated = false;
    if (isPrincipal) return;
    dancePending = false;
    // The watcher is still distracted and never began to dance, so StepDistracted stays
    // responsible for the way back to idle.
    if (pibboDistractingHarlo) return;
    if (auto* w = watcher.Get()) w->EndDancing();
    SwitchState(State::IDLE);
}

// Closes an open beam for the end of the level. Callers set the timer to 0 and install
// EndAnimationUpdater first, so the closing runs its full time there. Clearing `beamActive` right
// away means the cone is no longer active while it shrinks.
void WatcherBeam::CloseBeamForLevelEnd() {
    WarningTrigger("reset");
    if (auto* cone = CurrentCone()) cone->beamActive = false;
    if (AlertIsCurrent()) lastTargetedPatron.reset();
    switch (state) {
        case State::SPREADING:
        case State::SPREAD_TO_SWEEP_DELAY:
        case State::SWEEPING:
        case State::DELAY_BETWEEN_SWEEPS:
        case State::DELAY_BEFORE_CLOSE:
        case State::DISTRACTED:
        case State::DANCING: SwitchState(State::CLOSING); break;
        // A close for an alert is left running, and EndAnimationUpdater brings it to its end.
        case State::CLOSING_FOR_ALERT:
        case State::PREPARE_ALERT_BEAM: break;
        default: SwitchState(State::IDLE); break;
    }
}

void WatcherBeam::OnLevelWon(bool) {
    timer = 0;
    SetStep(&WatcherBeam::EndAnimationUpdater);
    CloseBeamForLevelEnd();
    WarningTrigger("reset");
    if (!isPrincipal)
        if (auto* w = watcher.Get()) w->StartWinAnimation();
}

void WatcherBeam::OnLevelFailed(LevelEndCause cause) {
    timer = 0;
    SetStep(&WatcherBeam::EndAnimationUpdater);
    CloseBeamForLevelEnd();
    WarningTrigger("reset");
    auto* host = WatcherBeamHost::current();
    const bool principalDidIt = host && host->coughtBy() == WatcherBeamHost::CaughtBy::PRINCIPAL;
    // No fail animation plays when time has run out, and a principal plays one only if it was the
    // one that made the catch.
    if (cause == LevelEndCause::FAIL_TIME_OUT || (isPrincipal && !principalDidIt)) return;
    if (auto* w = watcher.Get()) w->StartFailAnimation();
}

// Returns to normal play with a newly drawn beam in idle. Drawing it also sets the width and
// length to 0, which removes what a closing cut short may have left.
void WatcherBeam::OnReviveSuccess(int) {
    SetStep(&WatcherBeam::GamePlayUpdater);
    PickBeam();
    timer = 0;
    SwitchState(State::IDLE);
    auto* host = WatcherBeamHost::current();
    // The catcher is read here and cleared further down; clearing it first would leave the door
    // open after a catch by the principal.
    if (host && host->coughtBy() == WatcherBeamHost::CaughtBy::PRINCIPAL)
        StartCoroutine(CloseDoorLater(engine::Ref<Room>(host->room())));
    if (auto* w = watcher.Get()) w->ResetWatcher();
    if (auto* cone = CurrentCone()) cone->beamActive = true;
    lastTargetedPatron.reset();
    WarningTrigger("reset");
    if (host) host->SetCoughtBy(WatcherBeamHost::CaughtBy::NONE);
    // Mended: a failure during a distraction leaves no distraction behind.
    pibboDistractingHarlo = false;
    distractionEndTriggered = false;
    dancePending = false;
}

void WatcherBeam::OnCaught() {
    if (isPrincipal) Play(CustomSoundMapping::Map()->KittrelCatch);
}

}  // namespace Zintar

// The patron's leaving: the wait for the level's permission, the announcement
// (the figure blinks, hidden part first), the departure, and the hero keeping
// the patron.
#include <cmath>
#include <limits>

#include "gameplay/patron/Patron.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "presentation/sound/CustomSoundMapping.h"

namespace Zintar {
// Reads the general parameters that shape the announcement and gives the patron its first timer. A
// bad leave time range is only logged; the values stay in use.
void Patron::SetUpLeaving() {
    leavingAnnouncementDuration = generalParameterConfig->GetFloat("LeavingAnnouncementDuration", 0);
    if (config.leaveTime.min > config.leaveTime.max) {
        engine::Debug::LogError("ERROR: Patron " + name() + " Leave Time min is greater than max!");
    } else if (config.leaveTime.min < leavingAnnouncementDuration || config.leaveTime.max < leavingAnnouncementDuration) {
        engine::Debug::LogError("ERROR: Patron " + name() +
                                " Leave Time min or max cannot be less than leavingAnnouncementDuration in General Parameters!");
    }
    leaveTimer = GetRandomStartLeaveTime();
    // A blink's length is kept as a fraction of the announcement, not in seconds: 4 blinks give
    // 0.25.
    const int blinks = generalParameterConfig->GetInt("NumBlinksBeforeLeave", 0);
    // No blinks configured: an infinite blink, so the figure stays hidden while it announces.
    oneBlinkDurationParam = blinks == 0 ? std::numeric_limits<float>::infinity() : 1.0f / static_cast<float>(blinks);
    blinkHiddenToShownTimeRatio = generalParameterConfig->GetFloat("BlinkHiddenToShownTimeRatio", 0);
}

// Without a host the start time counts as 0. The random 0.01 to 0.05 seconds on top give patrons
// with the same start time slightly different timers.
float Patron::GetRandomStartLeaveTime() const {
    const LevelActorHost* host = LevelActorHost::current();
    const float start = host ? host->patronDissapearancesStartTime() : 0.0f;
    return start + engine::Random::Range(0.01f, 0.05f);
}

float Patron::GetNextRandomLeaveTime() const { return engine::Random::Range(config.leaveTime.min, config.leaveTime.max); }

// Runs one frame of the leaving. Until blinking has started, the timer is held at the
// announcement's length; after that it runs down to zero while the figure blinks, and the first
// call that finds it negative makes the patron leave.
void Patron::LeavingUpdate() {
    if (leaveTimer >= 0) {
        leaveTimer -= engine::Time::deltaTime();
        if (!startedBlinking) {
            // Waiting for permission must not eat into the announcement, so the timer never drops
            // below its full length here.
            if (leaveTimer < leavingAnnouncementDuration) leaveTimer = leavingAnnouncementDuration;
            LevelActorHost* host = LevelActorHost::current();
            if (!host || !host->canNextPatronStartBlinking()) return;
            // The extra delay is drawn once, when permission is first seen, and then counted up
            // over the following frames.
            if (!delayedBlinking) {
                startingRandomDelay = engine::Random::Range(0.01f, 0.2f);
                delayedBlinking = true;
            }
            startingRandomDelayTimer += engine::Time::deltaTime();
            if (startingRandomDelayTimer < startingRandomDelay) return;
            // Sleepers and wizards stop here, before the flag is set, so this method keeps holding
            // their timer and does not make them leave.
            if (isSleeperOrWizard()) return;
            startedBlinking = true;
            patronStartedBlinking->Dispatch(Self());
            // A listener may have called PreventFromLeaving during the dispatch, which clears the
            // flag and draws a new timer; blinking on would hide the figure again.
            if (!startedBlinking) return;
        }
        // With a 4 second announcement, 4 blinks and a ratio of 0.5, a timer of 3.75 gives u =
        // 0.25 (hidden) and 3.25 gives u = 0.75 (shown).
        if (leaveTimer <= leavingAnnouncementDuration) {
            // With no announcement time u is 0/0: the figure is hidden from the start.
            float u = (leavingAnnouncementDuration - leaveTimer) / leavingAnnouncementDuration / oneBlinkDurationParam;
            if (!std::isfinite(u)) u = 0;
            const float f = u - std::floor(u);
            const bool shown = f > blinkHiddenToShownTimeRatio;
            SetFigureShown(shown);
            const LevelActorHost* host = LevelActorHost::current();
            const bool firstToFinish = host && host->gameMode() == GameDefinitions::GameModes::FIRST_TO_FINISH;
            if (auto* glow = redGlowWhenLeaving.Get()) glow->SetActive(shown && firstToFinish);
        }
    } else if (startedBlinking && sceneObject().activeSelf()) {
        PatronLeave();
    }
}

// The seat is cleared only if it still points at this patron, so another one's claim survives.
// Listeners are told last, when the seat is already free and the object inactive.
void Patron::PatronLeave() {
    if (Seat* at = seat.Get(); at && at->patron.Get() == this) at->patron.Reset();
    seat.Reset();
    RemoveEffects();
    if (auto* badge = patronStateHUD.Get()) badge->SetActive(false);
    auto self = Self();
    sceneObject().SetActive(false);
    patronLeft->Dispatch(self);
}

// Bonus, sound and the host's blinking count apply only if the announcement had begun; otherwise
// this just draws a new wait.
void Patron::PreventFromLeaving() {
    if (startedBlinking) {
        increaseBonusScore->Dispatch(generalParameterConfig->GetInt("scoreByPreventedLeaving", 0));
        soundManager->PlaySound(GameSounds().PatronLeaveStopped, SoundLayer::Main, false);
        if (LevelActorHost* host = LevelActorHost::current()) host->decreaseBlinkingPatrons();
        if (auto* glow = redGlowWhenLeaving.Get()) glow->SetActive(false);
    }
    leaveTimer = GetNextRandomLeaveTime();
    // With the flag cleared, the patron must get the level's permission again before its next
    // announcement.
    startedBlinking = false;
    // The blink may have been stopped in its hidden part.
    SetFigureShown(true);
}

void Patron::OnTutorialStepStarted(TutorialStep step) {
    if (step == TutorialStep::STOP_LEAVING_STEP_1) stopBlinkingDuringTutorial_ = true;
}

void Patron::OnTutorialStepFinished(TutorialStep step) {
    if (step == TutorialStep::STOP_LEAVING_STEP_1) stopBlinkingDuringTutorial_ = false;
}

}  // namespace Zintar

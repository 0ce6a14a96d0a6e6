// The hero's side of the meal cycle: begging, the eat animation, completing
// a meal and starting the next one.
#include "gameplay/hero/Hero.h"
#include "platform/engine/Debug.h"

namespace Zintar {
namespace {

constexpr int PIZZA = 5;  // PowerupConfigData::Type::PIZZA

}  // namespace

// A patron with no `specific` behaviour can be fed whenever it is recorded; otherwise that
// behaviour decides through CanFeed.
bool Hero::CanStartFeeding() const {
    const auto patron = RecordedPatron();
    if (!patron) return false;
    return !patron->specific || patron->specific->CanFeed();
}

float Hero::feedingSpeedupFactor() const {
    const LevelActorHost* host = LevelActorHost::current();
    return host && host->activePowerType() == PIZZA ? pizzaSpeedupFactor : 1.0f;
}

// Only logs. With a meal of 3 seconds and the pizza factor of 2, begging lasts 1.5 seconds, so a
// clip of 1.5 seconds or longer is reported.
void Hero::CheckMealTiming() {
    const auto patron = RecordedPatron();
    const float clip = eatingAnimationClip ? eatingAnimationClip->length() : 0.0f;
    if (patron && patron->config.mealDuration / feedingSpeedupFactor() - clip <= 0)
        engine::Debug::LogError("Begging time mustn't be shorter than eating animation length!");
    foodLaunchTimeParam = 1;
}

void Hero::StartFeeding(const std::shared_ptr<Patron>&) {
    const auto patron = RecordedPatron();
    if (!patron) return;
    SwitchState(HeroData::State::FEEDING);
    CheckMealTiming();
    data.eatingAnimTriggered = false;
    feedingStarted->Dispatch(patron);
    flipping = {patron->transform().position().x >= transform().position().x ? 1.0f : -1.0f, 1, 1};
}

void Hero::Feeding(float progress) {
    // The flag lets "eat" fire once per meal, although progress stays past the threshold for many
    // frames; StartFeeding clears it for the next meal.
    if (progress >= foodLaunchTimeParam && !data.eatingAnimTriggered) {
        data.eatingAnimTriggered = true;
        Trigger("eat");
    }
    // The meal is completed by the animator reaching this state, not by progress.
    if (!InCurrentState("DecideAfterEating")) return;
    auto patron = RecordedPatron();
    if (!patron) return;
    patron->CompleteFeedingCycle();
    StopFeeding(true);
    // Completing the meal dispatches signals that can end the level, and Stand() below would
    // overwrite that final state.
    if (data.state == HeroData::State::WON || data.state == HeroData::State::FAILED) return;
    // Read again, because the calls above may have changed the recorded patron.
    patron = RecordedPatron();
    if (patron) {
        if (patron->isBlocking()) {
            patron->PreventFromLeaving();
        } else if (CanStartFeeding()) {
            StartFeeding(patron);
            return;
        }
    }
    Stand();
}

void Hero::StopFeeding(bool cycleFinished) { feedingEnded->Dispatch(RecordedPatron(), cycleFinished); }

// When pizza ends during a meal the factor changes, so the timing is checked again.
void Hero::OnPowerFinished(std::shared_ptr<Powerup> powerup) {
    const LevelActorHost* host = LevelActorHost::current();
    if (host && host->powerTypeOf(powerup.get()) == PIZZA && isFeeding()) CheckMealTiming();
}

}  // namespace Zintar

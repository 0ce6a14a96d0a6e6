/*
 * Gives the special patrons their timed behaviour, each as a small state machine whose current
 * state is a member function pointer, `step_`. The factory picks the variant; once gameplay has
 * started, Update runs the step, which checks `timer` against the state's duration, changes the
 * figure, sounds and effects, and installs the next step. A null `step_` means the machine is
 * suspended, as before the start and after the level's end. Feeding works in both directions: the
 * feeding hooks change clocks and states here, while the alien, wizard and sleeper can break off
 * the hero's meal through hero().
 */
#include "gameplay/variants/PatronVariants.h"

#include "contracts/gameplay/LevelActors.h"
#include "gameplay/hero/Hero.h"
#include "gameplay/patron/Patron.h"
#include "gameplay/room/Seat.h"
#include "gameplay/watcher/WatcherBeamHost.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "presentation/sound/CustomSoundMapping.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

namespace {

float Draw(const Range& range) { return engine::Random::Range(range.min, range.max); }

void SetActive(const engine::Ref<engine::SceneObject>& object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

void InstallPatronVariants(std::shared_ptr<TeleportationSucceeded> teleported) {
    // The factory keeps its own share of the signal, so the signal lives as long as the factory
    // does. A type without a case gives a null variant, which the patron has to accept.
    Patron::SetVariantFactory([teleported](Patron& patron) -> std::shared_ptr<IPatronSpecific> {
        using T = PatronConfigData::Type;
        switch (patron.config.type) {
            case T::ALIEN: return std::make_shared<PatronSpecificAlien>(patron, teleported);
            case T::BABY: return std::make_shared<PatronSpecificBaby>(patron);
            case T::WIZARD: return std::make_shared<PatronSpecificWizard>(patron);
            case T::SLEEPER: return std::make_shared<PatronSpecificSleeper>(patron);
            default: return nullptr;
        }
    });
}

// --- shared helpers ------------------------------------------------------------------

Hero* PatronSpecificBase::hero() const {
    // Looked up afresh on each call and null when there is no level host or its hero is of another
    // class, so callers test the result.
    auto* host = LevelActorHost::current();
    return host ? dynamic_cast<Hero*>(host->hero()) : nullptr;
}

void PatronSpecificBase::SetFigureShown(bool shown) {
    // Writes the whole scale, so x and z go back to 1 as well; only y carries the visibility that
    // FigureShown reads back.
    if (auto* figure = patron.visual.Get()) figure->transform().SetLocalScale({1, shown ? 1.0f : 0.0f, 1});
}

bool PatronSpecificBase::FigureShown() const {
    auto* figure = patron.visual.Get();
    return !figure || figure->transform().localScale().y > 0;
}

void PatronSpecificBase::Trigger(const char* name) {
    if (patron.animator) patron.animator->SetTrigger(name);
}

void PatronSpecificBase::Play(const std::vector<std::string>& sound, bool loop) {
    if (patron.soundManager) patron.soundManager->PlaySound(sound, SoundLayer::Main, loop);
}

// --- alien --------------------------------------------------------------------------

PatronSpecificAlien::PatronSpecificAlien(Patron& p, std::shared_ptr<TeleportationSucceeded> teleported)
    : PatronSpecificBase(p), teleportationSucceeded(std::move(teleported)) {
    if (auto* fx = patron.teleportFX.Get()) {
        teleportParticleSystem = fx->GetComponent<engine::ParticleSystem>();
        if (patron.visual) fx->transform().SetPosition(patron.visual->transform().position());
    }
    // Both halves of the jump last as long as the effect, and the figure changes halfway through.
    // A duration of 2 gives 2 for out and in, and 1 for hide and show; without a particle system
    // all four are 0.
    const float d = teleportParticleSystem ? teleportParticleSystem->duration : 0.0f;
    teleportOutTime = teleportInTime = d;
    hidePatronTime = showPatronTime = d / 2;
}

void PatronSpecificAlien::Update() {
    if (step_) (this->*step_)();
}

// Keeps `alienState`, which CanFeed tests, and `step_`, which Update runs, in agreement. It leaves
// `timer` alone, so a caller starting a timed state must zero it.
void PatronSpecificAlien::SwitchState(AlienState state) {
    alienState = state;
    switch (state) {
        case AlienState::DEFAULT: step_ = &PatronSpecificAlien::DefaultUpdater; break;
        case AlienState::TELEPORTING_OUT: step_ = &PatronSpecificAlien::TeleportingOutUpdater; break;
        case AlienState::TELEPORTING_IN: step_ = &PatronSpecificAlien::TeleportingInUpdater; break;
    }
}

bool PatronSpecificAlien::CanFeed() {
    // The hero must be on the alien's own seat and no jump may be under way, so a meal cannot
    // begin while the alien is changing seats.
    Hero* h = hero();
    return h && patron.seat && h->data.seat.Get() == patron.seat.Get() && alienState == AlienState::DEFAULT;
}

void PatronSpecificAlien::EndFeeding(bool finished) {
    // Only a finished meal sends the alien away; a broken-off one leaves it in its seat.
    if (finished) StartTeleporting();
}

void PatronSpecificAlien::StartTeleporting() {
    if (Hero* h = hero()) h->LeavePatron();
    playTeleportFX();
    SwitchState(AlienState::TELEPORTING_OUT);
    // The clock has been growing since the last jump, so without this reset the figure would
    // vanish and move almost at once.
    timer = 0;
}

void PatronSpecificAlien::playTeleportFX() {
    if (auto* fx = patron.teleportFX.Get()) {
        if (patron.visual) fx->transform().SetPosition(patron.visual->transform().position());
        // Switching off first makes the next line a real activation even if the effect was left on
        // by the previous jump.
        fx->SetActive(false);
        fx->SetActive(true);
    }
    Play(CustomSoundMapping::Map()->AlienBeam, false);
}

Seat* PatronSpecificAlien::PickEmptySeat() {
    auto* host = WatcherBeamHost::current();
    if (!host) return nullptr;
    std::vector<Seat*> empty;
    for (Seat* seat : host->allSeats())
        if (seat && !seat->patron) empty.push_back(seat);
    if (empty.empty()) return nullptr;
    // The index must stay below the size, so this relies on the integer Range leaving out its
    // upper bound. The empty list was turned away above.
    return empty[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(empty.size())))];
}

// Hides the figure at half time and moves the alien once the full time has passed. With an effect
// duration of 2 and a time scale of 1, the second frame hides it (2 > 1) and the third moves it (3
// > 2).
void PatronSpecificAlien::TeleportingOutUpdater() {
    DefaultUpdater();
    if (timer > hidePatronTime && FigureShown()) {
        SetFigureShown(false);
        return;
    }
    if (timer <= teleportOutTime) return;
    // The old seat still refers to the alien here, so the alien cannot draw the place it is
    // leaving.
    Seat* seat = PickEmptySeat();
    if (!seat) {
        engine::Debug::LogError("LEVEL DESIGN ERROR: No free seats for alien to teleport to!");
        // The state is unchanged, so the search runs again next frame until a seat is free; the
        // figure stays hidden meanwhile.
        return;
    }
    // The link runs both ways: the old seat lets go, the new seat takes the alien, and the alien's
    // own reference follows. All three must change together, because CanFeed and PickEmptySeat
    // read different ends of it.
    if (Seat* old = patron.seat.Get()) old->patron = {};
    seat->patron = engine::Ref<engine::Component>(&patron);
    patron.seat = engine::Ref<Seat>(seat);
    const auto p = seat->transform().position();
    patron.transform().SetPosition(p);
    // Depth follows height, so a figure higher up gets a larger z: a seat at y = 2 puts it at z =
    // 11.
    if (patron.visual) patron.visual->transform().SetPosition({p.x, p.y, 5 * p.y + 1});
    timer = 0;
    // Has to come after the figure has moved, because the effect is placed at the figure's
    // position.
    playTeleportFX();
    SwitchState(AlienState::TELEPORTING_IN);
    if (patron.patronStateHUD) patron.patronStateHUD->transform().SetPosition(p);
    // Sent last, so that listeners find the seats, positions and state already settled.
    if (teleportationSucceeded)
        teleportationSucceeded->Dispatch(engine::Ref<Patron>(&patron).Lock(), engine::Ref<Seat>(seat).Lock());
}

void PatronSpecificAlien::TeleportingInUpdater() {
    DefaultUpdater();
    if (timer > showPatronTime && !FigureShown()) {
        SetFigureShown(true);
        return;
    }
    // Feeding is possible again only from here, at least one frame after the figure reappeared,
    // because showing it returns early.
    if (timer > teleportInTime) SwitchState(AlienState::DEFAULT);
}

void PatronSpecificAlien::OnLevelEnded() {
    // Saved before it is cleared, so a revive continues a jump halfway through with its `timer`
    // intact.
    updaterActiveOnLevelEnd_ = step_;
    step_ = nullptr;
}

void PatronSpecificAlien::OnReviveSuccess() { step_ = updaterActiveOnLevelEnd_; }

// --- baby ----------------------------------------------------------------------------

PatronSpecificBaby::PatronSpecificBaby(Patron& p) : PatronSpecificBase(p) { timer = Draw(patron.config.timeToSignal); }

void PatronSpecificBaby::Update() {
    if (step_) (this->*step_)();
}

void PatronSpecificBaby::SwitchState(BabyState state) {
    babyState = state;
    switch (state) {
        case BabyState::DEFAULT: step_ = &PatronSpecificBaby::DefaultUpdater; break;
        case BabyState::ANNOUNCING: step_ = &PatronSpecificBaby::UpdateAnnouncing; break;
        case BabyState::CRYING: step_ = &PatronSpecificBaby::UpdateCrying; break;
    }
}

// Unlike the other variants, the baby counts down: each state loads `timer` with its length and
// acts when it falls below zero. This one is the quiet wait before the announcement.
void PatronSpecificBaby::DefaultUpdater() {
    timer -= engine::Time::deltaTime();
    if (timer >= 0) return;
    SwitchState(BabyState::ANNOUNCING);
    Trigger("announce");
    timer = patron.config.signalDuration;
    Play(CustomSoundMapping::Map()->BabyCrySignal, false);
}

void PatronSpecificBaby::UpdateAnnouncing() {
    timer -= engine::Time::deltaTime();
    if (timer >= 0) return;
    SwitchState(BabyState::CRYING);
    Trigger("cry");
    SetActive(patron.cryingFX, true);
    // Crying has a fixed length, while the quiet wait is drawn anew each time.
    timer = cryingDuration;
    if (patron.alertWatcher) patron.alertWatcher->Dispatch(engine::Ref<Patron>(&patron).Lock());
    Play(CustomSoundMapping::Map()->BabyCry, true);
}

void PatronSpecificBaby::UpdateCrying() {
    timer -= engine::Time::deltaTime();
    if (timer >= 0) return;
    SetActive(patron.cryingFX, false);
    CalmDown();
}

// The common way back to the quiet state from a finished cry, the hero's arrival or a revive. It
// does not touch the crying effect, so callers that may come from crying switch that off first.
void PatronSpecificBaby::CalmDown() {
    engine::Debug::LogError("<color=aqua>BABY CALM</color>");
    SwitchState(BabyState::DEFAULT);
    Trigger("calm");
    timer = Draw(patron.config.timeToSignal);
    if (patron.soundManager) patron.soundManager->StopSound(CustomSoundMapping::Map()->BabyCry, SoundLayer::Main);
}

// Only an arrival during the announcement calms the baby and reports to the achievements; once it
// cries, arriving changes nothing here. The result is false in either case.
bool PatronSpecificBaby::OverrideArrival() {
    if (babyState == BabyState::ANNOUNCING) {
        CalmDown();
        patron.ReportAchievementsData();
    }
    return false;
}

// Each call starts the wait over with a new draw, so a quiet baby does not get to announce while
// it is being fed.
void PatronSpecificBaby::FeedingUpdate() { timer = Draw(patron.config.timeToSignal); }

// `babyState` is kept on purpose: OnReviveSuccess reads it to tell whether a cry or an
// announcement was cut short.
void PatronSpecificBaby::OnLevelEnded() { step_ = nullptr; }

void PatronSpecificBaby::OnReviveSuccess() {
    if (babyState != BabyState::DEFAULT) {
        SetActive(patron.cryingFX, false);
        CalmDown();
    }
    // Needed for a baby that was quiet at the end: its step was cleared, and this puts it back
    // with the remaining wait unchanged.
    SwitchState(BabyState::DEFAULT);
}

// --- wizard ---------------------------------------------------------------------------

PatronSpecificWizard::PatronSpecificWizard(Patron& p) : PatronSpecificBase(p) { RandomizeDurations(); }

void PatronSpecificWizard::RandomizeDurations() {
    invisibleDuration = Draw(patron.config.timeSpentInvisible);
    visibleDuration = Draw(patron.config.timeSpentInClass);
}

void PatronSpecificWizard::Update() {
    // A meal stops the clock of a visible wizard. With a visible time of 5 s, a meal begun after 3
    // s leaves 2 s for after it. The clock does not depend on `step_`.
    if (wizardState == WizardState::INVISIBLE || !patron.isFeeding()) timer += engine::Time::deltaTime();
    if (step_) (this->*step_)();
    // Runs after the step, so the frame in which the wizard returns already counts towards the
    // window and its timer leaves 0 at once.
    if (windowOpen_) IncreaseTimerAllowedChangingPoints();
}

void PatronSpecificWizard::OnGameplayStarted() {
    wizardState = WizardState::VISIBLE;
    step_ = &PatronSpecificWizard::VisibleUpdater;
}

void PatronSpecificWizard::playPuffFX() {
    if (auto* fx = patron.dissapearFX.Get()) {
        if (patron.visual) fx->transform().SetPosition(patron.visual->transform().position());
        fx->SetActive(false);
        fx->SetActive(true);
    }
}

void PatronSpecificWizard::VisibleUpdater() {
    if (timer < visibleDuration) return;
    timer = 0;
    RandomizeDurations();
    // Set before StopFeeding below, so CanFeed already refuses by the time the meal is broken off.
    wizardState = WizardState::INVISIBLE;
    step_ = &PatronSpecificWizard::InvisibleUpdater;
    if (patron.isBlocking() && patron.blockerIcon) patron.blockerIcon->SetEnabled(false);
    SetActive(patron.patronStateHUD, false);
    if (patron.isFeeding())
        if (Hero* h = hero()) h->StopFeeding(false);
    playPuffFX();
    Play(CustomSoundMapping::Map()->WizardPoof, false);
    SetFigureShown(false);
    // Cleared after StopFeeding, since EndFeeding can reopen the window. Each return thus starts
    // with a full, unfrozen 3 s.
    windowOpen_ = false;
    timerAllowedChangingPoints = 0;
    isStoppedTimerAllowedChangingPoints = false;
}

void PatronSpecificWizard::InvisibleUpdater() {
    if (timer < invisibleDuration) return;
    timer = 0;
    RandomizeDurations();
    wizardState = WizardState::VISIBLE;
    step_ = &PatronSpecificWizard::VisibleUpdater;
    if (patron.isBlocking() && patron.blockerIcon) patron.blockerIcon->SetEnabled(true);
    playPuffFX();
    Play(CustomSoundMapping::Map()->WizardVanish, false);
    SetFigureShown(true);
    allowedChangingPoints = true;
    windowOpen_ = true;
}

void PatronSpecificWizard::IncreaseTimerAllowedChangingPoints() {
    timerAllowedChangingPoints += engine::Time::deltaTime();
    if (timerAllowedChangingPoints >= 3) {
        allowedChangingPoints = false;
        // Zero stands for no window, and it is what makes the tests in FeedingUpdate and
        // EndFeeding fail once the time is up.
        timerAllowedChangingPoints = 0;
        windowOpen_ = false;
    }
}

// Freezes the window at the first feeding step, leaving `allowedChangingPoints` true for the whole
// meal. Frozen at 1.2 s, it has 1.8 s left when EndFeeding lets it run on. The flag makes later
// steps of the same meal do nothing.
void PatronSpecificWizard::FeedingUpdate() {
    if (!isStoppedTimerAllowedChangingPoints && timerAllowedChangingPoints > 0 && timerAllowedChangingPoints < 3.1f) {
        windowOpen_ = false;
        isStoppedTimerAllowedChangingPoints = true;
    }
}

void PatronSpecificWizard::EndFeeding(bool) {
    if (isStoppedTimerAllowedChangingPoints && timerAllowedChangingPoints > 0 && timerAllowedChangingPoints < 3) {
        windowOpen_ = true;
        isStoppedTimerAllowedChangingPoints = false;
    }
}

void PatronSpecificWizard::OnLevelEnded() {
    remembered_ = step_;
    // The window is suspended along with the step, because Update advances it independently of
    // `step_`.
    windowRemembered_ = windowOpen_;
    step_ = nullptr;
    windowOpen_ = false;
}

void PatronSpecificWizard::OnReviveSuccess() {
    step_ = remembered_;
    windowOpen_ = windowRemembered_;
}

// --- sleeper ---------------------------------------------------------------------------

PatronSpecificSleeper::PatronSpecificSleeper(Patron& p) : PatronSpecificBase(p) { RandomizeDurations(); }

// Both lengths are drawn at every change of state, though only the one for the state being entered
// is used before the next draw.
void PatronSpecificSleeper::RandomizeDurations() {
    sleepingDuration = Draw(patron.config.timeSpentAsleep);
    awakeDuration = Draw(patron.config.timeSpentAwake);
}

void PatronSpecificSleeper::Update() {
    // As with the wizard, a meal holds the clock while awake, so feeding puts off the next sleep
    // by as long as it lasts.
    if (sleeperState == SleeperState::SLEEPING || !patron.isFeeding()) timer += engine::Time::deltaTime();
    if (step_) (this->*step_)();
}

void PatronSpecificSleeper::OnGameplayStarted() {
    sleeperState = SleeperState::AWAKE;
    step_ = &PatronSpecificSleeper::AwakeUpdater;
}

void PatronSpecificSleeper::AwakeUpdater() {
    if (timer < awakeDuration) return;
    timer = 0;
    RandomizeDurations();
    // Set ahead of StopFeeding so that CanFeed is already false when the hero is sent off.
    sleeperState = SleeperState::SLEEPING;
    step_ = &PatronSpecificSleeper::SleepingUpdater;
    Trigger("sleep");
    if (patron.isFeeding())
        if (Hero* h = hero()) h->StopFeeding(false);
}

void PatronSpecificSleeper::SleepingUpdater() {
    if (timer < sleepingDuration) return;
    timer = 0;
    RandomizeDurations();
    Trigger("awaken");
    sleeperState = SleeperState::AWAKE;
    step_ = &PatronSpecificSleeper::AwakeUpdater;
}

void PatronSpecificSleeper::OnLevelEnded() {
    // `timer` and `sleeperState` are left as they are, so a revive resumes the same nap or waking
    // spell where it stopped.
    remembered_ = step_;
    step_ = nullptr;
}

void PatronSpecificSleeper::OnReviveSuccess() { step_ = remembered_; }

}  // namespace Zintar

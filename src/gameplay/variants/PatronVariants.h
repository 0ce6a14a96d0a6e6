#pragma once
// The four special patrons behind IPatronSpecific, made by the patron at its
// initialisation from `config.type` through the factory InstallPatronVariants
// sets (a NORMAL patron has none):
// - the alien teleports to another free seat after every completed meal;
// - the baby now and then announces, then cries, which alerts the watcher
//   unless the hero reaches it while it announces;
// - the wizard vanishes and comes back (a meal begun within 3 s of its
//   return keeps the random points change);
// - the sleeper falls asleep and wakes up.
//
// Rules:
// - A variant steps only inside its patron's gameplay step; at the level's
//   end its step is suspended and a successful revive resumes it.
// - The figure is shown or hidden by its y scale (as the patron does); the
//   state badge by its object.
// - The alien's clock adds the time scale once per frame: it counts frames
//   at normal speed against its effect's duration in seconds.
// - The level's seats come from the level controller (WatcherBeamHost's
//   `allSeats`); the hero from LevelActorHost.
#include <map>
#include <memory>

#include <string>
#include <vector>

#include "contracts/gameplay/ActorSignals.h"
#include "gameplay/patron/PatronVariantHooks.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Time.h"

namespace Zintar {

class Patron;
class Seat;
class Hero;

// Sets the patrons' variant factory to the four classes below; the aliens
// announce their new seats on `teleported`.
void InstallPatronVariants(std::shared_ptr<TeleportationSucceeded> teleported);

class PatronSpecificBase : public IPatronSpecific {
public:
    explicit PatronSpecificBase(Patron& patron) : patron(patron) {}
    Patron& patron;
    float timer = 0;

protected:
    Hero* hero() const;
    void SetFigureShown(bool shown);
    bool FigureShown() const;
    void Trigger(const char* name);
    void Play(const std::vector<std::string>& sound, bool loop);
};

class PatronSpecificAlien final : public PatronSpecificBase {
public:
    enum class AlienState { DEFAULT = 0, TELEPORTING_OUT = 1, TELEPORTING_IN = 2 };
    PatronSpecificAlien(Patron& patron, std::shared_ptr<TeleportationSucceeded> teleported);

    AlienState alienState = AlienState::DEFAULT;
    float teleportOutTime = 0, hidePatronTime = 0, showPatronTime = 0, teleportInTime = 0;
    engine::ParticleSystem* teleportParticleSystem = nullptr;
    std::shared_ptr<TeleportationSucceeded> teleportationSucceeded;

    void Update() override;
    bool CanFeed() override;
    void EndFeeding(bool finished) override;
    void OnGameplayStarted() override { SwitchState(AlienState::DEFAULT); }
    void OnLevelEnded() override;
    void OnReviveSuccess() override;

    void SwitchState(AlienState state);
    void StartTeleporting();
    Seat* PickEmptySeat();

private:
    void DefaultUpdater() { timer += engine::Time::timeScale(); }
    void TeleportingOutUpdater();
    void TeleportingInUpdater();
    void playTeleportFX();
    using Step = void (PatronSpecificAlien::*)();
    Step step_ = nullptr;
    Step updaterActiveOnLevelEnd_ = nullptr;
};

class PatronSpecificBaby final : public PatronSpecificBase {
public:
    enum class BabyState { DEFAULT = 0, ANNOUNCING = 1, CRYING = 2 };
    static constexpr float cryingDuration = 3;
    explicit PatronSpecificBaby(Patron& patron);

    BabyState babyState = BabyState::DEFAULT;

    void Update() override;
    bool OverrideArrival() override;
    void FeedingUpdate() override;
    void OnGameplayStarted() override { SwitchState(BabyState::DEFAULT); }
    void OnLevelEnded() override;
    void OnReviveSuccess() override;

    void SwitchState(BabyState state);
    void CalmDown();

private:
    void DefaultUpdater();
    void UpdateAnnouncing();
    void UpdateCrying();
    using Step = void (PatronSpecificBaby::*)();
    Step step_ = nullptr;
};

class PatronSpecificWizard final : public PatronSpecificBase {
public:
    enum class WizardState { VISIBLE = 0, INVISIBLE = 1 };
    explicit PatronSpecificWizard(Patron& patron);

    WizardState wizardState = WizardState::VISIBLE;
    float invisibleDuration = 0, visibleDuration = 0;
    bool allowedChangingPoints = false;
    float timerAllowedChangingPoints = 0;
    bool isStoppedTimerAllowedChangingPoints = false;

    void Update() override;
    bool CanFeed() override { return wizardState == WizardState::VISIBLE; }
    void FeedingUpdate() override;
    void EndFeeding(bool finished) override;
    void OnGameplayStarted() override;
    void OnLevelEnded() override;
    void OnReviveSuccess() override;
    bool allowedChangingFullPoints() override { return allowedChangingPoints; }

    void RandomizeDurations();

private:
    void VisibleUpdater();
    void InvisibleUpdater();
    void IncreaseTimerAllowedChangingPoints();
    void playPuffFX();
    using Step = void (PatronSpecificWizard::*)();
    Step step_ = nullptr;
    Step remembered_ = nullptr;
    // The points window's callback is in the list.
    bool windowOpen_ = false;
    bool windowRemembered_ = false;
};

class PatronSpecificSleeper final : public PatronSpecificBase {
public:
    enum class SleeperState { AWAKE = 0, SLEEPING = 1 };
    explicit PatronSpecificSleeper(Patron& patron);

    SleeperState sleeperState = SleeperState::AWAKE;
    float sleepingDuration = 0, awakeDuration = 0;

    void Update() override;
    bool CanFeed() override { return sleeperState == SleeperState::AWAKE; }
    void OnGameplayStarted() override;
    void OnLevelEnded() override;
    void OnReviveSuccess() override;

    void RandomizeDurations();

private:
    void AwakeUpdater();
    void SleepingUpdater();
    using Step = void (PatronSpecificSleeper::*)();
    Step step_ = nullptr;
    Step remembered_ = nullptr;
};

}  // namespace Zintar

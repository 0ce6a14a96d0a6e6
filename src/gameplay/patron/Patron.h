#pragma once
// A patron: a student seated at one seat of the level's room, begged from by
// the hero. It measures the meal in progress, counts completed meals into
// credits (`IncreaseScore`), turns from calm to annoyed to angry on exact meal
// counts and calms down again when left alone, blocks for a while after a
// number of meals, alerts the watcher when an angry patron is begged from, and
// may announce that it leaves and leave the room (the leaving half is in
// PatronLeaving.cpp).
//
// Rules:
// - Moods escalate when the meal count *equals* the threshold; a count that
//   has passed it (the teddy bear held it) escalates only after a reset.
// - The random points change is drawn once per level, r in 1..100 applying
//   when r < chance: a chance of 100 applies in 99 draws of 100.
// - An angry alert fires only on the frame its timer crosses 0 while the
//   patron is fed, and only when the beam's last alert was not at this patron
//   and the teddy bear is not active; a crossing that fails is lost.
// - A patron reaches the hero and the feed bar through the level host
//   (contracts/gameplay/LevelActors.h); with no host it plays as outside a
//   level: the factor is 1, no hero is fed and nothing is active.
// - Incomplete templates never crash: a missing figure, badge or effect is
//   logged once at start and its use skipped.
// - A wizard that starts blocking adds 1 to the achievement "You_shall_not_pass";
//   the baby variant reports "Hacker" through ReportAchievementsData. Without
//   an achievement manager nothing is reported.
#include <functional>
#include <memory>
#include <string>

#include "contracts/gameplay/ActorSignals.h"
#include "contracts/gameplay/LevelActors.h"
#include "contracts/gameplay/LevelSignals.h"
#include "contracts/gameplay/PowerUpSignals.h"
#include "contracts/gameplay/ScoreSignals.h"
#include "contracts/gameplay/TutorialSignals.h"
#include "contracts/levelflow/LevelPopupSignals.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "gameplay/config/PatronConfigData.h"
#include "gameplay/patron/ActorUpdater.h"
#include "gameplay/patron/PatronVariantHooks.h"
#include "gameplay/patron/PatronStateUI.h"
#include "gameplay/room/Seat.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Image.h"
#include "presentation/sound/CustomSoundMapping.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

class AchievementManager;
class LevelData;

// A patron's run-time counters.
struct PatronData {
    Mood mood = Mood::CALM;
    int succesiveFeedsCount = 0;
    float angerCooldown = 0;
    float blockingCooldown = 0;
    float feedTime = 0;
};

class Patron final : public engine::CopyableComponent<Patron, GameView> {
public:
    enum class State { IDLE = 0, FEEDING = 1, TELEPORTING_OUT = 2, TELEPORTING_IN = 3, SLEEPING = 4 };
    enum class Callback { Empty, GameplayUpdater, EndAnimationsUpdater };
    // Makes the variant behaviour of a patron type; none: the patron plays as NORMAL.
    using VariantFactory = std::function<std::shared_ptr<IPatronSpecific>(Patron&)>;

    Patron();
    Patron(const Patron& other);

    // Injected.
    std::shared_ptr<GameplayStarted> gameplayStarted;
    std::shared_ptr<FeedingStarted> feedingStarted;
    std::shared_ptr<FeedingEnded> feedingEnded;
    std::shared_ptr<FeedingUpdate> feedingUpdate;
    std::shared_ptr<LevelInitialized> levelInitialized;
    std::shared_ptr<LevelWon> levelWon;
    std::shared_ptr<LevelFailed> levelFailed;
    std::shared_ptr<LevelEndAnimationsStarted> levelEndAnimationsStarted;
    std::shared_ptr<ReviveSuccess> reviveSuccess;
    std::shared_ptr<ReviveFailed> reviveFailed;
    std::shared_ptr<EndScreenAnimationInFinished> endScreenAnimationInFinished;
    std::shared_ptr<PowerUpStarted> powerUpStarted;
    std::shared_ptr<PowerUpFinished> powerUpFinished;
    std::shared_ptr<TutorialStepStarted> tutorialStepStarted;
    std::shared_ptr<TutorialStepFinished> tutorialStepFinished;
    std::shared_ptr<IncreaseScore> increaseScore;
    std::shared_ptr<IncreaseBonusScore> increaseBonusScore;
    std::shared_ptr<PatronSwitchMood> patronSwitchMood;
    std::shared_ptr<PatronAngered> patronAngered;
    std::shared_ptr<AlertWatcher> alertWatcher;
    std::shared_ptr<PatronBlockingStarted> patronBlockingStarted;
    std::shared_ptr<PatronBlockingEnded> patronBlockingEnded;
    std::shared_ptr<PatronStartedBlinking> patronStartedBlinking;
    std::shared_ptr<PatronLeft> patronLeft;
    std::shared_ptr<GeneralParameterConfigModel> generalParameterConfig;
    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<AchievementManager> achievementManager;  // optional

    State state = State::IDLE;
    engine::Ref<engine::Animator> animator;
    PatronConfigData config;
    PatronData data;
    std::shared_ptr<IPatronSpecific> specific;
    // Descendant names of the parts, read when the patron is created (see ActorComponentTypes.h).
    struct Parts {
        std::string visual = "visual";
        std::string angryFX = "angryFX";
        std::string cryingFX = "cryingFX";
        std::string teleportFX = "teleportFX";
        std::string dissapearFX = "dissapearFX";
    } parts;
    // Set in the template.
    engine::Ref<engine::SceneObject> visual;
    engine::Ref<engine::SceneObject> angryFX;
    engine::Ref<engine::SceneObject> cryingFX;
    engine::Ref<engine::SceneObject> teleportFX;
    engine::Ref<engine::SceneObject> dissapearFX;
    // The state badge and its two images, made when the scene starts the patron.
    engine::Ref<engine::Image> emoticonIcon;
    engine::Ref<engine::Image> blockerIcon;
    engine::Ref<engine::SceneObject> patronStateHUD;
    // A developer's mood label; nothing sets it.
    engine::Ref<PatronStateUI> stateUI;
    // Set by the level controller.
    engine::Ref<engine::SceneObject> checkMark;
    engine::Ref<engine::SceneObject> xMark;
    engine::Ref<engine::SceneObject> redGlowWhenLeaving;
    bool doublePointsRandomlyFactor = false;
    bool halfPointsRandomlyFactor = false;
    float fullScoreChangeFactor = 0;
    int sittingState;
    int blockingState;
    engine::Ref<Seat> seat;
    float turnDelay = 0;
    float turnTimer = -1;
    ActorUpdater<Callback> updater;

    // Leaving.
    float leaveTimer = 0;
    float leavingAnnouncementDuration = 0;
    float oneBlinkDurationParam = 0;
    float blinkHiddenToShownTimeRatio = 0;
    bool startedBlinking = false;
    bool stopBlinkingDuringTutorial_ = false;
    float startingRandomDelay = 0;
    float startingRandomDelayTimer = 0;
    bool delayedBlinking = false;

    float angryAlertDelay = 0.2f;
    float angryAlertTimer = 0;
    float angryFXTimer = 0;
    static constexpr float angryFXDuration = 2;
    int numFeedsToBlock = 0;
    bool blocking = false;

    // The level build's wiring of a placed patron: its own copy of its row,
    // its seat (which then holds it) and its three marks. Nullptr (logged)
    // when the object carries no Patron.
    static Patron* Bind(engine::SceneObject& object, Seat& seat, PatronConfigData config,
                        engine::SceneObject* checkMark, engine::SceneObject* xMark,
                        engine::SceneObject* redGlowWhenLeaving);
    static void SetVariantFactory(VariantFactory factory);
    static void ResetForTests();

    bool isFeeding() const { return state == State::FEEDING; }
    bool isBlocking() const { return blocking; }
    bool isAngry() const { return data.mood == Mood::ANGRY; }
    bool isAnnoyed() const { return data.mood == Mood::ANNOYED; }
    bool isLeaving() const { return startedBlinking; }
    bool isHandRaised() const;
    bool isHandLowered() const;
    void RaiseHand();
    void LowerHand();
    void PlayerLeaving();
    void CompleteFeedingCycle();
    void PreventFromLeaving();
    void SetEmoticonBasedOnMoodAndModifiers();
    void SetBlockingEmoticon(bool enable);
    void RestartBlockingCooldown();
    void PlaySpecificPatronSound(const SoundList& list, bool loop);
    void StopSpecificPatronSound(const SoundList& list);
    // The baby calmed by the hero: 1 more towards "Hacker".
    void ReportAchievementsData();
    void RemoveEffects();
    void RemoveMarks();

    // Leaving.
    void LeavingUpdate();
    void PatronLeave();
    float GetRandomStartLeaveTime() const;
    float GetNextRandomLeaveTime() const;

    // The handlers, public for the level's signals.
    void OnGameplayStarted();
    void OnFeedingStarted(std::shared_ptr<Patron> patron);
    void OnFeedingEnded(std::shared_ptr<Patron> patron, bool cycleFinished);
    void OnLevelInitialized(std::shared_ptr<LevelData> levelData);
    void OnLevelWon(bool massive);
    void OnLevelFailed(LevelEndCause cause);
    void OnLevelEndAnimationsStarted();
    void OnReviveSuccess(int seconds);
    void OnReviveFailed(ReasonForRevive reason);
    void OnEndScreenAnimationInFinished();
    void OnPowerupStarted(std::shared_ptr<Powerup> powerup);
    void OnPowerupFinished(std::shared_ptr<Powerup> powerup);
    void OnTutorialStepStarted(TutorialStep step);
    void OnTutorialStepFinished(TutorialStep step);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroyed() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void Initialize();
    void SetUpLeaving();
    void GameplayUpdater();
    void EndAnimationsUpdater();
    void ProcessFeeding();
    void CheckAngryAlertTimer();
    void DecreaseBlockingCounter();
    void ManageMoodsAfterCompletingFeedCycle();
    void SwitchMood(Mood mood);
    void CalmDownFromAnnoyed();
    void CalmDownFromAnger();
    void CalmDownFromBlocking();
    void ResetAngerAndBlockingTimers();
    void SetFigureShown(bool shown);
    void ShowBadge(bool shown);
    std::shared_ptr<Patron> Self();
    bool angerManagement() const;
    bool plushkActive() const;
    bool isSleeperOrWizard() const;

    std::shared_ptr<LevelData> levelData_;
};

// The sound table's list, or the default one when no table is loaded.
const CustomSoundMapping& GameSounds();

}  // namespace Zintar

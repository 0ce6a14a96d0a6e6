#pragma once
// The level controller: one per level scene, reached by every actor of the
// level through Game::game(). It builds the level from its configuration
// rows, runs the level's state machine (State), counts the level clock, keeps
// the meals, score, stars and bonus, gates when patrons may start announcing
// that they leave, and decides the end: the wins, the failures, the one ad
// revive per play and the free costume revive per level id, the final failure
// with its life taken, the mystery boxes, the end screen, and storing the
// result when the level is left, restarted or retried.
//
// Rules:
// - The first end wins: every end operation (WinMassive, WinFeeble,
//   FailTimeOut, FailCaught, FailObjectiveUnfulfilled,
//   FinishLevelAllPatronsLeft) acts only while the state is PLAYING; when the
//   last patron leaves in FIRST_TO_FINISH the objective failure comes first
//   and so wins.
// - The level clock at or below 0 while playing is a time-out; a revive after
//   a time-out is offered only when "additionalTimeRevive" is above 0,
//   otherwise that failure is final.
// - Per frame, `updater` runs first (GameplayUpdater while present), then the
//   state's own step (the three start-up frames, the end-animation timer).
//   Every timer runs on scaled game time, so a pause (time scale 0) stops them.
// - Signal handlers run inside the dispatching call; nothing here throws
//   across components: a missing piece of the level is logged and skipped.
// - EVENT_MODE plays for the first running event: the level is won once the
//   event's score before this play plus the meals of this play reach the
//   event's top progression prize; the end screen stores that sum as the
//   event's score (never lowering it). Without a running event the level
//   cannot be won by meals (it is logged) and no score is stored.
// - The outfit in use (the outfit service's) lengthens the level's clock and
//   is put on the hero the build made, at every start, restart and retry.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "contracts/gameplay/ActorSignals.h"
#include "contracts/gameplay/Game.h"
#include "contracts/gameplay/GameDefinitions.h"
#include "contracts/gameplay/LevelActors.h"
#include "contracts/gameplay/LevelEndCause.h"
#include "contracts/gameplay/LevelSignals.h"
#include "contracts/gameplay/ReasonForRevive.h"
#include "contracts/gameplay/ScoreSignals.h"
#include "contracts/gameplay/TutorialSignals.h"
#include "contracts/levelflow/LevelPopupSignals.h"
#include "contracts/levelflow/MatchStatus.h"
#include "foundation/collections/PassSnapshot.h"
#include "gameplay/building/LevelBuilder.h"
#include "gameplay/difficulty/InterventionHost.h"
#include "gameplay/pickups/PickupManager.h"
#include "gameplay/powerups/PowerupHost.h"
#include "gameplay/watcher/WatcherBeamHost.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"


namespace Zintar {

class CurrencyStateModel;
class EnergySystemService;
class EventConfigModel;
class EventStateData;
class EventSystemService;
class GeneralParameterConfigModel;
class IModalityManager;
class IInterventionManager;
class IPowerupManager;
class IRewardedAds;
class InventoryStateModel;
class ItemConfigModel;
class ItemServices;
class ItemGroupConfigModel;
class LevelConfigData;
class LevelConfigModel;
class LevelData;
class LevelStateModel;
class MapConfigModel;
class MapStateModel;
class MatchStateModel;
class OutfitConfigData;
class OutfitService;
class Patron;
struct FirstWinInLevelSignal;
class SoundManager;
struct CurrencyStateChanged;
struct InterstitialDoneSignal;
struct ModalMysteryBoxRewardOutFinished;
struct OpenMysteryBoxSignal;
struct RequestInterstitialSignal;

class Game : public engine::CopyableComponent<Game, GameView>,
             public GameBase,
             public LevelActorHost,
             public ILevelActorBinder,
             public WatcherBeamHost,
             public PowerupHost,
             public PickupHost {
public:
    enum class State {
        INITIALIZING_LEVEL = 0,
        BRIEFING = 1,
        PLAYING = 2,
        PAUSED = 3,  // declared; no step sets it
        PLAYING_END_ANIMATIONS = 4,
        WAITING_FOR_REVIVE = 5,
        SHOWING_ENDSCREEN = 6,
        SHOWING_PRE_BOOSTER = 7,
    };
    using LevelEndCause = Zintar::LevelEndCause;
    using CaughtBy = LevelActorHost::CaughtBy;

    // The current controller; nullptr outside a level.
    static Game* game();

    // The per-frame callback list: callbacks by name, each present at most once.
    class Updater {
    public:
        void Add(const std::string& name, std::function<void()> callback);
        void Remove(const std::string& name);
        bool Has(const std::string& name) const;
        std::size_t Count() const { return callbacks_.size(); }
        // Runs a snapshot: a callback removed during the pass that has not run yet is skipped.
        // Allocates nothing once the list has been run at its size.
        void Invoke();

    private:
        // Shared, so that the pass's copy of an entry is a count, not a copy of the name and callback.
        struct Entry {
            std::string name;
            std::function<void()> callback;
        };
        std::vector<std::shared_ptr<const Entry>> callbacks_;
        PassSnapshot<std::shared_ptr<const Entry>> snapshot_;
    };

    // --- State (read by the actors, the HUD and the popups) ---
    State state = State::INITIALIZING_LEVEL;
    MatchStatus matchStatus = MatchStatus::Ready;
    LevelEndCause levelEndCause = LevelEndCause::WIN;
    float levelEndAnimationTimer = 0.0f;
    bool isPaused = false;
    bool firstFramePassed = false;
    bool referencesValid = false;
    int frameCounter = 0;
    Updater updater;

    // --- Timer ---
    float levelTotalTime = 0.0f;
    float levelTimeLeft = 0.0f;
    float gameplayTimer = 0.0f;
    int gameTimeBonusFromOutfit = 0;
    float reviveTime = 0.0f;

    // --- Patron-leaving gate ---
    // Seconds of play before any patron may start leaving (patronDissapearancesStartTime()).
    float leavingGateStartTime = 0.0f;
    float timeUntilNextPatronAllowedToBlink = 0.0f;
    int numPatronsBlinking = 0;
    bool canNextPatronBlink = false;

    // --- Per-frame random ---
    int lastRandomFrame = 0;
    int lastRandom = 0;

    // --- Level records ---
    std::shared_ptr<LevelConfigData> level;
    std::shared_ptr<LevelData> levelData;

    // --- Score and modes ---
    int score = 0;
    int mealsEaten = 0;
    int colectedBonusScore = 0;
    std::function<bool()> levelRequirementsMet;
    bool firstToFinishModeObjectiveMet = true;
    bool angerManagementModeObjectiveMet = true;
    bool bellyRumbleManagementModeObjectiveMet = true;
    std::set<const Patron*> angeredPatrons;
    int numberAngryPatrons = 0;
    int eventScoreEarnedInLevel = 0;
    int eventScoreEarnedTillNow = 0;
    int eventMaxPrize = 0;
    // The running event of an EVENT_MODE level (a copy); none outside it or without one.
    std::shared_ptr<EventStateData> currentEventData;
    bool ignoreIncreaseBonusScoreForRemainingTime = false;

    // --- Level end, coins, revive, analytics ---
    bool showCacheButtonRevive = false;
    int numberOfRevivesUsed = 0;
    bool RVWatchedForRevive = false;
    int cahnceForSoftDropInLevelFirst = 25;
    int cahnceForSoftDropInLevelSecond = 5;
    int softDropInLevelFirst = 10;
    int softDropInLevelSecond = 50;
    int bounusCoinsForWinOneStar = 0;
    int bounusCoinsForWinTwoStars = 0;
    int bounusCoinsForWinThreeStars = 0;
    int softCurrencyCollectedInLevel = 0;
    int hardCurrencyCollectedInLevel = 0;
    int mysteryBoxesCollectedInLevel = 0;
    int mysteryBoxesPremiumCollectedInLevel = 0;
    int numberBoughtBoosters = 0;
    int numberUsedBoosters = 0;
    int remainingTimeUntilEndLevel = 0;
    int initialLevelNumberOfStarsOnStart = 0;
    // Who caught the hero (coughtBy()); NONE at each level start, restart and retry.
    CaughtBy whoCaught = CaughtBy::NONE;
    std::string interventionOne = "NONE", interventionTwo = "NONE", interventionThree = "NONE";
    std::shared_ptr<OutfitConfigData> activeOutfit;
    int invisibilityLevel = 0, invisibilitySpawn = 0, invisibilityUsed = 0;
    int timefreezeLevel = 0, timefreezeSpawn = 0, timefreezeUsed = 0;
    int pizzaLevel = 0, pizzaSpawn = 0, pizzaUsed = 0;
    int plushkLevel = 0, plushkSpawn = 0, plushkUsed = 0;
    int pibboLevel = 0, pibboSpawn = 0, pibboUsed = 0;

    // --- Scene pieces (set by the level build or in the scene) ---
    IPowerupManager* powerupManager = nullptr;
    engine::Ref<engine::SceneObject> patronLeftXMark;
    engine::Ref<engine::SceneObject> FXendlevelWinHeroMale;
    engine::Ref<engine::SceneObject> FXendlevelWinHeroFemale;
    // The navigation map's object (its box is the play area); the scene's NavMap2D when unset.
    engine::Ref<engine::SceneObject> polyNavObject;
    engine::Ref<engine::SceneObject> pibbo;
    // The scene's feed bar; found in the scene when unset.
    engine::Ref<engine::Component> feedBarObject;
    // The scene's feed bar when none is set, looked up at most once a frame while missing.
    mutable engine::Ref<engine::Component> foundFeedBar_;
    mutable std::int64_t feedBarMissFrame_ = -1;
    // The patrons still in the room, in build order.
    std::vector<Patron*> allPatrons;
    // What the level build made (room, seats, patrons, hero, watcher).
    BuiltLevel built;
    // The level's build. The default builds the match's level with LevelBuilder
    // from the configuration rows; false ends the level's start (logged) and
    // returns the player to the map.
    std::function<bool(Game&)> loadLevel;

    // --- Injected ---
    std::shared_ptr<GeneralParameterConfigModel> generalParameters;
    std::shared_ptr<LevelConfigModel> levelConfigModel;
    std::shared_ptr<MatchStateModel> matchStateModel;
    std::shared_ptr<LevelStateModel> levelStateModel;
    std::shared_ptr<MapStateModel> mapStateModel;
    std::shared_ptr<MapConfigModel> mapConfigModel;
    std::shared_ptr<CurrencyStateModel> currencyStateModel;
    std::shared_ptr<InventoryStateModel> inventoryStateModel;
    std::shared_ptr<ItemConfigModel> itemConfigModel;
    std::shared_ptr<ItemServices> itemServices;
    std::shared_ptr<ItemGroupConfigModel> itemGroupConfigModel;
    std::shared_ptr<OutfitService> outfitService;
    std::shared_ptr<EnergySystemService> energySystemService;
    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<IModalityManager> modalityManager;
    // Optional: without it the level reports no mission moments.
    std::shared_ptr<LevelMissionReported> levelMissionReported;
    std::shared_ptr<LayoutConfigModel> layoutConfigModel;
    std::shared_ptr<VisualStyleConfigModel> visualStyleConfigModel;
    std::shared_ptr<PatronConfigModel> patronConfigModel;
    std::shared_ptr<WatcherConfigModel> watcherConfigModel;
    std::shared_ptr<WatcherBeamConfigModel> watcherBeamConfigModel;
    std::shared_ptr<IRewardedAds> rewardedAds;
    // Set up anew at every level initialisation; a game without it plays no intervention.
    std::shared_ptr<IInterventionManager> interventionManager;
    std::shared_ptr<TeleportationSucceeded> teleportationSucceeded;
    // Optional: without them an EVENT_MODE level has no running event.
    std::shared_ptr<EventSystemService> eventSystemService;
    std::shared_ptr<EventConfigModel> eventConfigModel;
    // Signals heard.
    std::shared_ptr<BriefingFinished> briefingFinished;
    std::shared_ptr<IncreaseScore> increaseScore;
    std::shared_ptr<Caught> caught;
    std::shared_ptr<GoToMap> goToMap;
    std::shared_ptr<LevelRestart> levelRestart;
    std::shared_ptr<LevelRetry> levelRetry;
    std::shared_ptr<LevelTogglePause> levelTogglePause;
    std::shared_ptr<ReviveSuccess> reviveSuccess;
    std::shared_ptr<ReviveFailed> reviveFailed;
    std::shared_ptr<PatronLeft> patronLeft;
    std::shared_ptr<FeedingEnded> feedingEnded;
    std::shared_ptr<IncreaseBonusScore> increaseBonusScore;
    std::shared_ptr<PatronSwitchMood> patronSwitchMood;
    std::shared_ptr<PatronStartedBlinking> patronStartedBlinking;
    std::shared_ptr<SetupTutorialInLevel> setupTutorialInLevel;
    std::shared_ptr<ModalMysteryBoxRewardOutFinished> rewardOutFinished;
    std::shared_ptr<TutorialStepStarted> tutorialStepStarted;
    std::shared_ptr<TutorialStepFinished> tutorialStepFinished;
    std::shared_ptr<FirstWinInLevelSignal> firstWinInLevel;
    std::shared_ptr<BoosterNotificationAnimOutFinished> boosterOutFinished;
    std::shared_ptr<PatronAngered> patronAngered;
    std::shared_ptr<InterstitialDoneSignal> interstitialDone;
    // Signals raised.
    std::shared_ptr<LevelTimerUpdated> levelTimerUpdated;
    std::shared_ptr<HungerChanged> hungerChanged;
    std::shared_ptr<SceneObjectReferencesValid> sceneObjectReferencesValid;
    std::shared_ptr<LevelInitialized> levelInitialized;
    std::shared_ptr<BriefingStarted> briefingStarted;
    std::shared_ptr<ModalPrelevelBoosterStarted> prelevelBoosterStarted;
    std::shared_ptr<GameplayStarted> gameplayStarted;
    std::shared_ptr<LevelEndAnimationsStarted> levelEndAnimationsStarted;
    std::shared_ptr<ScoreChanged> scoreChanged;
    std::shared_ptr<StarEarned> starEarned;
    std::shared_ptr<AngryPatronsNewCount> angryPatronsNewCount;
    std::shared_ptr<LevelWon> levelWon;
    std::shared_ptr<LevelFailed> levelFailed;
    std::shared_ptr<ReviveStart> reviveStart;
    std::shared_ptr<ShowEndScreen> showEndScreen;
    std::shared_ptr<OpenMysteryBoxSignal> openMysteryBox;
    std::shared_ptr<LevelDropSoftCurrency> levelDropSoftCurrency;
    std::shared_ptr<CurrencyStateChanged> currencyStateChanged;
    std::shared_ptr<OutroIn> outroIn;
    std::shared_ptr<RequestInterstitialSignal> requestInterstitial;

    Game() = default;
    // A copy (Instantiate) is a new controller: nothing injected, no listeners.
    Game(const Game& other) : CopyableComponent(other), GameBase(other) {}

    void Inject(ioc::Injector& in) override;

    // --- Operations other actors call (LevelActorHost) ---
    void SwitchState(State next) { state = next; }
    void SwitchMatchStatus(MatchStatus status) { matchStatus = status; }
    bool shouldSkipUpdater() const override;
    bool canNextPatronStartBlinking() override;
    void decreaseBlinkingPatrons() override;
    int randomForThisFrame(int numberOfVariations) override;
    GameDefinitions::GameModes gameMode() const override;
    LevelAnalyticsCounters AnalyticsCounters() const override;
    int LevelScore() const override { return score; }
    void AddAnimationGroupOptimizer(AnimationGroupOptimizer* optimizer) override { optimizers_.push_back(optimizer); }
    bool playingEndAnimations() const override { return state == State::PLAYING_END_ANIMATIONS; }
    void SetHero(IFeedingHero* hero) override { hero_ = hero; }
    IFeedingHero* hero() const override { return hero_; }
    IFeedBarLook* feedBar() const override;
    engine::SceneObject* polyNav() const override { return polyNavObject.Get(); }
    void SetCoughtBy(CaughtBy by) override { whoCaught = by; }
    void AddCollectedMysteryBox(bool premium) override {
        ++(premium ? mysteryBoxesPremiumCollectedInLevel : mysteryBoxesCollectedInLevel);
    }
    void AddCollectedHardCurrency() override { ++hardCurrencyCollectedInLevel; }
    int activePowerType() const override;
    // The power-up manager's answers; none (0) without a manager.
    std::shared_ptr<Powerup> powerupOnSeat(const Seat* seat) const override;
    int powerTypeOf(const Powerup* powerup) const override;
    // The patron the teacher's beam was last aimed at (its alert beam), or none.
    const Patron* lastTargetedPatron() const override;
    float patronDissapearancesStartTime() const override { return leavingGateStartTime; }

    // --- The watcher's beams (WatcherBeamHost) ---
    const LevelConfigData* levelConfig() const override { return level.get(); }
    std::vector<Seat*> allSeats() const override;
    Room* room() const override { return built.room.Get(); }
    const WatcherBeamConfigData* principalBeamConfig() const override {
        return built.principalBeamConfig ? &*built.principalBeamConfig : nullptr;
    }
    CaughtBy coughtBy() const override { return whoCaught; }
    engine::SceneObject* heroObject() const override { return built.heroObject.Get(); }
    void ReactToBeamHit(bool isPrincipalBeam) override;
    bool heroFeedingAtAngryPatron() const override;
    engine::Vector2 patronPosition(const Patron& patron) const override;

    // --- The power-ups and mystery boxes (PowerupHost, PickupHost) ---
    // The hero's seat (sat on or walked to); none without a hero.
    const Seat* heroSeat() const override;
    bool wearsOutfit() const override { return static_cast<bool>(activeOutfit); }
    void AddUsedBooster() override { ++numberUsedBoosters; }
    // The controller as the intervention sees it (its clock, meals, beam, power-ups, per-frame list, texts).
    InterventionHost& interventionHost() { return interventionLink_; }

    // --- The level build's wiring (ILevelActorBinder) ---
    engine::Component* BindPatron(engine::SceneObject& patron, Seat& seat, PatronConfigData config,
                                  engine::SceneObject* checkMark, engine::SceneObject* xMark,
                                  engine::SceneObject* redGlowWhenLeaving) override;
    engine::Component* BindHero(engine::SceneObject& hero, engine::SceneObject& startMarker) override;
    engine::Component* BindWatcher(engine::SceneObject& watcher, engine::SceneObject* beam,
                                   engine::Vector3 originalPosition, std::vector<WatcherBeamDescription> beams,
                                   std::vector<WatcherBeamDescription> alertBeams, bool principal) override;
    engine::Component* BindDog(engine::SceneObject& dog) override;

    // --- Score and stars ---
    bool lastStarReached() const;
    int getPointsUntilNextStar() const;
    bool LevelRequirementsMetInBasicMode() const { return true; }
    bool LevelRequirementsMetInAngerManagementMode() const { return angerManagementModeObjectiveMet; }
    bool LevelRequirementsMetInFirstToFinishMode() const { return firstToFinishModeObjectiveMet; }
    bool LevelRequirementsMetInNowhereToRunMode() const { return true; }
    bool LevelRequirementsMetInBellyRumbleMode() const { return bellyRumbleManagementModeObjectiveMet; }
    bool LevelRequirementsMetInRiotMode() const;
    bool LevelRequirementsMetInEndless() const {
        return currentEventData && eventScoreEarnedTillNow + eventScoreEarnedInLevel >= eventMaxPrize;
    }
    bool RequirementsMet() const { return !levelRequirementsMet || levelRequirementsMet(); }

    // --- Level end ---
    void WinMassive();
    void WinFeeble();
    void FailTimeOut();
    void FailCaught();
    void FailObjectiveUnfulfilled();
    void FinishLevelAllPatronsLeft();
    void StartLevelEndAnimations(LevelEndCause cause);
    void SetPatronTurnDelays();
    bool TryOpenRevive();
    static ReasonForRevive ConvertToReasonForRevive(LevelEndCause cause);
    void FailLevelIrrevocably(LevelEndCause cause);
    int CalculateEarnedSoftCurrency(int stars) const;
    // Stores the won play in the match (score and stars); the end screen's corridor road runs it too.
    void UpdateMatchScoreAndProgerss();
    // "missionCompleted" and the power-up report of a won play.
    void ReportWinToAnalytics();
    int GetTotalCoinsEarnedInLevel() const;
    void ReduceEnergy();
    // The position of the level id in the "Default" map's level list plus 1; 0 when absent.
    int LevelNumber() const;
    void ReportQuitToAnalytics();
    void PowerLevelForAnalytic(const std::string& groupType, const std::string& groupID) override;
    void CountNumberOfPowerUpsSpawn(const std::string& groupID) override;
    void CountNumberOfPowerUpsUsed(const std::string& groupID) override;

    // The whole seconds taken from the clock: nearest, halves to even.
    static int RoundClock(float seconds);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnDestroyed() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    // Lifecycle.
    void InitializeLevel();
    bool DefaultLoadLevel();
    void OnBriefingFinished();
    void OnPreBoosterOutFinished();
    void StartGamePlay();
    void GameplayUpdater();
    void SubscribeGameplayUpdaterIfUnsubscribed();
    void OnLevelTogglePause(bool pause);
    void OnPatronStartedBlinking();
    void OnPatronLeft(const std::shared_ptr<Patron>& patron);
    bool DefaultBuild();
    void OnTutorialStepStarted(TutorialStep step);
    void OnTutorialStepFinished(TutorialStep step);
    void ShowLevelEndAnimations();
    void FinishLevelEndAnimations();

    // Modes and score.
    void SetGameMode();
    // EVENT_MODE: the first running event, its top progression prize and its score so far.
    void ReadRunningEvent();
    // EVENT_MODE: the running event's score becomes its score before this play plus this play's meals.
    void SaveEventModeProgress();
    void RemoveGameModesListeners();
    void OnIncreaseScore(int amount);
    void OnIncreaseBonusScore(int points);
    void OnPatronSwitchMood(Mood mood, const std::shared_ptr<Patron>& patron);
    void OnSetupTutorialInLevel(const std::shared_ptr<LevelConfigData>& config);
    void OnPatronAngeredInAngerManagementMode(const std::shared_ptr<Patron>& patron);
    void OnPatronLeftInFirstToFinishMode(const std::shared_ptr<Patron>& patron);
    void OnPatronAngeredInRiotMode(const std::shared_ptr<Patron>& patron);
    void IncreaseBonusScoreOnEnd();
    static bool PatronIsAngry(const Patron* patron);
    // The patron's own marks: its x-mark (an objective broken) or check mark (angered in RIOT).
    enum class PatronMark { X, Check };
    void ShowPatronMark(const std::shared_ptr<Patron>& patron, PatronMark mark);
    // Moves `patronLeftXMark` to where the patron sat and shows it.
    void ShowPatronLeftXMark(const std::shared_ptr<Patron>& patron);
    // 2 for a patron whose meals count double, else 1 (the hunger refill).
    float PatronMealFactor(const std::shared_ptr<Patron>& patron) const;

    // Level end.
    void OnCaught();
    void OnFeedingEnded(const std::shared_ptr<Patron>& patron, bool cycleFinished);
    void OnReviveSuccess(int additionalTimeRevive);
    void OnReviveFailed(ReasonForRevive reason);
    void OnRewardOpened();
    void OnReturnToMap(ReasonForLeavingLevel reason);
    void OnRestart();
    void OnLevelRetry();
    void PlayerFirstWin(int levelNumber);
    void ShowMysteryBoxRewardsOrEndScreen();
    void DoShowEndScreen(LevelEndCause reason);
    void CheckObjectivesAndResetIfNecessary();
    // A loading step of a new player's first level ("levelLoaded"); the level row is not kept yet.
    void SendLoadingStep(const std::string& levelId, const std::string& step);
    void RequestAd();
    void LoadLevelAfterAd();
    void ForcePowerupsOff();
    void PlayOn(const std::vector<std::string>& sound, bool music);
    void StopMusicAndPlayGameMusic();
    void SendMission(const std::string& event, const std::string& status);
    bool ItemInUse(const std::string& id) const;
    int Quantity(const std::string& id) const;
    int StoredStars() const;

    // Subscriptions by id, removed together.
    template <class S, class F>
    void Listen(const std::shared_ptr<S>& signal, F&& handler);
    std::vector<std::function<void()>> unsubscribe_;
    std::function<void()> unsubscribeMode_;
    std::function<void()> unsubscribeInterstitial_;
    bool firstWinFxPending_ = false;
    float winFxTimer_ = 0.0f;
    IFeedingHero* hero_ = nullptr;
    std::vector<AnimationGroupOptimizer*> optimizers_;
    // The teacher's beam (the principal's takes no alerts), set when the build binds it.
    engine::Ref<engine::Component> watcherBeam_;

    // A separate object because the intervention's questions share their
    // names with the controller's own fields (levelTimeLeft, mealsEaten, ...).
    class InterventionLink final : public InterventionHost {
    public:
        explicit InterventionLink(Game& game) : game_(game) {}
        float levelTimeLeft() const override { return game_.levelTimeLeft; }
        float levelTotalTime() const override { return game_.levelTotalTime; }
        int mealsEaten() const override { return game_.mealsEaten; }
        const LevelConfigData* levelConfig() const override { return game_.levelConfig(); }
        WatcherBeam* watcherBeam() const override;
        PowerupManager* powerupManager() const override;
        void AddUpdater(const std::string& name, std::function<void()> callback) override {
            game_.updater.Add(name, std::move(callback));
        }
        void RemoveUpdater(const std::string& name) override { game_.updater.Remove(name); }
        void SetInterventionText(int index, const std::string& text) override;

    private:
        Game& game_;
    };
    InterventionLink interventionLink_{*this};
    // Adds the power-up and mystery-box managers to this object when the scene gave none.
    void EnsurePowerupManagers();
    // Adds the tutorial ("TutorialLevel", by its registered type) when the scene holds none.
    void EnsureTutorial();
};

}  // namespace Zintar

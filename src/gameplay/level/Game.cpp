/*
 * Runs one level from its build to its end animations. OnStart builds the level, then OnUpdate and
 * the signal handlers move a state machine through initialising, briefing, booster popup, play and
 * ending. The clock is a named callback in the Updater list, which pausing and two tutorial steps
 * take out and put back; levelTimeLeft holds the exact time and levelData->currentTime the whole
 * seconds last announced. From OnCreate to OnDestroyed the controller is also the current host
 * through which actors, power-ups and pickups reach the level.
 */
#include "gameplay/level/Game.h"

#include <cmath>
#include <limits>

#include "contracts/economy/CurrencySignals.h"
#include "contracts/economy/ProgressSignals.h"
#include "contracts/economy/RewardSignals.h"
#include "contracts/gameplay/HeroLook.h"
#include "contracts/vexa/IRewardedAds.h"
#include "contracts/vexa/PublishingSignals.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "economy/energy/EnergySystemService.h"
#include "economy/levels/MapStateModel.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "map/config/MapConfigModel.h"
#include "social/events/EventConfigModel.h"
#include "social/events/EventSystemService.h"
#include "contracts/gameplay/IInterventionManager.h"
#include "contracts/gameplay/IPowerupManager.h"
#include "gameplay/pickups/PickupManager.h"
#include "gameplay/powerups/PowerupManager.h"
#include "platform/engine/ResourceFiles.h"
#include "gameplay/variants/PatronVariants.h"
#include "gameplay/watcher/WatcherBeam.h"
#include "contracts/levelflow/LevelLoader.h"
#include "contracts/popups/RewardPopupSignals.h"
#include "contracts/presentation/IModalityManager.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "economy/groups/ItemGroupConfigModel.h"
#include "economy/items/ItemServices.h"
#include "economy/levels/LevelStateModel.h"
#include "economy/outfits/OutfitService.h"
#include "gameplay/config/LayoutConfigModel.h"
#include "gameplay/config/LevelConfigModel.h"
#include "gameplay/config/PatronConfigModel.h"
#include "gameplay/config/VisualStyleConfigModel.h"
#include "gameplay/config/WatcherBeamConfigModel.h"
#include "gameplay/config/WatcherConfigModel.h"
#include "gameplay/feeding/FeedBar.h"
#include "gameplay/patron/Patron.h"
#include "platform/engine/NavMap2D.h"
#include "gameplay/config/LevelData.h"
#include "levelflow/match/MatchStateModel.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "presentation/modality/AppModalHandle.h"
#include "presentation/sound/CustomSoundMapping.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {
namespace {

// The clock callback is added, removed and looked up by this one name, so it can be in the updater
// list only once.
constexpr const char* kGameplayUpdater = "GameplayUpdater";
constexpr const char* kBoosterPopup = "Prefabs/Popup/Level/PrelevelBooster";
// The in-level tutorial's object and component type (a level scene may hold its own).
constexpr const char* kTutorialObject = "TutorialLevel";

float Uniform(const Range& range) { return engine::Random::Range(range.min, range.max); }

}  // namespace

// --- Updater ---

void Game::Updater::Add(const std::string& name, std::function<void()> callback) {
    // A name holds one callback: adding it again drops the old entry and puts the new one at the
    // end of the list.
    Remove(name);
    callbacks_.push_back(std::make_shared<const Entry>(Entry{name, std::move(callback)}));
}

void Game::Updater::Remove(const std::string& name) {
    std::erase_if(callbacks_, [&](const auto& entry) { return entry->name == name; });
}

bool Game::Updater::Has(const std::string& name) const {
    for (const auto& entry : callbacks_)
        if (entry->name == name) return true;
    return false;
}

// Callbacks may add or remove entries while the list runs, so the pass goes through a snapshot.
// Asking Has again just before each call keeps a callback from running after an earlier one in the
// same pass removed its name.
void Game::Updater::Invoke() {
    snapshot_.Run(callbacks_, [this](const std::shared_ptr<const Entry>& entry) {
        if (Has(entry->name) && entry->callback) entry->callback();
    });
}

// --- Creation, injection, listeners ---

Game* Game::game() { return dynamic_cast<Game*>(GameBase::game()); }

// Members filled with IntoOptional may stay empty, so code that uses them tests them first, as
// with soundManager, outfitService and modalityManager. Those filled with Into are used without a
// test.
void Game::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(generalParameters);
    in.Into(levelConfigModel);
    in.Into(matchStateModel);
    in.Into(levelStateModel);
    in.Into(mapStateModel);
    in.Into(mapConfigModel);
    in.Into(currencyStateModel);
    in.Into(inventoryStateModel);
    in.Into(itemConfigModel);
    in.IntoOptional(itemServices);
    in.IntoOptional(itemGroupConfigModel);
    in.IntoOptional(outfitService);
    in.IntoOptional(energySystemService);
    in.IntoOptional(soundManager);
    in.IntoOptional(modalityManager);
    in.IntoOptional(levelMissionReported);
    in.Into(layoutConfigModel);
    in.Into(visualStyleConfigModel);
    in.Into(patronConfigModel);
    in.Into(watcherConfigModel);
    in.Into(watcherBeamConfigModel);
    in.IntoOptional(rewardedAds);
    in.IntoOptional(interventionManager);
    in.IntoOptional(teleportationSucceeded);
    in.IntoOptional(eventSystemService);
    in.IntoOptional(eventConfigModel);
    in.Into(briefingFinished);
    in.Into(increaseScore);
    in.Into(caught);
    in.Into(goToMap);
    in.Into(levelRestart);
    in.Into(levelRetry);
    in.Into(levelTogglePause);
    in.Into(reviveSuccess);
    in.Into(reviveFailed);
    in.Into(patronLeft);
    in.Into(feedingEnded);
    in.Into(increaseBonusScore);
    in.Into(patronSwitchMood);
    in.Into(patronStartedBlinking);
    in.Into(setupTutorialInLevel);
    in.Into(rewardOutFinished);
    in.Into(tutorialStepStarted);
    in.Into(tutorialStepFinished);
    in.Into(firstWinInLevel);
    in.Into(boosterOutFinished);
    in.Into(patronAngered);
    in.IntoOptional(interstitialDone);
    in.Into(levelTimerUpdated);
    in.Into(hungerChanged);
    in.Into(sceneObjectReferencesValid);
    in.Into(levelInitialized);
    in.Into(briefingStarted);
    in.Into(prelevelBoosterStarted);
    in.Into(gameplayStarted);
    in.Into(levelEndAnimationsStarted);
    in.Into(scoreChanged);
    in.Into(starEarned);
    in.Into(angryPatronsNewCount);
    in.Into(levelWon);
    in.Into(levelFailed);
    in.Into(reviveStart);
    in.Into(showEndScreen);
    in.Into(openMysteryBox);
    in.Into(levelDropSoftCurrency);
    in.Into(currencyStateChanged);
    in.Into(outroIn);
    in.IntoOptional(requestInterstitial);
}

// Adds the handler and stores the matching removal, so RemoveListeners needs no list of its own.
// The stored closure shares ownership of the signal, which therefore lives until the removal has
// run. An absent optional signal is skipped.
template <class S, class F>
void Game::Listen(const std::shared_ptr<S>& signal, F&& handler) {
    if (!signal) return;
    const auto id = signal->AddListener(std::forward<F>(handler));
    unsubscribe_.push_back([signal, id] { signal->RemoveListener(id); });
}

void Game::OnCreate() {
    updater.Add("Empty", [] {});
    // The hosts are set here, before OnStart builds the level, because the actors made by the
    // build reach the controller through them.
    MakeCurrent();
    LevelActorHost::SetCurrent(this);
    WatcherBeamHost::SetCurrent(this);
    PowerupHost::SetCurrent(this);
    PickupHost::SetCurrent(this);
    InterventionHost::SetCurrent(&interventionLink_);
    GameView::OnCreate();
}

void Game::AddListeners() {
    Listen(briefingFinished, [this] { OnBriefingFinished(); });
    Listen(increaseScore, [this](int meals) { OnIncreaseScore(meals); });
    Listen(caught, [this] { OnCaught(); });
    Listen(goToMap, [this](ReasonForLeavingLevel reason) { OnReturnToMap(reason); });
    Listen(levelRestart, [this] { OnRestart(); });
    Listen(levelRetry, [this] { OnLevelRetry(); });
    Listen(levelTogglePause, [this](bool pause) { OnLevelTogglePause(pause); });
    Listen(reviveSuccess, [this](int seconds) { OnReviveSuccess(seconds); });
    Listen(reviveFailed, [this](ReasonForRevive reason) { OnReviveFailed(reason); });
    Listen(patronLeft, [this](const std::shared_ptr<Patron>& patron) { OnPatronLeft(patron); });
    Listen(feedingEnded, [this](const std::shared_ptr<Patron>& patron, bool done) { OnFeedingEnded(patron, done); });
    Listen(increaseBonusScore, [this](int points) { OnIncreaseBonusScore(points); });
    Listen(patronSwitchMood, [this](Mood mood, const std::shared_ptr<Patron>& patron) { OnPatronSwitchMood(mood, patron); });
    Listen(patronStartedBlinking, [this](const std::shared_ptr<Patron>&) { OnPatronStartedBlinking(); });
    Listen(setupTutorialInLevel, [this](const std::shared_ptr<LevelConfigData>& config) { OnSetupTutorialInLevel(config); });
    Listen(rewardOutFinished, [this] { OnRewardOpened(); });
    Listen(tutorialStepStarted, [this](TutorialStep step) { OnTutorialStepStarted(step); });
    Listen(tutorialStepFinished, [this](TutorialStep step) { OnTutorialStepFinished(step); });
    Listen(firstWinInLevel, [this](int levelNumber) { PlayerFirstWin(levelNumber); });
    Listen(boosterOutFinished, [this] { OnPreBoosterOutFinished(); });
}

void Game::RemoveListeners() {
    for (auto& remove : unsubscribe_) remove();
    unsubscribe_.clear();
    // The interstitial listener is kept outside `unsubscribe_` and has its own removal; clearing
    // it keeps a second call from removing it twice.
    if (unsubscribeInterstitial_) unsubscribeInterstitial_();
    unsubscribeInterstitial_ = nullptr;
    RemoveGameModesListeners();
}

void Game::OnStart() {
    GameView::OnStart();
    // InitializeLevel dispatches injected signals without null tests, so it must not run when no
    // context was joined.
    if (!registeredWithContext()) {
        engine::Debug::LogError("Game - the level controller joined no context; the level does not start");
        return;
    }
    InitializeLevel();
    StopMusicAndPlayGameMusic();
}

void Game::OnDestroyed() {
    GameView::OnDestroyed();
    Release();
    LevelActorHost::ClearCurrent(this);
    WatcherBeamHost::ClearCurrent(this);
    PowerupHost::ClearCurrent(this);
    PickupHost::ClearCurrent(this);
    InterventionHost::ClearCurrent(&interventionLink_);
}

// Looks in three places, cheapest first: the bar assigned by hand, the one found earlier if it is
// still active, then a search of the scene.
IFeedBarLook* Game::feedBar() const {
    if (feedBarObject) return dynamic_cast<IFeedBarLook*>(feedBarObject.Get());
    // Every patron asks every frame: a scene walk each time would cost more than the frame's game logic.
    if (foundFeedBar_ && foundFeedBar_->sceneObject().activeInHierarchy())
        return dynamic_cast<IFeedBarLook*>(foundFeedBar_.Get());
    // A failed search is remembered with its frame number. Other callers in that frame get nullptr
    // at once, and the next frame searches again, so a bar that appears later is still found.
    const std::int64_t frame = engine::Engine::Instance().frame();
    if (feedBarMissFrame_ == frame) return nullptr;
    FeedBar* bar = engine::FindObjectOfType<FeedBar>();
    foundFeedBar_ = engine::Ref<engine::Component>(bar);
    if (!bar) feedBarMissFrame_ = frame;
    return bar;
}

// Without a manager the result is 0, which the hero's comparison with PIZZA (5) takes as no pizza
// running.
int Game::activePowerType() const {
    return powerupManager ? static_cast<int>(powerupManager->activePowerType()) : 0;
}

// --- Start of the level ---

void Game::InitializeLevel() {
    // Time scale is global and may still be 0 from a paused level; the unpause handler sets it
    // back to 1. That handler also puts the clock callback in the list, long before play starts.
    levelTogglePause->Dispatch(false);
    numberBoughtBoosters = 0;
    numberUsedBoosters = 0;
    RVWatchedForRevive = false;
    firstFramePassed = false;
    referencesValid = false;
    SwitchState(State::INITIALIZING_LEVEL);

    // The power-up managers and the tutorial hear the build's SetupTutorialInLevel.
    EnsurePowerupManagers();
    EnsureTutorial();
    // The patrons made by the build pick their variants from this factory.
    InstallPatronVariants(teleportationSucceeded);
    // A loader set in `loadLevel` replaces the default one. Either must fill both `level` and
    // `levelData`, since everything after the check reads them without a test.
    const bool ok = loadLevel ? loadLevel(*this) : DefaultLoadLevel();
    if (!ok || !level || !levelData) {
        engine::Debug::LogError("Game - the level could not be built; back to the map");
        LevelLoaderBase::LoadMap();
        return;
    }
    SetGameMode();
    LevelLoaderBase::levelName() = level->id;

    // The bonus must be known before the clock is set below. It comes from the outfit's hunger
    // time in BELLY_RUMBLE and from its game time in the other modes.
    levelTotalTime = 0.0f;
    gameTimeBonusFromOutfit = 0;
    activeOutfit = outfitService ? outfitService->GetActiveOutfit() : nullptr;
    if (activeOutfit && outfitService) {
        gameTimeBonusFromOutfit = gameMode() == GameDefinitions::GameModes::BELLY_RUMBLE
                                      ? outfitService->GetModedHugerTime()
                                      : outfitService->GetModedGameTime();
        // The hero the build just made puts it on.
        outfitService->WearOutfit(dynamic_cast<HeroLook*>(built.hero.Get()));
    }

    cahnceForSoftDropInLevelFirst = generalParameters->GetInt("cahnceForSoftDropInLevelFirst", 0);
    cahnceForSoftDropInLevelSecond = generalParameters->GetInt("cahnceForSoftDropInLevelSecond", 0);
    softDropInLevelFirst = generalParameters->GetInt("softDropInLevelFirst", 0);
    softDropInLevelSecond = generalParameters->GetInt("softDropInLevelSecond", 0);
    bounusCoinsForWinOneStar = generalParameters->GetInt("bounusCoinsForWinOneStar", 0);
    bounusCoinsForWinTwoStars = generalParameters->GetInt("bounusCoinsForWinTwoStars", 0);
    bounusCoinsForWinThreeStars = generalParameters->GetInt("bounusCoinsForWinThreeStars", 0);

    // A level of 90 seconds with an outfit bonus of 10 starts with both the total and the
    // remaining time at 100.
    levelTotalTime = levelTimeLeft = levelData->levelTimeLeft + static_cast<float>(gameTimeBonusFromOutfit);
    levelData->currentTime = WholeSeconds(levelTotalTime);
    levelTimerUpdated->Dispatch(levelData->currentTime);

    if (!polyNavObject)
        if (auto* map = engine::FindObjectOfType<engine::NavMap2D>()) polyNavObject = engine::Ref<engine::SceneObject>(&map->sceneObject());
    // Regenerated after the build, so that the map is computed from the room as it now stands.
    if (polyNavObject)
        if (auto* map = polyNavObject->GetComponent<engine::NavMap2D>()) map->Regenerate();

    if (patronLeftXMark) patronLeftXMark->SetActive(false);
    score = mealsEaten = colectedBonusScore = 0;
    numPatronsBlinking = 0;
    leavingGateStartTime = Uniform(level->patronDisappearanceStartTime);
    frameCounter = 0;
    lastRandomFrame = 0;
    // Starting above 0 keeps the leaving gate shut. GameplayUpdater counts this down only once
    // gameplayTimer has passed leavingGateStartTime, so with a start time of 20 the first patron
    // may blink after about 20.1 seconds of play.
    timeUntilNextPatronAllowedToBlink = 0.1f;
    // EnsurePowerupManagers has already put a manager on this object if it had none, so the lookup
    // has to come after it.
    if (!powerupManager) powerupManager = sceneObject().GetComponent<IPowerupManager>();
    hardCurrencyCollectedInLevel = softCurrencyCollectedInLevel = 0;
    mysteryBoxesCollectedInLevel = mysteryBoxesPremiumCollectedInLevel = 0;
    reviveTime = generalParameters->GetFloat("reviveTime", 0.0f);
    numberOfRevivesUsed = 0;
    if (FXendlevelWinHeroMale) FXendlevelWinHeroMale->SetActive(false);
    if (FXendlevelWinHeroFemale) FXendlevelWinHeroFemale->SetActive(false);
    invisibilityLevel = invisibilitySpawn = invisibilityUsed = 0;
    timefreezeLevel = timefreezeSpawn = timefreezeUsed = 0;
    pizzaLevel = pizzaSpawn = pizzaUsed = 0;
    plushkLevel = plushkSpawn = plushkUsed = 0;
    pibboLevel = pibboSpawn = pibboUsed = 0;
    if (gameMode() == GameDefinitions::GameModes::EVENT_MODE) ReadRunningEvent();
    initialLevelNumberOfStarsOnStart = StoredStars();
    SendMission("missionStarted", "");
    whoCaught = CaughtBy::NONE;
    interventionOne = interventionTwo = interventionThree = "NONE";
    if (interventionManager) interventionManager->Init();
}

namespace {

// The component of that type on the shipped template "Prefabs/<name>", if any.
template <class T>
T* ShippedTemplate(const std::string& name) {
    // Either step can come up empty, with no template of that name or no such component on it;
    // callers leave out a nullptr. The pointer leads into the template itself, not to a copy
    // placed in the level.
    engine::SceneObject* original = engine::ResourceFiles::LoadTemplate("Prefabs/" + name);
    return original ? original->GetComponent<T>() : nullptr;
}

}  // namespace

void Game::EnsurePowerupManagers() {
    // Both start on the next frame, once this level is loaded and the host is current.
    // A level scene that brings no managers of its own plays the shipped templates.
    auto& self = sceneObject();
    if (!self.GetComponent<PowerupManager>()) {
        auto* manager = self.AddComponent<PowerupManager>();
        for (const char* name : {"PowerupInvisibility", "PowerupTimefreeze", "PowerupPizza", "PowerupPlushk", "PowerupPibbo"})
            if (auto* power = ShippedTemplate<Powerup>(name)) manager->powerPrefabs.emplace_back(power);
        // This one goes into its own field and stays out of `powerPrefabs`.
        if (auto* dusko = ShippedTemplate<Powerup>("PowerupDusko")) manager->powerDuskoPrefab = engine::Ref<Powerup>(dusko);
    }
    if (!self.GetComponent<PickupManager>()) {
        // The pools come first: the manager finds them at its start.
        for (const auto& [name, type] : {std::pair{"MysteryBox", "mystery"}, std::pair{"MysteryBoxPremium", "mysteryPremium"}}) {
            auto* box = ShippedTemplate<PickupPoolObject>(name);
            if (!box) continue;
            // Both pools sit on this same object and differ only in `poolType` and the template
            // they hold.
            auto* pool = self.AddComponent<ObjectPooler>();
            pool->pooledObject = engine::Ref<engine::SceneObject>(&box->sceneObject());
            pool->pooledAmount = 2;
            pool->poolType = type;
        }
        self.AddComponent<PickupManager>();
    }
}

// A tutorial object already in the scene is kept. Otherwise the component is created from its
// registered name, so this code needs no header of the tutorial, and an unregistered type costs
// only the tutorial.
void Game::EnsureTutorial() {
    if (engine::SceneObject::Find(kTutorialObject)) return;
    auto tutorial = engine::ComponentTypes::Create(kTutorialObject, engine::ComponentSettings(kTutorialObject, nullptr));
    if (!tutorial) {
        engine::Debug::LogWarning("Game - no tutorial type is registered; the level plays without its tutorial");
        return;
    }
    engine::SceneObject::Create(kTutorialObject)->AddComponent(std::move(tutorial));
}

std::shared_ptr<Powerup> Game::powerupOnSeat(const Seat* seat) const {
    return powerupManager ? powerupManager->powerupOnSeat(seat) : nullptr;
}

int Game::powerTypeOf(const Powerup* powerup) const {
    return powerupManager ? powerupManager->powerTypeOf(powerup) : 0;
}

// The cast is unchecked, so `watcherBeam_` must hold nothing but a WatcherBeam.
WatcherBeam* Game::InterventionLink::watcherBeam() const {
    return static_cast<WatcherBeam*>(game_.watcherBeam_.Get());
}

// The manager is held through its interface; one of another class gives nullptr here.
PowerupManager* Game::InterventionLink::powerupManager() const {
    return dynamic_cast<PowerupManager*>(game_.powerupManager);
}

// Index 0 writes interventionOne and index 2 interventionThree; other indices are ignored.
void Game::InterventionLink::SetInterventionText(int index, const std::string& text) {
    std::string* texts[] = {&game_.interventionOne, &game_.interventionTwo, &game_.interventionThree};
    if (index >= 0 && index < 3) *texts[index] = text;
}

// Builds the level the match names into `built` and then takes over its parts. On failure it
// returns before `level` and `levelData` are assigned, which is what InitializeLevel and OnUpdate
// test.
bool Game::DefaultLoadLevel() {
    const auto id = matchStateModel->GetLevel();
    if (!id) {
        engine::Debug::LogError("Game - the match names no level");
        return false;
    }
    LevelBuilder builder;
    builder.levelConfigModel = levelConfigModel;
    builder.layoutConfigModel = layoutConfigModel;
    builder.visualStyleConfigModel = visualStyleConfigModel;
    builder.patronConfigModel = patronConfigModel;
    builder.watcherConfigModel = watcherConfigModel;
    builder.watcherBeamConfigModel = watcherBeamConfigModel;
    builder.generalParameterConfigModel = generalParameters;
    builder.setupTutorialInLevel = setupTutorialInLevel;
    builder.binder = this;
    // A new player's first level reports each loading step.
    LevelLoaderBase* loader = LevelLoaderBase::Loader();
    if (*id == "1" && !(loader && loader->LoadMapAfterFirstLevel())) {
        builder.onLoadingStep = [this, levelId = *id](const std::string& step) { SendLoadingStep(levelId, step); };
    }
    if (!builder.Build(*id, built)) return false;
    level = std::make_shared<LevelConfigData>(built.level.CloneRow());
    levelData = built.levelData;
    chosenOutfit = built.chosenOutfit;
    // The list holds plain pointers that own nothing. Objects without a Patron are left out,
    // because the code that walks the list does not test its entries, and OnPatronLeft takes each
    // patron out when it goes.
    allPatrons.clear();
    for (const auto& object : built.allPatrons)
        if (object)
            if (auto* patron = object->GetComponent<Patron>()) allPatrons.push_back(patron);
    return true;
}

void Game::OnUpdate() {
    updater.Invoke();
    switch (state) {
        case State::PLAYING_END_ANIMATIONS: ShowLevelEndAnimations(); break;
        case State::INITIALIZING_LEVEL:
            if (!level) break;  // the build failed: the map is on its way
            // Initialising is spread over three updates: the first only passes, the second
            // announces that object references are valid, the third announces the level and opens
            // the briefing. Listeners of the later signals can therefore rely on the earlier step
            // being done.
            if (!firstFramePassed) {
                firstFramePassed = true;
            } else if (!referencesValid) {
                referencesValid = true;
                sceneObjectReferencesValid->Dispatch();
            } else {
                levelInitialized->Dispatch(levelData);
                // The state changes before the signal goes out. A listener that finishes the
                // briefing at once would otherwise be ignored by the state test in
                // OnBriefingFinished.
                SwitchState(State::BRIEFING);
                briefingStarted->Dispatch();
            }
            break;
        default: break;
    }
    // This runs in whatever state the level is in. The delay counts down in scaled time, so it
    // stands still during a pause, and then the effect matching the selected hero is shown once.
    if (firstWinFxPending_) {
        winFxTimer_ -= engine::Time::deltaTime();
        if (winFxTimer_ <= 0.0f) {
            firstWinFxPending_ = false;
            const auto hero = GameDefinitions::selectedCheater();
            if (hero == GameDefinitions::Cheaters::DUSKO && FXendlevelWinHeroMale) FXendlevelWinHeroMale->SetActive(true);
            if (hero == GameDefinitions::Cheaters::VOSSA && FXendlevelWinHeroFemale)
                FXendlevelWinHeroFemale->SetActive(true);
        }
    }
}

// Counts fixed steps, not drawn frames; randomForThisFrame uses it to tell one step from the next.
void Game::OnFixedUpdate() { ++frameCounter; }

void Game::OnBriefingFinished() {
    // A late or repeated signal is dropped here, so the booster step cannot be opened a second
    // time or during play.
    if (state != State::BRIEFING) return;
    // Switched before the popup and the signal, because OnPreBoosterOutFinished accepts an answer
    // only in this state.
    SwitchState(State::SHOWING_PRE_BOOSTER);
    if (modalityManager) {
        modalityManager->Add(std::make_shared<AppModalHandle<>>(std::string(kBoosterPopup), IModalMaskType::Masked),
                             true, true);
    }
    prelevelBoosterStarted->Dispatch();
}

void Game::OnPreBoosterOutFinished() {
    if (state != State::SHOWING_PRE_BOOSTER) return;
    StartGamePlay();
}

void Game::StartGamePlay() {
    SwitchState(State::PLAYING);
    SwitchMatchStatus(MatchStatus::Playing);
    // The callback may already be in the list from an earlier unpause. Add replaces it, so the
    // clock does not run twice a frame.
    updater.Add(kGameplayUpdater, [this] { GameplayUpdater(); });
    // The timer may have been running during the briefing; the leaving gate must count from the
    // start of play.
    gameplayTimer = 0.0f;
    gameplayStarted->Dispatch();
}

// Turns the exact time into the seconds shown: 3.5 gives 4, 2.5 gives 2 and 0.5 gives 0.
int Game::RoundClock(float seconds) {
    const double rounded = std::nearbyint(static_cast<double>(seconds));  // the default mode: halves to even
    // Converting a double outside the range of int is undefined behaviour, so the limits are
    // applied before the cast.
    if (rounded >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (rounded <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

// Advances the leaving gate first and the level clock second. The order matters, because the
// returns in between stop the clock but not the gate.
void Game::GameplayUpdater() {
    if (shouldSkipUpdater()) return;
    const float dt = engine::Time::deltaTime();
    gameplayTimer += dt;
    // The wait before the next patron may blink starts only after the level's opening period, and
    // it stops at exactly 0, which canNextPatronStartBlinking reads as open.
    if (gameplayTimer > leavingGateStartTime && timeUntilNextPatronAllowedToBlink > 0.0f) {
        timeUntilNextPatronAllowedToBlink -= dt;
        if (timeUntilNextPatronAllowedToBlink <= 0.0f) timeUntilNextPatronAllowedToBlink = 0.0f;
    }
    if (powerupManager) {
        const auto active = powerupManager->activePowerType();
        // These two powers hold the clock: levelTimeLeft keeps its value while gameplayTimer and
        // the gate above go on.
        if (active == PowerupConfigData::Type::TIMEFREEZE || active == PowerupConfigData::Type::DUSKO) return;
    }
    // An unpause adds this callback in any state, so it can run before play; the level time must
    // not be used up then.
    if (state != State::PLAYING) return;
    levelTimeLeft -= dt;
    const auto mode = gameMode();
    // The hunger display gets the exact time every frame, unlike the timer signal below, which
    // goes out once per whole second.
    if (mode == GameDefinitions::GameModes::BELLY_RUMBLE || mode == GameDefinitions::GameModes::EVENT_MODE)
        hungerChanged->Dispatch(levelTimeLeft);
    const int shown = RoundClock(levelTimeLeft);
    // With 60 shown, 59.6 still rounds to 60 and nothing is sent; 59.4 rounds to 59 and is
    // announced. A rise in the time is not announced here.
    if (shown < levelData->currentTime) {
        levelData->currentTime = shown;
        levelTimerUpdated->Dispatch(shown);
    }
    // The clock at or below 0 while playing is a time-out, whatever was shown before.
    if (levelData->currentTime <= 0 && state == State::PLAYING) {
        FailTimeOut();
        levelTimeLeft = 0.0f;
        // The callback removes itself while it is running, which the snapshot in Updater::Invoke
        // allows.
        updater.Remove(kGameplayUpdater);
    }
}

// Unlike a plain Add, this leaves an entry that is already there in its place in the order.
void Game::SubscribeGameplayUpdaterIfUnsubscribed() {
    if (!updater.Has(kGameplayUpdater)) updater.Add(kGameplayUpdater, [this] { GameplayUpdater(); });
}

// A pause both takes out the clock callback and sets the time scale to 0, which stops everything
// driven by scaled time. A second pause finds nothing to remove, and a second resume adds no
// second callback.
void Game::OnLevelTogglePause(bool pause) {
    if (pause) {
        updater.Remove(kGameplayUpdater);
        SwitchMatchStatus(MatchStatus::Pause);
        engine::Time::SetTimeScale(0.0f);
        isPaused = true;
    } else {
        SwitchMatchStatus(MatchStatus::Playing);
        engine::Time::SetTimeScale(1.0f);
        isPaused = false;
        SubscribeGameplayUpdaterIfUnsubscribed();
    }
}

// Only the clock and the gate stop during these two steps. Time scale and match status are
// untouched, so the rest of the level keeps moving; OnTutorialStepFinished puts the callback back
// for the same two steps.
void Game::OnTutorialStepStarted(TutorialStep step) {
    if (step == TutorialStep::TIMER_STEP_1 || step == TutorialStep::HUNGER_STEP_1) updater.Remove(kGameplayUpdater);
}

void Game::OnTutorialStepFinished(TutorialStep step) {
    if (step == TutorialStep::TIMER_STEP_1 || step == TutorialStep::HUNGER_STEP_1)
        SubscribeGameplayUpdaterIfUnsubscribed();
}

// A remaining time of exactly 0 is not skipped, a negative one is.
bool Game::shouldSkipUpdater() const { return levelTimeLeft < 0.0f || matchStatus != MatchStatus::Playing; }

GameDefinitions::GameModes Game::gameMode() const {
    // Before the level is built the mode reads as BASIC.
    return level ? level->gameMode : GameDefinitions::GameModes::BASIC;
}

// --- The patron-leaving gate ---

bool Game::canNextPatronStartBlinking() {
    // With no level the limit is 0, so no patron may blink.
    const int limit = level ? level->maxPatronsBlinking : 0;
    // Both the wait and a free place are needed. With a limit of 2, one patron blinking and the
    // wait at 0, the answer is yes; once the second blinks it is no. The small tolerance accepts a
    // wait that is almost 0.
    canNextPatronBlink = timeUntilNextPatronAllowedToBlink <= 0.001f && numPatronsBlinking < limit;
    return canNextPatronBlink;
}

// Starting to blink only takes up a place; the wait is set anew in decreaseBlinkingPatrons.
void Game::OnPatronStartedBlinking() { ++numPatronsBlinking; }

void Game::decreaseBlinkingPatrons() {
    // The count must not go below 0, or more patrons than the level's limit could blink at once.
    if (numPatronsBlinking <= 0) {
        engine::Debug::LogError("ERROR: number of blinking patrons less than 0!");
        return;
    }
    --numPatronsBlinking;
    // A freed place opens only after a new random wait. With a limit of 2, going from 2 to 1
    // starts the wait, while going from 3 to 2 frees no place and leaves it as it is.
    if (level && numPatronsBlinking < level->maxPatronsBlinking)
        timeUntilNextPatronAllowedToBlink = Uniform(level->patronTimeBetweenDisappearances);
}

void Game::OnPatronLeft(const std::shared_ptr<Patron>& patron) {
    // In FIRST_TO_FINISH any departure breaks the objective, the last one too:
    // that failure comes first and so wins over the all-left end.
    if (gameMode() == GameDefinitions::GameModes::FIRST_TO_FINISH) OnPatronLeftInFirstToFinishMode(patron);
    // The patron must be off the list before the test below, or the last departure would not end
    // the level.
    std::erase(allPatrons, patron.get());
    decreaseBlinkingPatrons();
    if (allPatrons.empty()) FinishLevelAllPatronsLeft();
}

// All callers within one fixed step get the same number, so they pick the same variation. The
// first call draws it, and the argument of later calls in that step is not looked at.
int Game::randomForThisFrame(int numberOfVariations) {
    if (frameCounter == lastRandomFrame) return lastRandom;
    // The upper bound is passed one higher so that the last variation can come up: 3 variations
    // give 1, 2 or 3.
    lastRandom = engine::Random::Range(1, numberOfVariations + 1);
    lastRandomFrame = frameCounter;
    return lastRandom;
}

// --- End animations ---

void Game::StartLevelEndAnimations(LevelEndCause cause) {
    levelEndCause = cause;
    // A win plays the full duration and any other ending half of it: 4 seconds become 2.
    levelEndAnimationTimer = cause == LevelEndCause::WIN ? levelEndAnimationDuration : levelEndAnimationDuration / 2;
    // From here OnUpdate calls ShowLevelEndAnimations each frame, which counts the timer down and
    // finishes the level once it is below 0.
    SwitchState(State::PLAYING_END_ANIMATIONS);
    levelEndAnimationsStarted->Dispatch();
}

void Game::ShowLevelEndAnimations() {
    levelEndAnimationTimer -= engine::Time::deltaTime();
    if (levelEndAnimationTimer < 0.0f) FinishLevelEndAnimations();
}

// Spreads the patrons' turns evenly over the end animation. Four patrons and 2 seconds give delays
// of 0, 0.5, 1 and 1.5, so the last one still turns before the end. An empty list returns early,
// as the interval divides by its size.
void Game::SetPatronTurnDelays() {
    if (allPatrons.empty()) return;
    const float interval = levelEndAnimationDuration / static_cast<float>(allPatrons.size());
    for (std::size_t i = 0; i < allPatrons.size(); ++i) allPatrons[i]->turnDelay = static_cast<float>(i) * interval;
}

// --- Sounds ---

void Game::PlayOn(const std::vector<std::string>& sound, bool music) {
    if (!soundManager) return;
    // New music replaces what plays on the music layer; other sounds go to the main layer and stop
    // nothing.
    if (music) soundManager->StopSoundLayer(SoundLayer::Music);
    soundManager->PlaySound(sound, music ? SoundLayer::Music : SoundLayer::Main, false);
}

void Game::StopMusicAndPlayGameMusic() {
    if (!soundManager) return;
    const auto table = CustomSoundMapping::Map();
    soundManager->StopSoundLayer(SoundLayer::Music);
    // Without a loaded sound table the default values of CustomSoundMapping supply the music.
    soundManager->PlaySound(table ? table->GameMusic : CustomSoundMapping{}.GameMusic, SoundLayer::Music, true);
}

}  // namespace Zintar

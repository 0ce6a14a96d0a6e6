/*
 * Runs the in-level HUD: score bar and stars, clock or hunger meter, power-up bar, summon button,
 * feed bar, objective banner and the popups opened during a level. Control comes in through
 * signals: Inject fetches them, OnStart subscribes, and each handler either changes widgets at
 * once or registers a named function with the updater, which OnUpdate runs every frame until the
 * function removes itself or a handler removes it. OnStart measures the power-up bar and picks
 * mode-dependent widgets, then OnLevelInitialized places the stars and sets the width that later
 * score changes scale. Popups follow one pattern: add the modal, then dispatch the signal that
 * carries its data. Scene references and injected services may be empty, so they are tested before
 * use.
 */
#include "levelflow/hud/LevelUI.h"

#include <cmath>
#include <cstdio>

#include "economy/items/ItemServices.h"
#include "foundation/scene/ObjectPool.h"
#include "foundation/scene/RectTransformExtensions.h"
#include "gameplay/config/LevelConfigData.h"
#include "gameplay/config/LevelConfigModel.h"
#include "gameplay/config/LevelData.h"
#include "gameplay/feeding/FeedBar.h"
#include "gameplay/patron/Patron.h"
#include "gameplay/powerups/Powerup.h"
#include "contracts/levelflow/LevelLoader.h"
#include "map/config/MapConfigModel.h"
#include "platform/engine/Application.h"
#include "platform/engine/BuildInfo.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "presentation/modality/AppModalHandle.h"
#include "presentation/sound/CustomSoundMapping.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

namespace {

// Keys of the per-frame functions held by the updater. Handlers remove a key before adding it
// again, so a repeated signal restarts the effect instead of running it twice in a frame.
// kSummonItem below is different: it is an item id passed to itemServices.
constexpr const char* kBannerWait = "ObjectiveBannerWait";
constexpr const char* kTimerBlinker = "TimerBlinker";
constexpr const char* kHungerBlinker = "HungerBlinker";
constexpr const char* kFrozenBlink = "FrozenClockBlink";
constexpr const char* kCoinRise = "CoinRise";
constexpr const char* kSummonItem = "SummonDusko";

using Mode = GameDefinitions::GameModes;
using PowerType = PowerupConfigData::Type;

// Gives the readable name used in the missing-icon log. The switch has no default, so a value
// outside the enum falls through to its number and still shows up in the log.
std::string TypeText(PowerType type) {
    switch (type) {
        case PowerType::NONE: return "NONE";
        case PowerType::INVISIBILITY: return "INVISIBILITY";
        case PowerType::PIBBO: return "PIBBO";
        case PowerType::PLUSHK: return "PLUSHK";
        case PowerType::TIMEFREEZE: return "TIMEFREEZE";
        case PowerType::PIZZA: return "PIZZA";
        case PowerType::DUSKO: return "DUSKO";
    }
    return std::to_string(static_cast<int>(type));
}

// These two modes show the hunger meter in place of the clock. OnStart uses the test to pick the
// frost overlay, and OnLevelTimerUpdated uses it to leave the clock alone.
bool HungerMode(Mode mode) { return mode == Mode::BELLY_RUMBLE || mode == Mode::EVENT_MODE; }

// Prefers the running level data, then the level definition, and falls back to BASIC when neither
// is set, so callers get a usable mode even before a level is loaded.
Mode CurrentMode() {
    auto* game = Game::game();
    if (game && game->levelData) return game->levelData->config.gameMode;
    if (game && game->level) return game->level->gameMode;
    return Mode::BASIC;
}

void SetActive(engine::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}
// For a reference to a component, this switches the whole scene object that owns it, not just the
// component.
template <class C>
void SetActive(const engine::Ref<C>& ref, bool active) {
    if (auto* c = ref.Get()) c->sceneObject().SetActive(active);
}
// As a non-template this overload wins for references that already hold a scene object, so they do
// not go through the component version above.
void SetActive(const engine::Ref<engine::SceneObject>& ref, bool active) { SetActive(ref.Get(), active); }

// Returns null both for a missing object and for one without a RectTransform, which lets callers
// cover both cases with one test.
engine::RectTransform* RectOf(engine::SceneObject* object) {
    return object ? object->GetComponent<engine::RectTransform>() : nullptr;
}
template <class C>
engine::RectTransform* RectOf(const engine::Ref<C>& ref) {
    auto* c = ref.Get();
    return c ? RectOf(&c->sceneObject()) : nullptr;
}

void SetAlpha(engine::Color& color, float alpha) { color.a = alpha; }

// Ends at scale 1 whatever the scale was before. Both assignments happen in the same call, so no
// frame is drawn between them by this code.
void ScaleZeroAndBack(engine::SceneObject* object) {
    if (!object) return;
    object->transform().SetLocalScale({0, 0, 0});
    object->transform().SetLocalScale({1, 1, 1});
}

}  // namespace

// The base class is injected first. Anything requested here may still be null afterwards, which is
// why each handler tests a service or signal before using it.
void LevelUI::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(soundManager);
    in.Into(modalityManager);
    in.Into(itemServices);
    in.Into(objectPool);
    in.Into(mapConfigModel);
    in.Into(levelConfigModel);
    in.Into(analytics);
    in.Into(setupTutorialInLevel);
    in.Into(levelInitialized);
    in.Into(briefingStarted);
    in.Into(objectiveSlideInFinished);
    in.Into(gameplayStarted);
    in.Into(scoreChanged);
    in.Into(starEarned);
    in.Into(levelTimerUpdated);
    in.Into(hungerChange);
    in.Into(angryPatronsNewCount);
    in.Into(powerUpStarted);
    in.Into(powerUpTimerUpdated);
    in.Into(powerupBlink);
    in.Into(powerUpFinished);
    in.Into(duskoDanceUpdate);
    in.Into(duskoDanceEnded);
    in.Into(feedingStarted);
    in.Into(feedingEnded);
    in.Into(levelDropSoftCurrency);
    in.Into(tutorialStepStarted);
    in.Into(tutorialStepFinished);
    in.Into(levelEndAnimationsStarted);
    in.Into(levelWon);
    in.Into(levelFailed);
    in.Into(reviveStart);
    in.Into(reviveFailed);
    in.Into(reviveSuccess);
    in.Into(showEndScreen);
    in.Into(pausePanelModalOpen);
    in.Into(quitAppModalOpen);
    in.Into(outroIn);
    in.Into(modelSyncCompletedSignal);
    in.Into(pausePanelModalStarted);
    in.Into(levelTogglePause);
    in.Into(reviveModalStarted);
    in.Into(endScreenModalStarted);
    in.Into(quitAppModalStarted);
    in.Into(duskoPowerupPicked);
    in.Into(modalMysteryBoxRewardStarted);
}

// Passes the scene references through the clone map so that a copied view refers to the copy's own
// objects. A new reference member has to be added here as well, or the copy would keep the
// source's object.
void LevelUI::RemapReferences(const engine::CloneMap& map) {
    GameView::RemapReferences(map);
    map.Remap(objectiveMsgAnimator);
    map.Remap(objectiveMsgText1);
    map.Remap(objectiveMsgText2);
    map.Remap(objectiveMsgIcon1);
    map.Remap(objectiveMsgIcon2);
    map.Remap(scoreText);
    map.Remap(scoreCounter);
    map.Remap(scoreCounterIco);
    map.Remap(scoreBarFill);
    map.Remap(scoreBarBg);
    map.Remap(scoreBarStars);
    map.Remap(scoreBarAnimator);
    // This list is filled at run time by OnLevelInitialized, so it is empty when the view is
    // cloned before that.
    for (auto& star : stars) map.Remap(star);
    map.Remap(levelTimer);
    map.Remap(timerCounter);
    map.Remap(clockFrozen);
    map.Remap(cheatBar);
    map.Remap(cheatBarSliderPointer);
    map.Remap(cheatBarFace);
    map.Remap(cheatBarFrozen);
    map.Remap(angryCounter);
    map.Remap(angryCounterText);
    map.Remap(angermanagmentBar);
    map.Remap(powerUpBarFill);
    map.Remap(powerUpBarIcon);
    map.Remap(powerupBar);
    map.Remap(distractButton);
    map.Remap(duskoButton);
    map.Remap(vossaButton);
    map.Remap(duskoDark);
    map.Remap(vossaDark);
    map.Remap(powerUpCounter);
    map.Remap(powerUpButton);
    map.Remap(dropSoftCurrency);
    map.Remap(dropSoftCurrencyText);
    map.Remap(dropSoftCurrencyIcon);
    map.Remap(failCauseText);
    map.Remap(feedBar);
    map.Remap(pauseButton);
    map.Remap(outroImage);
    map.Remap(winDebugButton);
    map.Remap(loseDebugButton);
    map.Remap(sammonImageForFill);
    map.Remap(frozenMeterVisual);
    map.Remap(blinkingBackGround);
}

// The table is a function-local static: it is built on the first call, starting from a copy of the
// base class's entries, and is then shared by all instances. The string is the key under which a
// handler is found, so renaming a method does not change it.
const engine::MessageTable* LevelUI::Messages() const {
    static const engine::MessageTable table = engine::MessageTable(GameView::Messages())
                                                  .Add("OnClickHandlerPause", &LevelUI::OnClickHandlerPause)
                                                  .Add("OnClickHandlerPowerUp", &LevelUI::OnClickHandlerPowerUp)
                                                  .Add("OnClickOutro", &LevelUI::OnClickOutro)
                                                  .Add("ShowMysteryScreen", &LevelUI::ShowMysteryScreen)
                                                  .Add("OnClickHandlerWin", &LevelUI::OnClickHandlerWin)
                                                  .Add("OnClickHandlerLose", &LevelUI::OnClickHandlerLose);
    return &table;
}

// --- Creation and start ---

void LevelUI::OnCreate() {
    GameView::OnCreate();
    if (itemServices) itemServices->Init();
}

// Only the tutorial set-up signal is taken this early. The others wait for OnStart, which means
// OnSetupTutorialInLevel can run before the rest of the HUD is listening.
void LevelUI::AddListeners() {
    if (setupTutorialInLevel) setupTutorialInLevel->AddListener(this, &LevelUI::OnSetupTutorialInLevel);
}

// Prepares the widgets first and subscribes last, so no signal subscribed here can arrive while
// the bar width or the frost overlay is still unset.
void LevelUI::OnStart() {
    GameView::OnStart();
    if (objectPool) {
        // Map popups leave the pool before the level's popups enter it. The IsInPool test below
        // keeps a later level start from adding the same path twice.
        for (const auto& path : GameDefinitions::modalityPopupsForPoolMap) objectPool->RemoveFromPool(path);
        // Only templates the content has: a missing one would be an error line per level.
        for (const auto& path : GameDefinitions::modalityPopupsForPoolLevel)
            if (!objectPool->IsInPool(path) && objectPool->HasTemplate(path)) objectPool->AddToPool(path, 1);
    }
    // A placeholder until OnLevelInitialized writes the real number of meals eaten.
    if (auto* t = scoreText.Get()) t->text = "0";
    const Mode mode = CurrentMode();
    // Event mode has no score bar. The fill's parent is switched off rather than the fill, so
    // whatever else sits under that parent disappears with it.
    if (mode == Mode::EVENT_MODE)
        if (auto* fill = scoreBarFill.Get())
            if (auto* parent = fill->sceneObject().transform().parent()) parent->sceneObject().SetActive(false);
    // Decides once which overlay the time-freeze power-up shows: the one on the hunger meter or
    // the one on the clock. The start, blink and finish handlers then work without asking for the
    // mode.
    frozenMeterVisual = HungerMode(mode) ? cheatBarFrozen : clockFrozen;
    updater.Add("Empty", [] {});
    auto* game = Game::game();
    // The level with id "1" is played without a pause button.
    if (game && game->level && game->level->id == "1") SetActive(pauseButton, false);
    // The HUD offers the friend who is not the selected cheater: with DUSKO selected, the vossa
    // button and its dark layer are shown, otherwise the dusko pair. The image that fills during
    // the dance has to follow the same choice.
    duskoIsSelected = GameDefinitions::selectedCheater() == GameDefinitions::Cheaters::DUSKO;
    SetActive(duskoButton, !duskoIsSelected);
    SetActive(duskoDark, !duskoIsSelected);
    SetActive(vossaButton, duskoIsSelected);
    SetActive(vossaDark, duskoIsSelected);
    sammonImageForFill = duskoIsSelected ? vossaButton : duskoButton;
    // Must be read while the fill still has its designed width. ResetPowerUpBar and
    // OnPowerUpTimerUpdated write that width later and use this value as their 100 percent.
    if (auto* rect = RectOf(powerUpBarFill)) powerUpFillFullWidth = RectTransformExtensions::GetWidth(*rect);
    if (!engine::BuildInfo::isDebugBuild()) {
        SetActive(winDebugButton, false);
        SetActive(loseDebugButton, false);
    }
    // Guards against a second start subscribing the same handlers again. RemoveListeners clears
    // the flag, after which a new start may subscribe afresh.
    if (sceneListeners_) return;
    sceneListeners_ = true;
    if (levelInitialized) levelInitialized->AddListener(this, &LevelUI::OnLevelInitialized);
    if (briefingStarted) briefingStarted->AddListener(this, &LevelUI::OnBriefingStarted);
    if (objectiveSlideInFinished) objectiveSlideInFinished->AddListener(this, &LevelUI::OnObjectiveSlideInFinished);
    if (gameplayStarted) gameplayStarted->AddListener(this, &LevelUI::OnGameplayStarted);
    if (scoreChanged) scoreChanged->AddListener(this, &LevelUI::OnScoreChanged);
    if (starEarned) starEarned->AddListener(this, &LevelUI::OnStarEarned);
    if (levelTimerUpdated) levelTimerUpdated->AddListener(this, &LevelUI::OnLevelTimerUpdated);
    if (hungerChange) hungerChange->AddListener(this, &LevelUI::OnHungerChanged);
    if (angryPatronsNewCount) angryPatronsNewCount->AddListener(this, &LevelUI::OnAngryPatronsNewCount);
    if (powerUpStarted) powerUpStarted->AddListener(this, &LevelUI::OnPowerUpStarted);
    if (powerUpTimerUpdated) powerUpTimerUpdated->AddListener(this, &LevelUI::OnPowerUpTimerUpdated);
    if (powerupBlink) powerupBlink->AddListener(this, &LevelUI::OnPowerUpBlink);
    if (powerUpFinished) powerUpFinished->AddListener(this, &LevelUI::OnPowerUpFinished);
    if (duskoDanceUpdate) duskoDanceUpdate->AddListener(this, &LevelUI::OnDuskoDanceUpdate);
    if (duskoDanceEnded) duskoDanceEnded->AddListener(this, &LevelUI::OnDuskoDanceEnded);
    if (feedingStarted) feedingStarted->AddListener(this, &LevelUI::OnFeedingStarted);
    if (feedingEnded) feedingEnded->AddListener(this, &LevelUI::OnFeedingEnded);
    if (levelDropSoftCurrency) levelDropSoftCurrency->AddListener(this, &LevelUI::OnLevelDropSoftCurrency);
    if (tutorialStepStarted) tutorialStepStarted->AddListener(this, &LevelUI::OnTutorialStepStarted);
    if (tutorialStepFinished) tutorialStepFinished->AddListener(this, &LevelUI::OnTutorialStepFinished);
    if (levelEndAnimationsStarted)
        levelEndAnimationsStarted->AddListener(this, &LevelUI::OnLevelEndAnimationsStarted);
    if (levelWon) levelWon->AddListener(this, &LevelUI::OnLevelWon);
    if (levelFailed) levelFailed->AddListener(this, &LevelUI::OnLevelFailed);
    if (reviveStart) reviveStart->AddListener(this, &LevelUI::OnReviveStart);
    if (reviveSuccess) reviveSuccess->AddListener(this, &LevelUI::OnReviveSuccess);
    if (showEndScreen) showEndScreen->AddListener(this, &LevelUI::OnShowEndScreen);
    if (pausePanelModalOpen) pausePanelModalOpen->AddListener(this, &LevelUI::OpenPausePopup);
    if (quitAppModalOpen) quitAppModalOpen->AddListener(this, &LevelUI::OnQuitAppModalOpen);
    if (outroIn) outroIn->AddListener(this, &LevelUI::OnOutroIn);
    if (modelSyncCompletedSignal) modelSyncCompletedSignal->AddListener(this, &LevelUI::OnModelSyncCompleted);
}

// Mirrors AddListeners and OnStart. The tutorial signal is released in any case, the others only
// if OnStart got as far as subscribing. A signal added to OnStart needs its matching line here, or
// it would keep calling a view that has let go.
void LevelUI::RemoveListeners() {
    if (setupTutorialInLevel) setupTutorialInLevel->RemoveListener(this, &LevelUI::OnSetupTutorialInLevel);
    if (!sceneListeners_) return;
    sceneListeners_ = false;
    if (levelInitialized) levelInitialized->RemoveListener(this, &LevelUI::OnLevelInitialized);
    if (briefingStarted) briefingStarted->RemoveListener(this, &LevelUI::OnBriefingStarted);
    if (objectiveSlideInFinished) objectiveSlideInFinished->RemoveListener(this, &LevelUI::OnObjectiveSlideInFinished);
    if (gameplayStarted) gameplayStarted->RemoveListener(this, &LevelUI::OnGameplayStarted);
    if (scoreChanged) scoreChanged->RemoveListener(this, &LevelUI::OnScoreChanged);
    if (starEarned) starEarned->RemoveListener(this, &LevelUI::OnStarEarned);
    if (levelTimerUpdated) levelTimerUpdated->RemoveListener(this, &LevelUI::OnLevelTimerUpdated);
    if (hungerChange) hungerChange->RemoveListener(this, &LevelUI::OnHungerChanged);
    if (angryPatronsNewCount) angryPatronsNewCount->RemoveListener(this, &LevelUI::OnAngryPatronsNewCount);
    if (powerUpStarted) powerUpStarted->RemoveListener(this, &LevelUI::OnPowerUpStarted);
    if (powerUpTimerUpdated) powerUpTimerUpdated->RemoveListener(this, &LevelUI::OnPowerUpTimerUpdated);
    if (powerupBlink) powerupBlink->RemoveListener(this, &LevelUI::OnPowerUpBlink);
    if (powerUpFinished) powerUpFinished->RemoveListener(this, &LevelUI::OnPowerUpFinished);
    if (duskoDanceUpdate) duskoDanceUpdate->RemoveListener(this, &LevelUI::OnDuskoDanceUpdate);
    if (duskoDanceEnded) duskoDanceEnded->RemoveListener(this, &LevelUI::OnDuskoDanceEnded);
    if (feedingStarted) feedingStarted->RemoveListener(this, &LevelUI::OnFeedingStarted);
    if (feedingEnded) feedingEnded->RemoveListener(this, &LevelUI::OnFeedingEnded);
    if (levelDropSoftCurrency) levelDropSoftCurrency->RemoveListener(this, &LevelUI::OnLevelDropSoftCurrency);
    if (tutorialStepStarted) tutorialStepStarted->RemoveListener(this, &LevelUI::OnTutorialStepStarted);
    if (tutorialStepFinished) tutorialStepFinished->RemoveListener(this, &LevelUI::OnTutorialStepFinished);
    if (levelEndAnimationsStarted)
        levelEndAnimationsStarted->RemoveListener(this, &LevelUI::OnLevelEndAnimationsStarted);
    if (levelWon) levelWon->RemoveListener(this, &LevelUI::OnLevelWon);
    if (levelFailed) levelFailed->RemoveListener(this, &LevelUI::OnLevelFailed);
    if (reviveStart) reviveStart->RemoveListener(this, &LevelUI::OnReviveStart);
    if (reviveSuccess) reviveSuccess->RemoveListener(this, &LevelUI::OnReviveSuccess);
    if (showEndScreen) showEndScreen->RemoveListener(this, &LevelUI::OnShowEndScreen);
    if (pausePanelModalOpen) pausePanelModalOpen->RemoveListener(this, &LevelUI::OpenPausePopup);
    if (quitAppModalOpen) quitAppModalOpen->RemoveListener(this, &LevelUI::OnQuitAppModalOpen);
    if (outroIn) outroIn->RemoveListener(this, &LevelUI::OnOutroIn);
    if (modelSyncCompletedSignal) modelSyncCompletedSignal->RemoveListener(this, &LevelUI::OnModelSyncCompleted);
}

void LevelUI::OnUpdate() {
    // Delivers the refusal recorded by OnReviveStart, one update later, so that reviveFailed is
    // not dispatched from inside the reviveStart dispatch. The flag is cleared first: if a
    // listener asks for another revive at once, its new request is kept.
    if (declineRevive_) {
        declineRevive_ = false;
        if (reviveFailed) reviveFailed->Dispatch(declinedReason_);
    }
    // Runs the registered per-frame functions: the banner countdown, the two warning blinkers, the
    // frost blink and the coin rise.
    updater.Invoke();
}

// --- Tutorial set-up and level initialisation ---

void LevelUI::OnSetupTutorialInLevel(const std::shared_ptr<LevelConfigData>& config) {
    if (!config) return;
    // ANGER and MAIN tutorials begin with the pause button locked; OnGameplayStarted unlocks it.
    if (config->tutorialType == TutorialLevelType::ANGER) SetPauseButtonInteractable(false);
    if (config->tutorialType == TutorialLevelType::MAIN) {
        SetActive(timerCounter, false);
        SetActive(scoreCounter, false);
        SetPauseButtonInteractable(false);
    }
    // Here a is this level's position on the Default map, or -1 if it is not listed, and b is the
    // position of the first SUMMON_DUSKO tutorial, or 0 if there is none. With the tutorial at 5,
    // a level at 7 gives true and one at 3 gives false. An unlisted level gives false in either
    // case, since -1 is below 0.
    int a = -1, b = 0;
    if (mapConfigModel) {
        if (const auto map = mapConfigModel->GetMapConfigById("Default")) {
            const auto& names = map->levelNames;
            const auto it = std::find(names.begin(), names.end(), config->id);
            if (it != names.end()) a = static_cast<int>(it - names.begin());
            for (std::size_t i = 0; i < names.size(); ++i) {
                const auto* row = levelConfigModel ? levelConfigModel->GetLevelConfigById(names[i]) : nullptr;
                if (row && row->tutorialType == TutorialLevelType::SUMMON_DUSKO) {
                    b = static_cast<int>(i);
                    break;
                }
            }
        }
    }
    // Hides the button during set-up. The flag stored next is what OnGameplayStarted uses to bring
    // it back.
    ShowSummonButton(false);
    summonDuskoAlreadyIntroduced = a >= b;
}

// Resets the HUD for a level: counters and bars first, then the banner texts and the mode's own
// meter, and last the star markers, which are placed just once per view.
void LevelUI::OnLevelInitialized(const std::shared_ptr<LevelData>& data) {
    auto* game = Game::game();
    // Patrons are compared by address, so a pointer kept from an earlier level could match a new
    // patron by chance. Clearing it makes the first feeding count as a change of patron.
    oldPatron = nullptr;
    if (auto* t = scoreText.Get()) t->text = std::to_string(game ? game->mealsEaten : 0);
    SetScoreFillWidth(0);
    if (data) {
        powerUpTime = data->powerUpTime;
        delayBeforeAnimOutObjectiveMsg = data->delayBeforeAnimOutObjectiveMsg;
        // The controller's first LevelTimerUpdated comes while it starts, which may be before this HUD
        // started in the same frame: the clock takes the level's time here, so it never starts blank.
        OnLevelTimerUpdated(data->currentTime);
    }
    // Has to follow the assignment of powerUpTime above, because the reset copies that value into
    // both running times.
    ResetPowerUpBar();
    SetActive(failCauseText, false);

    const Mode mode = CurrentMode();
    // The game's own level is preferred; the config inside the data serves when there is none. The
    // raw pointer is used only within this call.
    const LevelConfigData* level = game && game->level ? game->level.get() : (data ? &data->config : nullptr);
    const bool mainTutorial = level && level->tutorialType == TutorialLevelType::MAIN;
    // BASIC shows one objective and the other modes show two, hence the banner is 210 high or 335
    // high, and the second text and icon are switched to match.
    if (auto* banner = objectiveMsgAnimator.Get())
        if (auto* rect = RectOf(&banner->sceneObject()))
            RectTransformExtensions::SetHeight(*rect, mode == Mode::BASIC ? 210.0f : 335.0f);
    SetActive(objectiveMsgText2, mode != Mode::BASIC);
    SetActive(objectiveMsgIcon2, mode != Mode::BASIC);
    if (auto* t = objectiveMsgText1.Get()) t->text = "Get at least a B!";
    // The main tutorial has a fixed text. Otherwise the text is looked up by mode, and a mode
    // without an entry leaves the line empty.
    if (auto* t = objectiveMsgText2.Get()) {
        const auto& objectives = GameDefinitions::objectives();
        const auto it = objectives.find(mode);
        t->text = mainTutorial ? "Get an A+ !" : (it != objectives.end() ? it->second : std::string());
    }
    auto icon2 = [this](const std::shared_ptr<engine::Sprite>& sprite) {
        if (auto* i = objectiveMsgIcon2.Get()) i->sprite = sprite;
    };
    const int patrons = level ? static_cast<int>(level->patrons.size()) : 0;
    // Picks the icons and switches on the meter a mode needs. In FIRST_TO_FINISH the icon beside
    // the score changes too, and the two hunger modes swap the clock for the hunger meter.
    switch (mode) {
        case Mode::BASIC:
            if (auto* i = objectiveMsgIcon1.Get()) i->sprite = mainTutorial ? objectiveIconBasicTut : objectiveIconBasic;
            break;
        case Mode::ANGER_MANAGEMENT:
            icon2(objectiveIconAngerManagement);
            SetActive(angermanagmentBar, true);
            break;
        case Mode::FIRST_TO_FINISH:
            icon2(objectiveIconFirstToFinish);
            if (auto* i = scoreCounterIco.Get()) i->sprite = objectiveIconFirstToFinish;
            break;
        case Mode::NOWHERE_TO_RUN: icon2(objectiveIconModeNowhereToRun); break;
        case Mode::BELLY_RUMBLE:
            icon2(GameDefinitions::selectedCheater() == GameDefinitions::Cheaters::DUSKO ? objectiveIconBellyRumbleDusko
                                                                                         : objectiveIconBellyRumbleVossa);
            SetActive(timerCounter, false);
            SetActive(cheatBar, true);
            break;
        case Mode::RIOT:
            icon2(objectiveIconRiot);
            SetActive(angryCounter, true);
            // Same "angry/total" form as OnAngryPatronsNewCount writes later; with 12 patrons it
            // starts as "0/12".
            if (auto* t = angryCounterText.Get()) t->text = "0/" + std::to_string(patrons);
            break;
        case Mode::EVENT_MODE:
            icon2(objectiveIconModeNowhereToRun);
            SetActive(timerCounter, false);
            SetActive(cheatBar, true);
            break;
    }

    // The markers are moved relative to where they stand, so a second pass would shift them again
    // and list them twice. Without data the flag stays false and a later call can still place
    // them.
    if (starsOnProgressBarInitialized || !data) return;
    auto* bgRect = RectOf(scoreBarBg);
    const float bgWidth = bgRect ? RectTransformExtensions::GetWidth(*bgRect) : 0.0f;
    // The usable span is the background less 7.2 percent. A background of 500 gives 464, and with
    // a maxScore of 20 a star at 10 points moves 464 / 20 * 10 = 232 to the right.
    const float w = bgWidth - 0.072f * bgWidth;
    const auto& points = data->pointsUntilNextStar;
    if (auto* parent = scoreBarStars.Get()) {
        const int count = parent->transform().childCount();
        for (int i = 0; i < count; ++i) {
            auto& child = parent->transform().GetChild(i)->sceneObject();
            float v = i < static_cast<int>(points.size()) ? static_cast<float>(points[i]) : 0.0f;
            // A last marker without points of its own goes one point past the marker before it.
            // With points of 5, 10 and 0 on three markers, the last is placed as if it needed 11.
            if (i == count - 1 && v == 0 && i > 0 && i - 1 < static_cast<int>(points.size()))
                v = static_cast<float>(points[i - 1] + 1);
            auto position = child.transform().localPosition();
            // With a maxScore of zero there is no scale to divide by, so the marker keeps its
            // position.
            if (data->maxScore != 0) position.x += w / static_cast<float>(data->maxScore) * v;
            child.transform().SetLocalPosition(position);
            // Stored in child order. OnStarEarned relies on this when it turns a star number into
            // an index.
            stars.emplace_back(&child);
        }
    }
    starsOnProgressBarInitialized = true;
    // The full fill is 15 shorter than the span used for the stars: 449 in the example of a 500
    // wide background. OnScoreChanged multiplies this width.
    scoreBarWidth = w - 15;
}

// --- Briefing banner ---

void LevelUI::OnBriefingStarted() {
    // Starts the round with an empty bar and with each star's inner image at full size. That first
    // child is the one whose sprite OnStarEarned swaps, and a marker without children is skipped.
    SetScoreFillWidth(0);
    for (auto& star : stars) {
        auto* marker = star.Get();
        if (!marker || marker->transform().childCount() == 0) continue;
        marker->transform().GetChild(0)->SetLocalScale({1, 1, 1});
    }
    if (auto* a = objectiveMsgAnimator.Get()) a->SetTrigger("AnimationIn");
    PlayOnMain(&CustomSoundMapping::ObjectiveAppear);
}

// Starts the time the banner stays on screen, once its slide-in is over.
void LevelUI::OnObjectiveSlideInFinished() {
    updater.Remove(kBannerWait);
    updater.Add(kBannerWait, [this] { ObjectiveBannerWait(); });
}

// Counts the field itself down, so the delay is used up here and is refilled by
// OnLevelInitialized. At 60 frames a second, a delay of 2 lasts about 120 calls; a delay of zero
// or less closes the banner on the first call.
void LevelUI::ObjectiveBannerWait() {
    delayBeforeAnimOutObjectiveMsg -= engine::Time::deltaTime();
    if (delayBeforeAnimOutObjectiveMsg > 0) return;
    updater.Remove(kBannerWait);
    if (auto* a = objectiveMsgAnimator.Get()) a->SetTrigger("AnimationOut");
    PlayOnMain(&CustomSoundMapping::ObjectiveClose);
}

// --- Score, timer and hunger ---

void LevelUI::OnGameplayStarted() {
    RefreshSummonButton();
    ShowSummonButton(pcounter > 0);
    ShowSummonButton(summonDuskoAlreadyIntroduced);
    // Ends the lock that the ANGER and MAIN tutorials put on the pause button during set-up.
    SetPauseButtonInteractable(true);
}

// Both the number and the fill come from mealsEaten, not from the first argument. With a bar width
// of 449, 5 meals out of a maximum of 20 give 112.25. A maximum of zero updates the text but
// leaves the fill as it is.
void LevelUI::OnScoreChanged(int, int maximum) {
    auto* game = Game::game();
    const int meals = game ? game->mealsEaten : 0;
    if (auto* t = scoreText.Get()) t->text = std::to_string(meals);
    if (maximum != 0) SetScoreFillWidth(scoreBarWidth * static_cast<float>(meals) / static_cast<float>(maximum));
}

void LevelUI::OnStarEarned() {
    PlayOnMain(&CustomSoundMapping::StarFeedBar1);
    // The earned star's marker lights, so the bar shows what the sound says.
    auto* game = Game::game();
    // currentStarIndex counts from one here, so the first star lights stars[0]. It must already
    // include the new star when the signal is sent. Without level data the index is -1 and just
    // the sound is played.
    const int index = game && game->levelData ? game->levelData->currentStarIndex - 1 : -1;
    if (!starMarkerLit || index < 0 || index >= static_cast<int>(stars.size())) return;
    auto* marker = stars[static_cast<std::size_t>(index)].Get();
    if (!marker || marker->transform().childCount() == 0) return;
    if (auto* image = marker->transform().GetChild(0)->sceneObject().GetComponent<engine::Image>())
        image->sprite = starMarkerLit;
}

// Takes whole seconds. From 5 downwards the clock blinks and the warning sound plays on each
// update. The blinker is taken out and put back each time, but its phase lives in members, so the
// rhythm carries on.
void LevelUI::OnLevelTimerUpdated(int t) {
    timeIsZERO = t == 0;
    lastSec = t < 6;
    // The length of one colour phase. Blink raises numberOfBlinks as it goes, and the faster pace
    // takes effect when this is recomputed on the next update.
    fadeTime = fadeInSpeed / numberOfBlinks;
    // In the hunger modes the clock is hidden and the hunger meter does the warning, so neither
    // the blinker nor the text is touched.
    if (HungerMode(CurrentMode())) return;
    updater.Remove(kTimerBlinker);
    if (lastSec) {
        updater.Add(kTimerBlinker, [this] { TimerBlinker(); });
        PlayOnMain(&CustomSoundMapping::LevelTimerWarning);
    }
    if (auto* game = Game::game()) game->remainingTimeUntilEndLevel = t;
    if (auto* text = levelTimer.Get()) text->text = TimerText(t);
}

// Minutes are not split into hours: 125 gives "02:05" and 6000 gives "100:00". The buffer is large
// enough for any int.
std::string LevelUI::TimerText(int seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", seconds / 60, seconds % 60);
    return buffer;
}

// Turns the hunger value into a share of the level's total time, which places the pointer, picks
// the face and starts or stops the warning. A total of zero counts as an empty meter.
void LevelUI::OnHungerChanged(float h) {
    auto* game = Game::game();
    const float total = game ? game->levelTotalTime : 0.0f;
    cheatBarPercent = total != 0 ? h / total : 0.0f;
    if (auto* pointer = cheatBarSliderPointer.Get()) {
        sliderPointerPos = pointer->transform().localPosition();
        // The lower end is clamped, so a negative share rests at the minimum. With a minimum of
        // -100 and a range of 200, a share of 0.25 puts the pointer at -50.
        sliderPointerPos.x = std::max(cheatBarSliderMinValue + cheatBarPercent * cheatBarSliderRange, cheatBarSliderMinValue);
        pointer->transform().SetLocalPosition(sliderPointerPos);
    }
    // Splits the meter into three faces. Dividing by 33.4 keeps a full meter in the top one: 100 /
    // 33.4 is 2.99 and is cut to 2, while 50 percent gives 1 and 33 percent gives 0.
    cheatBarImageIndex = static_cast<int>(static_cast<double>(cheatBarPercent * 100.0f) / 33.4);
    // The sprite is assigned only when the meter crosses into another third, although this handler
    // runs for each hunger change.
    if (cheatBarImageIndex != currentCheatBarImageIndex) {
        currentCheatBarImageIndex = cheatBarImageIndex;
        if (auto* face = cheatBarFace.Get())
            if (cheatBarImageIndex >= 0 && cheatBarImageIndex < static_cast<int>(CheatBarFaces.size()))
                face->sprite = CheatBarFaces[cheatBarImageIndex];
    }
    timeIsZERO = h <= 0;
    lastSec = cheatBarImageIndex == 0;
    fadeTime = fadeInSpeed / numberOfBlinks;
    // In the lowest third the blinker is set up again on each change. Above it, the panel gets its
    // own colour back here, because the removed blinker might have stopped on red.
    updater.Remove(kHungerBlinker);
    if (cheatBarImageIndex == 0)
        updater.Add(kHungerBlinker, [this] { HungerBlinker(); });
    else if (auto* image = blinkingBackGround.Get())
        image->color = blue;
}

// Both blinkers share one set of members for image, phase and speed. That works as long as one
// runs at a time, and the mode test in OnLevelTimerUpdated keeps the clock's blinker out of the
// hunger modes.
void LevelUI::TimerBlinker() { Blink(timerCounter.Get(), false); }
void LevelUI::HungerBlinker() { Blink(cheatBar.Get(), true); }

// One frame of the warning: red for one fadeTime, the panel's own colour for the next, then a new
// cycle. With a fadeTime of 0.5 and the clock running at 1.45 times real time, a cycle takes about
// 0.69 seconds.
void LevelUI::Blink(engine::SceneObject* panel, bool hunger) {
    // The first frame looks up the panel's image and remembers its colour. This must happen before
    // red is applied, since that colour is what is restored later.
    if (!blinkingBackGround.Get()) {
        blinkingBackGround = panel ? panel->GetComponent<engine::Image>() : nullptr;
        if (auto* image = blinkingBackGround.Get()) blue = image->color;
    }
    auto* image = blinkingBackGround.Get();
    auto* game = Game::game();
    const bool playing = game && game->state == Game::State::PLAYING;
    if (playing) {
        const float dt = engine::Time::deltaTime();
        if (hunger) timeBetweenGear += dt;
        timePass += dt * 1.45f;
        if (timePass < fadeTime) {
            if (image) image->color = engine::Color(1, 0, 0, 1);
        } else if (timePass < 2 * fadeTime) {
            if (image) image->color = blue;
        } else {
            timePass = 0;
            // The clock counts each finished cycle. The hunger meter counts at most one per
            // second, and stops once the count has passed maxGear, so its blinking quickens more
            // slowly and up to a limit.
            if (!hunger) {
                ++s;
            } else if (timeBetweenGear > 1 && s <= maxGear) {
                ++s;
                timeBetweenGear = 0;
            }
            // Starting at 2, the rate first rises after two counted cycles, and then with each
            // further one: a count of 2 makes it 3, a count of 3 makes it 4.
            if (numberOfBlinks == static_cast<float>(s)) numberOfBlinks += 1;
        }
        // While the game is playing and time is left, the blinker stays registered. Reaching zero
        // or leaving PLAYING falls through to the clean-up.
        if (!timeIsZERO) return;
    }
    updater.Remove(hunger ? kHungerBlinker : kTimerBlinker);
    // The colour is restored before the image is forgotten. In the other order the next warning
    // could record red as the panel's own colour.
    if (image) image->color = blue;
    numberOfBlinks = 2;
    s = 0;
    blinkingBackGround = nullptr;
}

void LevelUI::OnAngryPatronsNewCount(int count) {
    auto* game = Game::game();
    const int patrons = game && game->level ? static_cast<int>(game->level->patrons.size()) : 0;
    if (auto* t = angryCounterText.Get()) t->text = std::to_string(count) + "/" + std::to_string(patrons);
}

// --- Power-up bar ---

void LevelUI::ResetPowerUpBar() {
    if (auto* fill = powerUpBarFill.Get()) {
        if (auto* parent = fill->sceneObject().transform().parent()) parent->sceneObject().SetActive(false);
        if (auto* rect = RectOf(&fill->sceneObject())) RectTransformExtensions::SetWidth(*rect, powerUpFillFullWidth);
    }
    currnetPowerUpTime = previusPowerUpTime = powerUpTime;
}

void LevelUI::OnPowerUpStarted(const std::shared_ptr<Powerup>& powerup) {
    if (!powerup) return;
    powerUpTime = powerup->duration;
    // The reset uses the duration just stored and also hides the bar, so showing it has to come
    // afterwards.
    ResetPowerUpBar();
    if (auto* fill = powerUpBarFill.Get())
        if (auto* parent = fill->sceneObject().transform().parent()) parent->sceneObject().SetActive(true);
    if (auto* bar = powerupBar.Get()) bar->transform().SetPosition({5000, 5000, 0});
    auto icon = [this](const std::shared_ptr<engine::Sprite>& sprite) {
        if (auto* i = powerUpBarIcon.Get()) i->sprite = sprite;
    };
    // Chooses the icon. TIMEFREEZE also turns on the frost overlay picked in OnStart and plays its
    // sound. A type without an icon is logged, and the previous sprite stays.
    switch (powerup->powerType) {
        case PowerType::INVISIBILITY: icon(powerupIcoInvisibiltySprite); break;
        case PowerType::PIBBO: icon(powerupIcoPibboSprite); break;
        case PowerType::PLUSHK: icon(powerupIcoPlushkSprite); break;
        case PowerType::PIZZA: icon(powerupIcoPizzaSprite); break;
        case PowerType::DUSKO: icon(powerupIcoDuskoSprite); break;
        case PowerType::TIMEFREEZE:
            icon(powerupIcoTimeFreezeSprite);
            SetActive(frozenMeterVisual, true);
            PlayOnMain(&CustomSoundMapping::FreezeTime);
            break;
        default: engine::Debug::LogError(std::string(missingPowerupIcon) + TypeText(powerup->powerType)); break;
    }
}

// Scales the fill by the share of time left: 3 of 10 seconds on a full width of 200 gives 60. A
// duration of zero is skipped, as it would divide by zero.
void LevelUI::OnPowerUpTimerUpdated(float duration, float left) {
    if (duration == 0) return;
    if (auto* rect = RectOf(powerUpBarFill))
        RectTransformExtensions::SetWidth(*rect, left / duration * powerUpFillFullWidth);
}

// Only the time freeze has an overlay to blink. The flag lets repeated signals pass without
// restarting the interval; OnPowerUpFinished clears it.
void LevelUI::OnPowerUpBlink(const std::shared_ptr<Powerup>& powerup) {
    if (!powerup || powerup->powerType != PowerType::TIMEFREEZE || isFrozenClockBlinking) return;
    isFrozenClockBlinking = true;
    blinkCurrentTime = blinkTime;
    updater.Remove(kFrozenBlink);
    updater.Add(kFrozenBlink, [this] { FrozenClockBlink(); });
}

// Flips the overlay's visibility each time blinkTime has run out, then begins a new interval.
void LevelUI::FrozenClockBlink() {
    blinkCurrentTime -= engine::Time::deltaTime();
    if (blinkCurrentTime >= 0) return;
    blinkCurrentTime = blinkTime;
    if (auto* visual = frozenMeterVisual.Get()) {
        auto& o = visual->sceneObject();
        o.SetActive(!o.activeSelf());
    }
}

// The bar is reset for any power-up, even a null one. For a time freeze the overlay is also forced
// off, because the blinking may end in either its visible or its hidden phase.
void LevelUI::OnPowerUpFinished(const std::shared_ptr<Powerup>& powerup) {
    ResetPowerUpBar();
    if (!powerup || powerup->powerType != PowerType::TIMEFREEZE) return;
    updater.Remove(kFrozenBlink);
    isFrozenClockBlinking = false;
    SetActive(frozenMeterVisual, false);
}

// --- Summon-friend button ---

void LevelUI::RefreshSummonButton() {
    pcounter = itemServices ? itemServices->GetQuantityForItem(kSummonItem) : 0;
    if (auto* counter = powerUpCounter.Get()) {
        counter->text = std::to_string(pcounter);
        ScaleZeroAndBack(&counter->sceneObject());
    }
    ScaleZeroAndBack(duskoDark.Get());
    ScaleZeroAndBack(vossaDark.Get());
    if (auto* i = duskoButton.Get()) ScaleZeroAndBack(&i->sceneObject());
    if (auto* i = vossaButton.Get()) ScaleZeroAndBack(&i->sceneObject());
}

// Refreshes the count, then shows the button only if asked to and the level number is above 1.
void LevelUI::ShowSummonButton(bool show) {
    RefreshSummonButton();
    auto* game = Game::game();
    int level = 0;
    if (game && game->level) {
        // std::stoi throws for an id that does not start with a number or is too large. Such a
        // level counts as 0, which keeps the button hidden.
        try {
            level = std::stoi(game->level->id);
        } catch (...) {
            level = 0;
        }
    }
    SetActive(distractButton, show && level > 1);
}

void LevelUI::OnDuskoDanceUpdate(float progress) {
    if (auto* image = sammonImageForFill.Get()) image->SetFillAmount(progress);
}

void LevelUI::OnDuskoDanceEnded() {
    // The refresh must come first: the argument pcounter > 0 is evaluated before ShowSummonButton
    // does its own refresh and would otherwise use the old stock.
    RefreshSummonButton();
    ShowSummonButton(pcounter > 0);
}

// Reads the stock again instead of trusting the number on display. The item is spent before the
// pick is announced, and with nothing in stock the click does nothing.
void LevelUI::OnClickHandlerPowerUp() {
    pcounter = itemServices ? itemServices->GetQuantityForItem(kSummonItem) : 0;
    if (pcounter <= 0) return;
    if (itemServices) itemServices->SpendSummonDusko();
    if (duskoPowerupPicked) duskoPowerupPicked->Dispatch();
}

// --- Feeding and coins ---

void LevelUI::OnFeedingStarted(const std::shared_ptr<Patron>& patron) {
    if (!patron) return;
    auto* bar = feedBar.Get();
    auto* look = bar ? bar->GetComponent<FeedBar>() : nullptr;
    if (look) look->SetColorBasedOnMoodAndModifiers(patron->data.mood);
    patron->SetEmoticonBasedOnMoodAndModifiers();
    SetActive(patron->patronStateHUD, true);
    if (bar)
        if (auto* icon = patron->emoticonIcon.Get()) RectTransformExtensions::PlaceOverWorld(*bar, icon->sceneObject().transform().position());
    if (look) {
        SetActive(look->x2Image, patron->config.doublePoints || patron->doublePointsRandomlyFactor);
        SetActive(look->halfScore, patron->halfPointsRandomlyFactor);
    }
    // A change of patron hides the bar first, so it comes back only if the new patron is not
    // blocking. The stored pointer is compared and not followed, so it may outlive the patron.
    if (patron.get() != oldPatron) {
        oldPatron = patron.get();
        SetFeedBarActive(false);
    }
    if (!patron->isBlocking()) SetFeedBarActive(true);
}

void LevelUI::OnFeedingEnded(const std::shared_ptr<Patron>& patron, bool completed) {
    if (patron && !patron->isBlocking()) {
        if (auto* bar = feedBar.Get())
            if (auto* look = bar->GetComponent<FeedBar>()) look->SetColorBasedOnMood(patron->data.mood);
        // In ANGER_MANAGEMENT an angry patron keeps the mood display after feeding; in the other
        // cases it is hidden.
        const bool keep = CurrentMode() == Mode::ANGER_MANAGEMENT && patron->data.mood == Mood::ANGRY;
        if (!keep) SetActive(patron->patronStateHUD, false);
    }
    // The pulse depends on completion alone, so it also plays when the patron is null or blocking.
    if (completed)
        if (auto* a = scoreBarAnimator.Get()) a->SetTrigger("Pulse");
}

// One coin display is shared by all drops. A new drop makes it opaque again after the last fade,
// moves it to the patron and restarts the rise, cutting off one still under way.
void LevelUI::OnLevelDropSoftCurrency(const std::shared_ptr<Patron>& patron, int coins) {
    if (auto* t = dropSoftCurrencyText.Get()) {
        t->text = "+" + std::to_string(coins);
        SetAlpha(t->color, 1);
    }
    if (auto* drop = dropSoftCurrency.Get(); drop && patron)
        drop->transform().SetPosition(patron->sceneObject().transform().position());
    if (auto* icon = dropSoftCurrencyIcon.Get()) SetAlpha(icon->color, 1);
    PlayOnMain(&CustomSoundMapping::CoinPops);
    updater.Remove(kCoinRise);
    updater.Add(kCoinRise, [this] { CoinRise(); });
}

// Moves and fades by fixed steps per frame, not by elapsed time. From an alpha of 1, steps of
// 0.009 fall below zero after 112 frames, by which time the coin has risen 560. The icon's alpha
// decides the end, so without an icon the rise stops at once.
void LevelUI::CoinRise() {
    auto* icon = dropSoftCurrencyIcon.Get();
    if (!icon || icon->color.a < 0) {
        updater.Remove(kCoinRise);
        return;
    }
    if (auto* drop = dropSoftCurrency.Get()) {
        auto position = drop->transform().localPosition();
        position.y += 5;
        drop->transform().SetLocalPosition(position);
    }
    icon->color.a -= 0.009f;
    if (auto* t = dropSoftCurrencyText.Get()) t->color.a -= 0.009f;
}

// --- Tutorial steps ---

void LevelUI::OnTutorialStepStarted(TutorialStep step) {
    SetPauseButtonInteractable(false);
    if (step == TutorialStep::HEARTS_1) SetActive(distractButton, false);
}

void LevelUI::OnTutorialStepFinished(TutorialStep step) {
    SetPauseButtonInteractable(true);
    if (step == TutorialStep::HEARTS_1) SetActive(distractButton, true);
}

// --- Level end ---

void LevelUI::OnLevelEndAnimationsStarted() { SetFeedBarActive(false); }

void LevelUI::OnLevelWon(bool) {
    SetFeedBarActive(false);
    SetPowerUpButtonInteractable(false);
}

// Shows a reason for the failures that have a text. For the others the label stays as it was,
// hidden since OnLevelInitialized, and an unfulfilled objective in a mode other than the two
// tested is just logged.
void LevelUI::OnLevelFailed(LevelEndCause cause) {
    SetFeedBarActive(false);
    SetPowerUpButtonInteractable(false);
    std::string text;
    switch (cause) {
        case LevelEndCause::FAIL_TIME_OUT: text = "TIME OUT!"; break;
        case LevelEndCause::FAIL_ALL_PATRONS_LEFT: text = "ALL STUDENTS LEFT!"; break;
        case LevelEndCause::FAIL_OBJECTIVE_UNFULFILLED: {
            const Mode mode = CurrentMode();
            if (mode == Mode::ANGER_MANAGEMENT)
                text = "DON'T ANGER ANYONE!";
            else if (mode != Mode::FIRST_TO_FINISH)
                engine::Debug::Log("no end anim in this mode");
            break;
        }
        default: break;
    }
    if (text.empty()) return;
    if (auto* t = failCauseText.Get()) {
        t->text = text;
        t->sceneObject().SetActive(true);
    }
}

void LevelUI::OnReviveStart(ReasonForRevive reason, float time, bool showCache) {
    // Without a popup template nobody could answer the offer, so it is declined for the player.
    // The reason is stored and OnUpdate sends reviveFailed on the next update.
    if (objectPool && !objectPool->HasTemplate(revivePath)) {
        engine::Debug::LogError(std::string("LevelUI: no revive popup at ") + revivePath + "; the revive is declined");
        declinedReason_ = reason;
        declineRevive_ = true;
        SetFeedBarActive(false);
        return;
    }
    // The popup is added before its data is dispatched. In the other order, a popup that starts
    // listening when it is created would miss the reason and the time. The other popups here keep
    // the same order.
    AddPopup(revivePath);
    if (reviveModalStarted) reviveModalStarted->Dispatch(reason, time, showCache);
    SetFeedBarActive(false);
    SetActive(failCauseText, false);
    SetPowerUpButtonInteractable(false);
}

void LevelUI::OnReviveSuccess(int) {
    // Releases the power-up button that OnLevelFailed or OnReviveStart locked.
    SetPowerUpButtonInteractable(true);
    RefreshSummonButton();
    ShowSummonButton(pcounter > 0);
    ShowSummonButton(summonDuskoAlreadyIntroduced);
}

void LevelUI::OnShowEndScreen(LevelEndCause cause) {
    SetFeedBarActive(false);
    AddPopup(endScreenPath);
    if (endScreenModalStarted) endScreenModalStarted->Dispatch(cause);
}

// --- Pause and quit ---

void LevelUI::OnClickHandlerPause() {
    PlayOnMain(&CustomSoundMapping::MenuTap);
    if (analytics) analytics->LogEvent("options", {{"action", std::string("Enter")}, {"option", std::string("Pause")}});
    OpenPausePopup();
}

// Shared by the pause button, the pause signal and the focus handlers. The tap sound and the
// analytics event stay in the click handler, so they stand for real taps.
void LevelUI::OpenPausePopup() {
    AddPopup(pausePanelPath);
    if (pausePanelModalStarted) pausePanelModalStarted->Dispatch();
    if (levelTogglePause) levelTogglePause->Dispatch(true);
}

// Pauses from the outside, when the application changes focus or pause state. It skips the editor,
// an already paused game and any state other than the four listed, so no pause popup lands on top
// of the end of a level.
void LevelUI::PauseIfAllowed() {
    if (engine::Application::isEditor()) return;
    auto* game = Game::game();
    if (!game || game->isPaused) return;
    using S = Game::State;
    const auto state = game->state;
    if (state == S::INITIALIZING_LEVEL || state == S::BRIEFING || state == S::PLAYING || state == S::PAUSED)
        OpenPausePopup();
}

// The argument is ignored: gaining focus is handled like losing it, and the isPaused test in
// PauseIfAllowed keeps the second event from adding another popup once the game is marked as
// paused.
void LevelUI::OnApplicationFocus(bool) { PauseIfAllowed(); }
void LevelUI::OnApplicationPause(bool) { PauseIfAllowed(); }

void LevelUI::OnQuitAppModalOpen() {
    // The quit question gives way to any modal already open; the other popups in this class do not
    // make this test.
    if (modalityManager && modalityManager->IsModalPresent()) return;
    AddPopup(quitAppPath);
    if (quitAppModalStarted) quitAppModalStarted->Dispatch();
}

void LevelUI::OnOutroIn() { SetActive(outroImage, true); }

void LevelUI::OnModelSyncCompleted() { LevelLoaderBase::levelName().clear(); }

void LevelUI::OnClickOutro() { LevelLoaderBase::LoadMap(); }

void LevelUI::ShowMysteryScreen() {
    AddPopup(mysteryBoxRewardPath);
    if (modalMysteryBoxRewardStarted) modalMysteryBoxRewardStarted->Dispatch();
}

// Debug shortcut to a full win. OnStart hides the button in other builds, and the test here also
// stops a message that arrives by another route. Stars and score are written before levelWon is
// dispatched, so listeners read the final values.
void LevelUI::OnClickHandlerWin() {
    if (!engine::BuildInfo::isDebugBuild()) return;
    if (auto* game = Game::game()) {
        if (game->levelData) {
            game->levelData->currentStarIndex = 3;
            game->mealsEaten = game->score = game->levelData->maxScore;
        }
        game->SwitchMatchStatus(MatchStatus::Won);
    }
    if (levelWon) levelWon->Dispatch(true);
    OnShowEndScreen(LevelEndCause::WIN);
    PlayOnMain(&CustomSoundMapping::MenuTap);
}

// Ends the level as QUIT, a cause for which OnLevelFailed has no text, so no failure label appears
// beside the end screen.
void LevelUI::OnClickHandlerLose() {
    if (!engine::BuildInfo::isDebugBuild()) return;
    OnShowEndScreen(LevelEndCause::QUIT);
    if (levelFailed) levelFailed->Dispatch(LevelEndCause::QUIT);
    PlayOnMain(&CustomSoundMapping::MenuTap);
}

// --- Small helpers ---

void LevelUI::SetScoreFillWidth(float width) {
    if (auto* rect = RectOf(scoreBarFill)) RectTransformExtensions::SetWidth(*rect, width);
}

void LevelUI::SetFeedBarActive(bool active) { SetActive(feedBar, active); }

void LevelUI::SetPowerUpButtonInteractable(bool interactable) {
    if (auto* b = powerUpButton.Get()) b->interactable = interactable;
}

void LevelUI::SetPauseButtonInteractable(bool interactable) {
    if (auto* b = pauseButton.Get()) b->interactable = interactable;
}

// The pointer to member lets callers name a sound without fetching the table themselves. A missing
// sound manager or table means silence, not an error.
void LevelUI::PlayOnMain(SoundList CustomSoundMapping::*entry) {
    if (!soundManager) return;
    if (const auto table = CustomSoundMapping::Map()) soundManager->PlaySound((*table).*entry, SoundLayer::Main, false);
}

// The path is copied into a string, so the caller's pointer need not outlive the call. Without a
// modality manager nothing is opened, yet callers still dispatch their signals.
void LevelUI::AddPopup(const char* path) {
    if (modalityManager)
        modalityManager->Add(std::make_shared<AppModalHandle<>>(std::string(path), IModalMaskType::Masked), true, false);
}

}  // namespace Zintar

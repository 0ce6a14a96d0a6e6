// The map controller's life cycle, its arrival and the pin's walk.
#include "map/board/MapUI.h"

#include <cmath>

#include "contracts/gameplay/GameDefinitions.h"
#include "data/records/EventModeGlobalVars.h"
#include "economy/dailyreward/DailyRewardManager.h"
#include "levelflow/loader/LevelLoader.h"
#include "platform/engine/BuildInfo.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "platform/engine/YieldInstruction.h"
#include "popups/frame/PopupFrame.h"
#include "presentation/modality/AppModalHandle.h"
#include "presentation/sound/CustomSoundMapping.h"

namespace Zintar {

namespace {

// The parameters are taken by value because the coroutine outlives the call that started it;
// references would dangle after the wait. The view is asked for only after the delay, so the
// action is dropped if the map has gone meanwhile.
engine::Routine AfterDelay(engine::Ref<MapUI> self, float seconds, std::function<void(MapUI&)> action) {
    co_yield engine::WaitForSeconds{seconds};
    if (auto* ui = self.Get()) action(*ui);
}

// Quartic ease in and out over 0..1.
float EaseInOutQuart(float t) {
    // The two halves meet at 0.5: t = 0.25 gives 8 * 0.0039 = 0.03125, and t = 0.75 gives u = 0.5
    // and 1 - 0.0625 / 2 = 0.96875.
    if (t < 0.5f) return 8 * t * t * t * t;
    const float u = -2 * t + 2;
    return 1 - u * u * u * u / 2;
}

}  // namespace

// Copies scene references, sprites and settings by hand; members not named here start with their
// defaults. That leaves out run state such as allLevels, the tweens and listening_. Were
// listening_ carried over, AddListeners would return at once on the copy and it would hear no
// signals. A new member that a clone needs has to be added to this list.
MapUI::MapUI(const MapUI& other)
    : CopyableComponent(other),
      mapPrefabs(other.mapPrefabs), mapModelParent(other.mapModelParent), gateIndexes(other.gateIndexes),
      gateRequirements(other.gateRequirements), scrollRect(other.scrollRect), mapRect(other.mapRect),
      mapPinPointer(other.mapPinPointer), duskoPinPointer(other.duskoPinPointer),
      vossaPinPointer(other.vossaPinPointer), starOn(other.starOn), starOff(other.starOff),
      vanquishedLevelSprite(other.vanquishedLevelSprite), currentLevelSprite(other.currentLevelSprite),
      disabledLevelSprite(other.disabledLevelSprite), graduationLevelSprite(other.graduationLevelSprite),
      gateSprite(other.gateSprite), gateSpriteUnlocked(other.gateSpriteUnlocked), allGates(other.allGates),
      manager(other.manager), hudButtons(other.hudButtons), starsEffectMapPrefab(other.starsEffectMapPrefab),
      tutorialMap(other.tutorialMap), meButtonIcone(other.meButtonIcone), dusko(other.dusko), vossa(other.vossa),
      getMoneyButton(other.getMoneyButton), energyHudAnimator(other.energyHudAnimator),
      mapCamera(other.mapCamera), hudCamera(other.hudCamera), winDebugButtonImage(other.winDebugButtonImage),
      backToCorridorDebugButton(other.backToCorridorDebugButton),
      spendHeartDebugButton(other.spendHeartDebugButton), maxheartsDebugButton(other.maxheartsDebugButton),
      sceneLinks(other.sceneLinks), hudButtonLinks(other.hudButtonLinks), clickLinks(other.clickLinks) {}

// Members taken with IntoOptional can stay null, so their users test them first, as with
// soundManager or itemServices. The signals taken with Into are dispatched and listened to without
// a test. A dependency moved from one group to the other needs its uses changed as well.
void MapUI::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(modalityManager);
    in.Into(mapStateModel);
    in.Into(levelStateModel);
    in.Into(mapConfigModel);
    in.Into(progressStateModel);
    in.Into(generalParameters);
    in.Into(inventoryStateModel);
    in.IntoOptional(soundManager);
    in.IntoOptional(itemServices);
    in.IntoOptional(generalServices);
    in.IntoOptional(energySystemService);
    in.IntoOptional(networkCheck);
    in.IntoOptional(serverTime);
    in.IntoOptional(billingService);
    in.IntoOptional(rewardedAds);
    in.IntoOptional(deltaDNAEventsService);
    in.IntoOptional(matchStateModel);
    in.IntoOptional(levelConfigModel);
    in.IntoOptional(objectPool);
    in.IntoOptional(socialService);
    in.IntoOptional(achievementManager);
    in.Into(openPreLevelPopup);
    in.Into(energyChargeCompleteSignal);
    in.Into(modelSyncCompletedSignal);
    in.Into(shopOpenedSignal);
    in.Into(characterSelectionOpenedSignal);
    in.Into(shopClosedSignal);
    in.Into(characterSelectionClosedSignal);
    in.Into(characterSelectionHeroSwitched);
    in.Into(currencyStateChanged);
    in.Into(quitAppModalOpen);
    in.Into(restorePurchaseClicked);
    in.Into(gateUnlockWithCurrencySignal);
    in.Into(preLevelPopupAnimationOutFinished);
    in.Into(unlockPopupAnimationOutFinished);
    in.Into(modalSelectHeroPopupAnimationOutFinished);
    in.Into(rateUsAnimationOutFinished);
    in.Into(promptAnimationOutFinished);
    in.Into(dailyRewardAnimationOutFinished);
    in.Into(modalSelectHeroPopupStarted);
    in.Into(unlockPopupModalStarted);
    in.Into(preLevelPopupModalStarted);
    in.Into(showPromptPanel);
    in.Into(showRateUsPanel);
    in.Into(promptModalStarted);
    in.Into(eventModalRequested);
    in.Into(gatePanelModalStarted);
    in.Into(shopModalStarted);
    in.Into(characterSelectionModalStarted);
    in.Into(modalYearBookStarted);
    in.Into(messagesPopupModalStarted);
    in.Into(settingsPopupModalStarted);
    in.Into(outOfLivesPopupModalStarted);
    in.Into(getMoreLivesPopupModalStarted);
    in.Into(quitAppModalStarted);
    in.Into(rewardNotificationPopupModalStarted);
    in.Into(energyRestoredPopupModalStarted);
    in.Into(restoringPurchasesCloseModal);
    in.Into(gatePanelAnimationOutFinished);
    in.Into(finishTutorialMapStep);
    in.Into(requestRewardedAdsSignal);
    in.Into(rewardedAdResultSignal);
    in.Into(newStuffUnlocked);
}

void MapUI::OnCreate() {
    GameView::OnCreate();
    ResolveSceneLinks();
    // A view that could not join its context yet (no kernel) builds when it joins, at start.
    if (!mapStateModel) {
        // mapStateModel stands for the whole injection: while it is null nothing else can be
        // relied on either, so OnStart makes the second attempt.
        boardPending_ = true;
        return;
    }
    Build();
}

// Runs once per view, either from OnCreate or, if the context was missing then, from OnStart. The
// steps are in order: the stations have to be generated before the pin can be placed among them
// and their looks resolved.
void MapUI::Build() {
    boardPending_ = false;
    if (itemServices) itemServices->Init();
    // -1 means that no level has been found; OnStart starts the tutorial only for 0 and above.
    lastFoundLevel = -1;
    // The board reads the map row before the first frame.
    if (mapConfigModel) mapConfigData = mapConfigModel->GetMapConfigById("Default");
    GenerateMap();
    UpdatePinPositionOnMap();
    ResolveAllLevels();
    // The HUD starts hidden. PlayStarsEffectOnMap brings it back at once when this level's pin
    // walk was done before, otherwise OnPinAnimationFinished does so at the end of the walk.
    EnableAllMapAndUiButtons(false);
    unlockPopupAnimOutFinished_ = false;
    rateUsSpawnPoints_.clear();
    promptSpawnPoints_.clear();
    // Reads the settings numbered _1 to _5, with 0 for one that is absent, so each list has five
    // entries after a build. ManageHudElementsAndPopups compares them with the current level
    // index.
    for (int i = 1; i <= 5; ++i)
        rateUsSpawnPoints_.push_back(generalParameters ? generalParameters->GetInt("RateUsSpawnPoint_" + std::to_string(i), 0) : 0);
    for (int i = 1; i <= 5; ++i)
        promptSpawnPoints_.push_back(generalParameters ? generalParameters->GetInt("FBPanelSpawnPoint_" + std::to_string(i), 0) : 0);
}

// The order matters here: the board must exist, then the listeners are added, then the held-pin
// flag is decided by ManageHudElementsAndPopups, and only then does PlayStarsEffectOnMap schedule
// the walk that reads this flag.
void MapUI::OnStart() {
    GameView::OnStart();
    if (boardPending_) {
        if (!mapStateModel) {
            engine::Debug::LogError("MapUI - no context to build the map from");
            return;
        }
        Build();
    }
    if (soundManager) {
        soundManager->StopSoundLayer(SoundLayer::Music);
        if (auto table = CustomSoundMapping::Map()) soundManager->PlaySound(table->MusicMenu, SoundLayer::Music, true);
    }
    if (objectPool) PopupFrame::PreparePoolForMap(*objectPool);
    SetPinPointerSprite();
    // Fetched before ManageHudElementsAndPopups, which asks it whether a daily reward should hold
    // the pin.
    if (auto* m = manager.Get()) dailyRewardManager_ = m->GetComponent<DailyRewardManager>();
    winDebugEnabled = false;
    if (mapConfigModel) mapConfigData = mapConfigModel->GetMapConfigById("Default");
    AddListeners();
    // The map is scrolled straight to the current level only when no starting pin animation has
    // been shown.
    if (!showStartingPinAnim(currentGlobalLevelIndex_)) ScrollMapOnCurrentLevelButton();
    CheckIfVideoIsAvailable();
    CheckRestorePurchases();
    ManageHudElementsAndPopups();
    PlayStarsEffectOnMap();
    if (lastFoundLevel >= 0)
        if (auto* tutorial = tutorialMap.Get()) tutorial->ManageTutorialUI(lastFoundLevel);
    // The level index is read when the second has passed, not when the action is queued.
    // mapStateModel needs no test, since OnStart has returned above if it was null.
    After(1.0f, [](MapUI& ui) {
        if (!ui.mapStateModel->FBShowedAtLevel(ui.currentGlobalLevelIndex_))
            ui.showPromptPanel->Dispatch(ui.currentGlobalLevelIndex_);
        if (!ui.mapStateModel->RateUsShowedAtLevel(ui.currentGlobalLevelIndex_))
            ui.showRateUsPanel->Dispatch(ui.currentGlobalLevelIndex_);
        ui.SendAchievementData();
    });
    if (engine::PlayerPrefs::GetInt("isSocialNetworkAllowed", 0) == 1) CheckRewardsAfterLogingToFbAndOpenPrompt();
    if (EventModeGlobalVars::isLevelEventMode()) {
        eventModalRequested->Dispatch();
        // The accessor returns a reference to the shared flag. Clearing it makes the event popup a
        // single request; otherwise the next arrival on the map would ask for it again.
        EventModeGlobalVars::isLevelEventMode() = false;
    }
    if (engine::BuildInfo::isDebugBuild()) {
        engine::Debug::Log(std::string("+++ isDebugBuild: ") + (engine::BuildInfo::isDebugBuild() ? "True" : "False"));
        ShowDebugButtons();
    }
    SetMeShopIcon();
}

void MapUI::OnUpdate() {
    GameView::OnUpdate();
    const float dt = engine::Time::deltaTime();
    // A finished pin walk can start the two box tweens from its callback, and they then take their
    // first step in this same frame. The box's move is stepped before its scaling; both last one
    // second, so the box is in place when the scaling's callback runs.
    StepTween(pinTween_, dt);
    StepTween(boxMoveTween_, dt);
    StepTween(boxScaleTween_, dt);
    CullHills();
}

// The flag makes a repeated call harmless; without it each handler would be registered twice and
// run twice per signal. Every listener added here has its counterpart in RemoveListeners, and the
// two lists must be changed together.
void MapUI::AddListeners() {
    if (listening_) return;
    listening_ = true;
    openPreLevelPopup->AddListener(this, &MapUI::OnOpenPreLevelPopup);
    energyChargeCompleteSignal->AddListener(this, &MapUI::OnEnergyChargeCompleteSignal);
    modelSyncCompletedSignal->AddListener(this, &MapUI::OnModelSyncCompletedSignal);
    shopOpenedSignal->AddListener(this, &MapUI::OnShopOpened);
    characterSelectionOpenedSignal->AddListener(this, &MapUI::OnShopOpened);
    shopClosedSignal->AddListener(this, &MapUI::OnShopClosed);
    characterSelectionClosedSignal->AddListener(this, &MapUI::OnShopClosed);
    characterSelectionHeroSwitched->AddListener(this, &MapUI::OnHeroSwitched);
    currencyStateChanged->AddListener(this, &MapUI::OnCurrencyChanged);
    quitAppModalOpen->AddListener(this, &MapUI::OpenQuitAppDialog);
    restorePurchaseClicked->AddListener(this, &MapUI::RestorePurchase);
    // This listener has a flag of its own, apart from listening_, so RemoveListeners takes it off
    // only if it is still registered.
    restoreClickListening_ = true;
    gateUnlockWithCurrencySignal->AddListener(this, &MapUI::UnlockGateWithCurrency);
    preLevelPopupAnimationOutFinished->AddListener(this, &MapUI::OnPopupAnimationOutFinished);
    unlockPopupAnimationOutFinished->AddListener(this, &MapUI::OnUnlockPopupAnimationOutFinished);
    modalSelectHeroPopupAnimationOutFinished->AddListener(this, &MapUI::OnModalSelectHeroPopupAnimationOutFinished);
    rateUsAnimationOutFinished->AddListener(this, &MapUI::ReleaseHeldPin);
    promptAnimationOutFinished->AddListener(this, &MapUI::ReleaseHeldPin);
    dailyRewardAnimationOutFinished->AddListener(this, &MapUI::ReleaseHeldPin);
}

void MapUI::RemoveListeners() {
    if (!listening_) return;
    listening_ = false;
    openPreLevelPopup->RemoveListener(this, &MapUI::OnOpenPreLevelPopup);
    energyChargeCompleteSignal->RemoveListener(this, &MapUI::OnEnergyChargeCompleteSignal);
    modelSyncCompletedSignal->RemoveListener(this, &MapUI::OnModelSyncCompletedSignal);
    shopOpenedSignal->RemoveListener(this, &MapUI::OnShopOpened);
    characterSelectionOpenedSignal->RemoveListener(this, &MapUI::OnShopOpened);
    shopClosedSignal->RemoveListener(this, &MapUI::OnShopClosed);
    characterSelectionClosedSignal->RemoveListener(this, &MapUI::OnShopClosed);
    characterSelectionHeroSwitched->RemoveListener(this, &MapUI::OnHeroSwitched);
    currencyStateChanged->RemoveListener(this, &MapUI::OnCurrencyChanged);
    quitAppModalOpen->RemoveListener(this, &MapUI::OpenQuitAppDialog);
    if (restoreClickListening_) restorePurchaseClicked->RemoveListener(this, &MapUI::RestorePurchase);
    restoreClickListening_ = false;
    gateUnlockWithCurrencySignal->RemoveListener(this, &MapUI::UnlockGateWithCurrency);
    preLevelPopupAnimationOutFinished->RemoveListener(this, &MapUI::OnPopupAnimationOutFinished);
    unlockPopupAnimationOutFinished->RemoveListener(this, &MapUI::OnUnlockPopupAnimationOutFinished);
    modalSelectHeroPopupAnimationOutFinished->RemoveListener(this, &MapUI::OnModalSelectHeroPopupAnimationOutFinished);
    rateUsAnimationOutFinished->RemoveListener(this, &MapUI::ReleaseHeldPin);
    promptAnimationOutFinished->RemoveListener(this, &MapUI::ReleaseHeldPin);
    dailyRewardAnimationOutFinished->RemoveListener(this, &MapUI::ReleaseHeldPin);
    // The video and restore listeners are not added by AddListeners, so each is removed only under
    // its own flag. For the restore signal both the billing service and the signal it hands out
    // may be null.
    if (videoListening_) rewardedAdResultSignal->RemoveListener(this, &MapUI::OnRewardVideoSignal);
    videoListening_ = false;
    if (restoreListening_ && billingService)
        if (auto restored = billingService->purchasesRestoredSignal()) restored->RemoveListener(this, &MapUI::OnRestoreComplete);
    restoreListening_ = false;
}

// The action receives the view as its argument. Use that instead of capturing this, which would
// bypass the check AfterDelay makes after the wait.
void MapUI::After(float seconds, std::function<void(MapUI&)> action) {
    StartCoroutine(AfterDelay(engine::Ref<MapUI>(this), seconds, std::move(action)));
}

void MapUI::PlayTap(const SoundList* list) {
    if (soundManager && list) soundManager->PlaySound(*list, SoundLayer::Main, false);
}

void MapUI::PlayMenuTap() {
    if (auto table = CustomSoundMapping::Map()) PlayTap(&table->MenuTap);
}

// Adds the popup without dispatching a started signal. The caller has to do that afterwards, as
// OpenUnlockPopup does with its four arguments.
void MapUI::OpenPopupOnly(const char* path, IModalMaskType mask, bool stacking) {
    modalityManager->Add(std::make_shared<AppModalHandle<>>(path, mask), true, stacking);
}

bool MapUI::Listed(const std::vector<int>& list, int value) const {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool MapUI::HudUnlocked(UIMapButtons kind) const { return mapStateModel->HudButtonIsUnlocked(UIMapButtonName(kind)); }

void MapUI::AddHudButton(UIMapButtons kind) {
    // An already unlocked button is not handed to the model again, so this can be called on each
    // arrival.
    if (!HudUnlocked(kind)) mapStateModel->AddToUnlockedHudButtons(UIMapButtonName(kind));
}

std::shared_ptr<LevelStation> MapUI::Shared(LevelStation* station) const {
    // Goes through a Ref to get shared ownership from a raw pointer, as the unlock signal wants
    // it. A null station stays null.
    return station ? engine::Ref<LevelStation>(station).Lock() : nullptr;
}

// --- HUD -------------------------------------------------------------------

void MapUI::CheckHudButtons(bool enable) {
    // Enabling shows only buttons the player has unlocked; a locked one stays hidden even with
    // enable set to true. That is why ManageHudElementsAndPopups unlocks a button first and then
    // calls this again.
    for (const auto& pair : hudButtons) {
        auto* button = pair.button.Get();
        if (!button) continue;
        auto* parent = button->transform().parent();
        // With hasParent the parent object is switched, so whatever else sits under it appears and
        // disappears with the button. A described parent that does not exist falls back to the
        // button itself.
        engine::SceneObject* object = pair.hasParent && parent ? &parent->sceneObject() : &button->sceneObject();
        object->SetActive(enable && HudUnlocked(pair.enumValue));
        // The mark is looked up beside the button, under its parent, and shown when something in
        // that shop can be bought with soft currency. When hiding, the mark is left as it was.
        if (enable && parent && itemServices &&
            (pair.enumValue == UIMapButtons::SHOP || pair.enumValue == UIMapButtons::CHARACTER_SELECTION))
            if (auto* mark = parent->Find("CallToActionMark")) {
                const auto place = pair.enumValue == UIMapButtons::SHOP ? ItemServices::CheckAvailabilityIn::SHOP
                                                                        : ItemServices::CheckAvailabilityIn::CHARACTER_SELECTION;
                mark->sceneObject().SetActive(itemServices->AnyItemAvailableToBuy(place, Currency::SOFT));
            }
    }
    // Outside door 1 the corridor button is shown whatever enable says.
    if (DoorIndex() != 1)
        if (auto* tutorial = tutorialMap.Get())
            if (auto* corridor = tutorial->GoToCorridorButton.Get()) corridor->SetActive(true);
}

void MapUI::EnableAllMapAndUiButtons(bool enable) { CheckHudButtons(enable); }

void MapUI::ManageHudElementsAndPopups() {
    // A held pin waits for a popup: the closing of the rate, prompt or daily reward popup reaches
    // ReleaseHeldPin, which starts the walk. The tutorial cases further down set the same flag for
    // their own levels.
    if (Listed(rateUsSpawnPoints_, currentGlobalLevelIndex_) || Listed(promptSpawnPoints_, currentGlobalLevelIndex_) ||
        (dailyRewardManager_ && dailyRewardManager_->IsAvailable()))
        waitWithPinAnim_ = true;
    if (lastFoundLevel == TutorialMapUI::MapShopTutorialLevelIndex) {
        AddHudButton(UIMapButtons::SHOP);
        CheckHudButtons(true);
        // This assigns instead of only setting: a tutorial not yet shown holds the pin until the
        // shop closes, and one already shown lets the pin go, even if the test at the top had held
        // it.
        waitWithPinAnim_ = !mapStateModel->IsTutorialFirstPowerupUpgradeShown();
    }
    // The yearbook is also unlocked for players whose highest level is 4 or more, not just on
    // arrival at the shop tutorial's level.
    if (lastFoundLevel == TutorialMapUI::MapShopTutorialLevelIndex || progressStateModel->GetMaxLevel() > 3) {
        AddHudButton(UIMapButtons::YEARBOOK);
        CheckHudButtons(true);
    }
    if (lastFoundLevel == TutorialMapUI::MapCharSelTutorialLevelIndex) {
        AddHudButton(UIMapButtons::CHARACTER_SELECTION);
        CheckHudButtons(true);
        waitWithPinAnim_ = !mapStateModel->IsTutorialFirstOpenCharacterSelectionShown();
    }
    if (lastFoundLevel == TutorialMapUI::MapShowSelectHeroPopupIndex && !mapStateModel->IsSelectHeroPopupShown()) {
        waitWithPinAnim_ = true;
        Open(SelectHeroPopupPath, IModalMaskType::Masked, false, modalSelectHeroPopupStarted);
    }
    if (lastFoundLevel == TutorialMapUI::MapGoToCorridorTutorialLevelIndex && !mapStateModel->IsTutorialGoToCorridorShown()) {
        waitWithPinAnim_ = true;
        mapStateModel->AddToUnlockedHudButtons(UIMapButtonName(UIMapButtons::HOME_GO_TO_CORRIDOR));
        CheckHudButtons(true);
        // The tutorial starts at once only if a hard currency was already picked up for the
        // history door. Otherwise OnUnlockPopupAnimationOutFinished can start it when the unlock
        // popup has closed.
        if (mapStateModel->CountPickedHardCurrenciesForDoor("CorridorDoor_History") > 0) GoToCorridorTutorial();
    }
}

void MapUI::GoToCorridorTutorial() {
    tutorialGoToCorridorStarted_ = true;
    if (auto* tutorial = tutorialMap.Get()) tutorial->StartGoToCorridorTutorial();
}

// --- Stars and pin -----------------------------------------------------------

void MapUI::PlayStarsEffectOnMap() {
    // A finished walk is remembered per level, so coming back to the map without progress shows
    // the HUD at once and plays nothing.
    if (mapStateModel->IsFinishedPinAnimation(currentGlobalLevelIndex_)) {
        EnableAllMapAndUiButtons(true);
        return;
    }
    // The level just won is the station before the current one: with the current index at 3 the
    // stars appear on station 2. At index 0 there is no such station and nothing is played.
    const int won = currentMapLevelIndex_ - 1;
    if (won < 0 || won >= static_cast<int>(allLevels.size()) || !mapConfigData) return;
    auto* station = allLevels[static_cast<size_t>(won)].Get();
    if (!station || station->levelindex >= static_cast<int>(mapConfigData->levelNames.size())) return;
    int s = StarsOf(mapConfigData->levelNames[static_cast<size_t>(station->levelindex)]);
    if (auto* container = station->stars.Get()) container->SetActive(true);
    // The stars are hidden while the effect plays; the delayed action below calls FillMapStars one
    // second later.
    for (auto* image : {station->star1.Get(), station->star2.Get(), station->star3.Get()})
        if (image) image->sceneObject().SetActive(false);
    engine::SceneObject* effect = nullptr;
    if (auto* original = starsEffectMapPrefab.Get()) {
        auto* parent = station->stars.Get();
        effect = engine::Instantiate(*original, parent ? &parent->transform() : nullptr, false);
        effect->transform().SetLocalPosition({0, 0, 0});
        effect->transform().SetLocalScale(engine::Vector3::one());
        effect->SetActive(true);
        if (effect->transform().childCount() < s) --s;
    }
    if (s > 0) {
        After(0.1f, [](MapUI& ui) {
            if (auto table = CustomSoundMapping::Map()) ui.PlayTap(&table->MapStarsAnimation);
        });
        // The effect has one child per star count: two stars switch on child 1, three stars child
        // 2. The test keeps GetChild within the children that exist.
        if (effect && s - 1 < effect->transform().childCount()) {
            auto& child = effect->transform().GetChild(s - 1)->sceneObject();
            child.SetActive(true);
            if (auto* particles = child.GetComponent<engine::ParticleSystem>()) {
                particles->Stop();
                particles->Play();
            }
        }
    }
    // Kept as a Ref because the station may be gone when the second is over.
    engine::Ref<LevelStation> at(station);
    After(1.0f, [at, s](MapUI& ui) {
        if (auto* st = at.Get()) ui.FillMapStars(*st, s);
        // If a popup holds the pin, nothing starts here; the walk then begins when ReleaseHeldPin
        // is called.
        if (!ui.waitWithPinAnim_) ui.StartWithPinAnimation(1.0f);
    });
}

void MapUI::StartTween(Tween& tween, engine::SceneObject* target, bool scale, engine::Vector3 to, float duration,
                       std::function<void()> done) {
    // Starting a tween overwrites the one in this slot, and the callback of an unfinished one is
    // then lost. The motion begins at the target's present value, a world position or a local
    // scale, so a tween can be started from wherever the object stands.
    tween.active = target != nullptr;
    tween.target = engine::Ref<engine::SceneObject>(target);
    tween.scale = scale;
    tween.from = target ? (scale ? target->transform().localScale() : target->transform().position()) : engine::Vector3{};
    tween.to = to;
    tween.duration = duration;
    tween.elapsed = 0;
    tween.done = std::move(done);
    // Without a target the callback runs immediately, before StartTween returns, so a map without
    // a pin still gets to its popups and its HUD.
    if (!target && tween.done) tween.done();
}

void MapUI::StepTween(Tween& tween, float dt) {
    if (!tween.active) return;
    auto* target = tween.target.Get();
    // A target destroyed on the way ends the tween without its callback.
    if (!target) {
        tween.active = false;
        return;
    }
    tween.elapsed += dt;
    // A duration of zero or less jumps to the end in one step, which also avoids the division.
    // Otherwise t is capped at 1, so a long frame cannot overshoot: 1.2 of 1.0 seconds counts as
    // 1.
    const float t = tween.duration <= 0 ? 1.0f : std::min(1.0f, tween.elapsed / tween.duration);
    const float k = EaseInOutQuart(t);
    const engine::Vector3 value = tween.from + (tween.to - tween.from) * k;
    if (tween.scale)
        target->transform().SetLocalScale(value);
    else
        target->transform().SetPosition(value);
    if (t >= 1.0f) {
        // Switched off and emptied before the callback, because the callback may start a tween in
        // this same slot. Clearing the flag afterwards would stop that new tween, and calling
        // tween.done in place would let StartTween overwrite the function while it runs.
        tween.active = false;
        if (auto done = std::move(tween.done)) done();
    }
}

void MapUI::StartWithPinAnimation(float duration) {
    if (allLevels.empty()) return;
    // After the last station's level is won the index equals the station count. It is stepped back
    // to the last station: with 20 stations, 20 becomes 19.
    if (currentMapLevelIndex_ == static_cast<int>(allLevels.size())) --currentMapLevelIndex_;
    // A scroll view without content ignores drags and the wheel, so the map stays put while the
    // pin moves. OnPinAnimationFinished attaches the content again.
    if (auto* scroll = scrollRect.Get()) scroll->content = nullptr;
    auto* station = allLevels[static_cast<size_t>(currentMapLevelIndex_)].Get();
    if (!station) return;
    lvlButtonTo_ = engine::Ref<engine::SceneObject>(&station->sceneObject());
    tmpVector3_ = station->transform().position();
    // The pin stops above the button, and higher still when a graduation cap stands there.
    tmpVector3_.y += NextLevelHasCraduationCap() ? 0.5f : 0.3f;
    StartTween(pinTween_, mapPinPointer.Get(), false, tmpVector3_, duration, [this] { OnPinAnimationFinished(); });
}

// Runs twice when a gift box is waiting. The first pass sends the box to the middle of the screen
// and returns; the end of the scaling calls this again, and the second pass shows the HUD and
// opens the popup.
void MapUI::OnPinAnimationFinished() {
    if (auto* scroll = scrollRect.Get()) scroll->content = mapRect;
    if (auto* box = currentUnlockGiftBox_.Get()) {
        box->transform().SetParent(&transform(), true);
        box->transform().SetAsLastSibling();
        if (box->transform().childCount() > 0) box->transform().GetChild(0)->sceneObject().SetActive(false);
        const auto centre = transform().position();
        StartTween(boxMoveTween_, box, false, {centre.x, centre.y, 0}, 1.0f, nullptr);
        StartTween(boxScaleTween_, box, true, {3, 3, 3}, 1.0f, [this] { OnPinAnimationFinished(); });
        // Clearing the reference is what lets the second pass go on; otherwise the box would be
        // animated again and again.
        currentUnlockGiftBox_ = nullptr;
        return;
    }
    EnableAllMapAndUiButtons(true);
    // A walk already recorded for this level opens no popup, except right after an unlock popup
    // has closed: then the flag lets the pre-level popup follow.
    if (mapStateModel->IsFinishedPinAnimation(currentGlobalLevelIndex_) && !unlockPopupAnimOutFinished_) return;
    mapStateModel->AddLevelWithFinishedPinAnimation(currentGlobalLevelIndex_);
    auto* loader = LevelLoaderBase::Loader();
    // A player who left the end screen by its close button is not sent into the next level's
    // popup. The index is tested because it is used on allLevels directly.
    if (!(loader && loader->isClickedOnCloseButtonOnEndScreen) && currentMapLevelIndex_ >= 0 &&
        currentMapLevelIndex_ < static_cast<int>(allLevels.size()))
        ShowPreLevelPopup(allLevels[static_cast<size_t>(currentMapLevelIndex_)].Get());
    // The exception counts for one walk only.
    unlockPopupAnimOutFinished_ = false;
}

// Several popups end here when they close. The first one clears the flag and starts the walk, and
// later ones return at the test, so the walk does not start over.
void MapUI::ReleaseHeldPin() {
    if (!waitWithPinAnim_) return;
    waitWithPinAnim_ = false;
    StartWithPinAnimation(1.0f);
}

void MapUI::ContinueWithPinAnimation() { ReleaseHeldPin(); }

void MapUI::OnShopClosed() {
    // The cameras come back before the pin moves, so that the walk can be seen.
    EnableOrDisableMapAndHUDCameras(true);
    ReleaseHeldPin();
}

void MapUI::OnUnlockPopupAnimationOutFinished() {
    // On the corridor tutorial's level the tutorial takes over from the walk: the pin stays held
    // and the flag for the pre-level popup is not set.
    if (lastFoundLevel == TutorialMapUI::MapGoToCorridorTutorialLevelIndex && !mapStateModel->IsTutorialGoToCorridorShown()) {
        GoToCorridorTutorial();
        return;
    }
    // Set before the release, since OnPinAnimationFinished reads it and can run within
    // ReleaseHeldPin itself when there is no pin to move.
    unlockPopupAnimOutFinished_ = true;
    ReleaseHeldPin();
}

void MapUI::OnModalSelectHeroPopupAnimationOutFinished() {
    // The pin gets the chosen hero's picture before it sets off.
    SetPinPointerSprite();
    ReleaseHeldPin();
    mapStateModel->SetSelectHeroPopupShown();
}

// --- Stations ----------------------------------------------------------------

void MapUI::ShowPreLevelPopup(LevelStation* station) {
    if (!station) return;
    PlayMenuTap();
    // With win debugging on, a tap unlocks the levels before the station instead of opening a
    // popup. Otherwise a station without a gift box, or with one already opened, goes straight to
    // its pre-level popup; an unopened box shows the unlock popup first, told to continue to the
    // pre-level popup.
    if (winDebugEnabled) {
        UnlockAllLevelsBeforeThis(station);
    } else if (!station->unlockGiftBox.Get() || station->unlockSeen) {
        OpenPreLevelPopup(station);
    } else {
        OpenUnlockPopup(true, station, "");
    }
    if (auto table = CustomSoundMapping::Map()) PlayTap(&table->TapLevelOnMap);
}

void MapUI::OpenPreLevelPopup(LevelStation* station) {
    if (!station) return;
    Open(PreLevelPopupPath, IModalMaskType::Masked, false, preLevelPopupModalStarted, station->levelindex);
}

void MapUI::OpenUnlockPopup(bool openPreLevel, LevelStation* station, const std::string& unlockItemId) {
    // The hold is needed for what follows: when this popup closes, ReleaseHeldPin does nothing
    // unless the flag is set. The station may be null, in which case the signal carries an empty
    // group id and a null station.
    waitWithPinAnim_ = true;
    OpenPopupOnly(UnlockPopupPath, IModalMaskType::Masked, false);
    unlockPopupModalStarted->Dispatch(openPreLevel, station ? station->unlockGiftGroupId : std::string(), Shared(station),
                                      unlockItemId);
}

// --- Delayed prompts ---------------------------------------------------------

void MapUI::SendAchievementData() {
    if (!achievementManager) return;
    // The tests are independent, so 250 stars complete the first two. They are repeated on each
    // arrival, including for achievements reached earlier.
    if (totalInGameEarnedStars >= 100) achievementManager->Complete("So_Shiny");
    if (totalInGameEarnedStars >= 200) achievementManager->Complete("Shining_Bright");
    if (totalInGameEarnedStars >= 300) achievementManager->Complete("Star_Hoarder");
}

void MapUI::CheckRewardsAfterLogingToFbAndOpenPrompt() {
    if (engine::PlayerPrefs::GetInt("isSocialNetworkAllowed", 0) == 0 || !generalServices) return;
    // An inventory that already holds "FbConnect" ends here, before a reward is given or the
    // prompt is scheduled.
    if (!generalServices->FacebookIsLogged() || inventoryStateModel->HasItem("FbConnect")) return;
    generalServices->GiveTheFbRewardsToPlayer();
    After(1.0f, [](MapUI& ui) {
        ui.Open(PromptPopupPath, IModalMaskType::NonMasked, true, ui.promptModalStarted, true, true);
    });
}

void MapUI::SetMeShopIcon() {
    if (auto* icon = meButtonIcone.Get())
        icon->sprite = GameDefinitions::selectedCheater() == GameDefinitions::Cheaters::DUSKO ? dusko : vossa;
}

// Points a clone's references at the clone's own objects instead of the original's. The first
// group shares one reference type, hence the loop. A scene reference added to the copy constructor
// belongs here too; the sprites are shared and need no remapping.
void MapUI::RemapReferences(const engine::CloneMap& map) {
    for (auto* ref : {&mapModelParent, &mapRect, &mapPinPointer, &duskoPinPointer, &vossaPinPointer, &manager,
                      &starsEffectMapPrefab, &getMoneyButton, &mapCamera, &hudCamera, &backToCorridorDebugButton,
                      &spendHeartDebugButton, &maxheartsDebugButton})
        map.Remap(*ref);
    map.Remap(scrollRect);
    map.Remap(tutorialMap);
    map.Remap(meButtonIcone);
    map.Remap(energyHudAnimator);
    map.Remap(winDebugButtonImage);
    for (auto& pair : hudButtons) map.Remap(pair.button);
    for (auto& gate : allGates) map.Remap(gate);
}

}  // namespace Zintar

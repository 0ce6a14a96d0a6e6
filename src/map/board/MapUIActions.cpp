// The map controller's taps, later events and debug tools.
#include "contracts/economy/GameElementData.h"
#include "contracts/popups/ShopFlags.h"
#include "levelflow/loader/LevelLoader.h"
#include "map/board/MapUI.h"
#include "platform/engine/Application.h"
#include "platform/engine/Color.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "presentation/sound/CustomSoundMapping.h"

namespace Zintar {

// Reacts to taps on the map's buttons and to events that arrive later: rewarded video results,
// purchase restores, gate unlocks, model sync, currency changes and energy. Popups go through
// Open, which is given the popup path together with the signal that starts it, or through
// OpenPopupOnly. The video and restore flows attach a listener before sending their request and
// keep a flag beside it, so a repeated request does not attach it twice. Tutorial gating, gate
// handling and the debug tools read lastFoundLevel, gateIndexes and allLevels, so the board has to
// be generated and resolved before they give useful answers.
void MapUI::OnClickHandlerUnlockGiftBox(LevelStation* station) {
    PlayMenuTap();
    OpenUnlockPopup(false, station, "");
}

// The station here is a gate: ResolveAllLevels sets a gate's levelindex to its position among the
// gates, so it can index gateIndexes directly. A position outside that list passes 0 to the popup
// instead of reading out of bounds.
void MapUI::ShowGatePopup(LevelStation* station) {
    if (!station) return;
    const int index = station->levelindex;
    const int beforeGate =
        index >= 0 && index < static_cast<int>(gateIndexes.size()) ? gateIndexes[static_cast<size_t>(index)] : 0;
    OpenGatePopup(station, lastFoundLevel, beforeGate);
}

// The popup is opened before the signal goes out, so the signal finds it already requested. The
// raw station pointer is turned into a shared one because the signal carries shared stations.
void MapUI::OpenGatePopup(LevelStation* station, int actualLevel, int beforeGateLevel) {
    OpenPopupOnly(GatesListPopupPath, IModalMaskType::Masked, false);
    gatePanelModalStarted->Dispatch(Shared(station), actualLevel, beforeGateLevel);
}

void MapUI::OnClickHandlerShop() {
    PlayMenuTap();
    // A negative lastFoundLevel means no unfinished level has been found, which counts as
    // unlocked. From 0 up to just below the threshold the tap leads to the tutorial message
    // instead, and does nothing more if the tutorial object is gone.
    if (lastFoundLevel < 0 || lastFoundLevel >= TutorialMapUI::UNLOCK_ME_SHOP_BUTTONS)
        OpenShop("");
    else if (auto* tutorial = tutorialMap.Get())
        tutorial->TutorialMessageUnlockButtons();
}

void MapUI::OnClickHandlerMogwin() {
    PlayMenuTap();
    // Same gate as the shop button, threshold included, so both buttons become usable at the same
    // level.
    if (lastFoundLevel < 0 || lastFoundLevel >= TutorialMapUI::UNLOCK_ME_SHOP_BUTTONS)
        OpenCharacterSelection();
    else if (auto* tutorial = tutorialMap.Get())
        tutorial->TutorialMessageUnlockButtons();
}

// A plain tap passes an empty currency type; a caller that ran short of a currency can name it
// here. The tutorial step is finished after the popup is opened, and again on each later opening
// until the state model reports the first upgrade as shown.
void MapUI::OpenShop(const std::string& insufficientCurrencyType) {
    Open(ShopPopupPath, IModalMaskType::Masked, false, shopModalStarted, ShopTabs::NONE, insufficientCurrencyType);
    if (!mapStateModel->IsTutorialFirstPowerupUpgradeShown()) finishTutorialMapStep->Dispatch();
}

// Follows the pattern of OpenShop but checks its own tutorial flag, so finishing the shop step
// does not finish this one.
void MapUI::OpenCharacterSelection() {
    Open(CharacterSelectionPopupPath, IModalMaskType::Masked, false, characterSelectionModalStarted);
    if (!mapStateModel->IsTutorialFirstOpenCharacterSelectionShown()) finishTutorialMapStep->Dispatch();
}

void MapUI::OnClickHandlerYearBook() {
    PlayMenuTap();
    Open(YearBookPopupPath, IModalMaskType::Masked, true, modalYearBookStarted);
}

void MapUI::OnClickHandlerMessage() {
    PlayMenuTap();
    Open(MessagePopupPath, IModalMaskType::Masked, false, messagesPopupModalStarted);
}

void MapUI::OnClickHandlerSettings() {
    PlayMenuTap();
    Open(SettingsPopupPath, IModalMaskType::Masked, false, settingsPopupModalStarted);
}

void MapUI::OnClickHandlerEvents() { PlayMenuTap(); }

void MapUI::OpenOutOfLivesPopup() { Open(OutOfLivesPopupPath, IModalMaskType::Masked, false, outOfLivesPopupModalStarted); }

void MapUI::OpenGetMoreLivesPopup() {
    Open(GetMoreLivesPopupPath, IModalMaskType::Masked, false, getMoreLivesPopupModalStarted);
}

void MapUI::OnClickHandlerBackOnCorridor() {
    PlayMenuTap();
    // The tutorial is recorded only if it was started on this map, so leaving the map earlier does
    // not use it up. The record is written before the corridor load begins.
    if (tutorialGoToCorridorStarted_ && !mapStateModel->IsTutorialGoToCorridorShown())
        mapStateModel->SetTutorialGoToCorridorShown();
    LevelLoaderBase::LoadCorridor();
}

// --- Daily video ---------------------------------------------------------------

int MapUI::DayOfYear() const { return serverTime ? serverTime->GetLocalTime().DayOfYear() : 0; }

// The checks run from left to right and stop at the first failure, so DayOfYear is asked only when
// a clock exists and IsAdReady only when there is an ad service.
bool MapUI::VideoAvailableToday() const {
    // Without the game clock the day cannot be told, so the video is not offered.
    return serverTime && !mapStateModel->isBrennVideoUsedToday(DayOfYear()) && rewardedAds && rewardedAds->IsAdReady();
}

// Sets the button both ways: it is hidden when any condition fails and comes back once all of them
// hold.
void MapUI::CheckIfVideoIsAvailable() {
    if (auto* button = getMoneyButton.Get()) button->SetActive(VideoAvailableToday());
}

// Availability is tested again at the tap because the button may have been shown some time ago. If
// the ad or the day's use has changed since, the tap only hides the button and no request is sent.
void MapUI::OnClickHandlerWatchRewardVideo() {
    PlayMenuTap();
    if (VideoAvailableToday()) {
        // Music is switched before the ad is requested, and OnRewardVideoSignal calls the same
        // toggle to switch it back. The two calls must stay paired, or the music layer is left in
        // the wrong state.
        ToggleSoundState();
        // The flag keeps a second tap from attaching the listener again, which would grant the
        // reward twice for one video.
        if (!videoListening_) rewardedAdResultSignal->AddListener(this, &MapUI::OnRewardVideoSignal);
        videoListening_ = true;
        requestRewardedAdsSignal->Dispatch(std::make_shared<GameElementData>(GameElementType::Item, "SummonDusko", 1));
    } else if (auto* button = getMoneyButton.Get()) {
        button->SetActive(false);
    }
}

// Finishes what OnClickHandlerWatchRewardVideo began. The reward object is ignored: the item and
// amount granted are fixed here and match those in the request.
void MapUI::OnRewardVideoSignal(bool watched, std::shared_ptr<GameElementData> reward) {
    (void)reward;
    // A video that was not watched to the end grants nothing and does not record the day, so
    // VideoAvailableToday can still offer one.
    if (watched) {
        inventoryStateModel->IncreaseQuantity("SummonDusko", 1);
        // Records the same day number that VideoAvailableToday compares, which is what withholds
        // the video for the rest of the day.
        mapStateModel->setDayBrennVideoWatched(DayOfYear());
        Open(RewardNotificationPopupPath, IModalMaskType::Masked, true, rewardNotificationPopupModalStarted);
        if (auto* button = getMoneyButton.Get()) button->SetActive(false);
        if (deltaDNAEventsService) deltaDNAEventsService->RVWatchedEvent("MAP UI VIDEO REWARD");
    }
    // This part runs for a failed video too: the listener goes, the flag is cleared for the next
    // request, and the music is toggled back.
    if (videoListening_) rewardedAdResultSignal->RemoveListener(this, &MapUI::OnRewardVideoSignal);
    videoListening_ = false;
    ToggleSoundState();
}

// Works as a two-step switch. With music playing, the first call sets soundWasON and mutes the
// layer; the second sees the flag, clears it and unmutes.
void MapUI::ToggleSoundState() {
    if (!soundManager) return;
    if (soundManager->IsLayerMuted(SoundLayer::Music) || soundWasON) {
        soundWasON = false;
        soundManager->UnMuteSoundLayer(SoundLayer::Music);
    } else {
        soundWasON = true;
        soundManager->MuteSoundLayer(SoundLayer::Music);
    }
}

// --- Restoring purchases ---------------------------------------------------------

void MapUI::CheckRestorePurchases() {
    // The silent restore is for Android only. The checks that follow also need a connection and a
    // billing service, and end the method without any message to the player.
    if (engine::Application::platform() != engine::RuntimePlatform::Android) return;
    if (!networkCheck || !billingService || !networkCheck->HasInternetConnection()) return;
    // RestorePurchaseComplete writes 1 here after a success, so a finished restore is not repeated
    // on later visits; a missing entry reads as 0.
    if (engine::PlayerPrefs::GetInt("PurchasesRestored", 0) != 0) return;
    // The listener is attached before RestorePurchases is called, so an answer that comes back at
    // once is not missed. The flag is shared with the other two restore paths, which keeps it to
    // one listener whichever of them runs first.
    if (auto restored = billingService->purchasesRestoredSignal(); restored && !restoreListening_) {
        restored->AddListener(this, &MapUI::OnRestoreComplete);
        restoreListening_ = true;
    }
    billingService->RestorePurchases();
}

// The restore the player asks for. Unlike the two automatic paths it does not look at the
// PurchasesRestored entry, so it can run again after an earlier success.
void MapUI::RestorePurchase() {
    if (networkCheck && billingService && networkCheck->HasInternetConnection()) {
        // Opened before the request, because RestorePurchaseComplete closes it by dispatching
        // restoringPurchasesCloseModal when the answer arrives.
        OpenPopupOnly(RestoringPurchasesPopupPath, IModalMaskType::Masked, true);
        if (auto restored = billingService->purchasesRestoredSignal(); restored && !restoreListening_) {
            restored->AddListener(this, &MapUI::OnRestoreComplete);
            restoreListening_ = true;
        }
        billingService->RestorePurchases();
    }
    // One click per map visit.
    if (restoreClickListening_) restorePurchaseClicked->RemoveListener(this, &MapUI::RestorePurchase);
    restoreClickListening_ = false;
}

// Restores without a click, for a signed-in player whose purchases have not been restored yet. The
// popup is opened only after every check has passed, since nothing would close it if no request
// were sent.
void MapUI::AutoRestorePurchase() {
    if (!socialService || !socialService->IsAuthenticated()) return;
    if (engine::PlayerPrefs::GetInt("PurchasesRestored", 0) != 0) return;
    if (!networkCheck || !billingService || !networkCheck->HasInternetConnection()) return;
    OpenPopupOnly(RestoringPurchasesPopupPath, IModalMaskType::Masked, true);
    if (auto restored = billingService->purchasesRestoredSignal(); restored && !restoreListening_) {
        restored->AddListener(this, &MapUI::OnRestoreComplete);
        restoreListening_ = true;
    }
    billingService->RestorePurchases();
}

// Common end of the restore paths. The shop refresh flag is raised and the popup closed whether or
// not the restore succeeded, so a failure does not leave the player behind the waiting popup.
void MapUI::RestorePurchaseComplete(bool success) {
    ModalPopupShopFlags::refreshAfterPurchasesRestored() = true;
    // Stored only for a restore that succeeded, so a failed one is tried again on a later visit.
    if (success) engine::PlayerPrefs::SetInt("PurchasesRestored", 1);
    restoringPurchasesCloseModal->Dispatch();
    // Detaches the listener so the next restore can attach it afresh. The flag is cleared even
    // when the billing service or its signal is gone by now.
    if (restoreListening_ && billingService)
        if (auto restored = billingService->purchasesRestoredSignal()) restored->RemoveListener(this, &MapUI::OnRestoreComplete);
    restoreListening_ = false;
}

// --- Later events ------------------------------------------------------------------

void MapUI::UnlockGateWithCurrency(std::shared_ptr<LevelStation> station) {
    // Only shows an unlock that the state model already holds; the payment itself is not handled
    // here. A gate without that record stays closed.
    if (!station || !mapStateModel->IsGateUnlockedWithCurrency(station->levelindex)) return;
    station->SetLook(gateSpriteUnlocked, false);
    const int index = station->levelindex;
    if (index >= 0 && index < static_cast<int>(gateIndexes.size())) {
        // The entry counts the levels before the gate, so used as a zero-based subscript it lands
        // on the first level behind it. With an entry of 10, allLevels[0] to allLevels[9] lie
        // before the gate and allLevels[10] is opened.
        const int behind = gateIndexes[static_cast<size_t>(index)];
        if (behind >= 0 && behind < static_cast<int>(allLevels.size()))
            if (auto* first = allLevels[static_cast<size_t>(behind)].Get()) {
                first->SetLook(currentLevelSprite, true);
                // The pin is placed 0.4 above the opened station at once, without the walking
                // animation.
                if (auto* pin = mapPinPointer.Get())
                    pin->transform().SetPosition(first->transform().position() + engine::Vector3{0, 0.4f, 0});
            }
    }
    // Sent even when no station behind the gate was found, so listeners waiting for the gate to
    // finish are not held up.
    gatePanelAnimationOutFinished->Dispatch();
}

// Synced progress can differ from what the map was built with, so the scene is chosen anew: the
// map if the door's first level has a star, otherwise that level itself.
void MapUI::OnModelSyncCompletedSignal() {
    // Clears the level the player came from; GetReturnLevelIndex then answers -1.
    LevelLoaderBase::levelName() = "";
    auto* loader = LevelLoader::Loader();
    // Without the live loader the door's first level is read here, as the loader would.
    std::string firstLevel = loader ? loader->firstLevelName : std::string();
    bool firstLevelStarred = false;
    if (loader) {
        firstLevelStarred = loader->LoadMapAfterFirstLevel();
    } else if (mapConfigData) {
        // DoorIndex answers 1 when there is no loader, so the product is 0 here and the first name
        // in the list is used.
        const auto first = static_cast<size_t>(LevelLoader::LevelsPerMap * (DoorIndex() - 1));
        if (first < mapConfigData->levelNames.size()) {
            firstLevel = mapConfigData->levelNames[first];
            firstLevelStarred = StarsOf(firstLevel) > 0;
        }
    }
    if (firstLevelStarred) {
        LevelLoaderBase::LoadMap();
        return;
    }
    // The match must be set up before LoadLevel, which is given no level name of its own.
    if (matchStateModel && !firstLevel.empty()) matchStateModel->StartMatchInLevel(firstLevel);
    LevelLoaderBase::LoadLevel();
}

// The HUD camera decides: if it is gone, the map camera is left as it was too, so the two do not
// drift apart.
void MapUI::EnableOrDisableMapAndHUDCameras(bool show) {
    auto* hud = hudCamera.Get();
    if (!hud) return;
    hud->SetActive(show);
    if (auto* map = mapCamera.Get()) map->SetActive(show);
}

// Only the shop and character buttons carry a mark that depends on money. The mark is looked up
// under the button's parent, so it must be placed beside the button in the scene; a locked button
// keeps its mark untouched.
void MapUI::OnCurrencyChanged() {
    if (!itemServices) return;
    for (const auto& pair : hudButtons) {
        if (pair.enumValue != UIMapButtons::SHOP && pair.enumValue != UIMapButtons::CHARACTER_SELECTION) continue;
        auto* button = pair.button.Get();
        auto* parent = button ? button->transform().parent() : nullptr;
        if (!parent || !HudUnlocked(pair.enumValue)) continue;
        if (auto* mark = parent->Find("CallToActionMark")) {
            const auto place = pair.enumValue == UIMapButtons::SHOP ? ItemServices::CheckAvailabilityIn::SHOP
                                                                    : ItemServices::CheckAvailabilityIn::CHARACTER_SELECTION;
            mark->sceneObject().SetActive(itemServices->AnyItemAvailableToBuy(place, Currency::SOFT));
        }
    }
}

// The animator is fetched when the second has passed, not when the signal arrives, because it may
// have been destroyed in between.
void MapUI::OnEnergyChargeCompleteSignal() {
    After(1.0f, [](MapUI& ui) {
        if (auto* animator = ui.energyHudAnimator.Get()) animator->SetTrigger("Pulse");
    });
}

// Leaving with energy missing arms the flag, and returning with full energy shows the popup once
// and disarms it. Leaving at 3 of 5 and returning at 4 shows nothing but keeps the flag armed;
// leaving when already full never arms it.
void MapUI::OnApplicationFocus(bool hasFocus) {
    if (!energySystemService) return;
    if (!hasFocus) {
        if (!energySystemService->IsEnergyFull()) shouldReportFullEnergy = true;
        return;
    }
    if (energySystemService->IsEnergyFull() && shouldReportFullEnergy) {
        shouldReportFullEnergy = false;
        Open(EnergyRestoredPopupPath, IModalMaskType::Masked, true, energyRestoredPopupModalStarted);
    }
}

void MapUI::OpenQuitAppDialog() {
    // Any open popup blocks the quit question, so it does not stack on top of another modal.
    if (modalityManager->IsModalPresent()) return;
    Open(QuitAppPopupPath, IModalMaskType::Masked, false, quitAppModalStarted);
}

// --- Debug tools -------------------------------------------------------------------

void MapUI::ShowDebugButtons() {
    for (auto* ref : {&backToCorridorDebugButton, &spendHeartDebugButton, &maxheartsDebugButton})
        if (auto* o = ref->Get()) o->SetActive(true);
    if (auto* image = winDebugButtonImage.Get()) image->sceneObject().SetActive(true);
}

void MapUI::OnClickHandlerDebugMaxHearts() {
    PlayMenuTap();
    if (energySystemService) energySystemService->ChargeEnergy(energySystemService->MaxEnergy(), false);
}

void MapUI::OnClickHandlerDebugSpendHeart() {
    PlayMenuTap();
    if (energySystemService) energySystemService->ConsumeEnergy(1);
}

// A switch for making every station tappable. Turning it on saves each button's state by
// levelindex; turning it off puts states back from that record. The grey image and white label
// show that the mode is on.
void MapUI::OnClickHandlerWinDebug() {
    PlayMenuTap();
    auto* image = winDebugButtonImage.Get();
    engine::Text* label = nullptr;
    if (image && image->transform().childCount() > 0)
        label = image->transform().GetChild(0)->sceneObject().GetComponent<engine::Text>();
    if (!winDebugEnabled) {
        // Drops the states of an earlier round, so that turning the mode off cannot bring back
        // outdated ones.
        levelsButtonInteractableStatus.clear();
        for (const auto& ref : allLevels)
            if (auto* station = ref.Get())
                if (auto* b = station->button.Get()) {
                    levelsButtonInteractableStatus[station->levelindex] = b->interactable;
                    b->interactable = true;
                }
        winDebugEnabled = true;
        if (image) image->color = engine::Color{0.5f, 0.5f, 0.5f, 1};
        if (label) label->color = engine::Color::white();
    } else {
        // Read when the mode is switched off, so progress made meanwhile counts. With a maximum of
        // 12, stations up to 11 stay tappable and only those from 12 on get their saved state
        // back.
        const int maxLevel = progressStateModel->GetMaxLevel();
        for (const auto& ref : allLevels)
            if (auto* station = ref.Get()) {
                auto saved = levelsButtonInteractableStatus.find(station->levelindex);
                if (saved == levelsButtonInteractableStatus.end() || station->levelindex < maxLevel) continue;
                if (auto* b = station->button.Get()) b->interactable = saved->second;
            }
        winDebugEnabled = false;
        if (image) image->color = engine::Color::white();
        if (label) label->color = engine::Color::black();
    }
}

// Writes won results for the levels from the current maximum up to and including the target. With
// a maximum of 5 and a target of 9, levels 5 to 9 are written and 0 to 4 keep their real results.
void MapUI::UnlockAllLevelsBeforeThis(LevelStation* target) {
    if (!target || !mapConfigData) return;
    // Taken once before the loop, so results written on the way cannot move the lower end of the
    // range.
    const int maxLevel = progressStateModel->GetMaxLevel();
    for (const auto& ref : allLevels) {
        auto* station = ref.Get();
        if (!station) continue;
        const bool known = station->levelindex >= 0 && station->levelindex < static_cast<int>(mapConfigData->levelNames.size());
        if (!known) continue;
        const std::string levelId = mapConfigData->levelNames[static_cast<size_t>(station->levelindex)];
        if (station->levelindex <= target->levelindex && station->levelindex >= maxLevel) {
            if (station->levelindex > 7)
                for (auto kind : {UIMapButtons::SHOP, UIMapButtons::YEARBOOK, UIMapButtons::CHARACTER_SELECTION})
                    AddHudButton(kind);
            // A level without a configuration is still recorded as won, with a score of 0.
            const auto* config = levelConfigModel ? levelConfigModel->GetLevelConfigById(levelId) : nullptr;
            const int score = config ? config->threeStarsScore : 0;
            LevelStateData result(levelId);
            result.score = score;
            result.progress = {GameElementData::CreateState("LEVEL_STARS", 2), GameElementData::CreateState("LEVEL_SCORE", score)};
            result.status = MatchStatus::Won;
            levelStateModel->SetLevel(result);
            // The button keeps its present interactable state, so a station opened by the win
            // debug mode is not closed again; a station without a button counts as interactable.
            station->SetLook(vanquishedLevelSprite, station->button.Get() ? station->button.Get()->interactable : true);
            for (auto* star : {station->star1.Get(), station->star2.Get(), station->star3.Get()})
                if (star) star->sprite = starOn;
            // The group is recorded as unlocked before ResolveAllLevels runs below, which would
            // otherwise create a new gift box for it.
            if (!station->unlockGiftGroupId.empty()) {
                mapStateModel->AddToUnlocked(station->unlockGiftGroupId);
                newStuffUnlocked->Dispatch(station->unlockGiftGroupId);
                GrantGiftGroupForDebug(station->unlockGiftGroupId);
                if (auto* box = station->unlockGiftBox.Get()) engine::Destroy(box);
            }
        }
        // Stands outside the range test, so the target's match is started and ended even if its
        // level was already below the maximum.
        if (station == target && matchStateModel) {
            matchStateModel->StartMatchInLevel(levelId);
            matchStateModel->EndMatch(MatchStatus::Won);
        }
    }
    // Draws the board again from the results just written, so that stations, gates and the current
    // level agree with them.
    ResolveAllLevels();
}

// An unknown group leaves item null as well; it is reported in the log and the inventory stays
// unchanged.
void MapUI::GrantGiftGroupForDebug(const std::string& groupId) {
    if (!itemServices || !itemServices->itemGroupConfigModel) return;
    auto group = itemServices->itemGroupConfigModel->GetGroup(groupId);
    auto item = group ? itemServices->GetItemForRefreshOrUnlock(*group) : nullptr;
    if (group && group->type != ItemGroupConfigType::Upgrades) {
        if (item) inventoryStateModel->IncreaseQuantity(item->id, 1);
    } else if (!group || !item) {
        engine::Debug::LogError("Trying to UpgradeToNextLevel with null values for groupDataForUnlock or dataItemForUnlock !");
    }
}

// Levels below 3, the negative not-found value included, answer false. After that the soft
// currency balance is compared with the first cost entry, and an exact match is enough: 100 coins
// buy a box that costs 100.
bool MapUI::IsMysteryBoxAvailableInShop() const {
    if (lastFoundLevel < 3 || !itemServices || !itemServices->itemConfigModel || !itemServices->currencyStateModel)
        return false;
    auto box = itemServices->itemConfigModel->GetItem("MysteryBox");
    if (!box || box->costs.empty() || !box->costs.front()) return false;
    return itemServices->currencyStateModel->GetCurrencyAmount(Currency::SOFT) >= box->costs.front()->value;
}

}  // namespace Zintar

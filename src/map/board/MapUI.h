#pragma once
// The map screen's controller. When created it builds the board of the door
// the level loader entered: the door's two hills, their stations numbered
// and painted from the level stars (done, current, locked, gate), gift boxes
// and graduation caps, the pin and the scroll position. On its first frame it
// runs the arrival: HUD buttons unlocked by progress, the select-hero and
// tutorial popups, the star burst of the level just won, then the pin's walk
// to the current station, after which the pre-level popup opens by itself
// once per level. Later it answers the stations, gift boxes and HUD buttons,
// the daily video, restoring purchases, gates bought, the end of a model
// sync, energy, currency and focus changes, the quit request and the debug
// tools.
//
// Rules: the board is built once (the debug win mode redraws the looks);
// `lastFoundLevel` is −1 before the build and never reset; a pin walk that
// starts at creation (the map's first station unstarred) is never held;
// every other walk waits while `waitWithPinAnim_` is set and starts when a
// releasing popup closes. A door's graduation-cap points hand out one cap
// each: the n-th point of a door (in level order) awards its cap while fewer
// than n caps of that door were picked, so coming back to the map at a point
// already picked opens no second cap. Popups open through the modality manager, their
// started signal dispatched right after. Services that the game context may
// lack (shop, ads, billing, reachability, clock, analytics, achievements) are optional:
// without one, the feature that needs it does nothing.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analytics/catalogue/DeltaDNAEventsService.h"
#include "contracts/economy/CurrencySignals.h"
#include "contracts/economy/EnergySignals.h"
#include "contracts/levelflow/LevelPopupSignals.h"
#include "contracts/map/MapSignals.h"
#include "contracts/map/UIMapButtons.h"
#include "contracts/popups/EventPopupSignals.h"
#include "contracts/popups/MenuPopupSignals.h"
#include "contracts/popups/RewardPopupSignals.h"
#include "contracts/popups/ShopSignals.h"
#include "contracts/presentation/IModalityManager.h"
#include "contracts/server/SyncSignals.h"
#include "contracts/social/ISocialService.h"
#include "contracts/vexa/IBillingService.h"
#include "contracts/vexa/IRewardedAds.h"
#include "contracts/vexa/PublishingSignals.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "economy/energy/EnergySystemService.h"
#include "economy/general/GeneralServices.h"
#include "economy/items/ItemServices.h"
#include "economy/levels/LevelStateModel.h"
#include "economy/levels/MapStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "economy/state/ProgressStateModel.h"
#include "foundation/scene/ObjectPool.h"
#include "gameplay/config/LevelConfigModel.h"
#include "kernel/ioc/GameView.h"
#include "levelflow/match/MatchStateModel.h"
#include "map/board/LevelStation.h"
#include "map/board/MapPrefabElement.h"
#include "map/board/MapScrollRect.h"
#include "map/config/MapConfigModel.h"
#include "map/tutorial/TutorialMapUI.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneObject.h"
#include "presentation/sound/SoundManager.h"
#include "server/reachability/NetworkCheck.h"
#include "server/time/ServerTime.h"
#include "social/achievements/AchievementManager.h"

namespace Zintar {

class DailyRewardManager;

class MapUI final : public engine::CopyableComponent<MapUI, GameView> {
public:
    // One HUD button: its kind, the button, and whether the shown object is the button's parent.
    struct UIMapButtonPair {
        UIMapButtons enumValue = UIMapButtons::SHOP;
        engine::Ref<engine::Button> button;
        bool hasParent = false;
    };

    static constexpr const char* PreLevelPopupPath = "Prefabs/Popup/Map/PreLevelPopup";
    static constexpr const char* UnlockPopupPath = "Prefabs/Popup/Map/UnlockPopup";
    static constexpr const char* SelectHeroPopupPath = "Prefabs/Popup/Map/SelectHeroPopup";
    static constexpr const char* GatesListPopupPath = "Prefabs/Popup/Map/GatesListView";
    static constexpr const char* ShopPopupPath = "Prefabs/Popup/Map/Shop";
    static constexpr const char* CharacterSelectionPopupPath = "Prefabs/Popup/Map/CharacterSelectionPopup";
    static constexpr const char* YearBookPopupPath = "Prefabs/Popup/Map/AllCharactersPopUp";
    static constexpr const char* MessagePopupPath = "Prefabs/Popup/Map/MessagePopup";
    static constexpr const char* SettingsPopupPath = "Prefabs/Popup/Map/SettingsPopup";
    static constexpr const char* OutOfLivesPopupPath = "Prefabs/Popup/Level/OutOfLivesPopup";
    static constexpr const char* GetMoreLivesPopupPath = "Prefabs/Popup/Map/GetMoreLivesPopup";
    static constexpr const char* RewardNotificationPopupPath = "Prefabs/Popup/Map/RewardNotificationPopup";
    static constexpr const char* QuitAppPopupPath = "Prefabs/Popup/Map/QuitAppPopup";
    static constexpr const char* RestoringPurchasesPopupPath = "Prefabs/Popup/Map/RestoringPurchasesPopup";
    static constexpr const char* PromptPopupPath = "Prefabs/Popup/Map/PromptPopup";
    static constexpr const char* EnergyRestoredPopupPath = "Prefabs/Popup/Map/NotificationMaxEnergyPopup";
    static constexpr const char* GiftBoxResource = "Prefabs/UnlockGiftBox";
    static constexpr const char* CapBoxResource = "Prefabs/GraduatingCapBox";

    MapUI() = default;
    // A copy is a new view with the same scene data and a fresh board.
    MapUI(const MapUI& other);

    // --- Board (scene data) ---
    std::vector<std::string> mapPrefabs;  // hill resources, two per door
    engine::Ref<engine::SceneObject> mapModelParent;
    std::vector<int> gateIndexes{1000};
    std::vector<int> gateRequirements{100};
    engine::Ref<MapScrollRect> scrollRect;
    engine::Ref<engine::SceneObject> mapRect;
    engine::Ref<engine::SceneObject> mapPinPointer, duskoPinPointer, vossaPinPointer;
    std::shared_ptr<engine::Sprite> starOn, starOff;
    std::shared_ptr<engine::Sprite> vanquishedLevelSprite, currentLevelSprite, disabledLevelSprite,
        graduationLevelSprite, gateSprite, gateSpriteUnlocked;

    // --- Board (state) ---
    std::vector<engine::Ref<MapPrefabElement>> instancedHills;
    std::vector<engine::Ref<LevelStation>> allLevels;
    std::vector<engine::Ref<LevelStation>> allGates;
    int lastFoundLevel = -1;
    int currentMapLevelIndex_ = 0;
    int currentGlobalLevelIndex_ = 0;
    int totalInGameEarnedStars = 0;
    std::string levelName;
    std::shared_ptr<MapConfigData> mapConfigData;
    std::string unlockNextDoorkId_;
    engine::Ref<engine::SceneObject> currentUnlockGiftBox_;
    engine::Vector3 pinOffsetWithAnim_{0, 0.5f, 0};
    engine::Vector3 pinOffsetWithoutAnim_{0, 0.3f, 0};
    engine::Vector3 pinOffset{0, 0.5f, 0};
    engine::Vector3 scaleUpFiftyPct{1.5f, 1.5f, 1.5f};
    float scrollPos = 0, prefabPos = 0;

    // --- Arrival ---
    bool waitWithPinAnim_ = false;
    bool unlockPopupAnimOutFinished_ = false;
    std::vector<int> rateUsSpawnPoints_;
    std::vector<int> promptSpawnPoints_;
    engine::Ref<engine::SceneObject> manager;  // holds the scene's DailyRewardManager
    DailyRewardManager* dailyRewardManager_ = nullptr;
    engine::Ref<engine::SceneObject> lvlButtonTo_;
    engine::Vector3 tmpVector3_{};
    std::vector<UIMapButtonPair> hudButtons;
    engine::Ref<engine::SceneObject> starsEffectMapPrefab;
    engine::Ref<TutorialMapUI> tutorialMap;
    engine::Ref<engine::Image> meButtonIcone;
    std::shared_ptr<engine::Sprite> dusko, vossa;

    // --- Actions ---
    engine::Ref<engine::SceneObject> getMoneyButton;
    engine::Ref<engine::Animator> energyHudAnimator;
    engine::Ref<engine::SceneObject> mapCamera, hudCamera;
    bool soundWasON = false;
    bool shouldReportFullEnergy = false;
    bool winDebugEnabled = false;
    std::map<int, bool> levelsButtonInteractableStatus;
    engine::Ref<engine::Image> winDebugButtonImage;
    engine::Ref<engine::SceneObject> backToCorridorDebugButton, spendHeartDebugButton, maxheartsDebugButton;
    bool tutorialGoToCorridorStarted_ = false;

    // Scene descriptions name the references by path below the map's root
    // object ("Hud/Shop"); they are resolved at creation, before the build,
    // into the references above that are still empty. Keys are the field names.
    std::map<std::string, std::string> sceneLinks;
    struct HudButtonLink {
        UIMapButtons kind = UIMapButtons::SHOP;
        std::string button;
        bool hasParent = false;
    };
    std::vector<HudButtonLink> hudButtonLinks;
    // Button path → handler name ("Hud/Shop/Button": "OnClickHandlerShop"):
    // the button's click calls that handler of this view.
    std::map<std::string, std::string> clickLinks;
    void ResolveSceneLinks();

    // --- Injected ---
    std::shared_ptr<IModalityManager> modalityManager;
    std::shared_ptr<MapStateModel> mapStateModel;
    std::shared_ptr<LevelStateModel> levelStateModel;
    std::shared_ptr<MapConfigModel> mapConfigModel;
    std::shared_ptr<ProgressStateModel> progressStateModel;
    std::shared_ptr<GeneralParameterConfigModel> generalParameters;
    std::shared_ptr<InventoryStateModel> inventoryStateModel;
    std::shared_ptr<SoundManager> soundManager;                     // optional
    std::shared_ptr<ItemServices> itemServices;                     // optional
    std::shared_ptr<GeneralServices> generalServices;               // optional
    std::shared_ptr<EnergySystemService> energySystemService;       // optional
    std::shared_ptr<NetworkCheck> networkCheck;                     // optional
    std::shared_ptr<ServerTime> serverTime;                         // optional
    std::shared_ptr<IBillingService> billingService;                // optional
    std::shared_ptr<IRewardedAds> rewardedAds;                      // optional
    std::shared_ptr<DeltaDNAEventsService> deltaDNAEventsService;   // optional
    std::shared_ptr<MatchStateModel> matchStateModel;               // optional
    std::shared_ptr<LevelConfigModel> levelConfigModel;             // optional
    std::shared_ptr<ObjectPool> objectPool;                         // optional
    std::shared_ptr<ISocialService> socialService;                  // optional
    std::shared_ptr<AchievementManager> achievementManager;        // optional
    // Listened.
    std::shared_ptr<Zintar::OpenPreLevelPopup> openPreLevelPopup;
    std::shared_ptr<EnergyChargeCompleteSignal> energyChargeCompleteSignal;
    std::shared_ptr<ModelSyncCompletedSignal> modelSyncCompletedSignal;
    std::shared_ptr<ShopOpenedSignal> shopOpenedSignal;
    std::shared_ptr<CharacterSelectionOpenedSignal> characterSelectionOpenedSignal;
    std::shared_ptr<ShopClosedSignal> shopClosedSignal;
    std::shared_ptr<CharacterSelectionClosedSignal> characterSelectionClosedSignal;
    std::shared_ptr<CharacterSelectionHeroSwitched> characterSelectionHeroSwitched;
    std::shared_ptr<CurrencyStateChanged> currencyStateChanged;
    std::shared_ptr<QuitAppModalOpen> quitAppModalOpen;
    std::shared_ptr<RestorePurchaseClicked> restorePurchaseClicked;
    std::shared_ptr<GateUnlockWithCurrencySignal> gateUnlockWithCurrencySignal;
    std::shared_ptr<PreLevelPopupAnimationOutFinished> preLevelPopupAnimationOutFinished;
    std::shared_ptr<UnlockPopupAnimationOutFinished> unlockPopupAnimationOutFinished;
    std::shared_ptr<ModalSelectHeroPopupAnimationOutFinished> modalSelectHeroPopupAnimationOutFinished;
    std::shared_ptr<RateUsAnimationOutFinished> rateUsAnimationOutFinished;
    std::shared_ptr<PromptAnimationOutFinished> promptAnimationOutFinished;
    std::shared_ptr<DailyRewardAnimationOutFinished> dailyRewardAnimationOutFinished;
    // Dispatched.
    std::shared_ptr<ModalSelectHeroPopupStarted> modalSelectHeroPopupStarted;
    std::shared_ptr<UnlockPopupModalStarted> unlockPopupModalStarted;
    std::shared_ptr<PreLevelPopupModalStarted> preLevelPopupModalStarted;
    std::shared_ptr<ShowPromptPanel> showPromptPanel;
    std::shared_ptr<ShowRateUsPanel> showRateUsPanel;
    std::shared_ptr<PromptModalStarted> promptModalStarted;
    std::shared_ptr<EventModalRequested> eventModalRequested;
    std::shared_ptr<GatePanelModalStarted> gatePanelModalStarted;
    std::shared_ptr<ShopModalStarted> shopModalStarted;
    std::shared_ptr<CharacterSelectionModalStarted> characterSelectionModalStarted;
    std::shared_ptr<ModalYearBookStarted> modalYearBookStarted;
    std::shared_ptr<MessagesPopupModalStarted> messagesPopupModalStarted;
    std::shared_ptr<SettingsPopupModalStarted> settingsPopupModalStarted;
    std::shared_ptr<OutOfLivesPopupModalStarted> outOfLivesPopupModalStarted;
    std::shared_ptr<GetMoreLivesPopupModalStarted> getMoreLivesPopupModalStarted;
    std::shared_ptr<QuitAppModalStarted> quitAppModalStarted;
    std::shared_ptr<RewardNotificationPopupModalStarted> rewardNotificationPopupModalStarted;
    std::shared_ptr<EnergyRestoredPopupModalStarted> energyRestoredPopupModalStarted;
    std::shared_ptr<RestoringPurchasesCloseModal> restoringPurchasesCloseModal;
    std::shared_ptr<GatePanelAnimationOutFinished> gatePanelAnimationOutFinished;
    std::shared_ptr<FinishTutorialMapStep> finishTutorialMapStep;
    std::shared_ptr<RequestRewardedAdsSignal> requestRewardedAdsSignal;
    std::shared_ptr<RewardedAdResultSignal> rewardedAdResultSignal;
    std::shared_ptr<NewStuffUnlocked> newStuffUnlocked;

    void Inject(ioc::Injector& in) override;

    // --- Board ---
    void GenerateMap();
    void UpdatePinPositionOnMap();
    void ResolveAllLevels();
    void FillMapStars(LevelStation& station, int stars);
    bool showStartingPinAnim(int globalLevelIndex) const;
    bool NextLevelHasCraduationCap() const;
    int GetNextLevelIndex() const;
    void ScrollMapOnCurrentLevelButton();
    void SetPinPointerSprite();
    int GetReturnLevelIndex() const;
    // The door entered (1-based); 1 without a loader or door.
    int DoorIndex() const;
    int StarsOf(const std::string& levelId) const;
    // Whether the cap point at `levelId` still has its cap of `door` to give:
    // fewer caps of the door picked than the door costs and than the point's
    // place among the door's points.
    bool CapPointOpen(const std::string& levelId, const std::string& door) const;

    // --- Arrival ---
    void EnableAllMapAndUiButtons(bool enable);
    void CheckHudButtons(bool enable);
    void ManageHudElementsAndPopups();
    void PlayStarsEffectOnMap();
    void StartWithPinAnimation(float duration);
    void OnPinAnimationFinished();
    void ContinueWithPinAnimation();
    void ShowPreLevelPopup(LevelStation* station);
    void OpenPreLevelPopup(LevelStation* station);
    void OpenUnlockPopup(bool openPreLevel, LevelStation* station, const std::string& unlockItemId);
    void SendAchievementData();
    void CheckRewardsAfterLogingToFbAndOpenPrompt();
    void SetMeShopIcon();
    // The character selection switched the hero (CharacterSelectionHeroSwitched): its pin and icon.
    void OnHeroSwitched() {
        SetPinPointerSprite();
        SetMeShopIcon();
    }
    // The pin walk under way (for the frame loop and tests).
    bool pinAnimating() const { return pinTween_.active; }

    // --- Actions ---
    void OnClickHandlerUnlockGiftBox(LevelStation* station);
    void ShowGatePopup(LevelStation* station);
    void OpenGatePopup(LevelStation* station, int actualLevel, int beforeGateLevel);
    void OnClickHandlerShop();
    void OnClickHandlerMogwin();
    void OpenShop(const std::string& insufficientCurrencyType);
    void OpenCharacterSelection();
    void OnClickHandlerYearBook();
    void OnClickHandlerMessage();
    void OnClickHandlerSettings();
    void OnClickHandlerEvents();
    void OnClickHandlerEnergy() {}
    void OpenOutOfLivesPopup();
    void OpenGetMoreLivesPopup();
    void OnClickHandlerBackOnCorridor();
    void CheckIfVideoIsAvailable();
    void OnClickHandlerWatchRewardVideo();
    void OnRewardVideoSignal(bool watched, std::shared_ptr<GameElementData> reward);
    void ToggleSoundState();
    void DisableSoundForVideoAd() { ToggleSoundState(); }
    void CheckRestorePurchases();
    void RestorePurchase();
    void AutoRestorePurchase();
    void RestorePurchaseComplete(bool success);
    void UnlockGateWithCurrency(std::shared_ptr<LevelStation> station);
    void OnModelSyncCompletedSignal();
    void EnableOrDisableMapAndHUDCameras(bool show);
    void OnCurrencyChanged();
    void OnEnergyChargeCompleteSignal();
    void OpenQuitAppDialog();
    void ShowDebugButtons();
    void OnClickHandlerWinDebug();
    void OnClickHandlerDebugMaxHearts();
    void OnClickHandlerDebugSpendHeart();
    void UnlockAllLevelsBeforeThis(LevelStation* target);
    bool IsMysteryBoxAvailableInShop() const;

    void RemapReferences(const engine::CloneMap& map) override;
    // The OnClickHandler... operations by name, for the buttons of scene data.
    const engine::MessageTable* Messages() const override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnApplicationFocus(bool hasFocus) override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    struct Tween {
        bool active = false;
        engine::Ref<engine::SceneObject> target;
        bool scale = false;
        engine::Vector3 from{}, to{};
        float duration = 0, elapsed = 0;
        std::function<void()> done;
    };
    void StartTween(Tween& tween, engine::SceneObject* target, bool scale, engine::Vector3 to, float duration,
                    std::function<void()> done);
    static void StepTween(Tween& tween, float dt);
    void CullHills();
    void After(float seconds, std::function<void(MapUI&)> action);
    void PlayTap(const SoundList* list);
    void PlayMenuTap();
    template <class Signal, class... Args>
    void Open(const char* path, IModalMaskType mask, bool stacking, const std::shared_ptr<Signal>& started,
              Args&&... args);
    void OpenPopupOnly(const char* path, IModalMaskType mask, bool stacking);
    bool Listed(const std::vector<int>& list, int value) const;
    bool HudUnlocked(UIMapButtons kind) const;
    void AddHudButton(UIMapButtons kind);
    bool GiftGroupOnStation(const LevelStation& station) const;
    void ReleaseHeldPin();
    void GoToCorridorTutorial();
    void GrantGiftGroupForDebug(const std::string& groupId);
    std::shared_ptr<LevelStation> Shared(LevelStation* station) const;
    int DayOfYear() const;
    bool VideoAvailableToday() const;
    // Listener shims of the zero-argument signals.
    void OnShopOpened() { EnableOrDisableMapAndHUDCameras(false); }
    void OnShopClosed();
    void OnUnlockPopupAnimationOutFinished();
    void OnModalSelectHeroPopupAnimationOutFinished();
    void OnOpenPreLevelPopup(std::shared_ptr<LevelStation>) {}
    void OnPopupAnimationOutFinished() {}
    void OnRestoreComplete(bool success) { RestorePurchaseComplete(success); }

    // The creation steps: the board, the hidden HUD and the spawn points.
    void Build();
    bool boardPending_ = false;
    Tween pinTween_;
    Tween boxMoveTween_;
    Tween boxScaleTween_;
    bool listening_ = false;
    bool restoreListening_ = false;
    bool restoreClickListening_ = false;
    bool videoListening_ = false;
    bool pinAnimStartedAtCreation_ = false;
    engine::Ref<engine::SceneObject> detachedContent_;
};

template <class Signal, class... Args>
void MapUI::Open(const char* path, IModalMaskType mask, bool stacking, const std::shared_ptr<Signal>& started,
                 Args&&... args) {
    OpenPopupOnly(path, mask, stacking);
    started->Dispatch(std::forward<Args>(args)...);
}

}  // namespace Zintar

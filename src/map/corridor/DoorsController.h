#pragma once
// The corridor of doors: one classroom door per map side by side along x, the
// camera rig (this controller's object) moved door by door by swipes and the
// HUD's arrows, and a tap on a door that enters its map (a player who has not
// starred the first level goes straight into it) or opens the unlock-door
// popup.
//
// Rules:
// - The doors are the "Item" rows of the item group "CorridorDoors" in
//   ascending index; the first door is always open (recorded on sight). A door
//   counts as open for the tap only when it is in the open list and recorded
//   unlocked in the map state; enough picked-up caps only put it in the list.
// - Gestures start when the corridor's scene list has loaded; both are
//   dropped while a popup is present, while a move runs, while the rig is
//   inactive, and from a tap on a locked door until the unlock-door popup's
//   out animation. Swipes are also refused while the click-first-door
//   tutorial is pending and during the check-next-door glide.
// - A door opened with caps takes its "HARD" cost from both the
//   "GraduationCap" item and the HARD currency, is recorded, flags the shop
//   for a reload and is entered at once; a bought door is entered the same way.
// - Without the group "CorridorDoors" the error is logged once, no door is
//   built and the signal listeners of the set-up are not added.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "contracts/analytics/IClassEvents.h"
#include "contracts/levelflow/LoaderSignals.h"
#include "contracts/map/CorridorSignals.h"
#include "contracts/popups/ShopSignals.h"
#include "contracts/presentation/IModalityManager.h"
#include "contracts/server/SyncSignals.h"
#include "contracts/vexa/IBillingService.h"
#include "economy/catalogue/ItemConfigData.h"
#include "economy/general/GeneralServices.h"
#include "economy/items/ItemServices.h"
#include "economy/levels/MapStateModel.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "kernel/ioc/GameView.h"
#include "levelflow/match/MatchStateModel.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TouchGestures.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

class DoorsController final : public engine::CopyableComponent<DoorsController, GameView> {
public:
    // How a door was opened (the signal's type is shared with the contracts).
    using UnlockingType = Zintar::UnlockingType;

    static constexpr const char* CorridorDoorsGroup = "CorridorDoors";

    // Scene values.
    float DoorsOffset = 7;
    float Speed = 2;
    float MaxSpeed = 1;
    float WidthScaleFactorPerDoor = 7.5f;
    engine::Vector3 WatcherPosition{0.28f, -0.8f, -11};
    engine::Vector3 WatcherScale{0.7f, 0.7f, 0.7f};
    engine::Ref<engine::SceneObject> DoorsParent;
    engine::Ref<engine::SceneObject> Background;
    // Scene descriptions name the two objects instead; found on the first frame.
    std::string doorsParentName;
    std::string backgroundName;

    // Injected.
    std::shared_ptr<ItemServices> itemServices;
    std::shared_ptr<GeneralServices> generalServices;
    std::shared_ptr<MapStateModel> mapStateModel;
    std::shared_ptr<InventoryStateModel> inventoryStateModel;
    std::shared_ptr<CurrencyStateModel> currencyStateModel;
    std::shared_ptr<IModalityManager> modalityManager;
    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<IClassEvents> classEvents;
    std::shared_ptr<IBillingService> billingService;
    std::shared_ptr<MatchStateModel> matchStateModel;
    std::shared_ptr<ShopOpenedSignal> shopOpenedSignal;
    std::shared_ptr<ShopClosedSignal> shopClosedSignal;
    std::shared_ptr<CharacterSelectionOpenedSignal> characterSelectionOpenedSignal;
    std::shared_ptr<CharacterSelectionClosedSignal> characterSelectionClosedSignal;
    std::shared_ptr<UnlockDoorModalPopupStarted> unlockDoorModalPopupStarted;
    std::shared_ptr<UnlockDoorModalPopupAnimOutFinished> unlockDoorModalPopupAnimOutFinished;
    std::shared_ptr<LeftCorridorArrowButtonClick> leftCorridorArrowButtonClick;
    std::shared_ptr<RightCorridorArrowButtonClick> rightCorridorArrowButtonClick;
    std::shared_ptr<LeftCorridorArrowButtonChanged> leftCorridorArrowButtonChanged;
    std::shared_ptr<RightCorridorArrowButtonChanged> rightCorridorArrowButtonChanged;
    std::shared_ptr<TutorialClickOnFirstDoorInCorridorStart> tutorialClickOnFirstDoorInCorridorStart;
    std::shared_ptr<CheckNextDoorTutorialInCorridorStart> checkNextDoorTutorialInCorridorStart;
    std::shared_ptr<CheckNextDoorTutorialInCorridorFinished> checkNextDoorTutorialInCorridorFinished;
    std::shared_ptr<CorridorDoorUnlocked> corridorDoorUnlocked;
    std::shared_ptr<ModelSyncCompletedSignal> modelSyncCompletedSignal;
    std::shared_ptr<LastAdditiveSceneLoaded> lastAdditiveSceneLoaded;
    std::shared_ptr<StartScenesSequenceLoading> startScenesSequenceLoading;

    DoorsController() = default;
    // A copy has the scene values; it is a new view with no doors.
    DoorsController(const DoorsController& other);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;

    void FillUnlockedDoorsList();
    void LoadDoors(std::vector<std::shared_ptr<ItemConfigData>> doors);
    void StretchElement(engine::SceneObject* element);
    void Move(float offset, float duration);
    void LoadWatcher(engine::SceneObject& holder, const std::string& path);
    void CalculateCurrentDoorIndex();
    void EnableButtons();
    void OnComplete();
    void OnLeftCorridorArrowButtonClick();
    void OnRightCorridorArrowButtonClick();
    void OnDraggingEndE(engine::Vector2 delta);
    void OnShortTap(float x, float y);
    void ClickOnDoor();
    void GoToMap();
    void OnCorridorDoorUnlocked(std::shared_ptr<ItemConfigData> door, UnlockingType type);
    void OnPurchasesRestoredSignal(bool done);
    void CheckAllDoors();
    void OnModelSyncCompletedSignal();
    void SetVisibilityForCamera(bool visible);
    void OnShopOpenedSignal() { SetVisibilityForCamera(false); }
    void OnCharacterSelectionOpenedSignal() { SetVisibilityForCamera(false); }
    void OnShopClosedSignal() { SetVisibilityForCamera(true); }
    void OnCharacterSelectionClosedSignal() { SetVisibilityForCamera(true); }
    void OnUnlockDoorModalPopupAnimOutFinished();
    void OnLastAdditiveSceneLoaded();
    void OnStartScenesSequenceLoading() {}

    // For inspection.
    const std::vector<std::shared_ptr<ItemConfigData>>& doorsConfigData() const { return doorsConfigData_; }
    const std::vector<std::shared_ptr<ItemConfigData>>& unlockedDoors() const { return unlockedDoorsConfigDatas_; }
    const std::vector<engine::Ref<engine::SceneObject>>& watcherDoorBubbles() const { return watcherDoorBubbles_; }
    int currentDoorIndex() const { return currentDoorIndex_; }
    float maxRightOffset() const { return maxRightOffset_; }
    bool swipeEnabled() const { return swipeEnabled_; }
    bool tapEnabled() const { return tapEnabled_; }
    bool movingFinished() const { return movingFinished_; }
    bool startCheckNextDoorCorridorTutorial() const { return startCheckNextDoorCorridorTutorial_; }
    bool startClickOnFirstDoorCorridorTutorial() const { return startClickOnFirstDoorCorridorTutorial_; }
    const std::shared_ptr<ItemConfigData>& currentDoorConfigData() const { return currentDoorConfigData_; }

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    bool IsListedOpen(const ItemConfigData& door) const;
    void HideBubble(int index, float duration);
    void ShowBubble(int index);
    void Play();
    void Subscribe();
    void Unsubscribe();
    void SetupListeners(bool add);

    std::vector<std::shared_ptr<ItemConfigData>> doorsConfigData_;
    std::vector<std::shared_ptr<ItemConfigData>> unlockedDoorsConfigDatas_;
    std::map<engine::Transform*, std::shared_ptr<ItemConfigData>> doors_;
    std::vector<engine::Ref<engine::SceneObject>> watcherDoorBubbles_;
    std::vector<engine::Ref<engine::SceneObject>> doorObjects_;
    std::vector<std::string> watchers_;
    std::shared_ptr<ItemConfigData> currentDoorConfigData_;
    int currentDoorIndex_ = 0;
    float maxRightOffset_ = 0;
    bool swipeEnabled_ = false;
    bool tapEnabled_ = false;
    bool swipeLeftEnabled_ = true;
    bool swipeRightEnabled_ = true;
    bool movingFinished_ = true;
    bool startCheckNextDoorCorridorTutorial_ = false;
    bool startClickOnFirstDoorCorridorTutorial_ = false;
    bool setupListeners_ = false;
    bool subscribed_ = false;
    std::shared_ptr<PurchasesRestoredSignal> restoredSignal_;
    engine::TouchGestures::Id dragId_ = 0, tapId_ = 0;
};

}  // namespace Zintar

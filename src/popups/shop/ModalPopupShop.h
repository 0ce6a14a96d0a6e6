#pragma once
// The shop popup: the catalogue's item groups as rows on three tabs
// (upgrades, free stuff, store), the soft-currency counter, the call-to-action
// marks, the first power-up-upgrade tutorial, and what a tap on a row buys.
//
// Rules:
// - Rows are built once per instance, on its first start, category by
//   category ("Single Use", "Powerup", "RewardVideo", "Boost",
//   "CorridorDoors", "Store"; groups by ascending index); later starts reuse
//   them and change them only through refreshes and refills. A start while a
//   reload or a purchases-restore refresh is flagged only refreshes the rows.
// - A tap is routed by the group's category and the item's kind to one
//   purchase path; the store answers every purchase with a result, and every
//   answer but a successful upgrade (and a mystery box) reaches the player
//   through the buy notice. When the notice closes every enabled shop
//   refreshes; an insufficient currency opens the store tab on that currency.
// - The overlay covers the shop while a store purchase is pending.
// - A rewarded video is granted here, once, when watched and of a currency;
//   the result signal itself grants nothing.
// - Bundle rows show an owned mark for each owned pack cost; owning every
//   part of a big bundle marks the bundle itself owned.
// - Every successful purchase but a bundle, and every video tap, is reported
//   as a transaction; every row tap then advances the achievements of the
//   power-ups at their last level.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analytics/catalogue/DeltaDNAEventsService.h"
#include "contracts/economy/CurrencySignals.h"
#include "contracts/economy/ItemSignals.h"
#include "contracts/economy/RewardSignals.h"
#include "contracts/map/CorridorSignals.h"
#include "contracts/popups/MenuPopupSignals.h"
#include "contracts/popups/RewardPopupSignals.h"
#include "contracts/popups/ShopSignals.h"
#include "contracts/presentation/IModalityManager.h"
#include "contracts/server/SyncSignals.h"
#include "contracts/social/SocialNetworkSignals.h"
#include "contracts/vexa/IBillingService.h"
#include "contracts/vexa/IRewardedAds.h"
#include "contracts/vexa/PublishingSignals.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "economy/energy/EnergySystemService.h"
#include "economy/general/GeneralServices.h"
#include "economy/groups/ItemGroupConfigModel.h"
#include "economy/items/ItemServices.h"
#include "economy/levels/MapStateModel.h"
#include "economy/rewards/RewardConfigModel.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "economy/store/IStoreManager.h"
#include "foundation/scene/Pulsar.h"
#include "map/config/MapConfigModel.h"
#include "platform/engine/Button.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/Vector2.h"
#include "popups/shop/ShopListItem.h"
#include "presentation/modals/BaseModalView.h"
#include "presentation/sound/SoundManager.h"
#include "server/reachability/NetworkCheck.h"
#include "social/achievements/AchievementManager.h"

namespace Zintar {

class ModalPopupShop final : public engine::CopyableComponent<ModalPopupShop, BaseModalView> {
public:
    // --- Scene parts (set in the resource) ---------------------------------
    engine::Ref<engine::SceneObject> scrollList;  // holds the three tab contents
    engine::Ref<engine::SceneObject> contentUpgrades, contentUpgradesSingleUse, contentUpgradesPowerups;
    engine::Ref<engine::SceneObject> contentFreeStuff, contentStore;
    // Tab buttons: the unpressed button and the pressed image of each tab.
    engine::Ref<engine::Button> upgradesButton, freeStuffButton, storeButton;
    engine::Ref<engine::SceneObject> upgradesPressed, freeStuffPressed, storePressed;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Text> softCurrencyText;
    engine::Ref<engine::SceneObject> contactingStoreOverlay;
    engine::Ref<Pulsar> tutorialHand;
    engine::Ref<engine::SceneObject> tutorialHandPosHolder;

    // --- Injected -----------------------------------------------------------
    std::shared_ptr<IModalityManager> modalityManager;
    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<IStoreManager> storeManager;
    std::shared_ptr<ItemGroupConfigModel> itemGroupConfigModel;
    std::shared_ptr<ItemConfigModel> itemConfigModel;
    std::shared_ptr<InventoryStateModel> inventoryStateModel;
    std::shared_ptr<CurrencyStateModel> currencyStateModel;
    std::shared_ptr<MapStateModel> mapStateModel;
    std::shared_ptr<MapConfigModel> mapConfigModel;
    std::shared_ptr<ItemServices> itemServices;
    std::shared_ptr<GeneralServices> generalServices;
    std::shared_ptr<EnergySystemService> energySystemService;
    std::shared_ptr<RewardItemConfigModel> rewardItemConfigModel;
    std::shared_ptr<IBillingService> billingService;
    std::shared_ptr<IRewardedAds> rewardedAds;
    std::shared_ptr<NetworkCheck> networkCheck;
    std::shared_ptr<DeltaDNAEventsService> deltaDNAEventsService;  // optional
    std::shared_ptr<AchievementManager> achievementManager;        // optional

    std::shared_ptr<ShopModalStarted> shopModalStarted;
    std::shared_ptr<ModelSyncCompletedSignal> modelSyncCompletedSignal;
    std::shared_ptr<ShopPopupAnimationInFinished> shopPopupAnimationInFinished;
    std::shared_ptr<ShopPopupAnimationOutFinished> shopPopupAnimationOutFinished;
    std::shared_ptr<CurrencyStateChanged> currencyStateChanged;
    std::shared_ptr<SingleUseItemQuantuityChanged> singleUseItemQuantuityChanged;
    std::shared_ptr<ModalMysteryBoxRewardOutFinished> modalMysteryBoxRewardOutFinished;
    std::shared_ptr<RewardedAdResultSignal> rewardedAdResultSignal;
    std::shared_ptr<RequestRewardedAdsSignal> requestRewardedAdsSignal;
    std::shared_ptr<BuyNotificationPopupAnimationOutFinished> buyNotificationPopupAnimationOutFinished;
    std::shared_ptr<BuyNotificationPopupStarted> buyNotificationPopupStarted;
    std::shared_ptr<SocialNetworkLoginCompletedSignal> socialNetworkLoginCompletedSignal;
    std::shared_ptr<ShopOpenedSignal> shopOpenedSignal;
    std::shared_ptr<ShopClosedSignal> shopClosedSignal;
    std::shared_ptr<ModalMysteryBoxPrizeListStarted> modalMysteryBoxPrizeListStarted;
    std::shared_ptr<PromptModalStarted> promptModalStarted;
    std::shared_ptr<CollectGameElementsSignal> collectGameElementsSignal;
    std::shared_ptr<OpenMysteryBoxSignal> openMysteryBoxSignal;
    std::shared_ptr<CorridorDoorUnlocked> corridorDoorUnlocked;

    // The scroll view: the content it scrolls and its normalized position
    // ((0, 1) the top, (0, 0) the bottom).
    engine::Ref<engine::SceneObject> scrollContent;
    engine::Vector2 scrollNormalizedPosition{0, 1};

    // --- State --------------------------------------------------------------
    std::map<std::string, ShopListItem*> allItems;  // group id -> row
    std::map<std::string, engine::Ref<engine::SceneObject>> categoryScrollContents;
    ShopTabs pressedTab = ShopTabs::UPGRADES;
    ShopTabs forcedTab = ShopTabs::NONE;
    std::string insufficientCurrencyType;
    bool openShop = false;
    bool refreshAllUpgrades = false;
    ShopListItem* rvMemorizedShopListItem = nullptr;
    std::shared_ptr<MapConfigData> mapConfigData;
    // Star stamp.
    ShopListItem* starForStampShopListItem = nullptr;
    std::vector<engine::Ref<engine::SceneObject>> starsToStamp;
    // Bundle counters, reset after every bundle check.
    int countItemsWithIAPConfigId = 0;
    int countPurchesedItems = 0;
    std::string groupPackCostItemId;
    // Counters of the last achievement scan.
    int numberOfPowerups = 0;
    int powerupsWithFiveStars = 0;

    ModalPopupShop() = default;
    ModalPopupShop(const ModalPopupShop& other);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    // --- Tabs, rows, counters ------------------------------------------------
    void OnShopModalStarted(ShopTabs tab, std::string currencyType);
    void EnableTab(ShopTabs tab);
    void GoToStoreTab(const std::string& currency);
    void RefreshAllItems();
    void RefillItem(const std::string& groupId);
    void ChangeCurrencyText();
    void CheckCallToActionMarks();
    void CheckIsVideoReadyAndSetElementsForBuyButton();
    ShopListItem* Row(const std::string& groupId) const;

    // --- Buttons --------------------------------------------------------------
    void OnClickHandlerClose();
    void OnClickHandlerUpgrades();
    void OnClickHandlerFreeStuff();
    void OnClickHandlerStore();
    void OnClickHandlerSoftCurrencyPlus();
    void OnClickHandlerHardCurrencyPlus();
    void OnClickHandlerFbConnect();
    bool HandleBackButtonPress() override;

    // --- Purchases ------------------------------------------------------------
    void OnClickHandlerBuyInStore(const std::string& groupId, const std::string& itemId);
    void ShowNotificationPopup(BuyItemResultCode code, const std::string& groupId, const std::string& itemId);

    // The per-frame steps now registered (the idle entry first).
    std::vector<std::string> UpdaterSteps() const;

    // Texts the rows show.
    static constexpr const char* MaxLevelText = "MAX \n LEVEL";
    static constexpr const char* MaxHeartsText = "MAX \n HEARTS";
    static constexpr const char* FinishLevelText = "FINISH \n LEVEL ";

protected:
    void OnUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    using Step = void (ModalPopupShop::*)();
    struct Entry {
        std::string name;
        Step step;
    };
    void AddStep(const char* name, Step step);
    void RemoveStep(const char* name);
    void Idle() {}
    void OpenShopInNextFrame();
    void StampStarEffect();
    void TryToStartTutorial();
    void AfterRewardVideo();

    // Whether any group of the category was found.
    bool LoadByCategory(const std::vector<std::shared_ptr<ItemGroupConfigData>>& groups,
                        engine::SceneObject* content, const std::string& category, bool inner);
    ShopListItem* LoadShopItem(const ItemGroupConfigData& group, engine::SceneObject* content, bool inner);
    ShopListItem* CreateRow(const std::vector<AssetData>& assets);
    void AddInShopContent(ShopListItem& row, engine::SceneObject& content, bool inner);
    void FillItem(ShopListItem& row, const std::shared_ptr<ItemConfigData>& item,
                  const std::shared_ptr<ItemGroupConfigData>& group, bool refresh);
    ShopListItem* PopulateItemPack(const ItemGroupConfigData& group);
    void RunBundleRules(ShopListItem& row);
    void CountDoors(const ItemGroupConfigData& group);
    void CheckAllClassesPack(ShopListItem& row);
    void CheckUnlockAllPackage(ShopListItem& row);
    void CheckAllCostumes(ShopListItem& row);
    void MarkAsBought(ShopListItem& row, const std::string& itemId);
    void ShowPackCostMarks(ShopListItem& row, bool log);
    void CheckLivesRow();
    void ShowPrizeList();
    void EndTutorialOnClose();
    void RefreshPowerupItem(const std::string& groupId);

    void BuyPowerup(const std::string& groupId, const std::string& itemId);
    void BuySingleUse(const std::string& groupId, const std::string& itemId);
    void BuyPackIAPItem(const std::string& groupId);
    void BuyStoreSingleIAPItem(const std::string& groupId, const std::string& itemId);
    void BuyItemForCurrency(const std::string& groupId, const std::string& itemId);
    void BuyRVItem(const std::string& groupId, const std::string& itemId);
    void OnRewardedAdResultSignal(bool watched, std::shared_ptr<GameElementData> reward);
    void OnBuyNotificationPopupAnimationOutFinished(BuyItemResultCode code, std::string currencyType);
    void OnSocialLoginCompletedSignal(bool status, std::string message);
    void OnCurrencyStateChanged();
    void OnSingleUseItemQuantityChanged(std::string groupId, std::string itemId);
    void OnMysteryBoxRewardOutFinished();
    void OnModelSyncCompleted();
    void OnAnimationFinished() {}
    bool Online();
    void ShowOverlay(bool shown);
    void Tap();
    void LogError(const std::string& message) const;
    void ReportShopEntered(const std::string& tab);
    void AnalyticsTransactionReport(const std::string& itemId);
    void ReportAchievementData();
    void IncreaseAchievement(const std::string& key, int amount);
    void SubscribeEnabled();
    void UnsubscribeEnabled();

    std::vector<Entry> updater_;
    bool enabledListeners_ = false;
};

// The enumeration name of a tab ("NONE", "UPGRADES", "FREE_STUFF", "STORE").
const char* ToString(ShopTabs tab);

}  // namespace Zintar

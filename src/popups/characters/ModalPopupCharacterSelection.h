#pragma once
// The character selection popup: one tab per selectable hero, each a
// horizontal carousel of costume cells (one per costume group of the
// catalogue) that centres the chosen cell, and a large preview of the chosen
// costume with the buy part that fits its state: price, discounted price,
// wear button, collection progress, or nothing for the costume worn.
//
// Rules:
// - The carousels are built once per popup object, on its first start, from
//   every item group sorted by index; later starts reuse them and keep the tab
//   last shown. A group without a cell resource or items, or whose costume
//   needs the social network while it is not allowed, gets no cell (logged).
// - Opening a tab previews the first costume in use (else the last with index
//   1); a tapped cell or the cell at the carousel's centre becomes the preview.
//   A tap starts the centring, which eases the content until the aimed cell
//   rests at the centre; a drag stops it, the end of a drag restarts it.
// - Buying asks the store for the previewed costume; its answer always reaches
//   the player through the buy notice. Only a success wears the costume (which
//   selects its tab's hero) and counts towards the look achievements; a
//   lacking currency leads, when the notice closes, to the shop's store tab.
// - Wearing leaves exactly the worn costume of the two carousels in use and
//   announces the hero with CharacterSelectionHeroSwitched.
// - The first-open tutorial (until the map state's flag is set) lets only the
//   second cell of each carousel and the buy part react, tops the balance up
//   to the price of the costume with index 1, and ends with the first
//   successful purchase; the popup closes when that purchase's notice closes.
// - Closing is immediate and always announced with
//   CharacterSelectionClosedSignal.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analytics/catalogue/DeltaDNAEventsService.h"
#include "contracts/economy/CurrencySignals.h"
#include "contracts/popups/MenuPopupSignals.h"
#include "contracts/popups/ShopSignals.h"
#include "contracts/presentation/IModalityManager.h"
#include "contracts/server/SyncSignals.h"
#include "contracts/social/SocialNetworkSignals.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "economy/general/GeneralServices.h"
#include "economy/groups/ItemGroupConfigModel.h"
#include "economy/items/ItemServices.h"
#include "economy/levels/MapStateModel.h"
#include "economy/outfits/ItemCharacter.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "economy/state/ProgressStateModel.h"
#include "economy/store/IStoreManager.h"
#include "economy/store/RestrictionVerifier.h"
#include "foundation/scene/Pulsar.h"
#include "foundation/scene/Updater.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "presentation/modals/BaseModalView.h"
#include "presentation/sound/SoundManager.h"
#include "server/reachability/NetworkCheck.h"
#include "social/achievements/AchievementManager.h"

namespace Zintar {

// A small dictionary that keeps insertion order (the carousel order).
template <class V>
class OrderedById {
public:
    using Entry = std::pair<std::string, V>;
    // Replaces the value of a key already present, keeping its place.
    void Set(const std::string& key, V value) {
        for (auto& e : entries_)
            if (e.first == key) {
                e.second = std::move(value);
                return;
            }
        entries_.emplace_back(key, std::move(value));
    }
    const V* Find(const std::string& key) const {
        for (const auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    const Entry& front() const { return entries_.front(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

// The scene references of the popup, set on its template.
#define ZINTAR_CHARACTER_SELECTION_REFS(X)                                                                          \
    X(scrollView) X(charactersContent) X(dancesContent) X(duskoButton) X(duskoButtonInactive) X(quillaButton)       \
    X(quillaButtonInactive) X(closeButton) X(plusCurrencyButton) X(tutorialHand) X(tutFirstStepPosHolder)          \
    X(tutSecondStepPosHolder) X(centerSnapElement) X(title) X(description) X(Effect1Counter) X(Effect1Description) \
    X(Effect2Counter) X(Effect2Description) X(Effect1FillImage) X(Effect2FillImage) X(callToActionMark)            \
    X(priceStandard) X(priceIconStandard) X(priceDiscount) X(priceIconDiscount) X(oldPrice) X(imageHolder)         \
    X(buyPartStandardBuy) X(buyPartStandardBuyWithDiscount) X(buyPartFacebook) X(buyPartSwitch) X(buyPartInUse)    \
    X(buyPartCollectProgress) X(currentCollectibleCounterText) X(collectiblesFillAmount)                           \
    X(collectiblesTokenImageHolder) X(softCurrency) X(contactingStoreOverlay)

class ModalPopupCharacterSelection final : public engine::CopyableComponent<ModalPopupCharacterSelection, BaseModalView> {
public:
    enum class CharacterSelectionTabs { NONE = 0, DUSKO = 1, QUILLO = 2 };

    static constexpr const char* DuskoCategory = "DuskoCostumes";
    static constexpr const char* QuilloCategory = "QuilloCostumes";

    // --- Scene parts (set in the resource) ---------------------------------
    engine::Ref<engine::ScrollRect> scrollView;
    engine::Ref<engine::SceneObject> charactersContent, dancesContent;
    engine::Ref<engine::Button> duskoButton, quillaButton;
    engine::Ref<engine::SceneObject> duskoButtonInactive, quillaButtonInactive;
    engine::Ref<engine::Button> closeButton, plusCurrencyButton;
    engine::Ref<Pulsar> tutorialHand;
    engine::Ref<engine::SceneObject> tutFirstStepPosHolder, tutSecondStepPosHolder;
    engine::Ref<engine::SceneObject> centerSnapElement;
    // Preview.
    engine::Ref<engine::Text> title, description, Effect1Counter, Effect1Description, Effect2Counter,
        Effect2Description;
    engine::Ref<engine::Image> Effect1FillImage, Effect2FillImage;
    engine::Ref<engine::SceneObject> callToActionMark;
    engine::Ref<engine::Text> priceStandard, priceDiscount, oldPrice;
    engine::Ref<engine::Image> priceIconStandard, priceIconDiscount;
    engine::Ref<engine::SceneObject> imageHolder;
    // Buy parts; `buyPartLayouts` lists every one of them.
    engine::Ref<engine::SceneObject> buyPartStandardBuy, buyPartStandardBuyWithDiscount, buyPartFacebook,
        buyPartSwitch, buyPartInUse, buyPartCollectProgress;
    std::vector<engine::Ref<engine::SceneObject>> buyPartLayouts;
    engine::Ref<engine::Text> currentCollectibleCounterText;
    engine::Ref<engine::Image> collectiblesFillAmount;
    engine::Ref<engine::SceneObject> collectiblesTokenImageHolder;
    engine::Ref<engine::Text> softCurrency;
    engine::Ref<engine::SceneObject> contactingStoreOverlay;

    // --- Scene settings -------------------------------------------------------
    float snapAreaWidth = 0.05f;
    engine::Vector3 scaleForCentredElement{1.3f, 1.3f, 1.3f};
    engine::Vector3 scaleForUncentredElement{1, 1, 1};

    // --- Injected -----------------------------------------------------------
    std::shared_ptr<IModalityManager> modalityManager;
    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<ItemGroupConfigModel> itemGroupConfigModel;
    std::shared_ptr<ItemConfigModel> itemConfigModel;
    std::shared_ptr<InventoryStateModel> inventoryStateModel;
    std::shared_ptr<CurrencyStateModel> currencyStateModel;
    std::shared_ptr<MapStateModel> mapStateModel;
    std::shared_ptr<ProgressStateModel> progressStateModel;
    std::shared_ptr<ItemServices> itemServices;
    std::shared_ptr<GeneralServices> generalServices;
    std::shared_ptr<RestrictionVerifier> restrictionVerifier;
    std::shared_ptr<IStoreManager> storeManager;
    std::shared_ptr<NetworkCheck> networkCheck;
    std::shared_ptr<DeltaDNAEventsService> deltaDNAEventsService;  // optional
    std::shared_ptr<AchievementManager> achievementManager;        // optional

    std::shared_ptr<CharacterSelectionModalStarted> characterSelectionModalStarted;
    std::shared_ptr<SocialNetworkLoginCompletedSignal> socialNetworkLoginCompletedSignal;
    std::shared_ptr<ModelSyncCompletedSignal> modelSyncCompletedSignal;
    std::shared_ptr<CharacterSelectionShowBig> characterSelectionShowBig;
    std::shared_ptr<CharacterSelectionPopupAnimationInFinished> characterSelectionPopupAnimationInFinished;
    std::shared_ptr<CharacterSelectionPopupAnimationOutFinished> characterSelectionPopupAnimationOutFinished;
    std::shared_ptr<CurrencyStateChanged> currencyStateChanged;
    std::shared_ptr<BuyNotificationPopupAnimationOutFinished> buyNotificationPopupAnimationOutFinished;
    std::shared_ptr<PromptAnimationOutFinished> promptAnimationOutFinished;
    std::shared_ptr<CharacterSelectionNewElementInCenter> characterSelectionNewElementInCenter;
    std::shared_ptr<CharacterSelectionOpenedSignal> characterSelectionOpenedSignal;
    std::shared_ptr<CharacterSelectionClosedSignal> characterSelectionClosedSignal;
    std::shared_ptr<CharacterSelectionHeroSwitched> characterSelectionHeroSwitched;
    std::shared_ptr<BuyNotificationPopupStarted> buyNotificationPopupStarted;
    std::shared_ptr<ShopModalStarted> shopModalStarted;
    std::shared_ptr<PromptModalStarted> promptModalStarted;

    // --- State --------------------------------------------------------------
    float leftSnapAreaLimit = 0, rightSnapAreaLimit = 0;
    float elementForSnapPosX = 0;
    float acumalateToUnsubscribeUpdater = 0;
    engine::Ref<engine::SceneObject> scrollContentSnap;
    float previusFramePosx = 0, currentFramePosx = 0, diffBetweenFrames = 0, posDiffSnap = 0;
    engine::Vector3 newPosSnap{0, 0, 0};
    std::vector<std::shared_ptr<ItemGroupConfigData>> allGroupConfigDataList;
    // Group id -> the costume its cell shows / the cell, per hero, in carousel order.
    OrderedById<std::shared_ptr<ItemConfigData>> allmaleCostumes, allfemaleCostumes;
    OrderedById<engine::Ref<ItemCharacter>> maleCells, femaleCells;
    std::string currentItemID, currentGroupItemID;
    CharacterSelectionTabs currentTab = CharacterSelectionTabs::NONE;
    bool refreshFbConnectItems = false;
    bool openCharacterSelection = false;
    Updater updater;
    std::string lastInCenter;
    std::pair<std::string, std::shared_ptr<ItemConfigData>> initialCostume;
    bool closeAfterTutorial = false;
    std::vector<std::string> availableItems;
    bool foundCallToActionForFamale = false, foundCallToActionForMale = false;
    // The content the scroll view scrolls and its normalized position.
    engine::Ref<engine::SceneObject> scrollContent;
    engine::Vector2 scrollNormalizedPosition{0, 0};

    ModalPopupCharacterSelection() = default;
    ModalPopupCharacterSelection(const ModalPopupCharacterSelection& other);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    // --- Opening, tabs, carousels ------------------------------------------
    void OnCharacterSelectionModalStarted();
    void EnableTab(CharacterSelectionTabs tab);
    void CheckCallToActionMarks();
    void Close();

    // --- Preview and buy part ------------------------------------------------
    void FillMainWindow(const std::shared_ptr<ItemConfigData>& costume);
    void SetBuyPart(const std::shared_ptr<ItemConfigData>& costume);
    void ChangeCurrencyText();
    void SwitchItem();
    void ShowNotificationPopup(BuyItemResultCode code, const std::string& groupId, const std::string& itemId);
    void OpenStore(const std::string& currencyKey);

    // --- Buttons --------------------------------------------------------------
    void OnClickHandlerClose();
    void OnClickHandlerMogwin();
    void OnClickHandlerDances();
    void DragStarted();
    void DragFinished();
    void OnClickHandlerSwitch();
    void OnclickHandlerBuy();
    void OnClickHandlerFacebook();
    void OnClickHandlerSoftCurrencyPlus();
    void OnClickHandlerHardCurrencyPlus();
    bool HandleBackButtonPress() override;

    // The cell of a costume group (by group id) of the first or the second hero; null when none.
    ItemCharacter* Cell(const std::string& groupId, bool dusko) const;
    // Whether the centring step is in the per-frame list.
    bool Centring() { return updater.Contains(Updater::Of(this, &ModalPopupCharacterSelection::CenterElement)); }

    // Texts the popup logs.
    static constexpr const char* NoPrefabPathError = "Not possible populate this item because prefabPath is not found!";
    static constexpr const char* NoItemsError = "No items in editor for this group item! groupItemID = ";

protected:
    void OnUpdate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void OpenInTwoFrames();
    void CenterElement();
    void Idle() {}
    void BuildCarousel(const std::string& category, engine::SceneObject* content);
    void PlaceInContent(ItemCharacter& cell, engine::SceneObject& content);
    void SetupTutorial();
    void SetCurrency(const ItemConfigData& costume, int oldPriceValue);
    void RefreshFbConnectItems();
    void OnShowBig(std::shared_ptr<ItemConfigData> costume, std::string groupId);
    void OnNewElementInCenter(std::string itemId);
    void OnCurrencyStateChanged();
    void OnBuyNotificationPopupAnimationOutFinished(BuyItemResultCode code, std::string currencyKey);
    void OnPromptAnimationOutFinished() { RefreshFbConnectItems(); }
    void OnSocialLoginCompleted(bool success, std::string message);
    void OnModelSyncCompleted() {}
    void OnAnimationFinished() {}
    void OnBought(BuyItemResultCode code);
    const OrderedById<engine::Ref<ItemCharacter>>& TabCells() const;
    engine::SceneObject* TabContent() const;
    void LogError(const std::string& message) const;
    void SubscribeEnabled();
    void UnsubscribeEnabled();

    bool enabledListeners_ = false;
    bool frameListeners_ = false;
};

}  // namespace Zintar

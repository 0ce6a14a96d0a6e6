/*
 * Binds one scene button to billing and the store manager. Registration looks up the catalogue
 * item, resolves the running store's product id and then sets derived_, the flag that refreshes
 * and purchases wait for. A click goes through the network check to the store manager, whose
 * answer comes back later and triggers a refresh; an answered restore does the same. Refreshing
 * only ever disables or hides the button, so nothing here makes it clickable again.
 */
#include "economy/storeviews/BuyItemButtonView.h"

#include "foundation/debug/Debugger.h"
#include "platform/engine/Button.h"
#include "platform/engine/Debug.h"
#include "presentation/sound/SoundMapping.h"

namespace Zintar {

void BuyItemButtonView::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(billingService);
    in.Into(itemConfigModel);
    in.Into(iapConfigModel);
    in.Into(soundManager);
    in.Into(networkCheck);
    in.Into(storeManager);
    in.Into(settingsStateModel);
    in.Into(purchasesRestoredSignal);
}

// derived_ and the listener handle keep their defaults, so the copy ignores refreshes until its
// own OnRegister has found the item.
BuyItemButtonView::BuyItemButtonView(const BuyItemButtonView& other)
    : engine::CopyableComponent<BuyItemButtonView, GameView>(other),
      itemID(other.itemID),
      price(other.price),
      hideOnPurchase(other.hideOnPurchase) {}

void BuyItemButtonView::OnRegister() {
    GameView::OnRegister();
    Debugger::Assert(itemConfigModel && iapConfigModel && billingService && settingsStateModel,
                     "BuyItemButtonView - the catalogue, the in-app products, billing and the settings are required");
    itemConfig = itemConfigModel->GetItem(itemID);
    if (!itemConfig) {
        engine::Debug::LogError("BuyItemButtonView - the catalogue has no item " + itemID);
        return;
    }
    iapConfigId_ = itemConfig->iapConfigId;
    if (!iapConfigId_.empty()) storeSpecificId_ = iapConfigModel->GetIAPId(iapConfigId_);
    // Set only once both ids are resolved. For an item the catalogue lacks it stays false, which
    // turns refreshes into no-ops and a click into a logged error.
    derived_ = true;
    // An item already owned keeps the text set in the scene.
    if (!IsItemPurchased()) UpdatePrice();
    RefreshButtonUI();
}

void BuyItemButtonView::OnEnable() {
    GameView::OnEnable();
    if (derived_) RefreshButtonUI();
}

void BuyItemButtonView::AddListeners() {
    GameView::AddListeners();
    Debugger::Assert(purchasesRestoredSignal != nullptr, "BuyItemButtonView - the purchases restored signal is required");
    restoredListener_ = purchasesRestoredSignal->AddListener([this](bool success) { OnPurchasesRestored(success); });
}

void BuyItemButtonView::RemoveListeners() {
    if (purchasesRestoredSignal && restoredListener_) purchasesRestoredSignal->RemoveListener(restoredListener_);
    restoredListener_ = {};
    GameView::RemoveListeners();
}

bool BuyItemButtonView::IsItemPurchased() const {
    // A consumable can be bought again, so it never counts as purchased here.
    return billingService->IsPurchased(storeSpecificId_) && !IsConsumableItem();
}

bool BuyItemButtonView::IsConsumableItem() const {
    if (iapConfigId_.empty()) return false;
    return billingService->IsConsumable(storeSpecificId_);
}

bool BuyItemButtonView::IsNoAdsPurchased() const {
    return itemID == ItemConfigModel::NO_ADS_ID && !settingsStateModel->ShowingAds();
}

void BuyItemButtonView::UpdatePrice() {
    auto* text = price.Get();
    if (!text) return;
    const std::string localized = billingService->GetLocalizedPriceString(storeSpecificId_);
    // An empty answer leaves the previous text in place.
    if (!localized.empty()) text->text = localized;
}

void BuyItemButtonView::RefreshButtonUI() {
    // Consumables leave first, so their button stays clickable after a successful purchase.
    if (!derived_ || IsConsumableItem()) return;
    // Either source is enough: when billing reports no purchase but the no-ads item has already
    // switched ads off, the button is still disabled.
    if (!billingService->IsPurchased(storeSpecificId_) && !IsNoAdsPurchased()) return;
    if (auto* button = sceneObject().GetComponent<engine::Button>())
        button->interactable = false;
    else
        engine::Debug::LogError("BuyItemButtonView - no button on " + sceneObject().name());
    // Hiding does not depend on the button component; an object without one is logged and still
    // hidden.
    if (hideOnPurchase) sceneObject().SetActive(false);
}

void BuyItemButtonView::OnClick() {
    engine::Debug::Log([&] { return "BuyItemButton itemId:" + itemID + " click"; });
    Debugger::Assert(soundManager && networkCheck && storeManager,
                     "BuyItemButtonView.OnClick() - the sound manager, the network check and the store are required");
    const std::shared_ptr<SoundMapping> table = SoundMapping::Map();
    soundManager->PlaySound(table ? table->GeneralButtonClick : SoundMapping{}.GeneralButtonClick, SoundLayer::Main,
                            false);
    // The sound has already been played, so an offline click is heard too. Being offline also wins
    // over a missing item: the popup is shown and no error is logged.
    if (!networkCheck->HasInternetConnection()) {
        networkCheck->ShowNoConnectionPopup();
        return;
    }
    if (!derived_) {
        engine::Debug::LogError("BuyItemButtonView - nothing to buy: the catalogue has no item " + itemID);
        return;
    }
    // An in-app purchase answers frames later; the button may be gone by then.
    storeManager->BuyItem(itemID, CurrencyType::AutoDetect)
        .Then([view = engine::Ref<BuyItemButtonView>(this)](const BuyItemResult& result) {
            if (result.resultCode == BuyItemResultCode::Success && view) view->RefreshButtonUI();
        });
}

// Billing's current state decides, not the outcome of the restore, so a failed one changes nothing
// unless billing or the settings report the item as owned.
void BuyItemButtonView::OnPurchasesRestored(bool success) {
    (void)success;
    RefreshButtonUI();
}

const engine::MessageTable* BuyItemButtonView::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable(GameView::Messages()).Add("OnClick", &BuyItemButtonView::OnClick);
    return &table;
}

// The copy constructor takes over the original's reference; without the remap a cloned button
// would write its price into the original's text.
void BuyItemButtonView::RemapReferences(const engine::CloneMap& map) { map.Remap(price); }

}  // namespace Zintar

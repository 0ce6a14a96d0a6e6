#pragma once
// A buy button bound to one catalogue item. It shows the store's price of
// the item's in-app product, buys the item through the store manager on a
// click (online only), and stops being interactable (or hides, with
// hideOnPurchase) once billing reports the product as purchased and it is not
// consumable, or once the no-ads item has switched ads off. It refreshes when
// it registers, each time its object becomes active and after every restore.
#include <memory>
#include <string>

#include "economy/catalogue/IAPConfigModel.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "contracts/economy/StoreSignals.h"
#include "economy/store/IStoreManager.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/Object.h"
#include "platform/engine/Text.h"
#include "presentation/settings/SettingsStateModel.h"
#include "presentation/sound/SoundManager.h"
#include "server/reachability/NetworkCheck.h"
#include "contracts/vexa/IBillingService.h"

namespace Zintar {

class BuyItemButtonView : public engine::CopyableComponent<BuyItemButtonView, GameView> {
public:
    // Set in the scene.
    std::string itemID;
    // The localized price; may be absent.
    engine::Ref<engine::Text> price;
    bool hideOnPurchase = false;

    // Derived when the view registers: a copy of the catalogue item (none
    // when the catalogue lacks itemID), its in-app row id and the running
    // store's product id (both empty for an item not sold for real money).
    std::shared_ptr<ItemConfigData> itemConfig;
    std::string iapConfigId_;
    std::string storeSpecificId_;

    // Injected.
    std::shared_ptr<IBillingService> billingService;
    std::shared_ptr<ItemConfigModel> itemConfigModel;
    std::shared_ptr<IAPConfigModel> iapConfigModel;
    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<NetworkCheck> networkCheck;
    std::shared_ptr<IStoreManager> storeManager;
    std::shared_ptr<SettingsStateModel> settingsStateModel;
    std::shared_ptr<PurchasesRestoredSignal> purchasesRestoredSignal;

    BuyItemButtonView() = default;
    // A copy is a new button: its scene settings, nothing derived or injected.
    BuyItemButtonView(const BuyItemButtonView& other);

    void Inject(ioc::Injector& in) override;

    // Billing reports the store product as purchased and it is not consumable.
    bool IsItemPurchased() const;
    // False without an in-app product; else billing's consumable flag.
    bool IsConsumableItem() const;
    // The item is "NoAds" and the settings no longer show ads.
    bool IsNoAdsPurchased() const;
    // Shows billing's price text when there is a price text and billing has one.
    void UpdatePrice();
    void RefreshButtonUI();
    // The button's click target.
    void OnClick();
    void OnPurchasesRestored(bool success);

    const engine::MessageTable* Messages() const override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnRegister() override;
    void OnEnable() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    bool derived_ = false;
    ioc::ListenerId restoredListener_;
};

}  // namespace Zintar

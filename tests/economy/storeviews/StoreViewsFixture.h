#pragma once
// The buy-item and restore buttons on scene objects, joined to the store's
// contexts (the first one, as there is no game root), over the real store,
// purchase and restore commands and a real game database, with the scripted
// billing stepped by frames, a click sound table, and a reachability state
// the test sets.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../presentation/sound/SoundTestSupport.h"
#include "../store/StoreWorld.h"
#include "data/gamestate/GameStateModel.h"
#include "economy/storeviews/BuyItemButtonView.h"
#include "economy/storeviews/RestoreButtonView.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "platform/engine/Button.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Text.h"
#include "presentation/sound/SoundMapping.h"
#include "server/reachability/NetworkCheck.h"

namespace Zintar::testing {

// The store's product facts over the scripted billing, which runs the
// purchases and restores: prices by product id (none for others), products
// that are not consumable, and the products owned: those set by the test and
// those the script has reported as bought (a store knows a purchase before it
// reports it).
class ProductsBilling final : public IBillingService {
public:
    explicit ProductsBilling(std::shared_ptr<ScriptedBilling> script) : script_(std::move(script)) {}

    std::map<std::string, std::string> prices;
    std::set<std::string> nonConsumable;
    std::set<std::string> owned;

    void InitBilling() override { script_->InitBilling(); }
    void PurchaseItem(const std::string& itemId) override { script_->PurchaseItem(itemId); }
    void RestorePurchases() override { script_->RestorePurchases(); }
    void ConfirmPurchase(const std::string& transactionId) override { script_->ConfirmPurchase(transactionId); }
    bool IsPurchaseInProgress() const override { return script_->IsPurchaseInProgress(); }
    bool IsRestoreInProgress() const override { return script_->IsRestoreInProgress(); }
    std::string GetLocalizedPriceString(const std::string& itemId) const override {
        const auto it = prices.find(itemId);
        return it == prices.end() ? std::string() : it->second;
    }
    bool IsPurchased(const std::string& itemId) const override {
        if (owned.count(itemId)) return true;
        for (const auto& result : script_->reported)
            if (result->purchasedItem.id == itemId && result->result == PurchaseIAPResultCode::Success) return true;
        return false;
    }
    bool IsConsumable(const std::string& itemId) const override { return nonConsumable.count(itemId) == 0; }
    std::shared_ptr<PurchasedIAPSignal> purchasedIAPSignal() const override { return script_->purchasedIAPSignal(); }
    std::shared_ptr<PurchasesRestoredSignal> purchasesRestoredSignal() const override {
        return script_->purchasesRestoredSignal();
    }

private:
    std::shared_ptr<ScriptedBilling> script_;
};

class RecordingDialog final : public IGeneralDialogService {
public:
    std::vector<std::string> messages;
    std::shared_ptr<ITask> GetInitializer(IServiceResolver&) override { return nullptr; }
    std::shared_ptr<IModalHandle> Show(const GeneralDialogData& data, bool, bool, bool) override {
        messages.push_back(data.message);
        return nullptr;
    }
};

// The sound fixture's set-up, borrowed.
struct ClickSounds final : SoundTest {
    void TestBody() override {}
};

class StoreViewsTest : public StoreWorld {
protected:
    void SetUp() override {
        StoreWorld::SetUp();
        sound.SetUp();
        SoundTest::AddClip("general_button", 0.5f);
        SoundMappingResources::Add("SoundMapping", std::make_shared<SoundMapping>());
        soundManager = sound.Started();
    }
    void TearDown() override {
        engine::Engine::ResetForTests();
        sound.TearDown();
        StoreWorld::TearDown();
    }

    // The contexts, and what the views need beside the store.
    void StartViews() {
        Start();
        products = std::make_shared<ProductsBilling>(billing);
        auto& in = main->injectionBinder();
        in.ReBind<IBillingService>().ToValue(std::static_pointer_cast<IBillingService>(products)).CrossContext();
        network->genericDialog = dialog;
        network->OnProbeResult(true);
        in.Bind<NetworkCheck>().ToValue(network).CrossContext();
        in.Bind<SoundManager>().ToValue(soundManager).CrossContext();
        in.Bind<StartSignal>().ToSingleton();
        in.Bind<StartSceneSignal>().ToSingleton();
        in.Bind<GameStateModel>().ToValue(std::make_shared<GameStateModel>());
    }

    // A buy button with a price label reading "-"; it joins at the next frame.
    BuyItemButtonView* BuyButton(const std::string& itemId, bool hideOnPurchase = false, bool withPrice = true) {
        auto* object = engine::SceneObject::Create("Buy " + itemId);
        object->AddComponent<engine::Button>();
        engine::Text* label = nullptr;
        if (withPrice) {
            label = engine::SceneObject::Create("Price", &object->transform())->AddComponent<engine::Text>();
            label->text = "-";
        }
        auto* view = object->AddComponent<BuyItemButtonView>();
        view->itemID = itemId;
        view->hideOnPurchase = hideOnPurchase;
        view->price = label;
        Frame();
        EXPECT_TRUE(view->registeredWithContext());
        return view;
    }
    RestoreButtonView* RestoreButton(bool hideOnAndroid = false) {
        auto* object = engine::SceneObject::Create("Restore");
        object->AddComponent<engine::Button>();
        // Set before it is created, as a scene sets its fields.
        object->SetActive(false);
        auto* view = object->AddComponent<RestoreButtonView>();
        view->hideOnAndroid = hideOnAndroid;
        object->SetActive(true);
        Frame();
        return view;
    }

    static bool Interactable(const engine::Component* view) {
        return view->sceneObject().GetComponent<engine::Button>()->interactable;
    }
    static bool Shown(const engine::Component* view) { return view->sceneObject().activeSelf(); }
    static std::string PriceText(const BuyItemButtonView* view) { return view->price ? view->price->text : "<none>"; }
    static std::size_t Clicks() {
        std::size_t clicks = 0;
        for (const auto& play : SoundTest::Plays())
            if (play.clip == "general_button" && play.group == "Main") ++clicks;
        return clicks;
    }

    ClickSounds sound;
    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<ProductsBilling> products;
    std::shared_ptr<RecordingDialog> dialog = std::make_shared<RecordingDialog>();
    std::shared_ptr<NetworkCheck> network = std::make_shared<NetworkCheck>();
};

}  // namespace Zintar::testing

/*
 * Lets a test play both the player and the outside services around one shop popup. A test writes
 * catalogue rows with ShopItem and ShopGroup, then Open builds the popup, binds the fixture's
 * models and services into the context and sends the start signal. A tap reaches ScriptedStore,
 * which queues a promise; Answer later grants into the same inventory the shop reads and then
 * resolves that promise. Signals the shop sends out are turned into short strings in the fixture's
 * lists, where a test can compare them. Catalogue rows have to be written before Start or Open.
 */
#pragma once
// The shop over a real game database (catalogue, inventory, balances, map
// state and map configuration on the test's own file), a scripted store
// whose answers the test releases, scripted rewarded ads and reachability, a
// popup manager that records what is added, and frames stepped by hand. The
// shop popup is built in code with its three tab contents; every row comes
// from one row template ("Shop/Row": title, price, status, buy and claimed
// buttons, owned mark, five empty and five full stars, a call-to-action
// mark, 100 canvas units high).
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../economy/general/GeneralFixture.h"
#include "../../levelflow/popups/LevelPopupWorld.h"
#include "../frame/PricedBilling.h"
#include "contracts/popups/ShopFlags.h"
#include "economy/energy/EnergyStateModel.h"
#include "platform/engine/Debug.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "popups/shop/ModalPopupShop.h"

namespace Zintar::testing {

// Answers each purchase when the test releases it; on success it grants as
// the store would (the group's next level, or the item).
class ScriptedStore final : public IStoreManager {
public:
    // One purchase waiting for its answer. The queue keeps one copy of the promise and the shop
    // gets another, so the answer reaches the shop only because copies share their state. The
    // grant is stored as a function and runs at the answer, not at the tap.
    struct Call {
        std::string what;
        promise::Promise<BuyItemResult> answer;
        std::function<void()> grant;
    };
    // Oldest first: new purchases go in at the back and Answer takes from the front.
    std::deque<Call> pending;
    // A log of the requests, as "item Freeze" or "group Pizza". Answer does not remove anything
    // from it, so it also shows purchases already settled.
    std::vector<std::string> calls;
    // Open fills these three with the fixture's own models. The grants dereference them, so a
    // purchase cannot be answered with Success before that.
    std::shared_ptr<InventoryStateModel> inventory;
    std::shared_ptr<ItemServices> itemServices;
    std::shared_ptr<ItemGroupConfigModel> groups;
    // Makes both purchase calls throw before they log or queue anything, so calls and pending stay
    // as they were.
    bool throwOnCall = false;

    promise::Promise<BuyItemResult> BuyItem(const std::string& itemId, CurrencyType) override {
        if (throwOnCall) throw std::runtime_error("billing unavailable");
        calls.push_back("item " + itemId);
        // The id is captured by value because the grant runs after this call has returned. It adds
        // to the inventory only: no price is taken from the balances, whatever the item costs.
        Call call{"item " + itemId, {}, [this, itemId] { inventory->IncreaseQuantity(itemId, 1); }};
        pending.push_back(call);
        return call.answer;
    }
    promise::Promise<BuyItemResult> BuyItemGroup(const std::string& groupId) override {
        if (throwOnCall) throw std::runtime_error("billing unavailable");
        calls.push_back("group " + groupId);
        Call call{"group " + groupId, {}, [this, groupId] {
                      // The group is looked up when the answer comes. An unknown id grants
                      // nothing, but the promise is still resolved with Success.
                      auto group = groups->GetGroup(groupId);
                      if (!group) return;
                      if (group->type == ItemGroupConfigType::Upgrades) {
                          // Picks the level from what is owned at the time of the answer: with the
                          // first four levels of a five-level group owned, it grants the fifth.
                          // The HasItem check keeps an owned level at its present quantity.
                          if (auto next = itemServices->GetItemForRefreshOrUnlock(*group))
                              if (!inventory->HasItem(next->id)) inventory->IncreaseQuantity(next->id, 1);
                      } else {
                          // Any other group is granted whole, one of each listed id, including an
                          // entry that only carries the price, such as AllCostumesUnlockCost.
                          for (const auto& id : group->items) inventory->IncreaseQuantity(id, 1);
                      }
                  }};
        pending.push_back(call);
        return call.answer;
    }
    bool AnyItemAvailableToBuy(CurrencyType) override { return false; }

    // Answers the oldest pending purchase.
    void Answer(BuyItemResultCode code) {
        // With nothing pending this records a failure and leaves only Answer; the calling test
        // runs on, so further failures may follow from the first one.
        ASSERT_FALSE(pending.empty());
        auto call = pending.front();
        // Taken off the queue before the promise is resolved, so a purchase started by the shop's
        // own reaction joins a queue without the settled one.
        pending.pop_front();
        // The grant comes first, so whatever runs on the resolved promise already finds the item
        // in the inventory. Any other code resolves the promise without a grant.
        if (code == BuyItemResultCode::Success) call.grant();
        call.answer.Resolve(BuyItemResult(code));
    }
};

class ScriptedAds final : public IRewardedAds {
public:
    // What the shop is told when it asks for an ad; a test sets it to false for the case without
    // one.
    bool ready = true;
    bool IsAdReady() override { return ready; }
};

inline nlohmann::json ShopItem(const std::string& id, const std::string& category, int index,
                               nlohmann::json extra = nlohmann::json::object()) {
    // The id doubles as the name, and the prefabPath asset names the template registered in SetUp,
    // so the two strings must stay the same.
    nlohmann::json row = {{"id", id}, {"name", id}, {"category", category}, {"index", index},
                          {"assets", nlohmann::json::array({{{"id", "prefabPath"}, {"assetType", 1}, {"value", "Shop/Row"}}})}};
    // Keys in extra are added to the row or replace the value set above, at the top level only:
    // passing "assets" replaces the whole array rather than adding an entry.
    row.update(extra);
    return row;
}
// An upgrade group (type 1) or a bundle (type 0) drawn with the row template.
inline nlohmann::json ShopGroup(const std::string& id, const std::string& category, int index,
                                std::vector<std::string> items, int type = 1, bool upgradeable = false) {
    nlohmann::json properties = nlohmann::json::array();
    // Separate from the type: a group such as Freezes has type 1 but not this property, while the
    // power-up groups are given both.
    if (upgradeable) properties.push_back(Property("upgradeable", "true"));
    return {{"id", id},       {"name", id + "Row"}, {"category", category}, {"index", index},
            {"type", type},   {"items", items},     {"properties", properties},
            {"assets", nlohmann::json::array({{{"id", "prefabPath"}, {"assetType", 1}, {"value", "Shop/Row"}}})}};
}

// The shop and content pointers are null until Open has run. The store, the ads and the other
// services exist from construction, so a test can script them before opening.
struct ShopWorld : LevelPopupWorldOn<GeneralServicesTest> {
    ModalPopupShop* shop = nullptr;
    engine::SceneObject* upgrades = nullptr;
    engine::SceneObject* singleUse = nullptr;
    engine::SceneObject* powerups = nullptr;
    engine::SceneObject* freeStuff = nullptr;
    engine::SceneObject* store = nullptr;
    std::shared_ptr<ScriptedStore> storeManager = std::make_shared<ScriptedStore>();
    std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>();
    std::shared_ptr<NetworkCheck> network = std::make_shared<NetworkCheck>();
    std::shared_ptr<EnergySystemService> energy = std::make_shared<EnergySystemService>();
    // These lists are filled by the listeners added in Open, in the order the signals arrive.
    std::vector<std::string> notices;
    std::vector<std::string> grants;
    std::vector<std::string> doors;
    std::vector<std::string> videoRequests;
    engine::LogCapture log;

    // Calls Signal once for each type, from left to right. Open does this before it joins the shop
    // to the context.
    template <class... S>
    void BindSignals() {
        (Signal<S>(), ...);
    }

    void SetUp() override {
        GeneralServicesTest::SetUp();
        // The flags are static and outlast a fixture, so without the reset a test could start with
        // the opening source or reload flag of the one before.
        ModalPopupShopFlags::ResetForTests();
        Rows("map_config", nlohmann::json::array({{{"id", "Default"}, {"levelNames", {"L1", "L2"}},
                                                   {"unlocks", {{"7", "Pizza"}}}}}));
        Rows("general_parameter_config",
             nlohmann::json::array({{{"id", "EnergySystemMaxCharge"}, {"type", "int"}, {"value", "5"}}}));
        // The builder runs on the root of each new row, so rows share no child objects.
        engine::Resources::AddTemplate("Shop/Row", "Row", [](engine::SceneObject& root) {
            // The height of 100 enters the positions and content heights the row tests expect;
            // changing it changes their numbers.
            root.AddComponent<engine::RectTransform>()->SetSizeDelta({400, 100});
            auto* row = root.AddComponent<ShopListItem>();
            auto child = [&root](const char* name) {
                auto* o = engine::SceneObject::Create(name);
                o->transform().SetParent(&root.transform(), false);
                return o;
            };
            row->title = child("Title")->AddComponent<engine::Text>();
            row->priceLabel = child("Price")->AddComponent<engine::Text>();
            row->statusLabel = child("Status")->AddComponent<engine::Text>();
            row->quantityLabel = child("Quantity")->AddComponent<engine::Text>();
            row->buyButton = child("Buy")->AddComponent<engine::Button>();
            row->onCheckmark = child("Owned");
            row->onCheckmark->SetActive(false);
            row->buyButtonImage = child("BuyImage");
            row->notAvailableLabel = child("NotAvailable");
            // Five pairs of stars allow for groups of up to five levels, the longest used by the
            // tests.
            for (int i = 0; i < 5; ++i) {
                row->emptyUpgradeStars.push_back(child("Empty"));
                row->fullUpgradeStars.push_back(child("Full"));
            }
            // The row component has no field for this mark. It is found by name among the direct
            // children, so neither the name nor the depth may change.
            child("CallToActionMark")->SetActive(false);
        });
    }

    // The shop on its own object, joined to the context and started once.
    void Open(ShopTabs tab = ShopTabs::NONE, const std::string& currency = "") {
        Start();
        // The energy service is not built by the context, so its dependencies are set by hand
        // here.
        energy->currencyStateModel = currencies;
        energy->generalParameterConfigModel = parameters;
        energy->energyChargeCompleteSignal = std::make_shared<EnergyChargeCompleteSignal>();
        energy->logger = engine::Logger::Default();
        // The store gets the same objects that are bound below. With copies of its own, its grants
        // would never show up in the shop's rows.
        storeManager->inventory = inventory;
        storeManager->itemServices = itemServices;
        storeManager->groups = groups;
        // Reports the network as reachable before the shop starts.
        network->OnProbeResult(true);
        auto& b = context.injectionBinder();
        // Converted to the interface pointer, because the shop asks for IStoreManager; the fixture
        // keeps its typed pointer for Answer.
        b.Bind<IStoreManager>().ToValue(std::shared_ptr<IStoreManager>(storeManager));
        b.Bind<ItemGroupConfigModel>().ToValue(groups);
        b.Bind<ItemConfigModel>().ToValue(items);
        b.Bind<InventoryStateModel>().ToValue(inventory);
        b.Bind<CurrencyStateModel>().ToValue(currencies);
        b.Bind<MapStateModel>().ToValue(mapState);
        b.Bind<MapConfigModel>().ToValue(maps);
        b.Bind<ItemServices>().ToValue(itemServices);
        b.Bind<GeneralServices>().ToValue(general);
        b.Bind<EnergySystemService>().ToValue(energy);
        b.Bind<RewardItemConfigModel>().ToValue(rewards);
        b.Bind<IBillingService>().ToValue(std::shared_ptr<IBillingService>(std::make_shared<PricedBilling>()));
        b.Bind<IRewardedAds>().ToValue(std::shared_ptr<IRewardedAds>(ads));
        b.Bind<NetworkCheck>().ToValue(network);
        b.Bind<CurrencyStateChanged>().ToValue(changed);
        BindSignals<ShopModalStarted, ModelSyncCompletedSignal, ShopPopupAnimationInFinished, ShopPopupAnimationOutFinished,
                    SingleUseItemQuantuityChanged, ModalMysteryBoxRewardOutFinished, RewardedAdResultSignal,
                    RequestRewardedAdsSignal, BuyNotificationPopupAnimationOutFinished, BuyNotificationPopupStarted,
                    SocialNetworkLoginCompletedSignal, ShopOpenedSignal, ShopClosedSignal,
                    ModalMysteryBoxPrizeListStarted, PromptModalStarted, CollectGameElementsSignal,
                    OpenMysteryBoxSignal, CorridorDoorUnlocked>();
        // Recorded as result code, group and currency with spaces between, so an empty name still
        // leaves its space in the string.
        Signal<BuyNotificationPopupStarted>()->AddListener([this](BuyItemResultCode code, std::string group, std::string currency) {
            notices.push_back(ToString(code) + " " + group + " " + currency);
        });
        Signal<CollectGameElementsSignal>()->AddListener([this](GameElementList list) {
            for (const auto& e : list) grants.push_back(e->key + " " + std::to_string(e->value));
        });
        Signal<CorridorDoorUnlocked>()->AddListener(
            [this](std::shared_ptr<ItemConfigData> door, UnlockingType) { doors.push_back(door->id); });
        Signal<RequestRewardedAdsSignal>()->AddListener([this](std::shared_ptr<GameElementData> reward) {
            // A request without a reward is recorded as "none"; otherwise the entry is key and
            // value, such as a currency key followed by 150.
            videoRequests.push_back(reward ? reward->key + " " + std::to_string(reward->value) : "none");
        });

        auto* object = engine::SceneObject::Create("Shop");
        // Kept inactive while it is put together, so the shop first becomes active with its fields
        // set and its context joined.
        object->SetActive(false);
        object->AddComponent<AppModalView>();
        shop = object->AddComponent<ModalPopupShop>();
        auto part = [](engine::SceneObject* parent, const char* name) {
            auto* o = engine::SceneObject::Create(name);
            o->transform().SetParent(&parent->transform(), false);
            o->AddComponent<engine::RectTransform>();
            return o;
        };
        upgrades = part(object, "Upgrades");
        auto* header = part(upgrades, "Header");
        header->GetComponent<engine::RectTransform>()->SetSizeDelta({400, 40});
        singleUse = part(upgrades, "SingleUse");
        // The title stands for the one child that is not counted as a row when the rows are
        // placed.
        part(singleUse, "Title");
        powerups = part(upgrades, "Powerups");
        part(powerups, "Title");
        freeStuff = part(object, "FreeStuff");
        store = part(object, "Store");
        shop->contentUpgrades = upgrades;
        shop->contentUpgradesSingleUse = singleUse;
        shop->contentUpgradesPowerups = powerups;
        shop->contentFreeStuff = freeStuff;
        shop->contentStore = store;
        shop->upgradesButton = part(object, "UpgradesButton")->AddComponent<engine::Button>();
        part(&shop->upgradesButton->sceneObject(), "CallToActionMark")->SetActive(false);
        shop->freeStuffButton = part(object, "FreeStuffButton")->AddComponent<engine::Button>();
        shop->storeButton = part(object, "StoreButton")->AddComponent<engine::Button>();
        shop->upgradesPressed = part(object, "UpgradesPressed");
        shop->freeStuffPressed = part(object, "FreeStuffPressed");
        shop->storePressed = part(object, "StorePressed");
        shop->softCurrencyText = part(object, "Soft")->AddComponent<engine::Text>();
        shop->contactingStoreOverlay = part(object, "Overlay");
        shop->contactingStoreOverlay->SetActive(false);
        // Joins the shop to the context, so the bindings and signals above have to be in place by
        // now, and activation has to wait until after it.
        context.AddView(*shop);
        object->SetActive(true);
        object->GetComponent<AppModalView>()->Open();
        // Gives the activated popup one frame before the start signal is sent.
        Frame();
        Signal<ShopModalStarted>()->Dispatch(tab, currency);
        // The shop shows on the second frame, so three frames are enough for the showing step to
        // finish and remove itself before the test looks.
        Frames(3);
    }

    // Throws when the group has no row, so the test fails with the group's name instead of
    // following a null pointer.
    ShopListItem& RowOf(const std::string& group) {
        auto* row = shop->Row(group);
        if (!row) throw std::runtime_error("no row for " + group);
        return *row;
    }
    // Direct children only, in sibling order and with the title included, so a content with two
    // rows gives three names.
    static std::vector<std::string> Children(engine::SceneObject* content) {
        std::vector<std::string> names;
        for (int i = 0; i < content->transform().childCount(); ++i)
            names.push_back(content->transform().GetChild(i)->sceneObject().name());
        return names;
    }
    static int FullStars(ShopListItem& row) {
        int n = 0;
        for (auto& s : row.fullUpgradeStars) n += s->activeSelf() ? 1 : 0;
        return n;
    }
    // Reads the mark's own active flag, whether or not the row itself is visible. A row without
    // such a child counts as unmarked.
    static bool Mark(ShopListItem& row) {
        for (int i = 0; i < row.transform().childCount(); ++i) {
            auto& o = row.transform().GetChild(i)->sceneObject();
            if (o.name() == "CallToActionMark") return o.activeSelf();
        }
        return false;
    }
};

}  // namespace Zintar::testing

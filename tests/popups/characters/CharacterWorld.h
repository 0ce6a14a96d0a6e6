/*
 * Builds a test world for the character selection popup in two stages. SetUp fills the database
 * and registers the popup template and the scene, without creating the popup. Open then builds
 * models over that database, wires a real store behind HeldStore, binds it all into the context
 * and creates the popup last. Rows, the template path and the achievement manager therefore have
 * to be settled between the two calls. From then on the popup's signals land in plain strings and
 * counters on the fixture, which the cases compare.
 */
#pragma once
// The character selection popup over a real game database whose catalogue is
// the shipped one (items, groups, in-app rows), with the cell resource named
// on its two costume groups (the shipped groups name none) and whatever
// costumes a test adds. Purchases go through the real store (charge and grant
// in one transaction); a test may make the store answer a failure instead.
// The popup and its cells are the default layout, joined to the test's
// context; a popup manager records what is added; the scene is "Map" with an
// image holder lending the pictures named "Pic*"; frames are stepped by hand.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../economy/general/GeneralFixture.h"
#include "../../levelflow/popups/LevelPopupWorld.h"
#include "../../social/achievements/RecordingSocialService.h"
#include "../frame/PricedBilling.h"
#include "analytics/catalogue/DeltaDNAEventsService.h"
#include "contracts/analytics/NullAnalyticsProvider.h"
#include "contracts/map/MapImagesHolder.h"
#include "contracts/popups/ShopFlags.h"
#include "economy/state/PurchaseStateModel.h"
#include "economy/store/CollectGameElementsCommand.h"
#include "economy/store/StoreManager.h"
#include "kernel/ioc/IContextView.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "popups/characters/CharacterSelectionLayout.h"
#include "popups/frame/PopupFrame.h"

namespace Zintar::testing {

// Holds the test's context for the views created below it.
class CharacterContextHolder final : public engine::CopyableComponent<CharacterContextHolder>, public IContextView {
public:
    CharacterContextHolder() = default;
    // The copy carries the pointer along, so a holder copied from the template leads to the same
    // context as its source.
    CharacterContextHolder(const CharacterContextHolder& other) : CopyableComponent(other), held(other.held) {}
    // Not owned. The template builder in SetUp points it at the fixture's own context, which has
    // to outlive the holder.
    ioc::Context* held = nullptr;
    ioc::Context* context() const override { return held; }
};

// Keeps the shop-entered events: "<shopID> <shopName> <shopType> <source>".
class ShopEnteredEvents final : public NullAnalyticsProvider {
public:
    using NullAnalyticsProvider::LogEvent;
    void LogEvent(const std::string& name, const AnalyticsParameters& p, bool) override {
        if (name != "shopEntered") return;
        // A missing key reads as "?", so a gap shows up in the comparison instead of ending the
        // test. A value that is present but not a string makes std::get throw.
        auto text = [&p](const char* key) {
            auto it = p.find(key);
            return it == p.end() ? std::string("?") : std::get<std::string>(it->second);
        };
        // Four fields joined by single spaces: an event carrying just shopID "a" is kept as "a ? ?
        // ?".
        entered.push_back(text("shopID") + " " + text("shopName") + " " + text("shopType") + " " +
                          text("storeEnteredSource"));
    }
    std::vector<std::string> entered;
};

// The real store, unless the test scripts a failure; the answers are held
// until the test releases them, so the pending state can be seen.
class HeldStore final : public IStoreManager {
public:
    // Set by Open. Until then BuyItem works only with refuse set, and the other two calls not at
    // all.
    std::shared_ptr<StoreManager> real;
    // While set, BuyItem answers with this code and never reaches the real store, so nothing is
    // charged or granted. It stays in force until the test resets it.
    std::optional<BuyItemResultCode> refuse;
    // Delays the answer, not the purchase: the real store has already been called by the time the
    // promise is held back.
    bool holdAnswers = false;
    // Item ids in the order asked for, refused ones included. Group purchases are not recorded.
    std::vector<std::string> calls;
    // Each pair is the store's own answer, then the promise the caller was given in its place.
    std::vector<std::pair<promise::Promise<BuyItemResult>, promise::Promise<BuyItemResult>>> held;

    promise::Promise<BuyItemResult> BuyItem(const std::string& itemId, CurrencyType type) override {
        calls.push_back(itemId);
        promise::Promise<BuyItemResult> answer;
        if (refuse) answer.Resolve(BuyItemResult(*refuse));
        else answer = real->BuyItem(itemId, type);
        if (!holdAnswers) return answer;
        // The caller gets this unresolved promise. The copy kept in held shares its state, which
        // is how Release can settle it later.
        promise::Promise<BuyItemResult> later;
        held.emplace_back(answer, later);
        return later;
    }
    promise::Promise<BuyItemResult> BuyItemGroup(const std::string& groupId) override { return real->BuyItemGroup(groupId); }
    bool AnyItemAvailableToBuy(CurrencyType type) override { return real->AnyItemAvailableToBuy(type); }
    void Release() {
        // The list is copied and emptied before anything resolves, because resolving can run
        // handlers that buy again and append to held. Such a new purchase waits for the next
        // Release and does not disturb this loop.
        auto pending = held;
        held.clear();
        for (auto& [answer, later] : pending) {
            // The lambda needs a promise of its own: pending is gone once Release returns, while
            // the store's answer may still be open. A named copy is also needed because C++17 does
            // not let a lambda capture a structured binding.
            auto out = later;
            answer.Then([out](const BuyItemResult& r) mutable { out.Resolve(r); });
        }
    }
};

// The array is spelled out because a brace list with a single element can be read as that element
// itself, which would give an object where the row needs a list of assets.
inline nlohmann::json Cell() {
    return nlohmann::json::array(
        {{{"id", "prefabPath"}, {"assetType", 1}, {"value", CharacterSelectionLayout::CellPath}}});
}
// A costume group drawn with the default cell.
inline nlohmann::json CostumeGroup(const std::string& id, const std::string& category, int index,
                                   std::vector<std::string> items) {
    // The id doubles as the name. The items are ids of item_config rows and keep the order given.
    return {{"id", id}, {"name", id}, {"category", category}, {"index", index}, {"type", 0}, {"items", items},
            {"assets", Cell()}};
}
// Keys in extra win over the defaults: passing {"index", 5} with index 20 gives a row with index
// 5. The merge is shallow, so a nested value is replaced whole. The default is an empty object and
// not null, since update throws on anything but an object.
inline nlohmann::json Costume(const std::string& id, const std::string& category, int index,
                              nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json row = {{"id", id}, {"name", id}, {"category", category}, {"index", index}, {"itemType", 0}};
    row.update(extra);
    return row;
}

struct CharacterWorld : LevelPopupWorldOn<GeneralServicesTest> {
    using Tabs = ModalPopupCharacterSelection::CharacterSelectionTabs;

    // Both pointers are null until Open has created the popup.
    ModalPopupCharacterSelection* popup = nullptr;
    engine::SceneObject* object = nullptr;
    // Made together with the fixture, so a test can set refuse or holdAnswers before Open supplies
    // the real store.
    std::shared_ptr<HeldStore> store = std::make_shared<HeldStore>();
    std::shared_ptr<NetworkCheck> network = std::make_shared<NetworkCheck>();
    std::shared_ptr<ProgressStateModel> progress;
    std::shared_ptr<RestrictionVerifier> verifier;
    std::shared_ptr<AchievementManager> achievements;  // bound when a test makes one
    std::shared_ptr<ShopEnteredEvents> analytics = std::make_shared<ShopEnteredEvents>();
    // Filled by the listeners added in Open, in order of arrival. Reopen does not clear them, so a
    // case that opens twice sees the entries of both openings.
    std::vector<std::string> notices, shops, prompts, centred;
    int opened = 0, closed = 0;
    engine::LogCapture log;
    // The popup's template: the layout under the test's context holder.
    std::string templatePath = "Test/CharacterSelectionPopup";

    void SetUp() override {
        GeneralServicesTest::SetUp();
        // These flags are static state, so values left by an earlier case would otherwise carry
        // over into this one.
        ModalPopupShopFlags::ResetForTests();
        // The shipped catalogue but its costumes: in their place one costume group per hero,
        // each named apart from its costume, drawn with the default cell. The first hero's
        // wizard is given at the start and worn, the second hero's pirate waits for the social
        // network; the cases add their own costumes.
        Sql(Local(), "ATTACH DATABASE '" + Shipped().string() +
                         "' AS shipped; "
                         "INSERT INTO item_config SELECT * FROM shipped.item_config; "
                         "INSERT INTO iap_config SELECT * FROM shipped.iap_config; "
                         "INSERT INTO item_group_config SELECT * FROM shipped.item_group_config; "
                         "DETACH DATABASE shipped;");
        // The JSON column is named after its table, so item_config is searched through
        // item_config_data. This has to run before the Rows calls below, whose costumes use the
        // same two categories and would be deleted as well.
        for (const char* table : {"item_config", "item_group_config"})
            Sql(Local(), std::string("DELETE FROM ") + table + " WHERE json_extract(" + table +
                             "_data, '$.category') IN ('DuskoCostumes', 'QuilloCostumes')");
        // Makes the part of a costume row that Costume merges over its defaults. Costs and
        // restrictions are added by the caller afterwards. Flags are the string "true", not a JSON
        // boolean.
        auto outfit = [](const char* title, const char* description, const char* outfitPath) {
            return nlohmann::json{
                {"assets", {{{"id", "outfit"}, {"assetType", 1}, {"value", outfitPath}}}},
                {"properties",
                 {{{"id", "isOutfit"}, {"type", 0}, {"value", "true"}},
                  {{"id", "title"}, {"type", 5}, {"value", title}},
                  {{"id", "description"}, {"type", 5}, {"value", description}}}}};
        };
        auto wizard = outfit("Wizard", "A starry cloak and a pointed hat", "Outfits/DuskoWizard");
        wizard["costs"] = {Currency("SOFT", 300)};
        auto pirate = outfit("Pirate", "A hat, a patch and a parrot", "Outfits/QuilloPirate");
        pirate["costs"] = {Currency("HARD", 20)};
        pirate["restrictions"] = {{{"type", 1}, {"key", "FbConnect"}, {"value", 1}}};
        Rows("item_config", nlohmann::json::array({Costume("DuskoCostume_Wizard", "DuskoCostumes", 20, wizard),
                                                   Costume("QuilloCostume_Pirate", "QuilloCostumes", 21, pirate)}));
        const nlohmann::json onStart = {{{"id", "unlockOnStart"}, {"type", 0}, {"value", "true"}}};
        // The group id equals the category, while the costume inside has an id of its own, so a
        // test that mixes up group and item ids fails visibly.
        auto duskos = CostumeGroup("DuskoCostumes", "DuskoCostumes", 3, {"DuskoCostume_Wizard"});
        auto quillos = CostumeGroup("QuilloCostumes", "QuilloCostumes", 4, {"QuilloCostume_Pirate"});
        duskos["properties"] = quillos["properties"] = onStart;
        Rows("item_group_config", nlohmann::json::array({duskos, quillos}));
        CharacterSelectionLayout::RegisterTemplates();
        // The builder captures this, so the template can be instantiated only while the fixture is
        // alive.
        engine::Resources::AddTemplate("Test/CharacterSelectionPopup", "CharacterSelectionPopup",
                                       [this](engine::SceneObject& root) {
                                           // Added before the layout is built, so the views below
                                           // the root already have a context above them.
                                           root.AddComponent<CharacterContextHolder>()->held = &context;
                                           auto* built = CharacterSelectionLayout::Build(root);
                                           // The contents hang from the view's middle, so no cell meets the
                                           // centre trigger until a case moves one there.
                                           for (auto* content : {built->charactersContent.Get(), built->dancesContent.Get()}) {
                                               auto* rect = content->GetComponent<engine::RectTransform>();
                                               // Equal anchors tie the content to one point, the
                                               // middle of its parent, with no stretching. With a
                                               // centred pivot and no offset, the two centres
                                               // coincide.
                                               rect->SetAnchorMin({0.5f, 0.5f});
                                               rect->SetAnchorMax({0.5f, 0.5f});
                                               rect->SetPivot({0.5f, 0.5f});
                                               rect->SetAnchoredPosition({0, 0});
                                           }
                                       });
        engine::SceneManager::AddScene("Map", [] {
            auto* holder = engine::SceneObject::Create("MapImagesHolder")->AddComponent<MapImagesHolder>();
            // The sprite names let a case tell which currency picture a cell or button shows.
            holder->softCurrencyImage = std::make_shared<engine::Sprite>("Coin", nullptr);
            holder->hardCurrencyImage = std::make_shared<engine::Sprite>("Gem", nullptr);
            // The holder lends these five pictures and no others; a costume that names a different
            // one finds no image here.
            for (const char* name : {"PicSilhouette", "PicScroll", "PicBig", "PicBig2", "PicTokenGold"})
                holder->shopImages.emplace_back(
                    engine::SceneObject::Create(name, &holder->transform())->AddComponent<engine::Image>());
        });
        // A failed assertion here leaves SetUp, and gtest then skips the test body.
        ASSERT_TRUE(engine::SceneManager::LoadScene("Map"));
        Frame();
    }
    void TearDown() override {
        // Open feeds a probe result into the network check; the reset keeps that from reaching the
        // next test.
        NetworkCheck::ResetForTests();
        GeneralServicesTest::TearDown();
    }

    // Models, the store and the popup; the first start and two frames (the
    // popup announces itself open).
    void Open(bool playerStarts = true) {
        Start();
        // Done before the popup exists, so its first drawing already finds the starting costumes
        // owned. Open(false) leaves this call out.
        if (playerStarts) itemServices->UnlockDefaultShopItems();
        // One progress model is shared by the verifier, the collect command, the events service
        // and the binding, so a change made through one is seen by the others.
        progress = std::make_shared<ProgressStateModel>(db, statesSignal, nullptr);
        progress->Init();
        itemServices->collectibleConfigModel = std::make_shared<CollectibleConfigModel>(db, configsSignal);
        itemServices->collectibleConfigModel->Init();
        verifier = std::make_shared<RestrictionVerifier>();
        verifier->currencyStateModel = currencies;
        verifier->inventoryStateModel = inventory;
        verifier->progressStateModel = progress;
        verifier->restrictionsNotMetSignal = std::make_shared<RestrictionsNotMetSignal>();
        // A result reported before Open is followed by this one, so a case about a lost network
        // has to report it after Open.
        network->OnProbeResult(true);

        auto real = std::make_shared<StoreManager>();
        real->iapConfigModel = iap;
        real->itemConfigModel = items;
        real->itemGroupConfigModel = groups;
        real->inventoryStateModel = inventory;
        real->currencyStateModel = currencies;
        real->restrictionVerifier = verifier;
        real->billingService = std::make_shared<PricedBilling>();
        real->requestPurchaseInAppItemSignal = std::make_shared<RequestPurchaseInAppItemSignal>();
        // Taken from the context, unlike the request, purchase-done and reward signals around it,
        // which are new and have no listeners here. This is what connects the store to the
        // listener below.
        real->collectGameElementsSignal = Signal<CollectGameElementsSignal>();
        real->iapPurchaseDoneSignal = std::make_shared<IAPPurchaseDoneSignal>();
        real->rewardItemBoughtSignal = std::make_shared<RewardItemBoughtSignal>();
        real->logger = engine::Logger::Default();
        real->gameDB = db;
        real->syncStatesSignal = statesSignal;
        real->purchaseStateModel = std::make_shared<PurchaseStateModel>(db, statesSignal);
        real->purchaseStateModel->Init();
        store->real = real;
        // Carries out the store's grant on the same inventory, currencies and progress that the
        // popup reads. A fresh command is run inside the listener for each dispatch, so no list is
        // left over from an earlier purchase.
        Signal<CollectGameElementsSignal>()->AddListener([this](GameElementList list) {
            CollectGameElementsCommand collect;
            collect.gameElements = std::move(list);
            collect.inventoryStateModel = inventory;
            collect.currencyStateModel = currencies;
            collect.progressStateModel = progress;
            collect.itemConfigModel = items;
            collect.logger = engine::Logger::Default();
            collect.Execute();
        });

        // The bindings have to be complete before the popup is instantiated, because its views
        // take their dependencies from this context.
        auto& b = context.injectionBinder();
        b.Bind<ItemGroupConfigModel>().ToValue(groups);
        b.Bind<ItemConfigModel>().ToValue(items);
        b.Bind<InventoryStateModel>().ToValue(inventory);
        b.Bind<CurrencyStateModel>().ToValue(currencies);
        b.Bind<MapStateModel>().ToValue(mapState);
        b.Bind<ProgressStateModel>().ToValue(progress);
        b.Bind<ItemServices>().ToValue(itemServices);
        b.Bind<GeneralServices>().ToValue(general);
        b.Bind<RestrictionVerifier>().ToValue(verifier);
        // The popup is given the wrapper and not the real store, so refusals and held answers
        // apply to its purchases.
        b.Bind<IStoreManager>().ToValue(std::shared_ptr<IStoreManager>(store));
        b.Bind<NetworkCheck>().ToValue(network);
        b.Bind<CurrencyStateChanged>().ToValue(changed);
        // TrackLooks has to be called before Open; a manager made later is not bound.
        if (achievements) b.Bind<AchievementManager>().ToValue(achievements);
        auto events = std::make_shared<DeltaDNAEventsService>();
        // The real events service runs over the recording provider, so the strings a test reads
        // come from the parameters the service itself composed.
        events->analyticsService = analytics;
        events->currencystate = currencies;
        events->progressState = progress;
        events->mapStateModel = mapState;
        events->inventoryStateModel = inventory;
        events->generalParametersConfigModel = parameters;
        events->Init();
        b.Bind<DeltaDNAEventsService>().ToValue(events);
        (Signal<CharacterSelectionModalStarted>(), Signal<SocialNetworkLoginCompletedSignal>(),
         Signal<ModelSyncCompletedSignal>(), Signal<CharacterSelectionShowBig>(),
         Signal<CharacterSelectionPopupAnimationInFinished>(), Signal<CharacterSelectionPopupAnimationOutFinished>(),
         Signal<BuyNotificationPopupAnimationOutFinished>(), Signal<PromptAnimationOutFinished>(),
         Signal<CharacterSelectionNewElementInCenter>(), Signal<CharacterSelectionOpenedSignal>(),
         Signal<CharacterSelectionClosedSignal>(), Signal<CharacterSelectionHeroSwitched>(),
         Signal<BuyNotificationPopupStarted>(), Signal<ShopModalStarted>(),
         Signal<PromptModalStarted>());
        // The listeners are attached before the popup is created, so its first opening is counted
        // too.
        Signal<BuyNotificationPopupStarted>()->AddListener(
            [this](BuyItemResultCode code, std::string group, std::string currency) {
                notices.push_back(ToString(code) + " " + group + " " + currency);
            });
        // Just the STORE tab is told apart; the rest are recorded as "other" followed by the
        // currency.
        Signal<ShopModalStarted>()->AddListener(
            [this](ShopTabs tab, std::string currency) { shops.push_back((tab == ShopTabs::STORE ? "STORE " : "other ") + currency); });
        // The two flags become two digits: true and false give "10".
        Signal<PromptModalStarted>()->AddListener(
            [this](bool a, bool b2) { prompts.push_back(std::to_string(a) + std::to_string(b2)); });
        Signal<CharacterSelectionOpenedSignal>()->AddListener([this] { ++opened; });
        Signal<CharacterSelectionNewElementInCenter>()->AddListener([this](std::string id) { centred.push_back(id); });
        Signal<CharacterSelectionClosedSignal>()->AddListener([this] { ++closed; });

        // The path is read here, so a test can switch templates before Open. The popup component
        // has to sit on the template's root object.
        object = engine::Instantiate(*engine::Resources::LoadTemplate(templatePath));
        popup = object->GetComponent<ModalPopupCharacterSelection>();
        // Gives the new object a frame of its own before it is opened. From its creation on, a
        // first Open steps five frames: this one, one after opening and three after the start
        // signal.
        Frame();
        Reopen();
    }
    // Another opening of the same popup object.
    void Reopen() {
        // An earlier closing may have left the object inactive, so it is switched on before the
        // view opens.
        object->SetActive(true);
        popup->ModalView()->Open();
        Frame();
        // Sent by hand once the view has been open for a frame. The three frames after it let the
        // work it sets off proceed before the test looks.
        Signal<CharacterSelectionModalStarted>()->Dispatch();
        Frames(3);
    }

    ItemCharacter& CellOf(const std::string& group, bool dusko = true) {
        auto* cell = popup->Cell(group, dusko);
        // Throwing ends the test with the group's name in the message, where a null cell would
        // crash the whole run.
        if (!cell) throw std::runtime_error("no cell for " + group);
        return *cell;
    }
    // Direct children in hierarchy order, inactive ones included, so a hidden cell still appears
    // in the list.
    static std::vector<std::string> Children(engine::SceneObject* content) {
        std::vector<std::string> names;
        for (int i = 0; i < content->transform().childCount(); ++i)
            names.push_back(content->transform().GetChild(i)->sceneObject().name());
        return names;
    }
    // The names of the buy layouts shown.
    std::vector<std::string> BuyParts() const {
        // Checks each layout's own active flag, so a layout under a hidden parent still counts as
        // shown.
        std::vector<std::string> shown;
        for (const auto& layout : popup->buyPartLayouts)
            if (layout->activeSelf()) shown.push_back(layout->name());
        return shown;
    }
    // Not filtered by category, so the costumes of both heroes, and anything else in use, appear
    // together.
    std::vector<std::string> InUse() const {
        std::vector<std::string> worn;
        for (const auto& row : inventory->GetItemsInUse()) worn.push_back(row->itemConfigId);
        return worn;
    }
    // Looks at direct children, and the first one with the name decides. False means either a
    // hidden mark or no mark at all.
    static bool Mark(engine::SceneObject& parent) {
        for (int i = 0; i < parent.transform().childCount(); ++i) {
            auto& o = parent.transform().GetChild(i)->sceneObject();
            if (o.name() == "CallToActionMark") return o.activeSelf();
        }
        return false;
    }
    // The three look achievements, far from their targets.
    void TrackLooks() {
        // The rows go in before the two models below are initialised. A target of 5 leaves room
        // for a few steps without completing an achievement.
        Rows("achievement_config",
             nlohmann::json::array({{{"id", "1"}, {"name", "New_Look"}, {"progress", 5}, {"store", "google"}},
                                    {{"id", "2"}, {"name", "Lookin_Good"}, {"progress", 5}, {"store", "google"}},
                                    {{"id", "3"}, {"name", "High_Class_Cheater"}, {"progress", 5}, {"store", "google"}}}));
        achievementStates = std::make_shared<AchievementStateModel>(db, statesSignal);
        achievementStates->Init();
        auto config = std::make_shared<AchievementsConfigModel>(db, configsSignal);
        config->Init();
        achievements = std::make_shared<AchievementManager>();
        achievements->configModel = config;
        achievements->stateModel = achievementStates;
        // A new signal, not the context's, so no match end reaches the manager during these tests.
        achievements->matchEndSignal = std::make_shared<MatchEndSignal>();
        achievements->socialService = std::make_shared<RecordingSocialService>();
        // Comes last, once the models, the signal and the service are all in place.
        achievements->Init();
    }
    // Kept on the fixture so a case can read the progress; null until TrackLooks has run.
    std::shared_ptr<AchievementStateModel> achievementStates;
    // Needs Open first. A failed assertion returns from this helper alone: the test is marked as
    // failed, but its body goes on. The enum is written with its namespace because the fixture has
    // a Currency function, used in SetUp, that hides it.
    void Give(int coins) { ASSERT_TRUE(currencies->IncreaseCurrency(Zintar::Currency::SOFT, coins)); }
    int Coins() const { return currencies->GetCurrencyAmount(Zintar::Currency::SOFT); }
};

}  // namespace Zintar::testing

#pragma once
// The store and its purchase paths wired by the binding tables' own rows
// functions (root/rows), on a real game database file whose catalogue tables
// hold only the rows a test writes: a main context (models, signals, store,
// the purchase and restore commands) and a game context, the scripted billing
// stepped by engine frames, a kernel with its popup manager and the waiting
// popup's template. Restart() is the next start of the game: new contexts and
// models read from the file, and a billing over the same store ledger, initialised.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>
#include <string>

#include <nlohmann/json.hpp>

#include "../../data/models/ModelFixture.h"
#include "ScriptedBilling.h"
#include "data/db/Sqlite.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "economy/catalogue/IAPConfigModel.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "economy/catalogue/RankConfigModel.h"
#include "economy/groups/ItemGroupConfigModel.h"
#include "contracts/economy/CurrencySignals.h"
#include "contracts/economy/ItemSignals.h"
#include "contracts/economy/ProgressSignals.h"
#include "contracts/economy/StoreSignals.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "economy/state/ProgressStateModel.h"
#include "economy/state/PurchaseStateModel.h"
#include "economy/store/CollectGameElementsCommand.h"
#include "economy/store/IAPPurchasedCommand.h"
#include "economy/store/PurchaseInAppItemCommand.h"
#include "economy/store/PurchasesRestoredCommand.h"
#include "economy/store/RequestRestoreCommand.h"
#include "economy/store/RestrictionVerifier.h"
#include "economy/store/StoreManager.h"
#include "foundation/scene/ObjectPool.h"
#include "kernel/application/GameApplication.h"
#include "platform/engine/Application.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Logger.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/ioc/Context.h"
#include "presentation/modality/ModalityManager.h"
#include "presentation/modality/ModalsCanvas.h"
#include "presentation/modals/AppModalView.h"
#include "presentation/settings/SettingsStateModel.h"
#include "root/rows/Rows.h"
#include "contracts/analytics/NullAnalyticsProvider.h"
#include "contracts/vexa/IBannerAds.h"

namespace Zintar::testing {

class RecordingBanner final : public IBannerAds {
public:
    promise::Promise<void> Hide() override {
        ++hides;
        return IBannerAds::Hide();
    }
    int hides = 0;
};

// Runs after IAPPurchasedCommand in the purchase sequence, as the purchase
// analytics command does: counts the purchases that reached it.
class AfterPurchaseCommand final : public ioc::Command {
public:
    static int& Runs() {
        static int runs = 0;
        return runs;
    }
    void Execute() override { ++Runs(); }
};

// The analytics sink of the purchase sequence: keeps the purchases and the
// events (sent to its targets) reported to it.
class PurchaseAnalytics final : public NullAnalyticsProvider {
public:
    struct Event {
        std::int64_t targets;
        std::string name;
        AnalyticsParameters parameters;
        bool timed = false;
    };
    using NullAnalyticsProvider::LogEvent;
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters, bool timed) override {
        events.push_back({Targets(), name, parameters, timed});
    }
    std::vector<Event> events;

    struct Purchase {
        std::string price, currency, productId;
        bool operator==(const Purchase&) const = default;
    };
    void ReportPurchase(const std::string& price, const std::string& currency, const std::string& productId) override {
        purchases.push_back({price, currency, productId});
    }
    std::vector<Purchase> purchases;
};

// A store answer caught from its promise; none while pending.
using Answer = std::shared_ptr<std::optional<BuyItemResult>>;

class StoreWorld : public ::zintar::testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        ioc::Context::ResetForTests();
        AfterPurchaseCommand::Runs() = 0;
        for (const char* table : {"item_config", "iap_config", "item_group_config", "general_parameter_config"})
            Sql(Local(), std::string("DELETE FROM ") + table);
        GameApplication::ResetForTests();
        kernelObject = engine::SceneObject::Create("Kernel");
        kernel = kernelObject->AddComponent<GameApplication>();
        GameApplication::CreateOrGet();
        kernelObject->AddComponent<ObjectPool>();
        auto* popups = engine::SceneObject::Create("Popups");
        popups->transform().SetParent(&kernelObject->transform(), false);
        popups->AddComponent<engine::Canvas>();
        auto* mask = engine::SceneObject::Create("Mask");
        mask->transform().SetParent(&popups->transform(), false);
        mask->SetActive(false);
        popups->AddComponent<ModalsCanvas>()->mask = mask;
        modality = kernelObject->AddComponent<ModalityManager>();
        modality->GetInitializer(kernel->ServiceResolver())->Start(0);
        engine::Resources::AddTemplate(PurchaseInAppItemCommand::WaitForPurchaseModalPath, "WaitForPurchaseModal",
                                       [](engine::SceneObject& root) { root.AddComponent<AppModalView>(); });
        Frame();
    }
    void TearDown() override {
        game.reset();
        main.reset();
        GameApplication::ResetForTests();
        ModelTest::TearDown();
    }

    // Appends catalogue rows in order, each as its JSON text.
    static void Rows(const std::string& table, const nlohmann::json& rows) {
        for (const auto& row : rows) {
            SqliteConnection connection(Local(), SqliteConnection::Mode::ReadWrite, 1000);
            SqliteStatement statement(connection, "INSERT INTO " + QuoteIdentifier(table) + " VALUES (?, ?)");
            statement.BindAll({row.value("id", std::string()), row.dump()});
            statement.Step();
        }
    }
    static nlohmann::json Cost(const std::string& key, int value) { return {{"type", 0}, {"key", key}, {"value", value}}; }
    static nlohmann::json Element(int type, const std::string& key, int value) {
        return {{"type", type}, {"key", key}, {"value", value}};
    }
    // An in-app product row with one product id for every store.
    static nlohmann::json Product(const std::string& id, const std::string& productId, bool noAds = false) {
        return {{"id", id}, {"iapData", {{{"store", 0}, {"iapId", productId}}}}, {"noAdsIap", noAds}, {"consumable", true}};
    }

    // Builds the contexts; the models load the rows written so far. The
    // tables' own rows functions bind the models, signals, store and commands;
    // the world adds its database, its fakes (billing, banner, popup manager)
    // and the rows of groups it does not take whole.
    void Start() {
        main = std::make_unique<ioc::Context>();
        game = std::make_unique<ioc::Context>();
        auto& in = main->injectionBinder();
        RowTable table(*main, "main");
        KernelValues values;
        values.gameDB = db;
        Rows::Server::ModelSync(table, values);
        Rows::Server::ModelEvents(table);
        // The fixture's sync signals are the ones the models listen to.
        configsSignal = in.GetInstance<SyncConfigsSignal>();
        statesSignal = in.GetInstance<SyncStatesSignal>();
        Rows::Data::ConfigModels(table);
        Rows::Data::StateModels(table);
        Rows::Social::SocialNetworkService(table);
        Rows::Economy::BillingService(table);
        // Last in the purchase sequence, after the purchase analytics command.
        main->commandBinder().SafeBind<PurchasedIAPSignal>().To<AfterPurchaseCommand>();
        Rows::Economy::Store(table);
        Rows::Economy::Restrictions(table);
        // Two rows of the root objects' group, which otherwise binds the kernel's objects.
        in.Bind<engine::ILogger>().ToValue(engine::Logger::Default()).CrossContext();
        Shared<CollectGameElementsSignal>();
        main->commandBinder().Bind<CollectGameElementsSignal>().To<CollectGameElementsCommand>();

        billing = std::make_shared<ScriptedBilling>(in.GetInstance<PurchasedIAPSignal>(),
                                                    in.GetInstance<PurchasesRestoredSignal>(), ledger);
        in.Bind<IBillingService>().ToValue(std::static_pointer_cast<IBillingService>(billing)).CrossContext();
        in.Bind<IBannerAds>().ToValue(std::static_pointer_cast<IBannerAds>(banner)).CrossContext();
        in.Bind<IAnalyticsService>().ToValue(std::static_pointer_cast<IAnalyticsService>(analytics)).CrossContext();
        in.Bind<IModalityManager>()
            .ToValue(std::static_pointer_cast<IModalityManager>(engine::Ref<ModalityManager>(modality).Lock()))
            .CrossContext();

        store = in.GetInstance<StoreManager>();
        currency = in.GetInstance<CurrencyStateModel>();
        inventory = in.GetInstance<InventoryStateModel>();
        progress = in.GetInstance<ProgressStateModel>();
        settings = in.GetInstance<SettingsStateModel>();
        purchases = in.GetInstance<PurchaseStateModel>();
        if (billingObject) engine::DestroyImmediate(billingObject);
        billingObject = engine::SceneObject::Create("Billing");
        billingObject->AddComponent<BillingFrames>(billing);
    }

    // The next start: the models read the file again; billing, initialised,
    // delivers what the store holds unconfirmed on the next frame.
    void Restart() {
        Stop();
        Start();
        billing->InitBilling();
    }
    // The game stopped: its models and contexts are gone; the file and the store's ledger stay.
    void Stop() {
        store.reset();
        currency.reset();
        inventory.reset();
        progress.reset();
        settings.reset();
        purchases.reset();
        game.reset();
        main.reset();
        ioc::Context::ResetForTests();
    }

    template <class... T>
    void Shared() {
        (main->injectionBinder().Bind<T>().ToSingleton().CrossContext(), ...);
    }
    template <class T>
    std::shared_ptr<T> Get() {
        return main->injectionBinder().GetInstance<T>();
    }

    static void Frame() { engine::Engine::Instance().Tick(1.0f / 60); }

    static Answer Catch(promise::Promise<BuyItemResult> promise) {
        auto answer = std::make_shared<std::optional<BuyItemResult>>();
        promise.Then([answer](const BuyItemResult& result) { *answer = result; });
        return answer;
    }
    Answer Buy(const std::string& itemId, CurrencyType type = CurrencyType::AutoDetect) {
        return Catch(store->BuyItem(itemId, type));
    }
    Answer BuyGroup(const std::string& groupId) { return Catch(store->BuyItemGroup(groupId)); }

    int Balance(const std::string& key) const { return currency->GetCurrencyAmount(key); }
    int Quantity(const std::string& itemId) const { return inventory->GetQuantity(itemId); }
    void Give(const std::string& key, int value) {
        ASSERT_TRUE(currency->IncreaseCurrency(std::make_shared<GameElementData>(GameElementType::Currency, key, value)));
    }
    bool WaitingPopupShown() const {
        return engine::SceneObject::Find("WaitForPurchaseModal(Clone)") != nullptr &&
               engine::SceneObject::Find("WaitForPurchaseModal(Clone)")->activeInHierarchy();
    }

    engine::LogCapture log;
    engine::SceneObject* kernelObject = nullptr;
    GameApplication* kernel = nullptr;
    ModalityManager* modality = nullptr;
    std::unique_ptr<ioc::Context> main;
    std::unique_ptr<ioc::Context> game;
    std::shared_ptr<BillingLedger> ledger = std::make_shared<BillingLedger>();
    std::shared_ptr<ScriptedBilling> billing;
    engine::SceneObject* billingObject = nullptr;
    std::shared_ptr<RecordingBanner> banner = std::make_shared<RecordingBanner>();
    std::shared_ptr<PurchaseAnalytics> analytics = std::make_shared<PurchaseAnalytics>();
    std::shared_ptr<StoreManager> store;
    std::shared_ptr<CurrencyStateModel> currency;
    std::shared_ptr<InventoryStateModel> inventory;
    std::shared_ptr<ProgressStateModel> progress;
    std::shared_ptr<SettingsStateModel> settings;
    std::shared_ptr<PurchaseStateModel> purchases;
};

}  // namespace Zintar::testing

// The first start-up command: configured rows from "welk_config" (outside
// input) bound one by one through the type registry, then a null provider
// for every framework service interface left unbound.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../data/db/GameDbFixture.h"
#include "contracts/analytics/NullAnalyticsProvider.h"
#include "data/models/SyncSignals.h"
#include "core/services/NullAppInfoService.h"
#include "root/startup/LoadBindingsCommand.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ioc/BindableTypes.h"
#include "platform/ioc/Context.h"
#include "contracts/popups/NullRateUsService.h"
#include "contracts/social/NullSocialProvider.h"
#include "vexa/config/WelkConfigModel.h"
#include "contracts/vexa/NullBillingService.h"
#include "contracts/vexa/NullVexaCrashTools.h"

namespace Zintar {

// A configured billing provider, registered as bindable the way a real provider's owner does.
class StoreBillingService final : public IBillingService {
public:
    void InitBilling() override { ++initialised; }
    int initialised = 0;
};
// Bindable, but only as crash tools.
class UnrelatedService final : public ICrashTools {
public:
    void AddBreadCrumb(const std::string&) override {}
    void ClearAllBreadCrumbs() override {}
};

namespace {

// Private to these tests: dispatching it runs LoadBindingsCommand alone, without the rest of the
// start-up sequence. SetUp binds it in the command binder and nowhere else, and Run() can then
// fetch it from the injection binder.
struct RunBindings final : ioc::Signal<> {};

// Gives each test a database, a clean type registry and two contexts joined by cross-context
// bindings. A test saves its rows first, then calls Run(), then looks at the log and at what both
// binders hand out. Asking both contexts matters, because whether a provider is shared or local
// shows only in the difference between them.
class LoadBindingsTest : public zintar::testing::GameDbTest {
protected:
    void SetUp() override {
        GameDbTest::SetUp();
        // The registry, the bindable types and the context state are static and outlive a test, so
        // they are emptied before anything is registered or any context is made. A module left by
        // an earlier test would otherwise decide which names a row can use.
        engine::TypeRegistry::ResetForTests();
        ioc::BindableTypes::ResetForTests();
        ioc::Context::ResetForTests();
        // Registration only makes these classes available by name, each for the one interface
        // given beside it. Nothing is bound until a row asks for it, and the rows spell the names
        // with their namespace, as in "Zintar::StoreBillingService".
        engine::TypeRegistry::Instance().RegisterModule("StoreTest", [](engine::TypeModule& module) {
            REGISTER_BINDABLE(module, StoreBillingService, IBillingService);
            REGISTER_BINDABLE(module, UnrelatedService, ICrashTools);
        });
        // Kept as the concrete GameDB because ConfigureRows needs SaveConfig, while the binder
        // receives the same object as IGameDB. Rows saved through this pointer are therefore the
        // ones the command reads.
        db = std::shared_ptr<GameDB>(Start());
        main = std::make_unique<ioc::Context>();
        game = std::make_unique<ioc::Context>();
        auto& in = main->injectionBinder();
        in.Bind<IGameDB>().ToValue(std::shared_ptr<IGameDB>(db)).CrossContext();
        in.Bind<SyncConfigsSignal>().ToSingleton().CrossContext();
        // A singleton, so the model a test fetches from the binder stays the same object for the
        // whole test. After a later change to the rows it has to be told to Load() again.
        in.Bind<WelkConfigModel>().ToSingleton().CrossContext();
        main->commandBinder().Bind<RunBindings>().To<LoadBindingsCommand>();
    }
    // Takes things down in the reverse of SetUp: the second context, the first, then the
    // registries they were filled from, and the database fixture last.
    void TearDown() override {
        game.reset();
        main.reset();
        engine::TypeRegistry::ResetForTests();
        ioc::BindableTypes::ResetForTests();
        GameDbTest::TearDown();
    }

    // Saves the given array under the id "Bindings", in place of the row the database ships with,
    // so an empty array means no configured providers at all. Call it before Run(). A failed
    // ASSERT_TRUE in here marks the test as failed but returns from this helper only, so the test
    // body would still go on.
    void ConfigureRows(const nlohmann::json& bindings) {
        const nlohmann::json row{{"id", "Bindings"}, {"bindings", bindings}};
        ASSERT_TRUE(db->SaveConfig("welk_config", "Bindings", row.dump()));
    }
    // The command does its work inside Dispatch(), which is why the tests can check the log and
    // the binders on the very next line without stepping frames.
    void Run() { main->injectionBinder().GetInstance<RunBindings>()->Dispatch(); }

    // Builds the full log line for one fallback, so that the tests compare both names at once.
    // NullLine("IAppInfo", "NullAppInfoService") gives "LoadBindingsCommand - no provider for
    // IAppInfo loaded from welk_config json bindings, loading null provider NullAppInfoService".
    static std::string NullLine(const std::string& interface, const std::string& null) {
        return "LoadBindingsCommand - no provider for " + interface +
               " loaded from welk_config json bindings, loading null provider " + null;
    }

    std::shared_ptr<GameDB> db;
    std::unique_ptr<ioc::Context> main;
    std::unique_ptr<ioc::Context> game;
};

TEST_F(LoadBindingsTest, WithoutRowsEveryInterfaceGetsItsNullProviderOnceSharedByBothContexts) {
    // The shipped "Bindings" row names the SDK's providers; this case has none.
    ConfigureRows(nlohmann::json::array());
    engine::LogCapture log;
    Run();

    // The pairs are written out because the null class can't be derived from the interface's name:
    // IAppInfo goes to NullAppInfoService, but IShareService to NullShareServiceProvider. An
    // interface added to the command's fallbacks needs a line here to be covered. The names carry
    // no namespace, unlike those in the rows.
    const std::vector<std::pair<std::string, std::string>> table{
        {"ILocationManager", "NullLocations"},         {"IVexaCoreInitializer", "NullVexaCoreInitializer"},
        {"IVexaCoreServices", "NullVexaCoreServices"}, {"IAppsFlyer", "NullVexaAppsFlyer"},
        {"ISocialNetworkService", "NullSocialNetworkProvider"}, {"ISocialService", "NullSocialProvider"},
        {"IRewardedAds", "NullRewardedAds"},           {"IBannerAds", "NullBannerAds"},
        {"IBillingService", "NullBillingService"},     {"IRateUsService", "NullRateUsService"},
        {"IAppInfo", "NullAppInfoService"},            {"IShareService", "NullShareServiceProvider"},
        {"INotificationService", "NullNotificationService"}, {"IAnalyticsService", "NullAnalyticsProvider"},
        {"ICrashTools", "NullVexaCrashTools"}};
    // Exactly one line per pair: zero would mean an interface left without a provider, two that
    // the fallback ran twice for it.
    for (const auto& [interface, null] : table) EXPECT_EQ(log.Count(NullLine(interface, null)), 1u) << interface;

    // Singletons in the shared binder: one object whichever context asks.
    auto billing = main->injectionBinder().GetInstance<IBillingService>();
    EXPECT_NE(std::dynamic_pointer_cast<NullBillingService>(billing), nullptr);
    EXPECT_EQ(billing, game->injectionBinder().GetInstance<IBillingService>());
    EXPECT_NE(std::dynamic_pointer_cast<NullAppInfoService>(game->injectionBinder().GetInstance<IAppInfo>()), nullptr);
}

TEST_F(LoadBindingsTest, InterfacesBoundBeforeKeepTheirBindingAndLogNothing) {
    // As the game context's table does for these three.
    auto analytics = std::make_shared<NullAnalyticsProvider>();
    // Binding a known object lets the check below compare pointers. The type alone would prove
    // nothing, since NullAnalyticsProvider is also what the command would have chosen itself. For
    // the other two interfaces the missing log line is the evidence.
    game->injectionBinder().Bind<IAnalyticsService>().ToValue(analytics).CrossContext();
    game->injectionBinder().Bind<IRateUsService>().To<NullRateUsService>().ToSingleton().CrossContext();
    game->injectionBinder().Bind<ICrashTools>().To<NullVexaCrashTools>().ToSingleton().CrossContext();
    engine::LogCapture log;
    // No rows are saved in this test, so the shipped row is in force. IShareService still ends
    // with its null provider, which shows that the fallback did run and passed over just the
    // interfaces that were bound before.
    Run();

    EXPECT_EQ(main->injectionBinder().GetInstance<IAnalyticsService>(), analytics);
    EXPECT_FALSE(log.Contains("no provider for IAnalyticsService"));
    EXPECT_FALSE(log.Contains("no provider for IRateUsService"));
    EXPECT_FALSE(log.Contains("no provider for ICrashTools"));
    EXPECT_TRUE(log.Contains(NullLine("IShareService", "NullShareServiceProvider")));
}

TEST_F(LoadBindingsTest, AConfiguredProviderIsBoundAndTheNullProviderIsNot) {
    // In nlohmann::json a brace list becomes an object when all its items are pairs that start
    // with a string, and an array otherwise. The inner braces here thus make one row object, and
    // {"ToSingleton", "CrossContext"} stays an array of two option names.
    ConfigureRows(nlohmann::json::array(
        {{{"Bind", "Zintar::IBillingService"}, {"To", "Zintar::StoreBillingService"}, {"Options", {"ToSingleton", "CrossContext"}}}}));
    engine::LogCapture log;
    Run();

    auto billing = game->injectionBinder().GetInstance<IBillingService>();
    ASSERT_NE(std::dynamic_pointer_cast<StoreBillingService>(billing), nullptr);
    // The same pointer from both binders proves both options at work: CrossContext makes the
    // binding visible to the game context, and ToSingleton keeps main from getting a second
    // object.
    EXPECT_EQ(billing, main->injectionBinder().GetInstance<IBillingService>());
    EXPECT_TRUE(log.Contains(
        "BindingLoading - Successfully binded: { Bind:Zintar::IBillingService, To:Zintar::StoreBillingService, "
        "Options:[ToSingleton,CrossContext] }"));
    EXPECT_FALSE(log.Contains("no provider for IBillingService"));
}

TEST_F(LoadBindingsTest, BadRowsAreLoggedAndSkippedAndTheRestStillLoads) {
    // Each row is outside input the loader must refuse without stopping.
    ConfigureRows(nlohmann::json::array({
        {{"Bind", "Zintar::IBillingService"}, {"To", "std::string"}},                      // not registered
        {{"Bind", "Zintar::IBillingService"}, {"To", "Zintar::UnrelatedService"}},         // not a billing provider
        {{"Bind", "Zintar::NoSuchInterface"}, {"To", "Zintar::StoreBillingService"}},      // unknown interface
        {{"Bind", "Zintar::IBillingService"}, {"To", "Zintar::StoreBillingService"}, {"Options", {"ToEverything"}}},
        {{"Bind", "Zintar::ICrashTools"}, {"To", "Zintar::UnrelatedService"}, {"Options", {"ToSingleton"}}},  // good
        {{"Bind", "Zintar::ICrashTools"}, {"To", "Zintar::UnrelatedService"}},             // bound already
    }));
    engine::LogCapture log;
    Run();

    // Six rows, one success: rows one to four are refused for their content, the fifth binds
    // ICrashTools, and the sixth is refused because the fifth came first. Changing the order of
    // the last two would change which one succeeds.
    EXPECT_EQ(log.Count("BindingLoading - did not load binding: "), 5u);
    EXPECT_EQ(log.Count("BindingLoading - Successfully binded: "), 1u);
    // Only the refusal of the binder itself carries a warning with its reason.
    EXPECT_EQ(log.Lines(engine::LogChannel::Warning).size(), 1u);
    // The good row has ToSingleton but no CrossContext, so the main context is the one to ask.
    // Finding UnrelatedService here also shows that the sixth row's refusal left the earlier
    // binding in place.
    EXPECT_NE(std::dynamic_pointer_cast<UnrelatedService>(main->injectionBinder().GetInstance<ICrashTools>()), nullptr);
    // The null providers still come afterwards.
    EXPECT_NE(std::dynamic_pointer_cast<NullBillingService>(main->injectionBinder().GetInstance<IBillingService>()),
              nullptr);
    EXPECT_TRUE(log.Contains(NullLine("ISocialService", "NullSocialProvider")));
}

TEST_F(LoadBindingsTest, ALocalConfiguredBindingIsSeenOnlyByTheMainContext) {
    // Without an "Options" member the row still loads, which makes the plain local binding the
    // default.
    ConfigureRows(nlohmann::json::array({{{"Bind", "Zintar::IBillingService"}, {"To", "Zintar::StoreBillingService"}}}));
    Run();

    // No options: a new provider per request, in the main context only, and
    // no null provider, since the interface is bound.
    auto first = main->injectionBinder().GetInstance<IBillingService>();
    EXPECT_NE(std::dynamic_pointer_cast<StoreBillingService>(first), nullptr);
    // The first provider is still held while the second is requested, so two different pointers
    // really mean two objects and not one address used again.
    EXPECT_NE(first, main->injectionBinder().GetInstance<IBillingService>());
    // HasBinding is asked here in place of GetInstance because the game context has neither the
    // configured provider nor a null one. A configuration that leaves out CrossContext therefore
    // leaves game code without that service.
    EXPECT_FALSE(game->injectionBinder().HasBinding<IBillingService>());
}

TEST_F(LoadBindingsTest, TheModelServesTheRowNamedBindingsOnly) {
    const nlohmann::json other{{"id", "Other"}, {"bindings", {{{"Bind", "A"}, {"To", "B"}}}}};
    // Stored beside the "Bindings" row under its own id. If the model merged rows, the A to B
    // binding would turn up in the check for an empty list below.
    ASSERT_TRUE(db->SaveConfig("welk_config", "Other", other.dump()));
    ConfigureRows(nlohmann::json::array());
    auto model = main->injectionBinder().GetInstance<WelkConfigModel>();
    EXPECT_TRUE(model->GetBindings().empty());

    ConfigureRows(nlohmann::json::array({{{"Bind", "X"}, {"To", "Y"}, {"Options", {"CrossContext"}}}}));
    // The model is the singleton fetched before the row changed, so it needs this call to take up
    // the new content. The result must be exactly the one new binding.
    model->Load();
    EXPECT_EQ(model->GetBindings(), (std::vector<BindingData>{BindingData("X", "Y", {"CrossContext"})}));
}

// Works on the plain records alone, so it needs no fixture, database or registry.
TEST(BindingRecordTest, RecordsReadAndWriteTheirJsonMembers) {
    WelkConfigData other;
    other.id = "Other";
    other.bindings = {BindingData("A", "B")};
    WelkConfigData bindings;
    bindings.id = "Bindings";
    bindings.bindings = {BindingData("Zintar::IBillingService", "Zintar::Store", {"ToSingleton"})};

    const nlohmann::json row = bindings;
    // The default nlohmann object sorts its keys, so "Options" comes before "To" and "bindings"
    // before "id", whatever order the conversion writes them in. The text read from or written to
    // the table has this order.
    EXPECT_EQ(row.dump(), R"({"bindings":[{"Bind":"Zintar::IBillingService","Options":["ToSingleton"],"To":"Zintar::Store"}],"id":"Bindings"})");
    EXPECT_EQ(row.get<WelkConfigData>().bindings, bindings.bindings);
    // Missing members keep their defaults.
    EXPECT_TRUE(nlohmann::json::parse(R"({"id":"Bindings"})").get<WelkConfigData>().bindings.empty());
    // The log text has an order of its own, Bind, To, Options, and leaves out the record's id.
    // Other tests compare log lines in this form, so a change to it reaches them too.
    EXPECT_EQ(bindings.ToLogString(),
              "WelkConfigData: Bindings:[{ Bind:Zintar::IBillingService, To:Zintar::Store, Options:[ToSingleton] }]");
    EXPECT_EQ(BindingData("A", "B").ToString(), "{ Bind:A, To:B, Options:[] }");
}

}  // namespace
}  // namespace Zintar

namespace Zintar {
namespace {

TEST_F(LoadBindingsTest, AnInterfaceRegisteredElsewhereStillTakesConfiguredRows) {
    // The billing subsystem registers its interface in its own module.
    engine::TypeRegistry::Instance().RegisterModule("Billing", [](engine::TypeModule& module) {
        // Registers the interface alone, with no implementation. SetUp's module has already named
        // IBillingService through REGISTER_BINDABLE, so the interface is now known from two
        // modules, and looking it up by name must still lead to StoreBillingService.
        module.Interface<IBillingService>();
    });
    ConfigureRows(nlohmann::json::array({{{"Bind", "Zintar::IBillingService"}, {"To", "Zintar::StoreBillingService"}}}));
    engine::LogCapture log;
    Run();
    EXPECT_NE(std::dynamic_pointer_cast<StoreBillingService>(main->injectionBinder().GetInstance<IBillingService>()),
              nullptr);
    EXPECT_TRUE(log.Contains(NullLine("ISocialService", "NullSocialProvider")));
}

}  // namespace
}  // namespace Zintar

// The SDK's analytics service: the front's own event forms, the currency
// table, and the Java names, argument types and orders of the Android path.
#include <gtest/gtest.h>

#include "../VexaTesting.h"
#include "analytics/service/AnalyticsService.h"
#include "platform/native/NativeSdkDriver.h"
#include "vexa/analytics/AnalyticsDemo.h"
#include "vexa/analytics/VexaAnalyticsService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"
#include "vexa/startup/VexaServiceTypes.h"

namespace Zintar::Plugins::Vexa::testing {
namespace {

// The driver hands out its Java object under this class name, and Sent() and the order check
// filter the call log by it.
constexpr const char* AnalyticsClass = "com.zintar.vexakit.analytics.Analytics";

// A small table in the ISO 4217 list layout with one entry for each kind of minor unit: 2, 0 and 3
// digits, "N.A.", and a territory that has no currency code. The euro is left out so that a lookup
// can fail.
const char* Table = R"(<?xml version="1.0" encoding="UTF-8"?>
<ISO_4217 Pblshd="2024-06-25">
  <CcyTbl>
    <CcyNtry><CtryNm>UNITED STATES OF AMERICA (THE)</CtryNm><CcyNm>US Dollar</CcyNm><Ccy>USD</Ccy><CcyNbr>840</CcyNbr><CcyMnrUnts>2</CcyMnrUnts></CcyNtry>
    <CcyNtry><CtryNm>JAPAN</CtryNm><CcyNm>Yen</CcyNm><Ccy>JPY</Ccy><CcyNbr>392</CcyNbr><CcyMnrUnts>0</CcyMnrUnts></CcyNtry>
    <CcyNtry><CtryNm>BAHRAIN</CtryNm><CcyNm>Bahraini Dinar</CcyNm><Ccy>BHD</Ccy><CcyNbr>048</CcyNbr><CcyMnrUnts>3</CcyMnrUnts></CcyNtry>
    <CcyNtry><CtryNm>ZZ07_No_Currency</CtryNm><CcyNm IsFund="true">Gold</CcyNm><Ccy>XAU</Ccy><CcyNbr>959</CcyNbr><CcyMnrUnts>N.A.</CcyMnrUnts></CcyNtry>
    <CcyNtry><CtryNm>ANTARCTICA</CtryNm><CcyNm>No universal currency</CcyNm></CcyNtry>
  </CcyTbl>
</ISO_4217>)";

// Runs the service on its Android path against a simulated Java side, whose call log the tests
// read. JavaRuntime is one shared instance, so Sent() returns the calls made so far, and the
// expected counts grow within a test.
class AndroidAnalytics : public VexaTest {
protected:
    void SetUp() override {
        VexaTest::SetUp();
        VexaServiceTypes::Register();
        // The platform must be set before Setup() in Start(), because the service picks its
        // implementation by platform when it is made.
        AsPlatform(engine::RuntimePlatform::Android);
        driver = std::make_unique<native::NativeSdkDriver>();
    }
    void TearDown() override { AnalyticsService::ResetForTests(); }

    // Sets the SDK up, with the Java analytics object in place or still absent. The checks are
    // EXPECT and not ASSERT because an ASSERT can't be used in a method that returns a value.
    std::shared_ptr<IVexaAnalytics> Start(bool withJavaObject = true) {
        if (withJavaObject) javaAnalytics = driver->ProvideService("getAnalytics", AnalyticsClass);
        EXPECT_TRUE(VexaMgr::Instance().Setup(std::nullopt, std::optional<std::string>("{}")));
        auto service = GetAnalyticsService();
        EXPECT_NE(service, nullptr);
        return service;
    }
    native::JavaRuntime& vm() { return native::JavaRuntime::Instance(); }

    // The calls of `method` on the Java analytics object.
    std::vector<native::JavaCall> Sent(const std::string& method) {
        std::vector<native::JavaCall> calls;
        // The log finds calls by method name alone, so calls of the same name on other classes are
        // dropped here.
        for (const auto& call : vm().CallsTo(method))
            if (call.className == AnalyticsClass) calls.push_back(call);
        return calls;
    }
    // The JSON text the JSONObject argument was built from; null for a Java null.
    nlohmann::json JsonOf(const native::JavaValue& value) {
        // A Java null has no object behind it, so it becomes a JSON null, which a test can tell
        // from an empty object.
        auto object = value.AsObject();
        if (!object) return nullptr;
        // Each JSONObject is made just before the call that carries it.
        std::string lastText;
        // Goes through the log in order, remembering the text of the latest JSONObject until a
        // call carries the wanted object. For new A, addExtras(A), new B, logEvent(B), a search
        // for B passes A and returns B's text. Objects are matched by id, not by content.
        for (const auto& call : vm().Calls()) {
            if (call.kind == native::JavaCall::Kind::New && call.className == "org.json.JSONObject")
                lastText = *call.args.at(0).AsString();
            for (const auto& arg : call.args)
                if (arg.type() == native::JavaValue::Type::Object && arg.AsObject()->Id() == object->Id())
                    return nlohmann::json::parse(lastText);
        }
        // Reports the failure but goes on, since the method has to return something for the caller
        // to compare.
        ADD_FAILURE() << "no JSONObject made for " << value.ToString();
        return nullptr;
    }

    std::unique_ptr<native::NativeSdkDriver> driver;
    std::shared_ptr<native::JavaObject> javaAnalytics;
};

TEST_F(AndroidAnalytics, RegistersItsDelegateAndSendsNestedParametersAsOneJsonObject) {
    auto service = Start();
    auto delegate = vm().CallsTo("setAnalyticsDelegate");
    // Registration happens during Setup() and goes to the service manager class, not to the
    // analytics object, so it is looked up without Sent().
    ASSERT_EQ(delegate.size(), 1u);
    EXPECT_EQ(delegate[0].className, "com.zintar.vexakit.core.ServiceManager");
    EXPECT_EQ(delegate[0].args.at(0).JavaTypeName(), AndroidVexaAnalytics::DelegateClass);

    // Covers text, a number, a flag, an object inside a list inside an object, and an empty list,
    // which must arrive as [] and not be left out.
    const ObjectDictionary params{
        {"name", "x"},
        {"count", 3},
        {"ok", true},
        {"products", ObjectDictionary{{"items", AnalyticsList{ObjectDictionary{{"item", ObjectDictionary{{"n", 1}}}}}}}},
        {"empty", AnalyticsList{}}};
    service->LogEvent(4, "shop", params, false);
    auto sent = Sent("logEvent");
    ASSERT_EQ(sent.size(), 1u);
    // The numbers and flags travel as boxed Java types. This short form has four arguments; a call
    // that also gives the SDK-event flag has a fifth.
    EXPECT_EQ(sent[0].Signature(), "logEvent(java.lang.Long,java.lang.String,org.json.JSONObject,java.lang.Boolean)");
    EXPECT_EQ(sent[0].args[0].AsLong(), 4);
    // Both sides are parsed JSON, so the order of the keys doesn't matter.
    EXPECT_EQ(JsonOf(sent[0].args[2]),
              nlohmann::json::parse(R"({"name":"x","count":3,"ok":true,"products":{"items":[{"item":{"n":1}}]},"empty":[]})"));
    EXPECT_TRUE(sent[0].args[2].AsObject()->Disposed()) << "the JSONObject is released after the call";

    // The cast chooses the overload that takes a pointer to an ObjectDictionary; a bare nullptr
    // wouldn't say which dictionary is meant.
    service->LogEvent(4, "none", static_cast<const ObjectDictionary*>(nullptr), true, true);
    sent = Sent("logEvent");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[1].args[2].IsNull()) << "a null dictionary reaches Java as null";
    EXPECT_TRUE(sent[1].args[4].AsBool());
}

// The same text dictionary takes two routes. Through the front it is turned into an
// ObjectDictionary, gets the SDK's internal targets and leaves as JSON. Given straight to the
// implementation it keeps its text form and leaves as a HashMap without targets.
TEST_F(AndroidAnalytics, TheTextFormGoesToTheSdksOwnTargetsAsAnObjectDictionary) {
    auto service = Start();
    const TextDictionary text{{"paramKey", "paramVal"}};
    service->LogEvent("testEventName", &text, false);
    auto sent = Sent("logEvent");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args[0].AsLong(), AnalyticsTargets::ANALYTICS_VEXA_INTERNAL_TARGETS);
    EXPECT_EQ(JsonOf(sent[0].args[2]), nlohmann::json::parse(R"({"paramKey":"paramVal"})"));

    service->GetImplementation()->LogEvent("direct", &text, true);
    auto map = Sent("logEvent");
    // One call from the front and one direct, since the log keeps both; index 1 is the direct one.
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map[1].Signature(), "logEvent(java.lang.String,java.util.HashMap,java.lang.Boolean)");
    // Ending an event has no JSON route: even through the front the text dictionary arrives as a
    // HashMap.
    service->EndLogEvent("direct", &text);
    ASSERT_EQ(Sent("endLogEvent").size(), 1u);
    EXPECT_EQ(Sent("endLogEvent")[0].Signature(), "endLogEvent(java.lang.String,java.util.HashMap)");
}

TEST_F(AndroidAnalytics, ATransactionGoesToDeltaDnaAsAnSdkEventWithItsDefaultsAndThePlayerScore) {
    auto service = Start();
    // The score isn't a parameter of the transaction. The service asks the hub, and the handler's
    // 420 comes out as "userScore".
    VexaEventSystem::Instance()->OnGetPlayerScore.Add([] { return std::int64_t{420}; });
    const ObjectDictionary other{{"productID", "coins_100"}};
    // With no name and no product lists, the name falls back to "transaction" and both lists
    // become empty objects. The caller's productID is added beside them.
    service->LogTransaction(std::nullopt, nullptr, nullptr, &other);
    auto sent = Sent("logEvent");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args[0].AsLong(), 4);
    EXPECT_EQ(sent[0].args[1].AsString(), "transaction");
    EXPECT_FALSE(sent[0].args[3].AsBool());
    EXPECT_TRUE(sent[0].args[4].AsBool()) << "marked as an SDK event";
    EXPECT_EQ(JsonOf(sent[0].args[2]), nlohmann::json::parse(R"({"transactionName":"transaction",
        "transactionType":"PURCHASE","productsReceived":{},"productsSpent":{},"userScore":420,"productID":"coins_100"})"));

    // A caller's key that the transaction sets itself: an error, nothing sent.
    const ObjectDictionary clash{{"transactionType", "GIFT"}};
    service->LogTransaction(std::string("pack"), nullptr, nullptr, &clash);
    // Still the one event from before: a clash drops the whole transaction and doesn't merely skip
    // the key, and the log names the key at fault.
    EXPECT_EQ(Sent("logEvent").size(), 1u);
    EXPECT_TRUE(log.Contains("transactionType"));
}

TEST_F(AndroidAnalytics, LevelUpAndMissionsSetExtrasAroundTheirEventsInOrder) {
    auto service = Start();
    const ObjectDictionary extra{{"coins", 5}, {"isTutorial", true}};
    // The level goes out as an extra before the event and isn't repeated in the event's own
    // parameters.
    service->LevelUp("hero", "7", 7, nullptr);
    service->MissionStarted(12, "Level 12", "LEVEL", &extra);
    service->MissionComplete(&extra);
    std::vector<std::string> order;
    // Lists the calls on the analytics object in the order they were made, with the event name
    // added to each logEvent, so that the place of the extras around the events can be checked.
    for (const auto& call : vm().Calls())
        if (call.className == AnalyticsClass) order.push_back(call.method + (call.method == "logEvent" ? ":" + *call.args[1].AsString() : ""));
    // The mission's extras are added before missionStarted and removed only after
    // missionCompleted, so they are in force for both events.
    EXPECT_EQ(order, (std::vector<std::string>{"addExtras", "logEvent:levelUp", "addExtras", "logEvent:missionStarted",
                                               "logEvent:missionCompleted", "removeExtras"}));
    auto extras = Sent("addExtras");
    EXPECT_EQ(JsonOf(extras[0].args[0]), nlohmann::json::parse(R"({"userLevel":7})"));
    EXPECT_EQ(JsonOf(extras[1].args[0]),
              nlohmann::json::parse(R"({"missionID":"12","missionName":"Level 12","missionType":"LEVEL"})"));
    auto events = Sent("logEvent");
    EXPECT_EQ(JsonOf(events[0].args[2]), nlohmann::json::parse(R"({"levelUpName":"7","skinName":"hero"})"));
    // The caller passed isTutorial as true and the event carries false: here the service's own
    // value wins over the caller's, unlike in a transaction, where a clash stops the event.
    // "coins" passes through unchanged.
    EXPECT_EQ(JsonOf(events[1].args[2]), nlohmann::json::parse(R"({"missionID":"12","missionName":"Level 12",
        "missionType":"LEVEL","coins":5,"isTutorial":false})"));
    // No mission fields in the event itself. They are still set as extras from MissionStarted()
    // when it is sent.
    EXPECT_EQ(JsonOf(events[2].args[2]), nlohmann::json::parse(R"({"coins":5,"isTutorial":false})"));
    // The names to remove travel as one string joined by semicolons, not as a list.
    EXPECT_EQ(Sent("removeExtras").at(0).args.at(0).AsString(), "missionID;missionName;missionType");
}

TEST_F(AndroidAnalytics, BeforeTheNativeObjectExistsEveryCallOnlyLogsAndAsksAgainNextTime) {
    auto service = Start(false);
    // False because there is no object to ask; the same call returns true further down, once the
    // object exists.
    EXPECT_FALSE(service->RequestEngagement("shop", nullptr));
    service->LogEvent(4, "lost", ObjectDictionary{{"a", 1}}, false);
    EXPECT_TRUE(log.Contains(R"(Event was not sent: lost -> {"a":1})"));
    service->ReportPurchase("0.99", "USD", "p");
    EXPECT_TRUE(log.Contains("Not calling android vexa analytics reportPurchase !, cause object is null"));

    // The native side hands the object out later: the next call uses it.
    javaAnalytics = driver->ProvideService("getAnalytics", AnalyticsClass);
    // Makes the Java side answer true, so the result below can't be mistaken for the false that is
    // returned without an object.
    vm().Answer(AnalyticsClass, "requestEngagement", native::JavaValue(true));
    EXPECT_TRUE(service->RequestEngagement("shop", nullptr));
    service->ReportPurchase("0.99", "USD", "p");
    // One call, although ReportPurchase() was used twice: the one made without an object was
    // logged and dropped, not kept for later.
    ASSERT_EQ(Sent("reportPurchase").size(), 1u);
    EXPECT_EQ(Sent("reportPurchase")[0].Signature(), "reportPurchase(java.lang.String,java.lang.String,java.lang.String)");
}

// Leaves the platform as the base fixture sets it, so the service runs its editor path and writes
// events to the log, where most of these tests look for them.
class Front : public VexaTest {
protected:
    void SetUp() override {
        VexaTest::SetUp();
        VexaServiceTypes::Register();
        ASSERT_TRUE(VexaMgr::Instance().Setup(std::nullopt, std::optional<std::string>("{}")));
        service = GetAnalyticsService();
        ASSERT_NE(service, nullptr);
    }
    void TearDown() override { AnalyticsService::ResetForTests(); }
    std::shared_ptr<IVexaAnalytics> service;
};

TEST_F(Front, RealCurrencyAmountsBecomeMinorUnitsByTheTable) {
    // The table has to be in the streaming folder before the first conversion asks for it.
    WriteStreaming("iso_4217.xml", Table);
    struct Case {
        const char* amount;
        const char* code;
        int expected;
    };
    // The amount is multiplied by ten to the power of the minor units and the rest is cut, not
    // rounded: 1.999 USD is 199.9 and gives 199, 250.9 JPY gives 250, and 1.5 BHD gives 1500.
    // "N.A." counts as no digits, so 3.75 XAU gives 3. EUR isn't in the table and gives 0.
    for (const Case& c : {Case{"1.99", "USD", 199}, Case{"0.07", "USD", 7}, Case{"1.999", "USD", 199},
                          Case{"250", "JPY", 250}, Case{"250.9", "JPY", 250}, Case{"1.5", "BHD", 1500},
                          Case{"3.75", "XAU", 3}, Case{"4.20", "EUR", 0}}) {
        auto currency = service->generateRealCurrency(c.amount, std::string(c.code));
        ASSERT_TRUE(currency.has_value()) << c.code;
        // The amount is held as a 64-bit integer, and the type is part of the comparison.
        EXPECT_EQ(currency->at("realCurrencyAmount"), AnalyticsValue(std::int64_t{c.expected})) << c.amount << " " << c.code;
        EXPECT_EQ(currency->at("realCurrencyType"), AnalyticsValue(std::string(c.code)));
    }
    EXPECT_TRUE(log.Contains("Failed to find currency for: EUR"));
    // Bad amounts throw, even for a known currency: a comma isn't taken as a decimal point, and an
    // empty text isn't taken as zero.
    EXPECT_THROW(service->generateRealCurrency("1,99", std::string("USD")), std::invalid_argument);
    EXPECT_THROW(service->generateRealCurrency("", std::string("USD")), std::invalid_argument);
    // A missing code gives no currency at all, unlike an unknown code, which gives one with amount
    // 0.
    EXPECT_FALSE(service->generateRealCurrency("1.99", std::nullopt).has_value());
    EXPECT_TRUE(log.Contains("no realCurrencyType"));
}

// Nothing writes the table in this test. A missing file acts like an unknown code: the caller
// still gets a currency, with amount 0, and no exception.
TEST_F(Front, WithoutTheTableFileEveryCurrencyIsZero) {
    auto currency = service->generateRealCurrency("1.99", std::string("USD"));
    ASSERT_TRUE(currency.has_value());
    EXPECT_EQ(currency->at("realCurrencyAmount"), AnalyticsValue(std::int64_t{0}));
}

// Each generator wraps its fields under one key, such as "item", and the product generators
// collect those wrapped objects in lists. A null list leaves its key out, so three nulls give an
// empty object.
TEST_F(Front, TheGeneratorsBuildTheSdksNestedForms) {
    auto item = service->generateItem(3, std::string("SummonDusko"), std::string("DuskoToken"));
    auto coins = service->generateVirtualCurrency(30, std::string("COIN"), std::string("GRIND"));
    ASSERT_TRUE(item && coins);
    const AnalyticsList items{*item}, currencies{*coins};
    auto products = service->generateProductsSpent(&items, nullptr, &currencies);
    EXPECT_EQ(ToJson(*products), nlohmann::json::parse(R"({
        "items":[{"item":{"itemAmount":3,"itemName":"SummonDusko","itemType":"DuskoToken"}}],
        "virtualCurrencies":[{"virtualCurrency":{"virtualCurrencyAmount":30,"virtualCurrencyName":"COIN","virtualCurrencyType":"GRIND"}}]})"));
    EXPECT_EQ(ToJson(*service->generateProductsReceived(nullptr, nullptr, nullptr)), nlohmann::json::object());
    // A missing name or type yields no value and a log line, so the caller has to test the result
    // before putting it in a list.
    EXPECT_FALSE(service->generateItem(1, std::nullopt, std::string("t")).has_value());
    EXPECT_TRUE(log.Contains("no itemName or itemType"));
    EXPECT_FALSE(service->generateVirtualCurrency(1, std::string("COIN"), std::nullopt).has_value());
    EXPECT_TRUE(log.Contains("no virtualCurrencyName or virtualCurrencyType"));
}

TEST_F(Front, TheEditorWritesTheEventsItIsGiven) {
    const ObjectDictionary extra{{"level", 3}};
    // The first argument true becomes "mandatory". The keys are expected in alphabetical order,
    // with the caller's "level" among them, because the log holds text and is compared as such.
    service->TutorialStep(true, 2, "intro", "tap", &extra);
    EXPECT_TRUE(log.Contains(R"(Vexa Analytic Event: tutorialStep -> {"level":3,"stepType":"mandatory",)"
                             R"("tutorialName":"intro","tutorialStepID":2,"tutorialStepName":"tap"}, timed:False, targets:4)"));
    const TextDictionary text{{"paramKey2", "paramVal2"}};
    service->EndLogEvent("testTimedEventName", &text);
    // The text form is written differently from the JSON form, with spaces around the colon, so
    // the expected strings aren't interchangeable.
    EXPECT_TRUE(log.Contains(R"(Vexa Analytic End Event: testTimedEventName -> {"paramKey2" : "paramVal2"})"));
    service->LogComplexEvent("c", nullptr);
    EXPECT_TRUE(log.Contains("Vexa Analytic Log Complex Event: c -> null"));
    EXPECT_FALSE(service->RequestEngagement("x", nullptr));
}

// The game's service gets a function that finds the SDK's service, not the object itself, and sees
// it through the game's own interface. The target set by Targets(4) shows up in the SDK's log
// line. TearDown() resets the static source.
TEST_F(Front, TheGamesAnalyticsServiceReachesItOnceTheSdkIsUp) {
    AnalyticsService::SetVexaAnalyticsSource([]() -> std::shared_ptr<Zintar::IVexaAnalytics> { return GetAnalyticsService(); });
    AnalyticsService game;
    game.Targets(4);
    game.LogEvent("rvWatched", AnalyticsParameters{{"rvOrigin", "REVIVE MODAL"}});
    EXPECT_TRUE(log.Contains(R"(Vexa Analytic Event: rvWatched -> {"rvOrigin":"REVIVE MODAL"}, timed:False, targets:4)"));
}

// Uses the plain base fixture because the demo has to perform the SDK set-up itself; only the
// service types are registered for it.
TEST_F(VexaTest, TheAnalyticsDemoSetsTheSdkUpAndSendsItsThreeEvents) {
    VexaServiceTypes::Register();
    auto* demo = engine::SceneObject::Create("Demo")->AddComponent<AnalyticsDemo>();
    // The first frame runs the demo's start-up, which sets up the SDK. The click handlers come
    // after it because they need the service.
    engine::Engine::Instance().Tick(0.02f);
    EXPECT_TRUE(log.Contains(AnalyticsDemo::SetupSuccess));
    demo->OnLogEventClick();
    demo->OnLogTimedEventClick();
    demo->OnEndTimedEventClick();
    EXPECT_TRUE(log.Contains(R"(Vexa Analytic Event: testEventName -> {"paramKey":"paramVal"}, timed:False, targets:3)"));
    EXPECT_TRUE(log.Contains(R"(Vexa Analytic Event: testTimedEventName -> {"paramKey":"paramVal"}, timed:True, targets:3)"));
    EXPECT_TRUE(log.Contains(R"(Vexa Analytic End Event: testTimedEventName -> {"paramKey2" : "paramVal2"})"));
}

TEST_F(Front, EveryPlatformOutsideTheThreeFamiliesIsRefused) {
    // Changed after SetUp() has succeeded, so the exception can only come from the constructor
    // called here.
    AsPlatform(engine::RuntimePlatform::LinuxPlayer);
    EXPECT_THROW(VexaAnalyticsService{VexaMgr::Instance()}, std::runtime_error);
}

}  // namespace
}  // namespace Zintar::Plugins::Vexa::testing

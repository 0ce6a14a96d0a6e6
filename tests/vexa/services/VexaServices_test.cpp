// The SDK's service wrappers: each facade's platform variant, the Java names
// and argument orders of the Android paths, and the rules of their own.
#include <gtest/gtest.h>

#include "../VexaTesting.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/native/NativeSdkDriver.h"
#include "vexa/attribution/VexaAppsFlyerProvider.h"
#include "vexa/attribution/VexaAppsFlyerService.h"
#include "vexa/campaign/VexaInAppPurchase.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"
#include "vexa/crash/VexaCrashToolService.h"
#include "vexa/crash/VexaCrashTools.h"
#include "vexa/extconfig/VexaExternalConfiguration.h"
#include "vexa/privacy/PrivacySettingsCanvas.h"
#include "vexa/privacy/VexaAudience.h"
#include "vexa/privacy/VexaAudienceProvider.h"
#include "vexa/privacy/VexaConsent.h"
#include "vexa/startup/VexaServiceTypes.h"

namespace Zintar::Plugins::Vexa::testing {
namespace {

// The tests choose a platform, build the SDK manager or single facades, and check returned values,
// log lines and the Java calls that the runtime recorded. A facade chooses its variant from the
// platform in force when it is constructed, so the platform is set before StartSdk, or a new
// facade is built by hand after a change. Java services and their answers come from the driver and
// the runtime, and a test may add them before or after the set-up. The manager and the recorded
// calls are process-wide, so all steps of a test work on the same ones.
class Services : public VexaTest {
protected:
    void SetUp() override {
        VexaTest::SetUp();
        VexaServiceTypes::Register();
    }
    // The configuration is passed as text, an empty JSON object, so no file is needed. The check
    // is an EXPECT because ASSERT works only in functions that return void; a failed set-up is
    // therefore reported while the test goes on with the manager.
    VexaMgr& StartSdk() {
        VexaMgr& mgr = VexaMgr::Instance();
        EXPECT_TRUE(mgr.Setup(std::nullopt, std::optional<std::string>("{}")));
        return mgr;
    }
    native::JavaRuntime& vm() { return native::JavaRuntime::Instance(); }
};

// The platform has to be Android before a facade is built, or the facade would take another
// variant. The driver stands for the SDK's Java side and lives as long as the fixture.
class AndroidServices : public Services {
protected:
    void SetUp() override {
        Services::SetUp();
        AsPlatform(engine::RuntimePlatform::Android);
        driver = std::make_unique<native::NativeSdkDriver>();
    }
    std::unique_ptr<native::NativeSdkDriver> driver;
};

TEST_F(Services, EveryFacadeRefusesAPlatformOutsideTheThreeFamilies) {
    VexaMgr& mgr = VexaMgr::Instance();
    AsPlatform(engine::RuntimePlatform::LinuxPlayer);
    auto& manager = *static_cast<IVexaServiceManager*>(&mgr);
    // The braces matter here and below: as a statement, VexaConsent(manager) would declare a new
    // variable called manager instead of passing the existing one to the constructor.
    EXPECT_THROW(VexaConsent{manager}, std::runtime_error);
    EXPECT_THROW(VexaAudience{manager}, std::runtime_error);
    EXPECT_THROW(VexaInAppPurchase{manager}, std::runtime_error);
    EXPECT_THROW(VexaAppsFlyerService{manager}, std::runtime_error);
    EXPECT_THROW(VexaCrashToolService{manager}, std::runtime_error);
    EXPECT_THROW(VexaExternalConfiguration{manager}, std::runtime_error);
}

TEST_F(Services, TheEditorAndIphoneVariantsAnswerTheirFixedValues) {
    VexaMgr& mgr = StartSdk();
    // These first checks run on the editor variants, whose answers are constants: consent PA, age
    // 0, audience CHILDREN and no experiment group.
    EXPECT_EQ(mgr.GetConsentService()->GetConsent(), ConsentType::PA);
    EXPECT_TRUE(mgr.GetConsentService()->ShouldShowPrivacyPolicyOption());
    EXPECT_EQ(mgr.GetAudience()->GetAge(), 0);
    EXPECT_EQ(mgr.GetAudience()->GetAudienceMode(), VexaAudienceMode::CHILDREN);
    EXPECT_FALSE(mgr.GetExternalConfiguration()->GetExperimentGroup().has_value());
    EXPECT_TRUE(mgr.GetInAppPurchase()->Setup());
    // In the editor an event is reported as not sent, and the purchase below turns into a log
    // line.
    EXPECT_FALSE(mgr.GetAppsFlyerService()->LogEvent("e", nlohmann::json::object()));
    mgr.GetAppsFlyerService()->ReportPurchase("1.99", "EUR");
    EXPECT_TRUE(log.Contains("Reporting purchase of 1.99 EUR to AppsFlyer"));

    AsPlatform(engine::RuntimePlatform::IPhonePlayer);
    // The manager's own services were made for the editor, so the iPhone variants are constructed
    // directly over the same manager.
    auto& manager = *static_cast<IVexaServiceManager*>(&mgr);
    // "What?" matches no consent type and becomes UNKNOWN, and UNKNOWN in turn hides the privacy
    // option checked next.
    EXPECT_EQ(VexaConsent(manager).GetConsent(), ConsentType::UNKNOWN) << "the absent library answers \"What?\"";
    EXPECT_FALSE(VexaConsent(manager).ShouldShowPrivacyPolicyOption());
    EXPECT_EQ(VexaAudience(manager).GetAge(), 19);
    EXPECT_EQ(VexaAudience(manager).GetAudienceMode(), VexaAudienceMode::MIXED_UNKNOWN);
    EXPECT_EQ(VexaExternalConfiguration(manager).GetExperimentGroup(), "what?");
    EXPECT_FALSE(VexaAppsFlyerService(manager).LogEvent("e", nlohmann::json::object()));
    // Neither the editor nor the iPhone variants may go through Java.
    EXPECT_TRUE(native::JavaRuntime::Instance().Calls().empty());
}

TEST_F(AndroidServices, ConsentReadsTheNativeTextAndShowsThePrivacyOptionForPaAndNpaOnly) {
    auto consent = driver->ProvideService("getConsentInstructor", "com.zintar.vexakit.consent.ConsentInstructor");
    std::string text = "Npa";
    // The handler captures text by reference, so assigning a new value changes the next answer
    // without installing another handler.
    vm().On(consent->ClassName(), "getConsentStr", [&](const native::JavaCall&) { return native::JavaValue(text); });
    VexaMgr& mgr = StartSdk();
    // The service is fetched once and asked for every case, so it has to read the native text each
    // time; a cached consent would fail from the second case on.
    auto service = mgr.GetConsentService();
    struct Case {
        const char* text;
        ConsentType type;
        bool show;
    };
    // Letter case is ignored: "Npa" gives NPA and "pa" gives PA. An empty text gives UNKNOWN,
    // which hides the option just as UA and NE do.
    for (const Case& c : {Case{"Npa", ConsentType::NPA, true}, Case{"pa", ConsentType::PA, true},
                          Case{"ua", ConsentType::UA, false}, Case{"NE", ConsentType::NE, false},
                          Case{"", ConsentType::UNKNOWN, false}}) {
        text = c.text;
        EXPECT_EQ(service->GetConsent(), c.type) << c.text;
        EXPECT_EQ(service->ShouldShowPrivacyPolicyOption(), c.show) << c.text;
    }
    service->SetConsent(ConsentType::NPA);
    auto set = vm().CallsTo("setConsent");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].Signature(), "setConsent(java.lang.String)");
    // The type travels to Java as its upper-case name, not as a number.
    EXPECT_EQ(set[0].args[0].AsString(), "NPA");
    service->ShowPrivacySettings();
    EXPECT_EQ(vm().CallsTo("showPrivacySettings").size(), 1u);
}

TEST_F(AndroidServices, AudienceCallsAndTheNativeAudienceTexts) {
    auto audience = driver->ProvideService("getAudience", "com.zintar.vexakit.audience.Audience");
    const std::string modeClass = "com.zintar.vexakit.audience.AudienceMode";
    // Each answer is a new Java reference, which the wrapper releases after use.
    vm().On(audience->ClassName(), "getAudienceMode",
            [&](const native::JavaCall&) { return native::JavaValue(vm().Make(modeClass)); });
    vm().Answer(audience->ClassName(), "getAge", native::JavaValue(15));
    std::string text;
    // toString is answered for the class, so each new mode reference gives whatever text holds at
    // that moment.
    vm().On(modeClass, "toString", [&](const native::JavaCall&) { return native::JavaValue(text); });
    VexaMgr& mgr = StartSdk();
    auto service = mgr.GetAudience();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetAge(), 15);
    service->SetBirthYear(2013);
    auto year = vm().CallsTo("setBirthYear");
    ASSERT_EQ(year.size(), 1u);
    // The year goes over as an Integer object. Java treats int and Integer as different parameter
    // types, so a method declared with one is not found under the signature of the other.
    EXPECT_EQ(year[0].Signature(), "setBirthYear(java.lang.Integer)");
    EXPECT_EQ(year[0].args[0].AsInt(), 2013);
    struct Case {
        const char* text;
        VexaAudienceMode mode;
    };
    // Unlike the consent texts, these are compared exactly: "Children" with a capital misses
    // "children" and falls to NON_CHILDREN, the result for unknown texts such as "adults". Plain
    // "mixed" has a mode of its own.
    for (const Case& c : {Case{"children", VexaAudienceMode::CHILDREN}, Case{"mixed", VexaAudienceMode::MIXED_UNKNOWN},
                          Case{"mixed-children", VexaAudienceMode::MIXED_CHILDREN},
                          Case{"mixed-non-children", VexaAudienceMode::MIXED_NON_CHILDREN},
                          Case{"Children", VexaAudienceMode::NON_CHILDREN}, Case{"adults", VexaAudienceMode::NON_CHILDREN}}) {
        text = c.text;
        EXPECT_EQ(service->GetAudienceMode(), c.mode) << c.text;
    }
    // The game's provider answers over the same service.
    VexaAudienceProvider provider;
    // The provider is handed no service and has to find the running SDK itself; PostConstruct
    // comes before the first question to it.
    provider.PostConstruct();
    EXPECT_EQ(provider.GetAge(), 15);
}

TEST_F(AndroidServices, WithoutTheirJavaObjectsTheWrappersAnswerTheirDefaults) {
    VexaMgr& mgr = StartSdk();
    // No service was provided to the driver, so these calls find no Java object. Each wrapper
    // falls back to its own default instead of throwing: here UNKNOWN, then -1 for the age, where
    // the editor answers 0.
    EXPECT_EQ(mgr.GetConsentService()->GetConsent(), ConsentType::UNKNOWN);
    EXPECT_EQ(mgr.GetAudience()->GetAge(), -1);
    EXPECT_EQ(mgr.GetAudience()->GetAudienceMode(), VexaAudienceMode::NON_CHILDREN);
    EXPECT_FALSE(mgr.GetExternalConfiguration()->GetExperimentGroup().has_value());
    EXPECT_FALSE(mgr.GetAppsFlyerService()->LogEvent("e", nlohmann::json::object()));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning,
                             "Not calling android vexa appsflyer LogEvent !, cause object is null"));
    // The text of a breadcrumb that cannot be sent is kept in the log line.
    mgr.GetCrashMonitoringToolService()->AddBreadCrumb("lost");
    EXPECT_TRUE(log.Contains("Crumb was not sent: lost"));
    // Calls made before the object exists are not repeated once it does.
    mgr.GetInAppPurchase()->ItemPurchased("early");
    driver->ProvideService("getInAppPurchase", "com.zintar.vexakit.iap.InAppPurchase");
    // The object is found now without a new set-up, so a failed lookup must not be remembered for
    // later calls.
    mgr.GetInAppPurchase()->ItemPurchased("late");
    auto purchased = vm().CallsTo("itemPurchased");
    ASSERT_EQ(purchased.size(), 1u);
    EXPECT_EQ(purchased[0].args[0].AsString(), "late");
}

TEST_F(AndroidServices, DelegatesAreInstalledBeforeTheNativeStart) {
    StartSdk();
    std::vector<std::string> order;
    for (const native::JavaCall& call : vm().Calls()) {
        // Constructor and instance calls are left out, because only the order of the static calls
        // is compared.
        if (call.kind == native::JavaCall::Kind::Static) order.push_back(call.method);
    }
    // Eight delegates go in before engineStart, so they are in place when native code begins to
    // run, and the event listener is registered after it. The whole list is compared, so a static
    // call added anywhere in the set-up has to be added here too.
    EXPECT_EQ(order, (std::vector<std::string>{"setInAppDelegate", "setConfigurationDelegate", "setAnalyticsDelegate",
                                               "setLocationMgrDelegate", "setWebViewDelegate", "setRewardedAdsDelegate",
                                               "setBannersDelegate", "setEngineSyncDelegate", "engineStart",
                                               "registerVexaEventSystemListener"}));
    auto inApp = vm().CallsTo("setInAppDelegate");
    EXPECT_EQ(inApp[0].className, "com.zintar.vexakit.core.ServiceManager");
    // The argument's type is the delegate's own class, so a delegate passed to the wrong setter
    // would show in the signature.
    EXPECT_EQ(inApp[0].Signature(), "setInAppDelegate(com.zintar.vexakit.engine.EngineInAppDelegate)");
    EXPECT_EQ(vm().CallsTo("setConfigurationDelegate")[0].Signature(),
              "setConfigurationDelegate(com.zintar.vexakit.engine.EngineConfigurationDelegate)");
}

TEST_F(AndroidServices, AMissingDelegateClassFailsThatServicesSetUpOnly) {
    vm().MissingClass("com.zintar.vexakit.engine.EngineConfigurationDelegate");
    // StartSdk itself expects Setup to return true, so one service that fails to set up must not
    // fail the whole SDK.
    StartSdk();
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "AndroidVexaExternalConfiguration:: Setup NULL configuration delegate "));
    EXPECT_TRUE(log.Contains("VEXA External Configuration not initialized!"));
    // The native start still happens, and happens once.
    EXPECT_EQ(vm().CallsTo("engineStart").size(), 1u);
}

TEST_F(AndroidServices, CampaignAttributionAndExperimentCallsKeepTheirNamesAndOrders) {
    auto campaign = driver->ProvideService("getInAppPurchase", "com.zintar.vexakit.iap.InAppPurchase");
    auto appsFlyer = driver->ProvideService("getAppsFlyer", "com.zintar.vexakit.attribution.AppsFlyer");
    auto ext = driver->ProvideService("getExtConfiguration", "com.zintar.vexakit.config.ExternalConfiguration");
    vm().Answer(appsFlyer->ClassName(), "logEvent", native::JavaValue(true));
    vm().Answer(ext->ClassName(), "getExperimentGroup", native::JavaValue("B"));
    VexaMgr& mgr = StartSdk();

    // The price is passed on as text: the decimal comma and the currency sign must reach Java
    // unchanged, which a conversion to a number would lose.
    mgr.GetInAppPurchase()->AddProduct("com.game.coins", "0,99 €", false);
    mgr.GetInAppPurchase()->PurchaseCampaignCompleteTransaction(true);
    EXPECT_EQ(vm().CallsTo("addProduct")[0].Signature(), "addProduct(java.lang.String,java.lang.String,java.lang.Boolean)");
    EXPECT_EQ(vm().CallsTo("addProduct")[0].args[1].AsString(), "0,99 €");
    EXPECT_EQ(vm().CallsTo("purchaseCampaignCompleteTransaction")[0].Signature(),
              "purchaseCampaignCompleteTransaction(java.lang.Boolean)");

    EXPECT_TRUE(mgr.GetAppsFlyerService()->LogEvent("level", {{"n", 3}}));
    auto logEvent = vm().CallsTo("logEvent");
    ASSERT_EQ(logEvent.size(), 1u);
    // The parameters arrive as a Java JSON object, which the wrapper builds from their serialized
    // text.
    EXPECT_EQ(logEvent[0].Signature(), "logEvent(java.lang.String,org.json.JSONObject)");
    auto json = vm().CallsTo("<init>");
    // Other Java objects were constructed during the set-up, so the JSON object of this event is
    // the last one in the list.
    EXPECT_EQ(json.back().className, "org.json.JSONObject");
    EXPECT_EQ(json.back().args[0].AsString(), R"({"n":3})");
    mgr.GetAppsFlyerService()->ReportPurchase("4.99", "USD");
    EXPECT_EQ(vm().CallsTo("reportPurchase")[0].Signature(), "reportPurchase(java.lang.String,java.lang.String)");

    EXPECT_EQ(mgr.GetExternalConfiguration()->GetExperimentGroup(), "B");
}

TEST_F(AndroidServices, AfterTheNativeStartTheFirstBreadcrumbIsTheBuildSummary) {
    auto crash = driver->ProvideService("getCrashMonitoringToolService", "com.zintar.vexakit.crash.CrashTool");
    // The tools are made before the SDK exists and are used again after the set-up, so they must
    // look up the crash service when called and not when constructed.
    VexaCrashTools tools;
    tools.AddBreadCrumb("before the set-up");  // dropped: no SDK yet
    VexaMgr& mgr = StartSdk();
    tools.AddBreadCrumb("On scene loaded: Map");
    std::vector<std::string> sent;
    for (const native::JavaCall& call : vm().Calls()) {
        // The first argument is dereferenced as a string, which holds for the calls expected here:
        // one has no arguments and the others take a text.
        if (call.objectId == crash->Id()) sent.push_back(call.Signature() + (call.args.empty() ? "" : " " + *call.args[0].AsString()));
    }
    // Clearing comes first, since after the summary it would wipe it out. The breadcrumb from
    // before the set-up is absent, so it was not queued for later.
    EXPECT_EQ(sent, (std::vector<std::string>{"clearAllBreadCrumbs()", "addBreadCrumb(java.lang.String) LogVexaVersions:: null",
                                              "addBreadCrumb(java.lang.String) On scene loaded: Map"}));
    (void)mgr;
}

TEST_F(Services, DesktopPlayersDropBreadcrumbsAtOnce) {
    AsPlatform(engine::RuntimePlatform::LinuxPlayer);
    VexaCrashTools tools;
    EXPECT_TRUE(tools.IsStandAlone());
    tools.AddBreadCrumb("x");
    // A crash facade throws when it is built on this platform, so AddBreadCrumb has to return
    // before it touches the manager. That no manager exists shows that it did.
    EXPECT_EQ(VexaMgr::Existing(), nullptr);
}

TEST_F(Services, ThePrivacyButtonFollowsTheConsentRule) {
    VexaMgr& mgr = StartSdk();
    (void)mgr;
    auto* root = engine::SceneObject::Create("Privacy");
    auto* canvas = root->AddComponent<PrivacySettingsCanvas>();
    // The canvas finds its button by this name among its children, so renaming or moving the
    // object would leave it without one.
    auto* buttonObject = engine::SceneObject::Create(PrivacySettingsCanvas::ButtonName, &root->transform());
    auto* button = buttonObject->AddComponent<engine::Button>();
    // The lookup is done by the time this frame ends, so the child and its Button component have
    // to be added before it.
    engine::Engine::Instance().Tick(0.02f);
    ASSERT_EQ(canvas->Button(), button);
    // The editor's consent is PA: the button stays.
    EXPECT_TRUE(buttonObject->activeSelf());
    // Hiding by hand does not last: the ready event applies the consent rule again, and PA brings
    // the button back and makes it usable.
    canvas->HidePrivacySettingsButton();
    EXPECT_FALSE(buttonObject->activeSelf());
    VexaEventSystem::Instance()->onVexaReady.Raise();
    EXPECT_TRUE(buttonObject->activeSelf());
    EXPECT_TRUE(button->interactable);
    EXPECT_TRUE(log.Contains("PrivacySettingsCanvas:: OnVexaReady: Adding button"));
}

TEST_F(Services, ThePrivacyButtonIsHiddenWithoutAConsentService) {
    auto* root = engine::SceneObject::Create("Privacy");
    root->AddComponent<PrivacySettingsCanvas>();
    // The button starts out active. StartSdk is not called here, so there is no consent to read,
    // and the first frame has to switch the object off.
    auto* buttonObject = engine::SceneObject::Create(PrivacySettingsCanvas::ButtonName, &root->transform());
    buttonObject->AddComponent<engine::Button>();
    engine::Engine::Instance().Tick(0.02f);
    EXPECT_FALSE(buttonObject->activeSelf());
}

}  // namespace
}  // namespace Zintar::Plugins::Vexa::testing

// The SDK manager: one set-up, services by class name cached null included,
// and the native start through the platform service manager.
#include <gtest/gtest.h>

#include "../VexaTesting.h"
#include "platform/native/NativeSdkDriver.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"
#include "vexa/core/VexaPlatformManagers.h"
#include "vexa/core/VexaServiceRegistry.h"
#include "vexa/startup/VexaServiceTypes.h"

namespace Zintar::Plugins::Vexa::testing {
namespace {

// A service that records its start, for the order the manager keeps.
class Recorder final : public IVexaService {
public:
    // Keeps a reference to the caller's list, which must therefore outlive the service.
    explicit Recorder(std::string name, std::vector<std::string>& started) : name_(std::move(name)), started_(started) {}
    void vexaStartedEvent() override {
        // The name is stored before the throw, so a service whose start fails still appears in the
        // list.
        started_.push_back(name_);
        if (name_ == "VexaBillingService") throw std::runtime_error("billing start failed");
    }

private:
    std::string name_;
    // Shared by the recorders of one test, which is what makes the order across services visible.
    std::vector<std::string>& started_;
};

// Gives each test the registered service types plus a way to put recorders in their place. The
// started list belongs to the fixture, so every test begins with an empty one.
class VexaMgrTest : public VexaTest {
protected:
    void SetUp() override {
        VexaTest::SetUp();
        // Registered before the test body runs, so that a factory a test adds later under the same
        // full name is the one used. The resume test relies on this.
        VexaServiceTypes::Register();
    }
    void Record(const std::string& className) {
        // The registry takes the full name with its prefix, while the getters are asked for the
        // short one. The factory copies className because it runs after Record has returned, and
        // it captures the fixture, so it must not run once the test is over.
        VexaServiceRegistry::Register("Zintar.Plugins.Vexa." + className, [this, className](IVexaServiceManager&) {
            return std::make_shared<Recorder>(className, started);
        });
    }
    std::vector<std::string> started;
};

TEST_F(VexaMgrTest, GettersAnswerNullBeforeSetUpSomeWithoutALine) {
    VexaMgr& mgr = VexaMgr::Instance();
    EXPECT_EQ(mgr.GetAppsFlyerService(), nullptr);
    EXPECT_EQ(mgr.GetCrashMonitoringToolService(), nullptr);
    // The false argument keeps this request silent; the billing request below leaves it out and is
    // logged.
    EXPECT_EQ(mgr.GetService("VexaAnalyticsService", "", false), nullptr);
    EXPECT_EQ(log.Count(VexaMgr::NotSetUpError), 0u);
    EXPECT_EQ(mgr.GetService("VexaBillingService", "Could not initiate VexaBilling !"), nullptr);
    EXPECT_EQ(mgr.GetAudience(), nullptr);
    // One line from the billing request and one from GetAudience.
    EXPECT_EQ(log.Count(VexaMgr::NotSetUpError), 2u);
}

TEST_F(VexaMgrTest, EditorSetUpRegistersAndStartsServicesInOrderAndKeepsAbsentOnesAsNull) {
    Record("VexaBillingService");
    Record("VexaShareService");
    WriteStreaming("vexa.json", R"({"global": {"debug": "yes"}, "secret": {"key": "s3cr3t-value"}})");
    VexaMgr& mgr = VexaMgr::Instance();
    // With no configuration text passed in, Setup reads the streaming file written above.
    ASSERT_TRUE(mgr.Setup(std::nullopt, std::nullopt));

    EXPECT_TRUE(mgr.NativeVexaStarted());
    EXPECT_TRUE(mgr.DebugMode());
    EXPECT_NE(VexaEventSystem::Instance(), nullptr);
    // The life cycle first; a failing start is logged and the next service still starts.
    EXPECT_EQ(started, (std::vector<std::string>{"VexaBillingService", "VexaShareService"}));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "billing start failed"));
    // The list holds base pointers, so the cast is how the test recognises the life cycle manager
    // in first place.
    EXPECT_NE(std::dynamic_pointer_cast<IVexaAppLifeCycleManager>(mgr.RegisteredServices().front()), nullptr);
    EXPECT_TRUE(log.Contains("CrossDevicePersistency not initialized !"));
    EXPECT_TRUE(log.Contains("Splash not initialized !"));
    // The configuration text itself is never written; its size and sections are.
    EXPECT_FALSE(log.Contains("s3cr3t-value"));
    EXPECT_TRUE(log.Contains("sections: [global, secret]"));

    // An absent class is looked up once; later requests get the cached null silently.
    log.Clear();
    EXPECT_EQ(mgr.GetService("VexaSplashService", "Please import Splash.enginepackage before SetupSplash !"), nullptr);
    EXPECT_EQ(mgr.GetService("VexaSingular", "Could not initiate VexaSingular !"), nullptr);
    EXPECT_EQ(log.Count("GettingServiceByReflection"), 0u);
}

TEST_F(VexaMgrTest, TheConsentServiceIsMadeOnItsFirstRequestAndNeverStarted) {
    VexaMgr& mgr = VexaMgr::Instance();
    ASSERT_TRUE(mgr.Setup(std::nullopt, std::optional<std::string>("{}")));
    // Taken before the first consent request, so that a service added by that request would show
    // up as a larger count.
    const std::size_t registered = mgr.RegisteredServices().size();
    auto consent = mgr.GetConsentService();
    ASSERT_NE(consent, nullptr);
    EXPECT_EQ(mgr.GetConsentService(), consent);
    EXPECT_EQ(mgr.RegisteredServices().size(), registered);
    // Compared as base pointers, because that is the type the list holds.
    for (const auto& service : mgr.RegisteredServices()) EXPECT_NE(service, std::static_pointer_cast<IVexaService>(consent));
}

TEST_F(VexaMgrTest, ASecondSetUpAnswersTheFirstOutcome) {
    // An empty configuration file: the set-up fails before the native start.
    WriteStreaming("vexa_google.json", "");
    VexaMgr& mgr = VexaMgr::Instance();
    EXPECT_FALSE(mgr.Setup(std::nullopt, std::nullopt));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Null or empty vexa configuration json"));
    // This text is enough for a fresh manager, as the consent test shows. It still gets false,
    // because the first outcome is kept and the set-up does not run again.
    EXPECT_FALSE(mgr.Setup(std::nullopt, std::optional<std::string>("{}")));
    EXPECT_FALSE(mgr.NativeVexaStarted());
}

TEST_F(VexaMgrTest, AndroidStartsTheNativeSdkWithItsArgumentsInOrder) {
    AsPlatform(engine::RuntimePlatform::Android);
    // Created before Setup, because the native start during set-up is answered through it.
    native::NativeSdkDriver driver;
    VexaMgr& mgr = VexaMgr::Instance();
    ASSERT_TRUE(mgr.Setup(std::optional<std::string>("he"), std::optional<std::string>(R"({"a":1})")));

    auto& vm = native::JavaRuntime::Instance();
    auto start = vm.CallsTo("engineStart");
    // Checked before start[0] is read, and it also proves that the native start runs only once.
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].kind, native::JavaCall::Kind::Static);
    EXPECT_EQ(start[0].className, "com.zintar.vexakit.core.ServiceManager");
    EXPECT_EQ(start[0].Signature(),
              "engineStart(java.lang.String,android.app.Activity,java.lang.String,"
              "com.zintar.vexakit.engine.EngineStartupDelegate)");
    // The order changes on the way: Setup's second argument, the configuration, goes first to
    // Java, and its first argument, "he", goes third, after the activity.
    EXPECT_EQ(start[0].args[0].AsString(), R"({"a":1})");
    EXPECT_EQ(start[0].args[2].AsString(), "he");
    // The sync proxy was installed before the start, the hub registered after it.
    EXPECT_TRUE(driver.HasSyncDelegate());
    EXPECT_EQ(driver.RegisteredTarget(), "VexaEventSystem");

    mgr.ReportLevel(7);
    auto report = vm.CallsTo("reportLevel");
    ASSERT_EQ(report.size(), 1u);
    // The level travels as a boxed java.lang.Integer. The parameter type is part of the signature,
    // so passing a plain int would be a different Java method.
    EXPECT_EQ(report[0].Signature(), "reportLevel(java.lang.Integer)");
    // The call goes to the service manager object and is not static, unlike engineStart.
    EXPECT_EQ(report[0].objectId, driver.ServiceManagerObject()->Id());
    EXPECT_FALSE(mgr.GetAppID().has_value());
    EXPECT_EQ(mgr.GetStore(), "google");
}

TEST_F(VexaMgrTest, AFailedNativeStartIsNeverReportedAsStarted) {
    AsPlatform(engine::RuntimePlatform::Android);
    native::NativeSdkDriver driver;
    // Must come before Setup, which asks for this answer during the native start.
    driver.AnswerEngineStart(false);
    VexaMgr& mgr = VexaMgr::Instance();
    EXPECT_FALSE(mgr.Setup(std::nullopt, std::optional<std::string>("{}")));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "AndroidVexaServiceManager::Setup NULL VEXA Service Manager "));
    // The failure is remembered too: a second set-up answers false again.
    EXPECT_FALSE(mgr.Setup(std::nullopt, std::optional<std::string>("{}")));
    // Calls on the missing service manager object fail in the bridge.
    EXPECT_THROW(mgr.PurchaseAd(), native::JavaException);
}

TEST_F(VexaMgrTest, AResumeStateOfNoneSendsNothingToTheHub) {
    // Takes the place of the life cycle manager that set-up would otherwise create, so the test
    // decides the resume state.
    VexaServiceRegistry::Register("Zintar.Plugins.Vexa.VexaAppLifeCycleManager", [](IVexaServiceManager&) {
        struct None final : IVexaAppLifeCycleManager {
            bool Setup() override { return true; }
            // The one answer this test depends on; the other overrides only complete the
            // interface.
            AppLifeCycleResumeState OnResume() override { return AppLifeCycleResumeState::ALCRS_NONE; }
            void OnPaused() override {}
            void SetConfigParams(std::int64_t, std::int64_t, std::int64_t) override {}
            // A plain pointer to the object itself, valid only while the shared pointer made by
            // the factory keeps it alive.
            IVexaAppLifeCycleManager* GetImplementation() override { return this; }
            bool OnBackPressed() override { return false; }
            void AppIsReady() override {}
            void OnStop() override {}
            void OnStart() override {}
            void OnDestroy() override {}
            void DidFinishLaunchingWithOptions() override {}
            void ApplicationDidEnterBackground() override {}
            void ApplicationWillEnterForeground() override {}
            void ApplicationDidFinishLaunching() override {}
            void WillFinishLaunchingWithOptions() override {}
            void ApplicationDidBecomeActive() override {}
            void ApplicationWillResignActive() override {}
        };
        return std::make_shared<None>();
    });
    ASSERT_TRUE(VexaMgr::Instance().Setup(std::nullopt, std::optional<std::string>("{}")));
    // Shows that the state was asked for, so the missing OnResumeEvent line below means it was
    // held back and not that the step was skipped.
    EXPECT_TRUE(log.Contains("VexaMgr::Start resume state: ALCRS_NONE"));
    EXPECT_FALSE(log.Contains("OnResumeEvent"));
}

TEST_F(VexaMgrTest, TheIphoneLibraryIsAbsentSoItsStartFails) {
    AsPlatform(engine::RuntimePlatform::IPhonePlayer);
    EXPECT_FALSE(VexaMgr::Instance().Setup(std::nullopt, std::optional<std::string>("{}")));
    // The store name does not depend on a successful start: it is still answered after the failure
    // above.
    EXPECT_EQ(VexaMgr::Instance().GetStore(), "apple");
    EXPECT_FALSE(VexaMgr::Instance().GetAppID().has_value());
}

TEST(VexaMgrConstruction, OnlyTheThreeFamiliesAreSupported) {
    // The platform is set before Instance is called, because the check happens on construction. A
    // failed construction leaves no instance behind, so the second call builds one for the editor.
    // No fixture is used here, and the platform stays at EditorLinux when the test ends.
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    EXPECT_THROW(VexaMgr::Instance(), std::runtime_error);
    engine::Application::SetPlatform(engine::RuntimePlatform::EditorLinux);
    EXPECT_NO_THROW(VexaMgr::Instance());
}

TEST(VexaMgrNames, InterstitialLocationNames) {
    EXPECT_EQ(InterstitialLocationToString(0), "sessionStart");
    EXPECT_EQ(InterstitialLocationToString(7), "postLevel");
    // 10 is the last valid index. 11 and -1, just outside the range, give an empty optional and
    // neither throw nor return a default name.
    EXPECT_EQ(InterstitialLocationToString(10), "retry");
    EXPECT_FALSE(InterstitialLocationToString(11).has_value());
    EXPECT_FALSE(InterstitialLocationToString(-1).has_value());
}

}  // namespace
}  // namespace Zintar::Plugins::Vexa::testing

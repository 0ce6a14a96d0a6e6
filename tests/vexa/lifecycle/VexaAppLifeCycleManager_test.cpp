// The app life cycle: the editor's simulated resume states and ready report,
// and the Android calls through the bridge.
#include <algorithm>
#include <gtest/gtest.h>

#include "../VexaTesting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/native/NativeSdkDriver.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"
#include "vexa/lifecycle/VexaAppLifeCycleManager.h"
#include "vexa/startup/VexaServiceTypes.h"

namespace Zintar::Plugins::Vexa::testing {
namespace {

// Tests the app life cycle service on two paths: the editor's implementation, which works out
// resume states from engine time, and the Android one, which passes calls to a Java object.
// StartSdk sets up the SDK singleton from a JSON text and hands back the service facade;
// GetImplementation reaches the platform object behind it. On Android the platform and the driver
// come before the start, and so do the answers the start must see, because it already asks for a
// resume state.
class LifeCycle : public VexaTest {
protected:
    void SetUp() override {
        VexaTest::SetUp();
        VexaServiceTypes::Register();
    }
    std::shared_ptr<IVexaAppLifeCycleManager> StartSdk(const std::string& config = "{}") {
        VexaMgr& mgr = VexaMgr::Instance();
        EXPECT_TRUE(mgr.Setup(std::nullopt, std::optional<std::string>(config)));
        return mgr.GetAppLifecycleManager();
    }
    // Runs frames of ten seconds, so a time that is no multiple of ten is rounded up: 350 gives 35
    // frames, while 15 would give two and pass 20 seconds.
    void Wait(double seconds) {
        // Real time advances with the frames.
        for (double t = 0; t < seconds; t += 10) engine::Engine::Instance().Tick(10.0f);
    }
};

TEST_F(LifeCycle, TheEditorSimulatesSessionsByTheTimeAwaySinceThePause) {
    EditorVexaAppLifeCycleManager editor;
    // No pause came before this resume, so there is no time away to measure and it counts as a
    // restart.
    EXPECT_EQ(editor.OnResume(), AppLifeCycleResumeState::ALCRS_RESTART_APP) << "the first resume";
    struct Case {
        double away;
        AppLifeCycleResumeState state;
    };
    // The last case shows that the count begins anew at a pause: added up, 10 + 400 + 3010 + 350
    // would be 3770 seconds, far past a restart. The pair 350 and 400 encloses the default limit
    // for a new session.
    for (const Case& c : {Case{10, AppLifeCycleResumeState::ALCRS_RESUME}, Case{400, AppLifeCycleResumeState::ALCRS_NEW_SESSION},
                          Case{3010, AppLifeCycleResumeState::ALCRS_RESTART_APP}, Case{350, AppLifeCycleResumeState::ALCRS_RESUME}}) {
        editor.OnPaused();
        Wait(c.away);
        EXPECT_EQ(editor.OnResume(), c.state) << c.away << " seconds away";
    }
}

TEST_F(LifeCycle, TheEditorWaitsForTheSplashWhenTheConfigurationEnablesIt) {
    int ready = 0;
    VexaEventSystem::Instance()->onVexaReady.Add([&] { ++ready; });
    auto alc = StartSdk(R"({"splash": {"enabled": "YES"}})");
    // SplashIsDone is called on the editor's own object, so the cast reaches behind the facade.
    // Null would mean that another implementation was made, and the assert stops the test before
    // it is used.
    auto* editor = dynamic_cast<EditorVexaAppLifeCycleManager*>(alc->GetImplementation());
    ASSERT_NE(editor, nullptr);
    // App ready alone is held back for the splash; the end of the splash then releases the report.
    alc->AppIsReady();
    EXPECT_EQ(ready, 0);
    editor->SplashIsDone();
    EXPECT_EQ(ready, 1);
}

TEST_F(LifeCycle, TheEditorSendsTheReadyReportAtItsTimeOutWhenNothingElseDid) {
    int ready = 0;
    VexaEventSystem::Instance()->onVexaReady.Add([&] { ++ready; });
    auto alc = StartSdk(R"({"splash": {"enabled": "yes"}})");
    auto* editor = dynamic_cast<EditorVexaAppLifeCycleManager*>(alc->GetImplementation());
    editor->SplashIsDone();  // app not ready yet: nothing
    EXPECT_EQ(ready, 0);
    // The third value is the time out. After 10 seconds, short of 20, no report is out; after 20
    // more the clock stands at 30 and it was sent once, without AppIsReady.
    alc->SetConfigParams(360, 3000, 20);
    Wait(10);
    EXPECT_EQ(ready, 0);
    Wait(20);
    EXPECT_EQ(ready, 1);
}

TEST_F(LifeCycle, NothingPassesBeforeTheNativeStart) {
    AsPlatform(engine::RuntimePlatform::Android);
    native::NativeSdkDriver driver;
    // This facade sits on a manager that was not set up. Its OnResume answers NONE, unlike a
    // started service without a Java object, which answers RESUME.
    VexaAppLifeCycleManager alc(*static_cast<IVexaServiceManager*>(&VexaMgr::Instance()));
    EXPECT_EQ(alc.OnResume(), AppLifeCycleResumeState::ALCRS_NONE);
    EXPECT_FALSE(alc.OnBackPressed());
    alc.AppIsReady();
    EXPECT_TRUE(native::JavaRuntime::Instance().Calls().empty());
}

TEST_F(LifeCycle, AndroidCarriesTheCallsToTheJavaLifeCycleObject) {
    AsPlatform(engine::RuntimePlatform::Android);
    native::NativeSdkDriver driver;
    auto javaAlc = driver.ProvideService("getAppLifeCycleMgr", "com.zintar.vexakit.lifecycle.AppLifeCycleMgr");
    auto& vm = native::JavaRuntime::Instance();
    auto state = vm.Make("com.zintar.vexakit.lifecycle.ResumeState");
    // The state takes two Java calls: onResume returns an object and its ordinal picks the enum
    // value, here 2 for a new session. Both answers must stand before StartSdk.
    vm.Answer(javaAlc->ClassName(), "onResume", state);
    vm.Answer(state->ClassName(), "ordinal", native::JavaValue(2));
    vm.Answer(javaAlc->ClassName(), "onBackPressed", native::JavaValue(true));

    auto alc = StartSdk();
    // The resume state after the start is the ordinal of the Java answer.
    EXPECT_TRUE(log.Contains("VexaMgr::Start resume state: ALCRS_NEW_SESSION"));
    EXPECT_TRUE(alc->OnBackPressed());
    alc->SetConfigParams(1, 2, 3);
    auto params = vm.CallsTo("setConfigParams");
    ASSERT_EQ(params.size(), 1u);
    // The numbers travel as boxed Longs, so the Java method has to take java.lang.Long and not the
    // primitive type.
    EXPECT_EQ(params[0].Signature(), "setConfigParams(java.lang.Long,java.lang.Long,java.lang.Long)");
    EXPECT_EQ(params[0].args[2].AsLong(), 3);
    alc->AppIsReady();
    EXPECT_EQ(vm.CallsTo("appIsReady").size(), 1u);
    EXPECT_EQ(vm.CallsTo("getAppLifeCycleMgr").size(), 1u) << "fetched once and kept";

    // A failing Java call answers the same session.
    vm.On(javaAlc->ClassName(), "onResume", [](const native::JavaCall&) -> native::JavaValue {
        throw native::JavaException("dead object");
    });
    EXPECT_EQ(alc->OnResume(), AppLifeCycleResumeState::ALCRS_RESUME);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "On Resume exception "));
}

TEST_F(LifeCycle, AndroidWithoutAJavaObjectAnswersTheSameSession) {
    AsPlatform(engine::RuntimePlatform::Android);
    native::NativeSdkDriver driver;
    // No life cycle object was provided, so the service starts without one. Its calls then log and
    // fall back to a default instead of throwing.
    auto alc = StartSdk();
    EXPECT_EQ(alc->OnResume(), AppLifeCycleResumeState::ALCRS_RESUME);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "AndroidVexaAppLifeCycleManager::OnResume null !"));
    alc->AppIsReady();
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "Not calling android appIsReady !"));
    EXPECT_FALSE(alc->OnBackPressed());
}

TEST_F(LifeCycle, NativeLifeCycleMessagesReachTheService) {
    AsPlatform(engine::RuntimePlatform::Android);
    native::NativeSdkDriver driver;
    auto javaAlc = driver.ProvideService("getAppLifeCycleMgr", "com.zintar.vexakit.lifecycle.AppLifeCycleMgr");
    StartSdk();
    std::vector<AppLifeCycleResumeState> states;
    VexaEventSystem::Instance()->onResumeEvent.Add([&](AppLifeCycleResumeState s) { states.push_back(s); });
    auto& vm = native::JavaRuntime::Instance();
    auto state = vm.Make("com.zintar.vexakit.lifecycle.ResumeState");
    // Set after the start, so the resume that StartSdk asks for does not see ordinal 3;
    // RESTART_APP in the list comes from the native message below.
    vm.Answer(javaAlc->ClassName(), "onResume", state);
    vm.Answer(state->ClassName(), "ordinal", native::JavaValue(3));

    driver.SendMessage("onPaused");
    driver.SendMessage("OnNativeAndroidResume");
    driver.SendMessage("OnNativeAndroidStop");
    engine::Engine::Instance().Tick(0.02f);
    EXPECT_EQ(vm.CallsTo("onPaused").size(), 1u);
    EXPECT_EQ(vm.CallsTo("onStop").size(), 1u);
    // The native resume's state arrives (the start's own resume, raised at the end of
    // the frame when the SDK's billing already listens, may come after it).
    EXPECT_NE(std::find(states.begin(), states.end(), AppLifeCycleResumeState::ALCRS_RESTART_APP), states.end());
    EXPECT_TRUE(log.Contains("NATIVE CALL OnNativeAndroidResume"));
}

}  // namespace
}  // namespace Zintar::Plugins::Vexa::testing

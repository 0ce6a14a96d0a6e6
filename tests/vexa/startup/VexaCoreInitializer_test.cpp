// The SDK's start-up step: set up within Init on the editor and on Android,
// never on a desktop player, and the first life-cycle reports as signals.
#include <gtest/gtest.h>

#include "../VexaTesting.h"
#include "platform/engine/Engine.h"
#include "platform/native/NativeSdkDriver.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"
#include "vexa/startup/VexaCoreInitializer.h"
#include "vexa/startup/VexaCoreServices.h"

namespace Zintar::Plugins::Vexa::testing {
namespace {

class Initializer : public VexaTest {
protected:
    void SetUp() override {
        VexaTest::SetUp();
        WriteStreaming("vexa.json", R"({"global": {"debug": "no"}})");
        initializer = std::make_shared<VexaCoreInitializer>();
        initializer->vexaSessionStartSignal = std::make_shared<VexaSessionStartSignal>();
        initializer->vexaRestartAppSignal = std::make_shared<VexaRestartAppSignal>();
        initializer->firstSceneLoadedSignal = std::make_shared<FirstSceneLoadedSignal>();
        initializer->vexaSessionStartSignal->AddListener([this] { ++sessionStarts; });
        initializer->vexaRestartAppSignal->AddListener([this] { ++restarts; });
    }
    void Frame() { engine::Engine::Instance().Tick(0.02f); }

    std::shared_ptr<VexaCoreInitializer> initializer;
    int sessionStarts = 0;
    int restarts = 0;
};

TEST_F(Initializer, TheEditorSetsTheSdkUpWithinInitAndItsReadyReportStartsTheSession) {
    promise::Promise<void> ready = initializer->Init();
    EXPECT_TRUE(ready.IsResolved());
    EXPECT_TRUE(VexaMgr::Instance().NativeVexaStarted());
    // The editor's life cycle answers the app's readiness with the ready report.
    EXPECT_GE(sessionStarts, 1);
    // A second Init sets nothing up again.
    EXPECT_TRUE(initializer->Init().IsResolved());
    EXPECT_EQ(log.Count("VexaCoreInitializer - initialising the Vexa SDK core"), 1u);
}

TEST_F(Initializer, ARestartReportRaisesTheRestartSignalOnlyAfterTheFirstScene) {
    initializer->Init();
    // The editor's first resume after the start asks for a restart, before any scene loaded.
    Frame();
    EXPECT_EQ(restarts, 0);
    initializer->firstSceneLoadedSignal->Dispatch("MainMenu");
    EXPECT_TRUE(initializer->FirstSceneLoaded());
    VexaEventSystem::Instance()->onResumeEvent.Raise(AppLifeCycleResumeState::ALCRS_NEW_SESSION);
    EXPECT_EQ(restarts, 0);
    VexaEventSystem::Instance()->onResumeEvent.Raise(AppLifeCycleResumeState::ALCRS_RESTART_APP);
    EXPECT_EQ(restarts, 1);
}

TEST_F(Initializer, ADesktopPlayerNeverStartsTheSdk) {
    AsPlatform(engine::RuntimePlatform::LinuxPlayer);
    EXPECT_TRUE(initializer->Init().IsResolved());
    EXPECT_EQ(VexaMgr::Existing(), nullptr);
}

TEST_F(Initializer, TheAndroidPathStartsTheNativeSdkAndEveryResumeRepeatsAppIsReady) {
    AsPlatform(engine::RuntimePlatform::Android);
    native::NativeSdkDriver driver;
    auto javaAlc = driver.ProvideService("getAppLifeCycleMgr", "com.zintar.vexakit.lifecycle.AppLifeCycleMgr");
    auto& vm = native::JavaRuntime::Instance();
    auto state = vm.Make("com.zintar.vexakit.lifecycle.ResumeState");
    vm.Answer(javaAlc->ClassName(), "onResume", state);
    int ordinal = 1;
    vm.On(state->ClassName(), "ordinal", [&](const native::JavaCall&) { return native::JavaValue(ordinal); });

    EXPECT_TRUE(initializer->Init().IsResolved());
    auto start = vm.CallsTo("engineStart");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].args[0].AsString(), R"({"global": {"debug": "no"}})") << "the configuration goes as read";
    EXPECT_EQ(vm.CallsTo("appIsReady").size(), 1u);
    EXPECT_EQ(sessionStarts, 0) << "Android waits for the native ready report";

    Frame();  // the start's own resume report arrives at the end of its frame
    EXPECT_EQ(vm.CallsTo("appIsReady").size(), 2u);

    driver.SendMessage("OnVexaReady");
    ordinal = 3;
    driver.SendMessage("onResumed");
    Frame();
    EXPECT_EQ(sessionStarts, 1);
    EXPECT_EQ(vm.CallsTo("appIsReady").size(), 3u);
    EXPECT_EQ(restarts, 0) << "no scene has loaded yet";

    // The back button goes to the Java life cycle.
    vm.Answer(javaAlc->ClassName(), "onBackPressed", native::JavaValue(true));
    EXPECT_TRUE(VexaCoreServices().OnBackPressed());
}

TEST_F(Initializer, AFailedNativeStartRejectsThePromise) {
    AsPlatform(engine::RuntimePlatform::Android);
    native::NativeSdkDriver driver;
    driver.AnswerEngineStart(false);
    promise::Promise<void> ready = initializer->Init();
    EXPECT_TRUE(ready.IsRejected());
    ready.Catch([](const promise::Error&) {});
    EXPECT_TRUE(native::JavaRuntime::Instance().CallsTo("appIsReady").empty());
    EXPECT_FALSE(initializer->Init().IsResolved());
}

}  // namespace
}  // namespace Zintar::Plugins::Vexa::testing

// The SDK's developer demos: the attribution demo reports its one purchase
// only after a successful set-up, the crash demo leaves its two breadcrumbs
// ten seconds apart once the SDK is ready, and neither runs outside a
// development build.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../VexaTesting.h"
#include "platform/engine/BuildInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/native/JavaBridge.h"
#include "platform/native/NativeSdkDriver.h"
#include "vexa/attribution/AppsFlyerDemoScript.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"
#include "vexa/crash/VexaCrashToolDemo.h"
#include "vexa/startup/VexaServiceTypes.h"

namespace Zintar::Plugins::Vexa::testing {
namespace {

// The fixture provides Java attribution and crash services whose calls are recorded; each test
// puts a demo component on a scene object, ticks the engine and reads what reached those services.
// The attribution demo sets up the SDK by itself, while the crash demo waits for onVexaReady,
// which the tests raise by hand. The manager, the recorded calls and the development-build flag
// are process-wide, so a test that runs several cases has to set them again for each.
class Demos : public VexaTest {
protected:
    void SetUp() override {
        VexaTest::SetUp();
        VexaServiceTypes::Register();
        AsPlatform(engine::RuntimePlatform::Android);
        driver = std::make_unique<native::NativeSdkDriver>();
        appsFlyer = driver->ProvideService("getAppsFlyer", "com.zintar.vexakit.attribution.AppsFlyer");
        crash = driver->ProvideService("getCrashMonitoringToolService", "com.zintar.vexakit.crash.CrashTool");
    }
    native::JavaRuntime& vm() { return native::JavaRuntime::Instance(); }
    // The string arguments of the calls the Java object received under that method.
    std::vector<std::vector<std::string>> CallsOn(const std::shared_ptr<native::JavaObject>& object,
                                                  const std::string& method) {
        std::vector<std::vector<std::string>> calls;
        for (const native::JavaCall& call : vm().CallsTo(method)) {
            // The runtime records calls by method name for all Java objects together, so the id
            // keeps out calls of the same name on another object.
            if (call.objectId != object->Id()) continue;
            std::vector<std::string> args;
            // The placeholder keeps the argument's position, so an argument of the wrong type
            // shows up as a mismatch in the comparison.
            for (const auto& arg : call.args) args.push_back(arg.AsString().value_or("<not a string>"));
            calls.push_back(args);
        }
        return calls;
    }
    static void Step(float seconds) {
        // Time moves in quarter-second frames: 9.5 seconds take 38 ticks, 1 second takes 4. The
        // small margin keeps a length just above a multiple of 0.25 from costing an extra tick.
        for (float passed = 0; passed < seconds - 1e-4f; passed += 0.25f) engine::Engine::Instance().Tick(0.25f);
    }

    std::unique_ptr<native::NativeSdkDriver> driver;
    std::shared_ptr<native::JavaObject> appsFlyer;
    std::shared_ptr<native::JavaObject> crash;
};

using Purchases = std::vector<std::vector<std::string>>;

TEST_F(Demos, TheAttributionDemoReportsItsPurchaseOnlyAfterASuccessfulSetUp) {
    struct Case {
        const char* name;
        bool nativeStarts;
        bool developmentBuild;
        Purchases expected;
    };
    // The two failing cases each switch off one condition and leave the other on, so a missing
    // purchase can be put down to that condition.
    for (const Case& c : {Case{"set up", true, true, Purchases{{"555", "USD"}}},
                          Case{"the native start fails", false, true, Purchases{}},
                          Case{"release build", true, false, Purchases{}}}) {
        SCOPED_TRACE(c.name);
        // A manager left over from the case before would already be set up, and its recorded
        // purchase would still be counted without the ClearCalls below.
        VexaMgr::ResetForTests();
        vm().ClearCalls();
        driver->AnswerEngineStart(c.nativeStarts);
        engine::BuildInfo::SetDebugBuild(c.developmentBuild);

        auto* object = engine::SceneObject::Create("AppsFlyerDemo");
        object->AddComponent<AppsFlyerDemoScript>();
        engine::Engine::Instance().Tick(0.02f);
        // A second frame covers work that the component puts off past its first one.
        engine::Engine::Instance().Tick(0.02f);
        EXPECT_EQ(CallsOn(appsFlyer, "reportPurchase"), c.expected);
        // In a release build the demo must stop before it asks for the manager, because asking
        // would create one.
        if (!c.developmentBuild) { EXPECT_EQ(VexaMgr::Existing(), nullptr); }
        engine::DestroyImmediate(object);
    }
}

TEST_F(Demos, TheCrashDemoLeavesItsSecondBreadcrumbTenSecondsAfterTheReadyReport) {
    WriteStreaming("vexa.json", "{}");
    ASSERT_TRUE(VexaMgr::Instance().Setup(std::nullopt, std::nullopt));
    engine::SceneObject::Create("CrashDemo")->AddComponent<VexaCrashToolDemo>();
    engine::Engine::Instance().Tick(0.02f);
    // The set-up leaves a breadcrumb of its own, so the test counts from this point and not from
    // zero.
    const std::size_t before = CallsOn(crash, "addBreadCrumb").size();

    VexaEventSystem::Instance()->onVexaReady.Raise();
    // No tick lies between the event and this read: the first breadcrumb is sent while the event
    // is being raised.
    auto crumbs = CallsOn(crash, "addBreadCrumb");
    ASSERT_EQ(crumbs.size(), before + 1);
    EXPECT_EQ(crumbs.back(), std::vector<std::string>{VexaCrashToolDemo::FirstCrumb});
    // A second ready report starts no second pair.
    VexaEventSystem::Instance()->onVexaReady.Raise();
    Step(9.5f);
    EXPECT_EQ(CallsOn(crash, "addBreadCrumb").size(), before + 1);
    // This brings the time since the event from 9.5 to 10.5 seconds, so the two checks close in on
    // the ten-second delay from both sides.
    Step(1.0f);
    crumbs = CallsOn(crash, "addBreadCrumb");
    ASSERT_EQ(crumbs.size(), before + 2);
    EXPECT_EQ(crumbs.back(), std::vector<std::string>{VexaCrashToolDemo::SecondCrumb});
    // Twenty more seconds would show a timer that repeats, or a second pair begun by the second
    // ready report.
    Step(20.0f);
    EXPECT_EQ(CallsOn(crash, "addBreadCrumb").size(), before + 2);
}

TEST_F(Demos, WithoutACrashServiceTheCrashDemoOnlyLogsTheError) {
    // No set-up: the SDK manager has no crash-monitoring service.
    engine::SceneObject::Create("CrashDemo")->AddComponent<VexaCrashToolDemo>();
    engine::Engine::Instance().Tick(0.02f);
    VexaEventSystem::Instance()->onVexaReady.Raise();
    // The wait passes the ten-second mark, so a count of one shows that no further error is logged
    // when the second breadcrumb would be due.
    Step(11.0f);
    EXPECT_EQ(log.Count(VexaCrashToolDemo::NotEnabledError), 1u);
    EXPECT_TRUE(CallsOn(crash, "addBreadCrumb").empty());
}

TEST_F(Demos, ADestroyedOrReleaseCrashDemoLeavesNoBreadcrumb) {
    WriteStreaming("vexa.json", "{}");
    ASSERT_TRUE(VexaMgr::Instance().Setup(std::nullopt, std::nullopt));
    const std::size_t before = CallsOn(crash, "addBreadCrumb").size();
    auto* destroyed = engine::SceneObject::Create("Gone");
    destroyed->AddComponent<VexaCrashToolDemo>();
    engine::BuildInfo::SetDebugBuild(false);
    engine::SceneObject::Create("Release")->AddComponent<VexaCrashToolDemo>();
    engine::Engine::Instance().Tick(0.02f);
    // The object goes after a frame has run and before the event is raised; a listener left behind
    // would then be called on a component that no longer exists.
    engine::DestroyImmediate(destroyed);

    VexaEventSystem::Instance()->onVexaReady.Raise();
    Step(11.0f);
    EXPECT_EQ(CallsOn(crash, "addBreadCrumb").size(), before);
}

}  // namespace
}  // namespace Zintar::Plugins::Vexa::testing

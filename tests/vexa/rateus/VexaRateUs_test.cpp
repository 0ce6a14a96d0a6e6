// The SDK's rate-us service: points against the threshold, the reset of the
// asking call, the cool-down since the last display, the never-show flag and
// the store page through the Java app launcher.
#include "vexa/rateus/VexaRateUsService.h"

#include <gtest/gtest.h>

#include "../VexaTesting.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/native/JavaBridge.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "vexa/core/VexaMgr.h"
#include "vexa/rateus/RateUsDemo.h"
#include "vexa/startup/VexaServiceTypes.h"

namespace Zintar::Plugins::Vexa::testing {
namespace {

// Tests when the SDK's rate-us service agrees to be shown: not after never-show, not below the
// points threshold and not within the cool-down since the last display. Part of its state lives in
// PlayerPrefs, so the fixture clears them around a test, and a restart is played by resetting the
// manager and making a new service over the kept prefs. Config builds the JSON, Sdk sets the
// manager up from it, and Service makes a separate service on top.
class RateUs : public VexaTest {
protected:
    void SetUp() override {
        VexaTest::SetUp();
        engine::PlayerPrefs::DeleteAll();
        native::JavaRuntime::Instance().ResetForTests();
        VexaMgr::ResetForTests();
        VexaServiceTypes::Register();
    }
    void TearDown() override {
        VexaMgr::ResetForTests();
        engine::PlayerPrefs::DeleteAll();
    }
    // Works on the singleton, so a test that wants a second configuration calls
    // VexaMgr::ResetForTests first.
    VexaMgr& Sdk(const std::string& config) {
        VexaMgr& mgr = VexaMgr::Instance();
        EXPECT_TRUE(mgr.Setup(std::nullopt, config));
        return mgr;
    }
    // Makes the concrete class directly, so the tests can read its accessors without the cast that
    // GetRateUs needs.
    std::unique_ptr<VexaRateUsService> Service(const std::string& config) {
        return std::make_unique<VexaRateUsService>(Sdk(config));
    }
    // Config(30, 4) gives {"rateUs":{"coolDown":30,"satisfactionPointsThreshold":4}}. The
    // cool-down is in minutes.
    static std::string Config(int coolDown, int threshold) {
        return R"({"rateUs":{"coolDown":)" + std::to_string(coolDown) + R"(,"satisfactionPointsThreshold":)" +
               std::to_string(threshold) + "}}";
    }
};

TEST_F(RateUs, TheManagerMakesTheServiceFromItsConfiguration) {
    auto service = Sdk(Config(30, 4)).GetRateUs();
    auto* own = dynamic_cast<VexaRateUsService*>(service.get());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->coolDown(), 30);
    EXPECT_EQ(own->satisfactionPointsThreshold(), 4);
    VexaMgr::ResetForTests();
    auto bare = Service("{}");
    EXPECT_EQ(bare->coolDown(), 0) << "absent values default to 0";
    EXPECT_EQ(bare->satisfactionPointsThreshold(), 0);
}

TEST_F(RateUs, PointsReachTheThresholdAndOnlyTheAskingCallResetsThem) {
    // With a threshold of 3 the first two calls stay below it, at 1 and 2, and the third reaches
    // it. The cool-down of 0 leaves the points as the deciding rule.
    auto service = Service(Config(0, 3));
    EXPECT_FALSE(service->SmallSatisfactionPointReached());
    EXPECT_FALSE(service->SmallSatisfactionPointReached());
    EXPECT_TRUE(log.Contains("ShouldShow return false since _satisfactionPoints '2' < _satisfactionPointsThreshold '3'"));
    EXPECT_TRUE(service->SmallSatisfactionPointReached());
    EXPECT_TRUE(service->SmallSatisfactionPointReached()) << "the satisfaction calls keep the points";
    // The default of -1 tells a key that was not written from a stored 0, which the reset below
    // leaves behind.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("satisfactionPoints", -1), -1) << "points are counted in memory";
    EXPECT_TRUE(service->ShouldShowRateUs());
    EXPECT_EQ(service->satisfactionPoints(), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("satisfactionPoints", -1), 0) << "the reset is stored";
    EXPECT_FALSE(service->ShouldShowRateUs());

    EXPECT_TRUE(service->LargeSatisfactionPointReached()) << "a large point jumps past the threshold";
    // From 0 a large point goes straight to 4, one more than the threshold of 3.
    EXPECT_EQ(service->satisfactionPoints(), 4);
}

TEST_F(RateUs, TheCoolDownCountsMinutesSinceTheLastDisplay) {
    // The threshold of 0 is met by 0 points, so the answers depend on the cool-down alone and the
    // reset of the points does not disturb them.
    auto service = Service(Config(60, 0));
    EXPECT_TRUE(service->ShouldShowRateUs()) << "never displayed";
    service->Show(0);
    EXPECT_FALSE(service->ShouldShowRateUs());
    EXPECT_TRUE(log.Contains("ShouldShow return false since CoolDown is not over"));

    // One minute to either side of the limit of 60 leaves room for the time the test itself takes.
    // Unreadable text counts as a display long ago, so the service may show.
    const struct {
        std::string stored;
        bool shows;
    } cases[] = {
        {VexaRateUsService::FormatTime(VexaRateUsService::Clock::now() - std::chrono::minutes(59)), false},
        {VexaRateUsService::FormatTime(VexaRateUsService::Clock::now() - std::chrono::minutes(61)), true},
        {"not a date", true},  // the earliest time
        {"", true},
    };
    for (const auto& c : cases) {
        engine::PlayerPrefs::SetString("lastDisplayed", c.stored);
        // The service made above remembers its own display, so a case needs a fresh manager and
        // service that take the time from the prefs.
        VexaMgr::ResetForTests();
        EXPECT_EQ(Service(Config(60, 0))->ShouldShowRateUs(), c.shows) << c.stored;
    }
}

TEST_F(RateUs, NeverShowIsStoredAndWinsOverEverything) {
    // Threshold and cool-down of 0 would both allow a show, so a refusal can come from the flag
    // alone.
    auto service = Service(Config(0, 0));
    service->NeverShow();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("neverShow", 0), 1);
    EXPECT_FALSE(service->ShouldShowRateUs());
    EXPECT_FALSE(service->LargeSatisfactionPointReached());
    EXPECT_TRUE(log.Contains("ShouldShow return false since _neverShow = true"));
    VexaMgr::ResetForTests();
    EXPECT_TRUE(Service(Config(0, 0))->neverShow()) << "read back at the next start";
}

TEST_F(RateUs, ShowStoresTheTimeAndOpensTheStorePageThroughTheAppLauncher) {
    auto& vm = native::JavaRuntime::Instance();
    auto service = Service(Config(0, 0));
    // Drops the calls made during the set-up, so that what is counted below comes from Show.
    vm.ClearCalls();
    service->Show(7);
    EXPECT_FALSE(engine::PlayerPrefs::GetString("lastDisplayed", "").empty());
    auto calls = vm.CallsTo("OpenAppImpl");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].className, VexaRateUsService::AppLauncherClass);
    ASSERT_EQ(calls[0].args.size(), 4u);
    EXPECT_EQ(calls[0].args[0].AsString(), std::optional<std::string>("google"));
    EXPECT_TRUE(calls[0].args[1].IsNull());
    EXPECT_TRUE(calls[0].args[2].IsNull());

    engine::PlayerPrefs::DeleteKey("lastDisplayed");
    // The key is removed first so that a time found afterwards must come from this second Show,
    // which fails to find the launcher class.
    vm.MissingClass(VexaRateUsService::AppLauncherClass);
    vm.ClearCalls();
    service->Show(0);
    EXPECT_TRUE(log.Contains("VexaRateUsService:: Could not initiate appLauncher - class not found"));
    EXPECT_TRUE(vm.CallsTo("OpenAppImpl").empty());
    EXPECT_FALSE(engine::PlayerPrefs::GetString("lastDisplayed", "").empty()) << "stored before the attempt";
}

TEST_F(RateUs, TheDemoSetsTheSdkUpAndLogsTheServicesAnswers) {
    // The configuration file has to be in place before the first frame, in which the demo sets the
    // SDK up.
    WriteStreaming("vexa.json", Config(0, 1));
    auto* demo = engine::SceneObject::Create("RateUsDemo")->AddComponent<RateUsDemo>();
    engine::Engine::Instance().Tick(1.0f / 60);
    ASSERT_TRUE(VexaMgr::Instance().IsSetUp());
    demo->onAddSatisfactionPointClick();
    demo->onShouldShowClick();
    // The threshold is 1: one added point makes the first question answer true and drops the
    // points to 0, so this second one answers false.
    demo->onShouldShowClick();
    EXPECT_TRUE(log.Contains("onAddSatisfactionPointClick:: result - True"));
    EXPECT_TRUE(log.Contains("onShouldShowClick:: result - True"));
    EXPECT_TRUE(log.Contains("onShouldShowClick:: result - False")) << "the asking call reset the points";
    demo->onNeverShowClick();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("neverShow", 0), 1);
    // The fixture's TearDown resets the manager and the prefs but not the engine, which still
    // holds the demo's scene object.
    engine::Engine::ResetForTests();
}

}  // namespace
}  // namespace Zintar::Plugins::Vexa::testing

// The SDK's ad services under the game's providers: the editor's debug
// stand-ins played through, and the Java names and orders of the Android
// paths, with the hub's music pause around every show.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../VexaTesting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/UiPointer.h"
#include "platform/native/NativeSdkDriver.h"
#include "vexa/ads/VexaBannerAdsProvider.h"
#include "vexa/ads/VexaLocationManagerProvider.h"
#include "vexa/ads/VexaRewardedAdsProvider.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"
#include "vexa/monetization/VexaAdComponents.h"
#include "vexa/monetization/VexaAdDemos.h"
#include "vexa/monetization/VexaAdDebugViews.h"
#include "vexa/monetization/VexaAdServices.h"
#include "vexa/startup/VexaServiceTypes.h"

namespace Zintar::Plugins::Vexa::testing {
namespace {

using Publishing::VexaBannerAdsProvider;
using Publishing::VexaLocationManagerProvider;
using Publishing::VexaRewardedAdsProvider;

// Plays the SDK's locations, banners and rewarded videos through the game's providers and the
// scene components, with the editor's debug views in one half and scripted Java answers in the
// other. A test calls Start and then builds the providers it needs. A show runs from the provider
// to the service, and its reports come back through the shared event hub, which also blocks
// touches and raises the music pause that the fixture records. In the editor a press on a debug
// button ends a show; on Android a native message followed by a frame does.
class AdServices : public VexaTest {
protected:
    void SetUp() override {
        VexaTest::SetUp();
        VexaServiceTypes::Register();
    }
    // The music listener is added after Setup, so pauses raised during the set-up itself are not
    // recorded. Call this once in a test: a second call would add a second listener and record a
    // pause twice.
    VexaMgr& Start(const std::string& config = "{}") {
        VexaMgr& mgr = VexaMgr::Instance();
        EXPECT_TRUE(mgr.Setup(std::nullopt, std::optional<std::string>(config)));
        hub()->pauseGameMusicEvent.Add([this](bool pause) { music.push_back(pause); });
        return mgr;
    }
    VexaEventSystem* hub() { return VexaEventSystem::Instance(); }
    // Builds the provider by hand as the game's injection would: the signals are assigned first
    // and PostConstruct comes last, so that it finds them in place.
    std::unique_ptr<VexaLocationManagerProvider> Locations() {
        auto provider = std::make_unique<VexaLocationManagerProvider>();
        provider->locationShownSignal = std::make_shared<LocationShownSignal>();
        provider->locationClosed = std::make_shared<LocationClosedSignal>();
        provider->locationLoaded = std::make_shared<LocationLoadedSignal>();
        provider->PostConstruct();
        return provider;
    }
    // Same order as in Locations: signals first, then PostConstruct. The caller owns the provider
    // and must keep it for as long as the test expects its reports.
    std::unique_ptr<VexaBannerAdsProvider> BannerProvider() {
        auto provider = std::make_unique<VexaBannerAdsProvider>();
        provider->bannerAdsShownSignal = std::make_shared<BannerAdsShownSignal>();
        provider->bannerAdsHiddenSignal = std::make_shared<BannerAdsHiddenSignal>();
        provider->bannerAdsWillDisplaySignal = std::make_shared<BannerAdsWillDisplaySignal>();
        provider->bannerAdsClosedSignal = std::make_shared<BannerAdsClosedSignal>();
        provider->PostConstruct();
        return provider;
    }
    std::unique_ptr<VexaRewardedAdsProvider> Rewarded() {
        auto provider = std::make_unique<VexaRewardedAdsProvider>();
        provider->rewardedAdClosedSignal = std::make_shared<RewardedAdClosedSignal>();
        provider->rewardedAdReadySignal = std::make_shared<RewardedAdReadySignal>();
        provider->rewardedAdWillShowSignal = std::make_shared<RewardedAdWillShowSignal>();
        provider->PostConstruct();
        return provider;
    }
    native::JavaRuntime& vm() { return native::JavaRuntime::Instance(); }

    // The hub's pause events in the order they came: true for a pause, false for a release. A
    // finished show leaves the pair true, false; a lone true at the end means the music is still
    // held.
    std::vector<bool> music;
};

TEST_F(AdServices, InTheEditorALocationShowsTheDebugBoxUntilItsCloseButtonIsPressed) {
    Start();
    auto provider = Locations();
    std::vector<std::string> closed;
    provider->locationClosed->AddListener([&](const std::shared_ptr<LocationResult>& r) { closed.push_back(r->location.Name()); });
    EXPECT_TRUE(provider->IsReady(ApplicationLocation("moreApps")));

    std::optional<LocationResult> shown;
    // The callback runs inside Show here, because the debug box reports back synchronously. That
    // is why the result can be checked without running a frame, unlike on Android.
    provider->Show(ApplicationLocation("moreApps")).Then([&](const LocationResult& r) { shown = r; });
    ASSERT_TRUE(shown.has_value()) << "the debug box reports itself shown at once";
    EXPECT_TRUE(shown->success);
    EXPECT_TRUE(shown->playsMusic);
    // No ad source stands behind the debug box, so this flag stays false although the show counts
    // as a success.
    EXPECT_FALSE(shown->sourceAssigned);
    EXPECT_TRUE(provider->IsViewVisible());
    EXPECT_TRUE(hub()->TouchesBlocked());
    EXPECT_EQ(music, (std::vector<bool>{true}));

    VexaLocationDebugButtons* box = VexaLocationDebugButtons::Existing();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Location(), "moreApps");
    // Showing the box has blocked touches, so a close button under the block could not be pressed
    // and the location would stay open. The assert comes before the press that depends on it.
    ASSERT_TRUE(engine::UiPointer::IsReachable(box->CloseButton()->sceneObject()))
        << "the SDK's own view stays usable under the touch block";
    EXPECT_TRUE(closed.empty());
    // One press undoes the whole show: the closed signal goes out, the view and the touch block
    // go, and the music is released.
    engine::UiPointer::Press(*box->CloseButton());
    EXPECT_EQ(closed, (std::vector<std::string>{"moreApps"}));
    EXPECT_FALSE(provider->IsViewVisible());
    EXPECT_FALSE(hub()->TouchesBlocked());
    EXPECT_EQ(music, (std::vector<bool>{true, false}));
}

TEST_F(AdServices, ASecondLocationShownOverTheBoxClosesTheFirst) {
    Start();
    auto provider = Locations();
    std::vector<std::string> closed;
    provider->locationClosed->AddListener([&](const std::shared_ptr<LocationResult>& r) { closed.push_back(r->location.Name()); });
    provider->Show(ApplicationLocation("sessionStart"));
    provider->Show(ApplicationLocation("moreApps"));
    // The first location gets its closed report as soon as the second is shown, without a press,
    // so listeners that wait for the close are not left hanging.
    EXPECT_EQ(closed, (std::vector<std::string>{"sessionStart"}));
    EXPECT_EQ(VexaLocationDebugButtons::Existing()->Location(), "moreApps");
    engine::UiPointer::Press(*VexaLocationDebugButtons::Existing()->CloseButton());
    EXPECT_EQ(closed, (std::vector<std::string>{"sessionStart", "moreApps"}));
    // Two shows but one press on the close button: the block of the replaced location must not
    // remain, or the game would stay untouchable.
    EXPECT_FALSE(hub()->TouchesBlocked());
}

TEST_F(AdServices, TheDebugBoxHidesShowingBannersAndBringsThemBack) {
    Start();
    // Both providers have to exist together, since the location's show reaches the banners through
    // what the SDK shares and not through a direct link between the two.
    auto banners = BannerProvider();
    auto locations = Locations();
    banners->Show();
    ASSERT_TRUE(banners->IsShowing());
    locations->Show(ApplicationLocation("sceneTransitions"));
    EXPECT_FALSE(banners->IsShowing());
    engine::UiPointer::Press(*VexaLocationDebugButtons::Existing()->CloseButton());
    EXPECT_TRUE(banners->IsShowing());
}

TEST_F(AdServices, TheEditorBannerReportsThroughTheHubAndHasItsHeight) {
    engine::Screen::SetResolution(1080, 1920);
    engine::Screen::SetDpi(320);
    Start();
    auto provider = BannerProvider();
    EXPECT_TRUE(provider->IsActive());
    EXPECT_FALSE(provider->IsShowing());
    bool resolved = false;
    // The editor's banner resolves its promise within the call, so no frame is needed before the
    // check.
    provider->Show().Then([&] { resolved = true; });
    EXPECT_TRUE(resolved);
    EXPECT_TRUE(provider->IsShowing());
    EXPECT_TRUE(VexaDebugBanner::Instance()->IsVisible());
    EXPECT_FLOAT_EQ(provider->GetAdHeight(), 50.0f);
    // The height of 50 is in units of 160 to the inch. At 320 dpi that makes 50 * 320 / 160 = 100
    // pixels, and 100 of 1920 is about 0.052. Despite the method's name the result is a fraction
    // of the screen height and not a number up to 100.
    EXPECT_FLOAT_EQ(provider->GetAdHeightInPercentage(), 100.0f / 1920.0f);
    provider->Hide();
    EXPECT_FALSE(provider->IsShowing());
    EXPECT_FALSE(VexaDebugBanner::Instance()->IsVisible());
}

// One way through the debug buttons: the captions to press in order and the answer the show's
// promise must then give. The last press has to be the one that settles the promise, as the test
// checks that it is still open before a press.
struct RewardedCase {
    // Becomes the end of the generated test's name, so it must be unique and made of letters and
    // digits, as GoogleTest demands.
    const char* name;
    std::vector<const char*> presses;
    bool earned;
};

// Takes the helpers and the recorded music from AdServices and adds the parameter, so the plain
// AdServices tests are not run again for the cases.
class EditorRewarded : public AdServices, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(EditorRewarded, TheDebugButtonsPlayTheVideoToItsResult) {
    Start();
    auto banners = BannerProvider();
    banners->Show();
    auto provider = Rewarded();
    ASSERT_TRUE(provider->IsAdReady());
    std::optional<bool> earned;
    provider->ShowAd().Then([&](bool e) { earned = e; });
    EXPECT_TRUE(provider->IsAdPlaying());
    EXPECT_FALSE(banners->IsShowing()) << "banners are hidden while the video plays";
    EXPECT_EQ(music, (std::vector<bool>{true}));
    VexaRewardedAdsButtons* buttons = VexaRewardedAdsButtons::Existing();
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(buttons->IsVisible());
    for (const char* caption : GetParam().presses) {
        // Fails if an earlier press has already settled the promise. In ClosedFirst this proves
        // that Close by itself does not end the video: the result waits for the reward decision.
        ASSERT_FALSE(earned.has_value()) << caption;
        engine::Button* button = buttons->ButtonNamed(caption);
        ASSERT_NE(button, nullptr) << caption;
        // Press reports whether the button could be reached, so a hidden or covered button stops
        // the test here and not at a puzzling result later.
        ASSERT_TRUE(engine::UiPointer::Press(*button)) << caption;
    }
    ASSERT_TRUE(earned.has_value());
    EXPECT_EQ(*earned, GetParam().earned);
    EXPECT_FALSE(provider->IsAdPlaying());
    EXPECT_FALSE(buttons->IsVisible());
    EXPECT_TRUE(banners->IsShowing());
    EXPECT_FALSE(hub()->TouchesBlocked());
    EXPECT_EQ(music, (std::vector<bool>{true, false}));
    EXPECT_TRUE(log.Contains(std::string("Rewarded:") + (GetParam().earned ? "True" : "False")));
}

// The three-button cases need both a reward decision and a close, in either order. X ends the
// video at once with what has been decided so far: false when nothing was, true after Should
// Reward.
INSTANTIATE_TEST_SUITE_P(
    Results, EditorRewarded,
    ::testing::Values(RewardedCase{"Watched", {"Will Show", "Should Reward", "Close"}, true},
                      RewardedCase{"Skipped", {"Will Show", "Should Not Reward", "Close"}, false},
                      RewardedCase{"ClosedFirst", {"Will Show", "Close", "Should Reward"}, true},
                      RewardedCase{"ClosedAtOnce", {"X"}, false},
                      RewardedCase{"RewardedThenClosedAtOnce", {"Should Reward", "X"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

class AndroidAds : public AdServices {
protected:
    // The platform is switched before the driver is made and before a test calls Start, since the
    // services choose their implementation by platform when the SDK is set up.
    void SetUp() override {
        AdServices::SetUp();
        AsPlatform(engine::RuntimePlatform::Android);
        driver = std::make_unique<native::NativeSdkDriver>();
    }
    // The calls made on one Java class, in call order, as method names with their argument types.
    // Calls on other classes are left out, so a test can compare the whole list exactly.
    std::vector<std::string> CallsOn(const std::string& className) {
        std::vector<std::string> calls;
        for (const auto& call : vm().Calls())
            if (call.className == className) calls.push_back(call.Signature());
        return calls;
    }
    // Held by pointer because a plain member would be built with the fixture, before SetUp has
    // switched the platform to Android.
    std::unique_ptr<native::NativeSdkDriver> driver;
};

TEST_F(AndroidAds, TheServicesInstallTheirDelegatesAtSetUp) {
    Start();
    std::vector<std::string> delegates;
    // Keeps the calls on the service manager whose name begins with "set", written as method and
    // type of the first argument. The engine sync delegate is left out, as it belongs to no ad
    // service.
    for (const auto& call : vm().Calls())
        if (call.className == "com.zintar.vexakit.core.ServiceManager" && call.method.rfind("set", 0) == 0 &&
            call.method != "setEngineSyncDelegate")
            delegates.push_back(call.method + " " + call.args.at(0).JavaTypeName());
    // Checks presence and not order or number, so further delegates may be added without breaking
    // this test.
    for (const char* expected : {"setLocationMgrDelegate com.zintar.vexakit.engine.EngineLocationMgrDelegate",
                                 "setWebViewDelegate com.zintar.vexakit.engine.EngineWebViewDelegate",
                                 "setRewardedAdsDelegate com.zintar.vexakit.engine.EngineRewardedAdsDelegate"}) {
        EXPECT_NE(std::find(delegates.begin(), delegates.end(), expected), delegates.end()) << expected;
    }
}

TEST_F(AndroidAds, ReadinessIsReportedFirstAndAShowWithoutSourceReleasesTheMusic) {
    const std::string javaClass = "com.zintar.vexakit.locations.LocationMgr";
    driver->ProvideService("getLocationMgr", javaClass);
    // The Java answers capture these by reference, so changing a value later in the test changes
    // what the next call returns.
    std::int64_t status = 3, shown = 0;
    vm().On(javaClass, "isLocationReady", [&](const native::JavaCall&) { return native::JavaValue(status); });
    vm().On(javaClass, "show", [&](const native::JavaCall&) { return native::JavaValue(shown); });
    Start();
    auto provider = Locations();
    EXPECT_TRUE(provider->IsReady(ApplicationLocation("sessionStart")));
    EXPECT_EQ(CallsOn(javaClass), (std::vector<std::string>{"reportLocation(java.lang.String)",
                                                            "isLocationReady(java.lang.String)"}));

    // The listener is added before the show that no source takes, because its closed signal goes
    // out even though the promise is rejected, and with success true.
    std::vector<bool> closedSuccess;
    provider->locationClosed->AddListener([&](const std::shared_ptr<LocationResult>& r) { closedSuccess.push_back(r->success); });
    std::string error;
    // With 0 as the answer of the Java show the promise is rejected. The message is the provider's
    // prefix followed by the location's name, and the first callback is not reached.
    provider->Show(ApplicationLocation("sessionStart")).Then([](const LocationResult&) {},
                                                             [&](const promise::Error& e) { error = e.Message(); });
    EXPECT_EQ(error, std::string(VexaLocationManagerProvider::NoSourceError) + "sessionStart");
    EXPECT_EQ(closedSuccess, (std::vector<bool>{true}));
    EXPECT_EQ(music, (std::vector<bool>{true, false})) << "paused for the show, released as no source took it";

    // A source takes it: the pause holds until the native side reports the close.
    shown = 1;
    std::optional<LocationResult> result;
    // Java now answers 1, which says that a source has taken the show, not that it is on screen.
    // The promise stays open until the OnShown message has been handled in a frame.
    provider->Show(ApplicationLocation("sessionStart")).Then([&](const LocationResult& r) { result = r; });
    EXPECT_FALSE(result.has_value());
    driver->SendMessage("OnShown", R"({"location":"sessionStart","attributes":3})");
    engine::Engine::Instance().Tick(0.02f);
    ASSERT_TRUE(result.has_value());
    // Attributes of 3 bring both sourceAssigned and playsMusic out as true, in contrast to the
    // editor's box, where just the second is set.
    EXPECT_TRUE(result->sourceAssigned && result->playsMusic && result->success);
    driver->SendMessage("OnClosed", R"({"location":"sessionStart","attributes":3})");
    engine::Engine::Instance().Tick(0.02f);
    // The first true, false belongs to the rejected show and the second to this one, whose release
    // waited for OnClosed.
    EXPECT_EQ(music, (std::vector<bool>{true, false, true, false}));
}

TEST_F(AndroidAds, AFailingJavaCallIsLoggedAndAnswersNothingReady) {
    const std::string javaClass = "com.zintar.vexakit.locations.LocationMgr";
    driver->ProvideService("getLocationMgr", javaClass);
    vm().On(javaClass, "isLocationReady",
            [](const native::JavaCall&) -> native::JavaValue { throw native::JavaException("boom"); });
    Start();
    auto provider = Locations();
    // The Java exception does not leave the service: its message is logged and the caller sees a
    // location that is not ready.
    EXPECT_FALSE(provider->IsReady(ApplicationLocation("moreApps")));
    EXPECT_TRUE(log.Contains("AndroidVexaLocationManagerService::LocationStatus: boom"));
}

TEST_F(AndroidAds, RewardedVideosGoThroughTheJavaServiceAndItsHubReports) {
    const std::string javaClass = "com.zintar.vexakit.rewarded.RewardedAds";
    driver->ProvideService("getRewardedAdsService", javaClass);
    vm().Answer(javaClass, "isAdReady", native::JavaValue(true));
    // True tells the service that the native side has taken the video; the earned result comes
    // later through the messages.
    vm().Answer(javaClass, "showAd", native::JavaValue(true));
    Start();
    auto provider = Rewarded();
    ASSERT_TRUE(provider->IsAdReady());
    std::optional<bool> earned;
    provider->ShowAd().Then([&](bool e) { earned = e; });
    EXPECT_EQ(vm().CallsTo("showAd").size(), 1u);
    // Sent in the order of a watched video. One frame is enough for the three, and the close then
    // settles the promise with the reward that came before it.
    for (const char* message : {"OnRewardedAdWillShow", "OnRewardedAdShouldReward", "OnRewardedAdDidClose"})
        driver->SendMessage(message);
    engine::Engine::Instance().Tick(0.02f);
    EXPECT_EQ(earned, std::optional<bool>(true));
    EXPECT_EQ(music, (std::vector<bool>{true, false}));
}

TEST_F(AndroidAds, InDebugModeWithoutANativeVideoTheDebugButtonsStandIn) {
    // No Java rewarded service is provided, so the debug setting is what makes a video available
    // here.
    Start(R"({"global":{"debug":"yes"}})");
    auto provider = Rewarded();
    EXPECT_TRUE(provider->IsAdReady()) << "the debug buttons' toggle is on";
    std::optional<bool> earned;
    provider->ShowAd().Then([&](bool e) { earned = e; });
    EXPECT_TRUE(log.Contains("_rewardedAdsService null !!!"));
    EXPECT_FALSE(earned.has_value()) << "the debug video counts as started";
    VexaRewardedAdsButtons* buttons = VexaRewardedAdsButtons::Existing();
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(provider->IsAdPlaying());
    // The Will Show press may be skipped: the reward decision and the close are enough to settle
    // the result.
    engine::UiPointer::Press(*buttons->ButtonNamed("Should Reward"));
    engine::UiPointer::Press(*buttons->ButtonNamed("Close"));
    EXPECT_EQ(earned, std::optional<bool>(true));

    // With the toggle off there is neither a native nor a debug video left, so readiness turns
    // false.
    buttons->SetAdIsReady(false);
    EXPECT_FALSE(provider->IsAdReady());
}

// The scene components: each hears only what is its own and drives the SDK's service.
TEST_F(AdServices, TheSceneComponentsRaiseTheirEventsFromTheHub) {
    Start();
    auto* object = engine::SceneObject::Create("Ads");
    auto* location = object->AddComponent<VexaLocationComponent>();  // "sessionStart", shown automatically
    auto* rewarded = object->AddComponent<VexaRewardedAdsComponent>();
    auto* banners = object->AddComponent<VexaBannersComponent>();
    // Must be set before the first frame, in which the component starts and decides whether to
    // show its banner.
    banners->showAutomatically = true;
    std::vector<std::string> locationHeard, videoHeard;
    int bannerShown = 0;
    location->OnShown.AddListener([&] { locationHeard.push_back("shown"); });
    location->OnClosed.AddListener([&] { locationHeard.push_back("closed"); });
    rewarded->OnClosed.AddListener([&](bool earned) { videoHeard.push_back(earned ? "earned" : "not earned"); });
    banners->OnShown.AddListener([&] { ++bannerShown; });
    engine::Engine::Instance().Tick(0.02f);
    EXPECT_EQ(bannerShown, 1) << "shown automatically at start";

    // Another location's reports are not its own; the SDK's ready report shows the session start.
    hub()->HandleMessage("OnShown", VexaLocationDebugButtons::Message("moreApps"));
    EXPECT_TRUE(locationHeard.empty());
    // Raises the ready report directly, so the test does not depend on the life cycle service to
    // send it.
    hub()->OnVexaReady();
    ASSERT_TRUE(VexaLocationDebugButtons::Existing()->IsVisible());
    EXPECT_EQ(VexaLocationDebugButtons::Existing()->Location(), "sessionStart");
    engine::UiPointer::Press(*VexaLocationDebugButtons::Existing()->CloseButton());
    EXPECT_EQ(locationHeard, (std::vector<std::string>{"shown", "closed"}));

    EXPECT_TRUE(rewarded->IsReady());
    rewarded->Show();
    engine::UiPointer::Press(*VexaRewardedAdsButtons::Existing()->ButtonNamed("Should Not Reward"));
    engine::UiPointer::Press(*VexaRewardedAdsButtons::Existing()->ButtonNamed("Close"));
    EXPECT_EQ(videoHeard, (std::vector<std::string>{"not earned"}));

    // The count may have passed 1 by now, as the location box and the video hide the banners and
    // bring them back. Comparing with the value taken here isolates the message sent after the
    // destruction.
    const int before = bannerShown;
    engine::Destroy(object);
    engine::Engine::Instance().Tick(0.02f);
    hub()->HandleMessage("onBannerShown", "");
    EXPECT_EQ(bannerShown, before) << "a destroyed component hears nothing";
}

TEST_F(AdServices, TheDemosSetTheSdkUpLogItsReportsAndShowTheirAds) {
    auto* object = engine::SceneObject::Create("Demos");
    auto* locations = object->AddComponent<LocationMgrDemo>();
    auto* rewarded = object->AddComponent<DemoRewardedAds>();
    // Start is not called in this test: the first frame starts the demo components, and they set
    // the SDK up themselves.
    engine::Engine::Instance().Tick(0.02f);
    ASSERT_TRUE(VexaMgr::Instance().IsSetUp());
    EXPECT_TRUE(locations->IsReady());
    EXPECT_TRUE(log.Contains("LocationMgrDemo - moreApps ready: True"));

    // "sessionStart" loaded: the demo shows it.
    hub()->HandleMessage("OnLocationLoaded", VexaLocationDebugButtons::Message("sessionStart"));
    ASSERT_NE(VexaLocationDebugButtons::Existing(), nullptr);
    EXPECT_EQ(VexaLocationDebugButtons::Existing()->Location(), "sessionStart");
    EXPECT_TRUE(log.Contains("LocationMgrDemo - shown: sessionStart"));
    engine::UiPointer::Press(*VexaLocationDebugButtons::Existing()->CloseButton());
    EXPECT_TRUE(log.Contains("LocationMgrDemo - closed: sessionStart"));
    // Called by hand, the demo shows "moreApps" and not the location it showed on the load report.
    locations->Show();
    EXPECT_EQ(VexaLocationDebugButtons::Existing()->Location(), "moreApps");

    EXPECT_TRUE(rewarded->IsReady());
    rewarded->Show();
    engine::UiPointer::Press(*VexaRewardedAdsButtons::Existing()->ButtonNamed("Will Show"));
    engine::UiPointer::Press(*VexaRewardedAdsButtons::Existing()->ButtonNamed("Should Reward"));
    engine::UiPointer::Press(*VexaRewardedAdsButtons::Existing()->ButtonNamed("Close"));
    EXPECT_TRUE(log.Contains("DemoRewardedAds - will show"));
    EXPECT_TRUE(log.Contains("DemoRewardedAds - closed, earned: True"));
}

TEST_F(AdServices, EveryFacadeRefusesAPlatformOutsideTheThreeFamilies) {
    VexaMgr& mgr = VexaMgr::Instance();
    // Switched before the facades are built, because the refusal happens in their constructors. No
    // set-up is needed for that; the bare manager is enough.
    AsPlatform(engine::RuntimePlatform::LinuxPlayer);
    auto& manager = *static_cast<IVexaServiceManager*>(&mgr);
    EXPECT_THROW(VexaLocationManagerService{manager}, std::runtime_error);
    EXPECT_THROW(VexaRewardedAds{manager}, std::runtime_error);
    EXPECT_THROW(VexaBannersService{manager}, std::runtime_error);
}

}  // namespace
}  // namespace Zintar::Plugins::Vexa::testing

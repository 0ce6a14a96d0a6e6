// The location ads through the command binder: interstitial, session start,
// app shelf and banners, on a real game database (settings, parameters) with
// a scripted location manager whose handles the test answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../data/models/ModelFixture.h"
#include "contracts/vexa/NullBillingService.h"
#include "contracts/vexa/NullLocations.h"
#include "platform/engine/Application.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/AudioResources.h"
#include "platform/engine/Logger.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/ioc/Context.h"
#include "vexa/ads/RewardedAdResultHandlerCommand.h"
#include "vexa/ads/ShowAppShelfCommand.h"
#include "vexa/ads/ShowBannersCommand.h"
#include "vexa/ads/ShowInterstitialCommand.h"
#include "vexa/ads/ShowSessionStartCommand.h"
#include "vexa/config/WelkSettingsData.h"

namespace Zintar::testing {
namespace {

// A handle the test answers: the result of its Open, later its close.
class ScriptedHandle final : public IPopupHandle {
public:
    // The same signal is handed out for the handle's whole life, so a listener the command adds
    // here is reached by the test's later Close.
    std::shared_ptr<LocationResultSignal> Closed() override { return closed_; }
    ApplicationLocation Location() const override { return location_; }
    void Location(ApplicationLocation location) override { location_ = std::move(location); }
    std::string Name() const override { return "Scripted"; }
    void Open(float timeout) override { timeouts.push_back(timeout); }
    // Keeps the callback instead of calling it, which leaves the command waiting until the test
    // calls Answer. Going through the other Open records the timeout exactly once for either form.
    void Open(std::function<void(std::shared_ptr<LocationResult>)> callback, float timeout) override {
        callback_ = std::move(callback);
        Open(timeout);
    }
    bool IsReady() override { return true; }

    // Needs an earlier Open with a callback, since calling an empty std::function throws. The
    // callback is moved to a local first, so if it opens the handle again, the new callback does
    // not overwrite the one still running.
    void Answer(bool success) {
        auto callback = std::move(callback_);
        callback(std::make_shared<LocationResult>(location_, true, success, false));
    }
    // Dispatches a successful result and may be called repeatedly, which lets a test check that a
    // finished command no longer reacts to a second close.
    void Close() { closed_->Dispatch(std::make_shared<LocationResult>(location_, true, true, false)); }

    std::vector<float> timeouts;

private:
    ApplicationLocation location_;
    std::shared_ptr<LocationResultSignal> closed_ = std::make_shared<LocationResultSignal>();
    std::function<void(std::shared_ptr<LocationResult>)> callback_;
};

// Makes a new handle for each Get and keeps it in request order. The command and the test share
// the same object, so answering handles[0] answers the first request.
class ScriptedLocations final : public ILocationManager {
public:
    // Affects IsReady only; Get hands out a handle either way, so an empty handles list shows that
    // the command itself stopped.
    bool ready = true;
    // Filled by IsReady, not by Get, so it shows which locations were checked before opening.
    std::vector<std::string> asked;
    std::vector<std::shared_ptr<ScriptedHandle>> handles;
    bool IsReady(const ApplicationLocation& location) override {
        asked.push_back(location.Name());
        return ready;
    }
    std::shared_ptr<IPopupHandle> Get(const ApplicationLocation& location) override {
        auto handle = std::make_shared<ScriptedHandle>();
        handle->Location(location);
        handles.push_back(handle);
        return handle;
    }
};

// Show and Hide only count their calls. They leave showing as the test set it, so a command sees
// the same banner state before and after it asks for a change.
class RecordingBanners final : public IBannerAds {
public:
    bool active = true;
    bool showing = false;
    int shows = 0, hides = 0;
    bool IsShowing() const override { return showing; }
    bool IsActive() const override { return active; }
    promise::Promise<void> Show() override {
        ++shows;
        return {};
    }
    promise::Promise<void> Hide() override {
        ++hides;
        return {};
    }
};

class QuietLogger final : public engine::ILogger {
public:
    void Log(std::string_view, std::string_view) override {}
    void LogWarning(std::string_view, std::string_view) override {}
    void LogError(std::string_view, std::string_view) override {}
};

// A test first sets parameters, platform, noAds and the scripted services, then calls Start,
// raises a signal, and plays the ad's part through Answer and Close. Start may be called again for
// each row of a table; it rebuilds the context and empties the recorded results.
class AdCommandsTest : public ::zintar::testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        engine::PlayerPrefs::ResetForTests();
        // The commands take a different path in the editor, so tests run as a device unless a row
        // says otherwise.
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        WelkSettingsData::Instance().IsShowingSessionStartInEditor(false);
        SoundManager::ResetForTests();
        // Registered before Start creates a SoundManager. The Main and Music groups match the two
        // layers that Paused reads.
        engine::AudioResources::AddMixer(
            "ZRMasterMixer", engine::AudioMixer::Create("ZRMasterMixer", {"Master", "Master/Main", "Master/Music"}));
        // With no rows left, the commands use their defaults until Parameter adds one: the session
        // start timeout is 10 seconds without a row and 3.5 with the one a test writes.
        Sql(Local(), "DELETE FROM general_parameter_config");
    }
    void TearDown() override {
        SoundManager::ResetForTests();
        engine::Application::SetPlatform(engine::RuntimePlatform::EditorLinux);
        ModelTest::TearDown();
    }
    // Call it before Start, where the parameter model is initialised. The value is stored as a
    // JSON string whatever its type, so 3.5 becomes "3.5" beside the type "float". Text goes in
    // unescaped and must contain no quotes or backslashes.
    void Parameter(const std::string& id, const std::string& type, const std::string& value) {
        ASSERT_TRUE(db->SaveConfig("general_parameter_config", id,
                                   R"({"id":")" + id + R"(","type":")" + type + R"(","value":")" + value + R"("})"));
    }
    // Builds the context once the parameters and settings are in place.
    void Start(std::shared_ptr<ILocationManager> manager = nullptr) {
        settings = std::make_shared<SettingsStateModel>(db, statesSignal);
        settings->Init();
        // Comes after Init, so the test's choice has the last word over whatever Init sets.
        settings->SetNoAds(noAds);
        auto general = std::make_shared<GeneralParameterConfigModel>(db, configsSignal);
        general->Init();
        sound = std::make_shared<SoundManager>();
        // This manager is made by hand, so its signal is put in place before Init runs.
        sound->soundManagerReadySignal = std::make_shared<SoundManagerReadySignal>();
        sound->Init();
        // Destroys the old context first; assigning the new one directly would construct it while
        // the old one is still alive.
        context.reset();
        context = std::make_unique<ioc::Context>();
        done.clear();
        bannerRequests = 0;
        auto& in = context->injectionBinder();
        in.Bind<engine::ILogger>().ToValue(std::make_shared<QuietLogger>());
        in.Bind<SettingsStateModel>().ToValue(settings);
        in.Bind<GeneralParameterConfigModel>().ToValue(general);
        in.Bind<SoundManager>().ToValue(sound);
        // The binder gets the pointers as they are now. A test that replaces locations or banners
        // must do so before Start, while changing a field of the bound object, such as ready,
        // still works afterwards.
        in.Bind<ILocationManager>().ToValue(manager ? manager : std::static_pointer_cast<ILocationManager>(locations));
        in.Bind<IBannerAds>().ToValue(std::static_pointer_cast<IBannerAds>(banners));
        // A singleton, so the command dispatches the same signal object that the listener below is
        // added to.
        in.Bind<InterstitialDoneSignal>().ToSingleton();
        in.Bind<IBillingService>().ToValue(std::static_pointer_cast<IBillingService>(std::make_shared<NullBillingService>()));
        for (auto* binding : {&context->commandBinder()}) {
            binding->Bind<RequestInterstitialSignal>().To<ShowInterstitialCommand>();
            binding->Bind<VexaSessionStartSignal>().To<ShowSessionStartCommand>();
            binding->Bind<RequestAppShelfSignal>().To<ShowAppShelfCommand>();
            binding->Bind<RequestBannersSignal>().To<ShowBannersCommand>();
        }
        in.GetInstance<InterstitialDoneSignal>()->AddListener(
            [this](std::shared_ptr<LocationResult> result) { done.push_back(result); });
        // This listener runs beside the bound ShowBannersCommand: bannerRequests counts the
        // requests, while banners->shows counts those the command let through.
        in.GetInstance<RequestBannersSignal>()->AddListener([this] { ++bannerRequests; });
    }
    // Needs Start first. Dispatching the signal from the injector runs the command bound to it,
    // and the tests check the outcome straight after this returns.
    template <class S>
    void Raise() {
        context->injectionBinder().GetInstance<S>()->Dispatch();
    }
    // Commands still waiting for an answer or a close: 1 while an ad is open and 0 once its
    // command has ended. A count that stays above 0 means a command was never released.
    std::size_t Held() const { return context->commandBinder().HeldCommandCount(); }
    // True only when both layers are paused, so false means at least one of them is not.
    bool Paused() const { return sound->IsLayerPaused(SoundLayer::Main) && sound->IsLayerPaused(SoundLayer::Music); }

    // Read only by Start, so a change takes effect with the next Start.
    bool noAds = false;
    std::unique_ptr<ioc::Context> context;
    std::shared_ptr<ScriptedLocations> locations = std::make_shared<ScriptedLocations>();
    std::shared_ptr<RecordingBanners> banners = std::make_shared<RecordingBanners>();
    std::shared_ptr<SettingsStateModel> settings;
    std::shared_ptr<SoundManager> sound;
    std::vector<std::shared_ptr<LocationResult>> done;
    int bannerRequests = 0;
};

TEST_F(AdCommandsTest, AShownInterstitialPausesSoundUntilItClosesThenAnswersOnce) {
    Start();
    Raise<RequestInterstitialSignal>();
    ASSERT_EQ(locations->handles.size(), 1u);
    auto handle = locations->handles[0];
    EXPECT_EQ(handle->Location().Name(), "sceneTransitions");
    EXPECT_EQ(handle->timeouts, std::vector<float>{-1.0f});
    // A successful answer means the ad is on screen, not that it is over: the command stays held
    // and the sound paused, and nothing is reported until the close.
    handle->Answer(true);
    EXPECT_TRUE(done.empty());
    EXPECT_TRUE(Paused());
    EXPECT_EQ(Held(), 1u);
    handle->Close();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(done[0]->success);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Held(), 0u);
    // A repeated close must not report a second result, or whoever waits for the interstitial
    // would continue twice.
    handle->Close();
    EXPECT_EQ(done.size(), 1u);
}

TEST_F(AdCommandsTest, AFailedInterstitialAnswersWithTheFailureAndLeavesSoundAlone) {
    Start();
    Raise<RequestInterstitialSignal>();
    // A failed open has no close to wait for, so the failure is reported during the answer itself
    // and the command ends there.
    locations->handles[0]->Answer(false);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_FALSE(done[0]->success);
    EXPECT_EQ(done[0]->location.Name(), "sceneTransitions");
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Held(), 0u);
}

TEST_F(AdCommandsTest, InterstitialsEndAtOnceWithNoAdsInTheEditorAndWithoutALocationService) {
    struct Case {
        const char* name;
        bool noAds;
        engine::RuntimePlatform platform;
        bool nullLocations;
        bool success;
    };
    // Each row differs from a normal Android run in one respect only, so an early end can be
    // traced to that cause. The editor row is the one that reports success.
    const Case cases[] = {
        {"no ads", true, engine::RuntimePlatform::Android, false, false},
        {"editor", false, engine::RuntimePlatform::EditorLinux, false, true},
        {"null locations", false, engine::RuntimePlatform::Android, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        locations = std::make_shared<ScriptedLocations>();
        noAds = c.noAds;
        engine::Application::SetPlatform(c.platform);
        Start(c.nullLocations ? std::make_shared<NullLocations>() : nullptr);
        Raise<RequestInterstitialSignal>();
        // No handle is answered here, so the single result must arrive during Raise itself.
        ASSERT_EQ(done.size(), 1u);
        EXPECT_EQ(done[0]->success, c.success);
        EXPECT_TRUE(locations->handles.empty());
        EXPECT_EQ(Held(), 0u);
    }
}

TEST_F(AdCommandsTest, ASessionStartWaitsForItsLocationAndAsksForBannersOnlyAfterItCloses) {
    Start();
    // Written after Start and before the signal, which is when the command runs. Two launches make
    // this an ordinary later session.
    engine::PlayerPrefs::SetInt(ShowSessionStartCommand::TimesLaunchedKey, 2);
    Raise<VexaSessionStartSignal>();
    ASSERT_EQ(locations->handles.size(), 1u);
    auto handle = locations->handles[0];
    EXPECT_EQ(handle->Location().Name(), "sessionStart");
    EXPECT_EQ(handle->timeouts, std::vector<float>{10.0f});
    handle->Answer(true);
    // Banners must not appear over the open location, so the request waits for the close.
    EXPECT_EQ(bannerRequests, 0);
    EXPECT_EQ(Held(), 1u);
    handle->Close();
    EXPECT_EQ(bannerRequests, 1);
    // The request also reached ShowBannersCommand, which called Show because banners are active
    // and ads were not bought.
    EXPECT_EQ(banners->shows, 1);
    EXPECT_EQ(Held(), 0u);
}

TEST_F(AdCommandsTest, AFailedSessionStartAsksForBannersAtOnce) {
    Parameter("SessionStartTimeOut", "float", "3.5");
    Start();
    Raise<VexaSessionStartSignal>();
    auto handle = locations->handles.at(0);
    EXPECT_EQ(handle->timeouts, std::vector<float>{3.5f});
    // Failure ends the wait, so banners are requested without any call to Close.
    handle->Answer(false);
    EXPECT_EQ(bannerRequests, 1);
    EXPECT_EQ(Held(), 0u);
}

TEST_F(AdCommandsTest, TheSessionStartIsSkippedWithoutBannersByNoAdsFirstLaunchAndEditor) {
    struct Case {
        const char* name;
        bool noAds;
        const char* disableOnNoAds;  // nullptr: the default
        const char* onFirstSession;
        int launches;               // 0: never written
        engine::RuntimePlatform platform;
        bool shown;
    };
    // A launch count that was never written behaves like a first launch: with the first-session
    // parameter false, counts 0 and 1 skip the ad and 2 shows it. Without that parameter a first
    // launch shows it, and bought ads suppress it unless the disabling parameter is false.
    const Case cases[] = {
        {"no ads", true, nullptr, nullptr, 5, engine::RuntimePlatform::Android, false},
        {"no ads, not disabled", true, "false", nullptr, 5, engine::RuntimePlatform::Android, true},
        {"first launch, not on first", false, nullptr, "false", 1, engine::RuntimePlatform::Android, false},
        {"never launched, not on first", false, nullptr, "false", 0, engine::RuntimePlatform::Android, false},
        {"first launch, default", false, nullptr, nullptr, 1, engine::RuntimePlatform::Android, true},
        {"second launch, not on first", false, nullptr, "false", 2, engine::RuntimePlatform::Android, true},
        {"editor", false, nullptr, nullptr, 5, engine::RuntimePlatform::EditorLinux, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parameters and preferences outlive a row, so both are cleared; otherwise a "false" from
        // one row would still apply in a later row that means to use the default.
        Sql(Local(), "DELETE FROM general_parameter_config");
        if (c.disableOnNoAds) Parameter("DisableSessionStartOnNoAds", "bool", c.disableOnNoAds);
        if (c.onFirstSession) Parameter("ShowSessionStartOnFirstSession", "bool", c.onFirstSession);
        engine::PlayerPrefs::ResetForTests();
        if (c.launches > 0) engine::PlayerPrefs::SetInt(ShowSessionStartCommand::TimesLaunchedKey, c.launches);
        engine::Application::SetPlatform(c.platform);
        locations = std::make_shared<ScriptedLocations>();
        noAds = c.noAds;
        Start();
        Raise<VexaSessionStartSignal>();
        ASSERT_EQ(locations->handles.size(), c.shown ? 1u : 0u);
        // A failed answer is the shortest way to end a shown ad, and it brings the one banner
        // request expected below. A skipped row asks for none.
        if (c.shown) locations->handles[0]->Answer(false);
        EXPECT_EQ(bannerRequests, c.shown ? 1 : 0);
        EXPECT_EQ(Held(), 0u);
    }
}

TEST_F(AdCommandsTest, TheAppShelfHidesShowingBannersAndAsksForThemAgainWhenItCloses) {
    for (bool showing : {true, false}) {
        SCOPED_TRACE(showing);
        locations = std::make_shared<ScriptedLocations>();
        banners = std::make_shared<RecordingBanners>();
        banners->showing = showing;
        noAds = true;  // the shelf is not an ad the player paid to remove
        Start();
        Raise<RequestAppShelfSignal>();
        // The shelf checks that its location is ready before it gets a handle.
        EXPECT_EQ(locations->asked, std::vector<std::string>{"moreApps"});
        auto handle = locations->handles.at(0);
        EXPECT_EQ(handle->timeouts, std::vector<float>{-1.0f});
        handle->Answer(true);
        EXPECT_EQ(banners->hides, showing ? 1 : 0);
        EXPECT_EQ(Held(), 1u);
        handle->Close();
        // Requests are counted here rather than shows: with noAds true, ShowBannersCommand does
        // not call Show even when it is asked.
        EXPECT_EQ(bannerRequests, showing ? 1 : 0);
        EXPECT_EQ(Held(), 0u);
    }
}

TEST_F(AdCommandsTest, AnAppShelfNotReadyOrFailingEndsWithoutTouchingBanners) {
    // First request: the location is not ready, so no handle is made and the command ends.
    locations->ready = false;
    Start();
    Raise<RequestAppShelfSignal>();
    EXPECT_TRUE(locations->handles.empty());
    // The context already holds this same object, so the second request sees the change without
    // another Start, and its handle is the first in the list.
    locations->ready = true;
    // With banners showing, a successful shelf would hide them, so zero hides below proves that
    // the failure left them alone.
    banners->showing = true;
    Raise<RequestAppShelfSignal>();
    locations->handles.at(0)->Answer(false);
    EXPECT_EQ(banners->hides, 0);
    EXPECT_EQ(bannerRequests, 0);
    EXPECT_EQ(Held(), 0u);
}

TEST_F(AdCommandsTest, BannersAreAskedForOnlyWhenActiveAndAdsNotBought) {
    struct Case {
        bool active, noAds;
        int shows;
    };
    // The first row meets both conditions and each other row breaks one, so neither condition can
    // hide behind the other.
    for (const Case& c : {Case{true, false, 1}, Case{false, false, 0}, Case{true, true, 0}}) {
        SCOPED_TRACE(std::to_string(c.active) + std::to_string(c.noAds));
        banners = std::make_shared<RecordingBanners>();
        banners->active = c.active;
        noAds = c.noAds;
        Start();
        Raise<RequestBannersSignal>();
        EXPECT_EQ(banners->shows, c.shows);
    }
}

}  // namespace
}  // namespace Zintar::testing

namespace Zintar::testing {
namespace {

// Runs the command directly with its fields filled by hand, so no context or Start is needed.
TEST_F(AdCommandsTest, TheMainContextsResultHandlerGrantsOnlyAWatchedCurrencyReward) {
    auto currencies = std::make_shared<CurrencyStateModel>(db, statesSignal);
    currencies->Init();
    auto handle = [&](bool watched, std::shared_ptr<GameElementData> reward) {
        RewardedAdResultHandlerCommand command;
        command.rewardedAdWatched = watched;
        command.reward = std::move(reward);
        command.currencyStateModel = currencies;
        command.Execute();
    };
    // The starting balance comes from the database, so the checks are relative to it. From 100,
    // for example, the three refused calls leave 100 and the last one makes 140.
    const int before = currencies->GetCurrencyAmount("SOFT");
    // Each of these three calls breaks one condition: the ad was not watched, the reward is not a
    // currency, or there is no reward at all.
    handle(false, std::make_shared<GameElementData>(GameElementType::Currency, "SOFT", 40));
    handle(true, std::make_shared<GameElementData>(GameElementType::State, "SOFT", 40));
    handle(true, nullptr);
    EXPECT_EQ(currencies->GetCurrencyAmount("SOFT"), before);
    handle(true, std::make_shared<GameElementData>(GameElementType::Currency, "SOFT", 40));
    EXPECT_EQ(currencies->GetCurrencyAmount("SOFT"), before + 40);
}

}  // namespace
}  // namespace Zintar::testing

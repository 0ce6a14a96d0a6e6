// The SDK's social service against the games service stand-in and a real
// loopback probe (the local game server's "ping"): the remembered cancel,
// the probe gate, the screens asked for while signed out, and the dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../VexaTesting.h"
#include "StepUntil.h"
#include "TempDir.h"
#include "game-server/server/GameServer.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/native/JavaBridge.h"
#include "platform/native/NativeSdkDriver.h"
#include "platform/social/GamesService.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"
#include "vexa/core/VexaUtils.h"
#include "vexa/social/VexaSocialService.h"

namespace Zintar::Plugins::Vexa::testing {
namespace {

using zintar::gameserver::Endpoint;
using zintar::gameserver::GameServer;

// Fixture that drives the social service frame by frame. A started GameServer answers the probe
// over loopback, while sign-ins, screens and scores go to the shared GamesService singleton. Tests
// call Make themselves, so preferences, scripts or the platform can be set up before the service
// is built.
class VexaSocialServiceTest : public VexaTest {
protected:
    void SetUp() override {
        VexaTest::SetUp();
        zintar::gameserver::GameServerOptions options;
        options.databasePath = (serverDir.path() / "s.db").string();
        options.journalBytes = 16 << 20;  // the test reads the journal
        server = std::make_unique<GameServer>(options);
        server->Start();
        // The path is appended with no separator, so this relies on the base URL ending in a
        // slash.
        UseProbe(server->BaseUrl() + "ping");
        hub = VexaEventSystem::Instance();
        hub->onSocialAuthenticate.Add([this](bool ok) { heard.push_back(ok); });
    }
    void TearDown() override {
        // The service goes first, so it never outlives the server its probes are sent to.
        service.reset();
        server.reset();
    }
    void UseProbe(const std::string& url) {
        // The URL is spliced into the JSON without escaping, so it must hold no quote or
        // backslash. An empty one gives {"social":{"reachabilityUrl":""}}, which the service
        // treats as no probe configured.
        VexaMgr::Instance().LocalConfig(
            std::make_shared<VexaLocalConfig>(R"({"social":{"reachabilityUrl":")" + url + R"("}})"));
    }
    // The new service is built before the assignment destroys the old one, so a test that imitates
    // a restart must reset the pointer first or the two overlap.
    void Make() { service = std::make_unique<VexaSocialService>(VexaMgr::Instance()); }
    // Frames until the probe has answered and the sign-in's result is in.
    void Settle() {
        // The condition is never true, so the frame budget alone ends this step: three frames of
        // 0.02 s.
        zintar::testing::StepUntil([&] { return false; }, {.frames = 3, .dt = 0.02f, .realSeconds = 0});
        // The probe travels over a real socket, so this wait is bounded by wall-clock time instead
        // of frames. An empty pending list alone would pass before the probe had answered, hence
        // the attempt count must also exceed the last one seen.
        zintar::testing::StepUntil(
            [&] { return games().SignInAttempts() > signInsSeen && games().Pending() == 0; },
            {.frames = 0, .dt = 0.02f, .realSeconds = 10});
        zintar::testing::StepUntil([&] { return false; }, {.frames = 2, .dt = 0.02f, .realSeconds = 0});
        // Remembered so that the next call waits for a fresh attempt: after one sign-in, a second
        // Settle needs the count to reach 2.
        signInsSeen = games().SignInAttempts();
    }
    std::size_t Probes() const {
        std::size_t n = 0;
        // The comparison adds 1 for a probe entry and 0 for other endpoints.
        for (const auto& entry : server->Journal()) n += entry.endpoint == Endpoint::Probe;
        return n;
    }
    static social::GamesService& games() { return social::GamesService::Instance(); }
    // The key's presence is what counts here, not its value; a stored 0 would also read as
    // cancelled.
    static bool Cancelled() { return engine::PlayerPrefs::HasKey(VexaSocialService::GooglePlayAuthWasCancelled); }

    // Declared before the server and so destroyed after it, because the server's database file
    // lives in this directory.
    zintar::testing::TempDir serverDir{"zintar-social-probe"};
    std::unique_ptr<GameServer> server;
    VexaEventSystem* hub = nullptr;
    std::unique_ptr<VexaSocialService> service;
    std::vector<bool> heard;
    int signInsSeen = 0;
};

TEST_F(VexaSocialServiceTest, ARefusedFirstSignInIsRememberedAndTheNextStartDoesNotProbe) {
    Make();
    EXPECT_TRUE(games().Initialized());
    EXPECT_TRUE(games().Activated());
    // Scripted before Init, so the attempt that follows the probe already meets the refusal.
    games().ScriptSignIn(false);
    service->Init();
    Settle();
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    EXPECT_TRUE(Cancelled());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(VexaSocialService::GooglePlayAuthWasCancelled), 1);
    // Fatal on failure, because the next check reads the journal's last entry and needs one to
    // exist.
    ASSERT_EQ(Probes(), 1u);
    EXPECT_EQ(server->Journal().back().query, "bundleId=" + VexaUtils::BundleIdentifier().value_or(""));

    // The next start: the preference stays, no probe, no sign-in, nothing heard.
    service.reset();
    Make();
    service->Init();
    // Settle would sit out its ten seconds here, since no new attempt is expected. A fixed run of
    // ten frames gives an unwanted probe or sign-in the chance to show up.
    zintar::testing::StepUntil([&] { return false; }, {.frames = 10, .dt = 0.02f, .realSeconds = 0});
    EXPECT_TRUE(log.Contains("Will not attempt to authenticate since the user previously cancelled"));
    EXPECT_EQ(Probes(), 1u);
    EXPECT_EQ(games().SignInAttempts(), 1);
    EXPECT_EQ(heard.size(), 1u);
}

// The runner's probe (its local game server's) stands in for a configuration that names none.
TEST_F(VexaSocialServiceTest, TheRunnersProbeUrlServesWhenTheConfigurationNamesNone) {
    // Replaces the address SetUp configured, leaving the static URL as the only possible source.
    UseProbe("");
    Make();
    service->Init();
    zintar::testing::StepUntil([&] { return false; }, {.frames = 5, .dt = 0.02f, .realSeconds = 0});
    EXPECT_TRUE(log.Contains("no reachability URL is configured"));
    EXPECT_EQ(Probes(), 0u);

    VexaSocialService::SetReachabilityUrl(server->BaseUrl() + "ping");
    service->Authenticate(true);
    Settle();
    // The URL is static and outlives this service, so it is cleared to keep it from reaching later
    // tests.
    VexaSocialService::SetReachabilityUrl("");
    EXPECT_EQ(Probes(), 1u);
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    EXPECT_TRUE(service->IsAuthenticated());
}

TEST_F(VexaSocialServiceTest, ALeaderboardAskedForSignedOutSignsInDespiteTheCancelAndOpensOnlyOnSuccess) {
    // Stored before the service exists, as if left by an earlier run; the successful sign-in below
    // removes it.
    engine::PlayerPrefs::SetInt(VexaSocialService::GooglePlayAuthWasCancelled, 1);
    Make();
    service->ShowLeaderboard();
    EXPECT_TRUE(log.Contains("ZRUSocial::ShowLeaderboard not Authenticated"));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "Not connected to Google Play"));
    Settle();
    EXPECT_FALSE(Cancelled());
    EXPECT_EQ(games().ScreensShown(), (std::vector<social::Screen>{social::Screen::Leaderboards}));
    EXPECT_FALSE(service->ShouldShowLeaderboards());

    // Signed out again, asked again, refused: no screen, the flag is cleared, the cancel stored.
    service->SignOut();
    EXPECT_TRUE(Cancelled());
    games().ScriptSignIn(false);
    service->ShowAchievements();
    Settle();
    // Still the one leaderboard screen from the first half; the refused sign-in added none.
    EXPECT_EQ(games().ScreensShown().size(), 1u);
    EXPECT_FALSE(service->ShouldShowAchievements());
    EXPECT_TRUE(Cancelled());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(VexaSocialServiceTest, AProbeAnsweredWithAnErrorEndsTheAttemptSilently) {
    zintar::gameserver::Fault fault;
    fault.status = 503;
    server->SetFault(Endpoint::Probe, fault);
    Make();
    service->Init();
    // Waits on the journal because no sign-in follows a failed probe, which is what Settle would
    // wait for.
    zintar::testing::StepUntil([&] { return Probes() == 1; }, {.frames = 0, .dt = 0.02f, .realSeconds = 10});
    zintar::testing::StepUntil([&] { return false; }, {.frames = 10, .dt = 0.02f, .realSeconds = 0});
    EXPECT_EQ(games().SignInAttempts(), 0);
    EXPECT_TRUE(heard.empty());
    // A failed probe is not a refusal by the player, so it must not block later automatic
    // sign-ins.
    EXPECT_FALSE(Cancelled());

    // Without a configured probe nothing is fetched either.
    UseProbe("");
    service->Authenticate();
    zintar::testing::StepUntil([&] { return false; }, {.frames = 5, .dt = 0.02f, .realSeconds = 0});
    EXPECT_EQ(games().SignInAttempts(), 0);
    EXPECT_EQ(Probes(), 1u);
}

TEST_F(VexaSocialServiceTest, SignedOutNothingIsReportedAndSignedInTheScoreKeepsItsSixtyFourBits) {
    Make();
    EXPECT_FALSE(service->ReportProgress("ach", 50));
    service->SetPlayerScore("board", 5);
    EXPECT_TRUE(games().Progress().empty());
    EXPECT_TRUE(games().Scores().empty());
    games().SetSignedIn(true);
    EXPECT_TRUE(service->ReportProgress("ach", 33.3));
    // 8589934592 is 2 to the power 33; its low 32 bits are all zero, so a cut to 32 bits would
    // report 0.
    service->SetPlayerScore("board", 8589934592LL);
    zintar::testing::StepUntil([&] { return false; }, {.frames = 2, .dt = 0.02f, .realSeconds = 0});
    ASSERT_EQ(games().Progress().size(), 1u);
    // Compared at float precision, so a progress value narrowed on its way still matches.
    EXPECT_FLOAT_EQ(static_cast<float>(games().Progress()[0].progress), 33.3f);
    ASSERT_EQ(games().Scores().size(), 1u);
    EXPECT_EQ(games().Scores()[0].score, 8589934592LL);
    EXPECT_TRUE(log.Contains("SocialService::OnReportScore success:True"));
    EXPECT_EQ(service->SocialId(), social::GamesService::EditorPlayerId);
}

TEST_F(VexaSocialServiceTest, ThePlayersSignOutAndANotAuthorizedScreenStopTheAutomaticSignIn) {
    Make();
    service->Init();
    Settle();
    ASSERT_TRUE(games().IsAuthenticated());
    EXPECT_FALSE(Cancelled());
    games().PlayerSignsOut();
    EXPECT_TRUE(log.Contains("Social Service - OnGoogleSignOut"));
    EXPECT_TRUE(Cancelled());

    // The sign-out above stored the key. Removing it makes the last check prove that the
    // NotAuthorized status stores it too.
    engine::PlayerPrefs::DeleteKey(VexaSocialService::GooglePlayAuthWasCancelled);
    games().SetSignedIn(true);
    games().ScriptUiStatus(social::UIStatus::NotAuthorized);
    service->ShowAchievements();
    zintar::testing::StepUntil([&] { return false; }, {.frames = 2, .dt = 0.02f, .realSeconds = 0});
    EXPECT_TRUE(log.Contains("ShowUIDelegateHandle - NotAuthorized"));
    EXPECT_TRUE(Cancelled());
}

TEST_F(VexaSocialServiceTest, OnAndroidTheDialogIsTheJavaFragmentAndAMissingClassIsOnlyLogged) {
    AsPlatform(engine::RuntimePlatform::Android);
    native::NativeSdkDriver driver;
    auto& vm = native::JavaRuntime::Instance();
    auto fragmentManager = vm.Make("android.app.FragmentManager");
    vm.Answer("android.app.Activity", "getFragmentManager", fragmentManager);
    VexaSocialService::ShowUnAuthenticatedError();
    const auto shows = vm.CallsTo("show");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].className, VexaSocialService::DialogClass);
    // Android's DialogFragment.show takes the fragment manager first and the tag second.
    EXPECT_EQ(shows[0].args[1].AsString(), "vexaEngineDialog");
    const auto messages = vm.CallsTo("setMessage");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].args[0].AsString(), "Not connected to Google Play");
    EXPECT_EQ(vm.CallsTo("setTitle")[0].args[0].AsString(), "");

    vm.MissingClass(VexaSocialService::DialogClass);
    VexaSocialService::ShowUnAuthenticatedError();
    EXPECT_TRUE(log.Contains("Social::ShowUnAuthenticatedError:could not initiate dialogObject."));
    // Calls accumulate over the test, so a count still at 1 means the second attempt showed
    // nothing.
    EXPECT_EQ(vm.CallsTo("show").size(), 1u);
}

}  // namespace
}  // namespace Zintar::Plugins::Vexa::testing

// The platform games service over the SDK's social service and the games
// service stand-in: hub results reach the listeners of the moment, the first
// sign-in result becomes the signal once, the authenticate command links the
// account, and the screen buttons' press steps (offline, signed in, not).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../data/models/ModelFixture.h"
#include "../../presentation/sound/SoundTestSupport.h"
#include "contracts/presentation/IGeneralDialogService.h"
#include "contracts/social/NullSocialProvider.h"
#include "core/tasks/RoutineFactory.h"
#include "foundation/logging/CoreLogger.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/social/GamesService.h"
#include "presentation/sound/SoundMapping.h"
#include "social/games/GamesButtonViews.h"
#include "social/games/GamesCommands.h"
#include "social/games/SocialService.h"
#include "social/games/SocialServiceEvents.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"
#include "vexa/social/VexaSocialService.h"

namespace Zintar::testing {
namespace {

using Plugins::Vexa::VexaEventSystem;
using Plugins::Vexa::VexaMgr;
using Plugins::Vexa::VexaSocialService;

// Takes the place of the dialog service and keeps what was shown as one "title|message" string per
// dialog. A dialog with an empty title therefore starts with the bar, as in "|No internet
// Connection".
class RecordingDialog final : public IGeneralDialogService {
public:
    std::vector<std::string> messages;
    std::shared_ptr<ITask> GetInitializer(IServiceResolver&) override { return nullptr; }
    // The three flags are ignored and no handle is returned, so the code that opens a dialog in
    // these tests has to manage with a null one.
    std::shared_ptr<IModalHandle> Show(const GeneralDialogData& data, bool, bool, bool) override {
        messages.push_back(data.title + "|" + data.message);
        return nullptr;
    }
};

// Wires the chain under test: a result raised on the hub passes through the SDK's social service
// into SocialService, and from there to the listeners. Tests play the platform's answer by calling
// the hub directly.
class SocialGamesTest : public zintar::testing::ModelTest {
protected:
    // The SDK service has to exist before SocialService::SetUp is given it. Both are new for each
    // test, while the hub and the manager are reached through Instance().
    void SetUp() override {
        ModelTest::SetUp();
        hub = VexaEventSystem::Instance();
        sdkSocial = std::make_shared<VexaSocialService>(VexaMgr::Instance());
        service = std::make_shared<SocialService>();
        service->SetUp(sdkSocial);
    }
    void TearDown() override {
        service.reset();
        ModelTest::TearDown();
    }
    // Builds the events object by hand instead of through injection, so both fields must be set
    // before PostConstruct runs. With a player signed in already, PostConstruct raises the signal
    // before it returns; a test that wants to hear it must add its listener to `authenticated`
    // before calling this. The caller holds the result for as long as later hub results should be
    // turned into signals.
    std::shared_ptr<SocialServiceEvents> Events() {
        auto events = std::make_shared<SocialServiceEvents>();
        events->socialService = service;
        events->socialServiceAuthenticateSignal = authenticated;
        events->PostConstruct();
        return events;
    }

    VexaEventSystem* hub = nullptr;
    std::shared_ptr<VexaSocialService> sdkSocial;
    std::shared_ptr<SocialService> service;
    // Made together with the fixture, not in Events(), so that listeners can be attached before
    // the events object exists.
    std::shared_ptr<SocialServiceAuthenticateSignal> authenticated = std::make_shared<SocialServiceAuthenticateSignal>();
};

// Three results are raised: true before the subscription, false during it and true after the
// removal. Just the middle one may be heard, which shows that an earlier result is not replayed to
// a late listener and that the removed id stays silent.
TEST_F(SocialGamesTest, HubResultsReachTheListenersSubscribedAtThatTime) {
    std::vector<bool> heard;
    int signOuts = 0;
    hub->NotifyOnSocialAuthenticate(true);
    // The id is kept because removal goes by id; the lambda itself could not be compared.
    const auto id = service->AddOnAuthenticate([&](bool ok) { heard.push_back(ok); });
    service->AddOnSignOut([&] { ++signOuts; });
    hub->NotifyOnSocialAuthenticate(false);
    hub->CallSocialSignOutEvent();
    service->RemoveOnAuthenticate(id);
    hub->NotifyOnSocialAuthenticate(true);
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    EXPECT_EQ(signOuts, 1);
}

TEST_F(SocialGamesTest, OperationsArePassedOnUnchangedToTheSdkService) {
    // The sign-in state is set directly on the games service, so no authentication round is needed
    // before the operations.
    social::GamesService::Instance().SetSignedIn(true);
    service->ReportProgress("ach-1", 12.5);
    // 4294967296 is 2^32, one more than an unsigned 32-bit number can hold. Narrowed to 32 bits
    // anywhere on the way, the score would arrive as 0.
    service->SetPlayerScore("board", 4294967296LL);
    service->ShowAchievements();
    EXPECT_TRUE(service->IsAuthenticated());
    EXPECT_EQ(service->SocialId(), social::GamesService::EditorPlayerId);
    // Asserted rather than expected, because the next line indexes the first entry.
    ASSERT_EQ(social::GamesService::Instance().Progress().size(), 1u);
    EXPECT_EQ(social::GamesService::Instance().Progress()[0].achievementId, "ach-1");
    EXPECT_EQ(social::GamesService::Instance().Scores()[0].score, 4294967296LL);
    EXPECT_EQ(social::GamesService::Instance().ScreensShown(), (std::vector<social::Screen>{social::Screen::Achievements}));
    service->SignOut();
    EXPECT_FALSE(service->IsAuthenticated());
}

TEST_F(SocialGamesTest, SignedInAlreadyTheSignalIsRaisedDuringSetUpAndTheAccountLinkedAsPlayServicesOnAndroid) {
    // The platform decides under which network the id is linked. Android gives
    // SocialNetwork::PlayServices, which is the key the id is read back with at the end.
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    social::GamesService::Instance().SetSignedIn(true);
    // A social state that holds the id already: the link ends at once, without a server.
    auto social = std::make_shared<SocialStateModel>(db, statesSignal);
    social->Init();
    ASSERT_TRUE(social->SetGooglePlayId(social::GamesService::EditorPlayerId));
    auto sync = std::make_shared<SocialSync>();
    sync->socialStateModel = social;
    sync->gameDB = db;
    // An aliasing pointer with an empty owner: it points at the factory singleton but has no share
    // in its lifetime, so releasing the sync never tries to delete the singleton.
    sync->routineFactory =
        std::shared_ptr<IRoutineFactory>(std::shared_ptr<IRoutineFactory>(), &RoutineFactory::Instance());
    sync->socialSyncCompletedSignal = std::make_shared<SocialSyncCompletedSignal>();
    sync->verificationCompleteSignal = std::make_shared<SocialNetworkServerVerificationCompleteSignal>();
    // Called once the models, the factory and both signals are in place, and before the command
    // can ask for a link.
    sync->Init();
    int linked = 0, verified = 0;
    sync->socialSyncCompletedSignal->AddListener([&] { ++linked; });
    sync->verificationCompleteSignal->AddListener([&](SocialNetwork) { ++verified; });

    std::vector<std::pair<bool, std::string>> raised;
    // Does by hand what a signal-to-command binding would do: the two signal arguments become the
    // command's fields, then it executes. It must be attached before Events(), since the signal is
    // raised inside that call.
    authenticated->AddListener([&](bool ok, const std::string& id) {
        raised.emplace_back(ok, id);
        SocialServiceAuthenticateCommand command;
        command.success = ok;
        command.socialId = id;
        command.socialService = service;
        command.socialSync = sync;
        command.Execute();
    });
    auto events = Events();
    // Checked before the engine has stepped, which proves that the signal came during
    // PostConstruct and not on a later frame.
    EXPECT_EQ(raised, (std::vector<std::pair<bool, std::string>>{{true, social::GamesService::EditorPlayerId}}));
    // One engine step is run before the outcome of the link is read, because the sync works with
    // the routine factory it was given.
    engine::Engine::Instance().Tick(0.02f);
    EXPECT_EQ(sync->NetworkUserId(SocialNetwork::PlayServices), social::GamesService::EditorPlayerId);
    EXPECT_EQ(linked, 1);
    EXPECT_EQ(verified, 0);  // not user-started
}

// Nobody is signed in, so building the events raises nothing. The hub then reports false and true;
// the false uses up the single signal and the later true is dropped, leaving {false}.
TEST_F(SocialGamesTest, OnlyTheFirstSignInResultBecomesTheSignalAndAFailureLinksNothing) {
    std::vector<bool> raised;
    authenticated->AddListener([&](bool ok, const std::string&) { raised.push_back(ok); });
    auto events = Events();
    EXPECT_TRUE(raised.empty());
    hub->NotifyOnSocialAuthenticate(false);
    hub->NotifyOnSocialAuthenticate(true);
    EXPECT_EQ(raised, (std::vector<bool>{false}));

    // No success flag, id or sync is set here. There is no expectation after Execute: the test
    // passes by the call returning, which it could not do if it used the null socialSync.
    SocialServiceAuthenticateCommand command;
    command.socialService = service;
    command.Execute();  // signed out: no social sync needed, nothing linked
}

// Adds what a button press touches besides the games service: the click sound, the connection
// check and the dialog that the check opens when offline.
class GamesButtonTest : public SocialGamesTest {
protected:
    // The clip and the sound mapping are registered before any button is made, because Button()
    // hands each view a started sound manager. The recording dialog goes into the connection
    // check, since it is the check that shows the no-connection message.
    void SetUp() override {
        SocialGamesTest::SetUp();
        sound.SetUp();
        SoundTest::AddClip("general_button", 0.5f);
        SoundMappingResources::Add("SoundMapping", std::make_shared<SoundMapping>());
        network->genericDialog = dialog;
    }
    // The engine is reset first: the views live in its scene and hold the sound manager and the
    // social service that the next two calls take down.
    void TearDown() override {
        engine::Engine::ResetForTests();
        sound.TearDown();
        SocialGamesTest::TearDown();
    }
    template <class View>
    View* Button() {
        // The scene object owns the view, so the raw pointer is good until the engine is reset.
        // The request signal differs per view type and is left to the test, which must assign it
        // before pressing.
        auto* view = engine::SceneObject::Create("Button")->AddComponent<View>();
        view->socialService = service;
        view->networkCheck = network;
        view->soundManager = sound.Started();
        return view;
    }
    // Counts over the whole test, not per button: presses of different views add up. A play in
    // another group than "Main" does not count.
    static std::size_t Clicks() {
        std::size_t clicks = 0;
        for (const auto& play : SoundTest::Plays())
            if (play.clip == "general_button" && play.group == "Main") ++clicks;
        return clicks;
    }
    // A gtest fixture cannot be created without a TestBody, so an empty one lets the sound fixture
    // be held as a member. The framework does not run SetUp and TearDown on a member, hence the
    // explicit calls above.
    struct Sounds final : SoundTest {
        void TestBody() override {}
    } sound;
    std::shared_ptr<RecordingDialog> dialog = std::make_shared<RecordingDialog>();
    std::shared_ptr<NetworkCheck> network = std::make_shared<NetworkCheck>();
};

// Fixes the order of a press: the log line and the click sound come first, then the connection
// check, which ends the press. Neither the signal nor a sign-in attempt may follow.
TEST_F(GamesButtonTest, OfflineTheLeaderboardButtonOnlyLogsClicksAndShowsTheNoConnectionDialog) {
    network->OnProbeResult(false);
    auto* view = Button<LeaderboardButtonView>();
    view->requestShowLeaderboardSignal = std::make_shared<RequestShowLeaderboardSignal>();
    int shown = 0;
    view->requestShowLeaderboardSignal->AddListener([&] { ++shown; });
    engine::LogCapture log;
    view->OnClick();
    EXPECT_TRUE(log.Contains("LeaderBoardButton.OnClick"));
    EXPECT_FALSE(log.Contains("PassedConnectionCheck"));
    EXPECT_EQ(Clicks(), 1u);
    EXPECT_EQ(dialog->messages, (std::vector<std::string>{"|No internet Connection"}));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(social::GamesService::Instance().SignInAttempts(), 0);
}

// Two views share one games service, so switching the sign-in state once affects both. Signed in,
// each press raises its own signal; signed out, the press turns into an authentication.
TEST_F(GamesButtonTest, SignedInAPressRaisesTheSignalAndSignedOutItStartsASignInInstead) {
    network->OnProbeResult(true);
    auto* leaderboard = Button<LeaderboardButtonView>();
    leaderboard->requestShowLeaderboardSignal = std::make_shared<RequestShowLeaderboardSignal>();
    auto* achievements = Button<AchievementsButtonView>();
    achievements->requestShowAchievementsSignal = std::make_shared<RequestShowAchievementsSignal>();
    int boards = 0, lists = 0;
    leaderboard->requestShowLeaderboardSignal->AddListener([&] { ++boards; });
    achievements->requestShowAchievementsSignal->AddListener([&] { ++lists; });

    social::GamesService::Instance().SetSignedIn(true);
    engine::LogCapture log;
    leaderboard->OnClick();
    achievements->OnClick();
    EXPECT_EQ(boards, 1);
    EXPECT_EQ(lists, 1);
    EXPECT_TRUE(log.Contains("PassedConnectionCheck"));
    EXPECT_TRUE(log.Contains("LeaderBoardButton.IsAuthenticated"));

    // Signed out (and without a probe configured the SDK's sign-in goes no further): no signal.
    social::GamesService::Instance().SetSignedIn(false);
    // Selects the Game Center wording of the dialog expected below, and is set before the press
    // that reads it.
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    achievements->OnClick();
    // Still 1 from the signed-in press: the signed-out one must not ask for the list.
    EXPECT_EQ(lists, 1);
    EXPECT_TRUE(log.Contains("SocialService::Authenticate: True"));
    // Stops the test here if no dialog came, since back() on an empty vector is undefined.
    ASSERT_FALSE(dialog->messages.empty());
    EXPECT_EQ(dialog->messages.back(), "Not connected to Game Center|Login to Game Center through device settings");
    // One press of the leaderboard button and two of the achievements button. The click sounds
    // even when the press ends in a sign-in instead of a signal.
    EXPECT_EQ(Clicks(), 3u);
}

// The provider's visible effect is its log, so the logger is enabled and lowered to Trace first;
// otherwise its settings could hold the messages back. The listener is accepted but not called,
// even after Authenticate.
TEST(NullSocialProvider, NeverSignsInAndLogsEachCall) {
    CoreLogger::ResetForTests();
    CoreLogger::Enabled = true;
    CoreLogger::SetThreshold(CoreLogger::Severity::Trace);
    engine::LogCapture log;
    NullSocialProvider null;
    int heard = 0;
    null.AddOnAuthenticate([&](bool) { ++heard; });
    null.Authenticate();
    null.SetPlayerScore("board", 7);
    null.ShowAchievements();
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(null.IsAuthenticated());
    EXPECT_TRUE(log.Contains("authenticate user called"));
    EXPECT_TRUE(log.Contains("reporting for leaderboard board: 7"));
    EXPECT_TRUE(log.Contains("Achievements showing"));
    // The logger's settings are static and would carry over into later tests. EXPECT checks do not
    // stop a test, so this line is reached even when one of them fails.
    CoreLogger::ResetForTests();
}

}  // namespace
}  // namespace Zintar::testing

// The social sync against the local game server on loopback: the four ways a
// link ends, the request's exact path, method, body and escaping, the test
// ids, a failed link, the friends' scores cool-down and the relationships
// refresh. Each side on its own SQLite file.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../data/db/GameDbFixture.h"
#include "StepUntil.h"
#include "TempDir.h"
#include "core/tasks/RoutineFactory.h"
#include "game-server/server/GameServer.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "server/preferences/ZRPreferences.h"
#include "server/reachability/NetworkCheck.h"
#include "server/sync/ModelSyncService.h"
#include "server/time/ServerTime.h"
#include "platform/social/FacebookSdk.h"
#include "social/facebook/FacebookCommands.h"
#include "social/facebook/FacebookService.h"
#include "social/sync/SocialSync.h"
#include "vexa/config/WelkSettingsData.h"

namespace Zintar::testing {
namespace {

using nlohmann::json;
using zintar::gameserver::Endpoint;
using zintar::gameserver::Fault;
using zintar::gameserver::GameServer;
using zintar::gameserver::JournalEntry;
using State = ModelSyncService::SyncLoopState;

// Sets up a server, a model sync and the social models, and records what the signals report in
// counters and lists. The service under test is not made here: each test calls MakeService once
// its player and configuration are ready. A usual test switches to a player, makes the service,
// links an account, then compares the server's journal with the local state.
class SocialSyncTest : public zintar::testing::GameDbTest {
protected:
    void SetUp() override {
        GameDbTest::SetUp();
        zintar::gameserver::GameServerOptions options;
        options.databasePath = (serverDir.path() / "players.db").string();
        // 16 << 20 is 16,777,216 bytes, room for the requests that the tests look up afterwards.
        options.journalBytes = 16 << 20;  // the test reads the journal
        server = std::make_unique<GameServer>(options);
        server->Start();
        // Needs the started server for its BaseUrl, and comes before the model sync is made, so
        // the connection settings are in place by then.
        Configure(json::object());
        NetworkCheck::SetNetworkCheckUrl(server->BaseUrl() + "version");
        db = std::shared_ptr<GameDB>(Start());

        sync = std::make_shared<ModelSyncService>();
        sync->modelSyncStartSignal = std::make_shared<ModelSyncStartSignal>();
        // The sync, the models and later the service share this signal and sharedSignal, so a row
        // announced by one is heard by the others.
        sync->syncStatesSignal = statesSignal;
        sync->syncConfigsSignal = std::make_shared<SyncConfigsSignal>();
        sync->syncSharedStateSignal = sharedSignal;
        sync->modelSyncCompletedSignal = std::make_shared<ModelSyncCompletedSignal>();
        sync->connectionDisconnectedSignal = std::make_shared<ConnectionDisconnectedSignal>();
        sync->gameDB_ = db;
        sync->serverTime_ = std::make_shared<ServerTime>();
        sync->routineFactory = Routines();
        sync->syncType = ModelSyncService::SyncType::OnDemand;
        sync->Init();

        social = std::make_shared<SocialStateModel>(db, statesSignal);
        social->Init();
        scores = std::make_shared<RelationshipScoreStateModel>(db, sharedSignal);
        scores->Init();
        // The listeners hang on the fixture's signals, not on the service, so the counts run on
        // when a test makes a second service.
        completed->AddListener([this] { ++completions; });
        verified->AddListener([this](SocialNetwork n) { verifiedNetworks.push_back(n); });
        statesSignal->AddListener([this](const std::vector<std::string>& names) {
            for (const auto& n : names) statesSynced.push_back(n);
        });
        scoresUpdated->AddListener([this](const std::set<std::string>& ids) { scoreUpdates.push_back(ids); });
    }
    // The service goes first because it holds the sync and the database, then the sync, and only
    // then is the database closed. The settings singleton is reset as well, since some tests
    // switch its score cool-down off.
    void TearDown() override {
        service.reset();
        sync.reset();
        if (db) db->Terminate();
        server.reset();
        ModelSyncService::ResetForTests();
        NetworkCheck::ResetForTests();
        WelkSettingsData::ResetForTests();
        GameDbTest::TearDown();
    }
    static std::shared_ptr<IRoutineFactory> Routines() {
        // An empty owner with the singleton's address: the pointer can be shared freely and never
        // deletes the factory.
        return std::shared_ptr<IRoutineFactory>(std::shared_ptr<IRoutineFactory>(), &RoutineFactory::Instance());
    }
    // Lays the given keys over the base connection section; a key of the same name wins. Each call
    // installs a whole new source, so keys from an earlier call are gone. For example,
    // {"fakeGameCenterId": "555"} gives the three base keys plus that one.
    void Configure(const json& keys) {
        json connection{{"server", server->BaseUrl()}, {"requestTimeout", 5}, {"syncLoopLength", 2}};
        connection.update(keys);
        ConfigurationSource::Install(
            std::make_shared<zintar::testing::FixedConfigurationSource>(json{{"connection", connection}}));
    }
    // The social sync as the main context makes it (after the configuration is in place).
    void MakeService() {
        // A second call replaces the previous service, which the test-id cases use to start from a
        // new configuration. The collaborators are assigned before Init, which runs last.
        service = std::make_shared<SocialSync>();
        service->modelSyncService = sync;
        service->socialStateModel = social;
        service->relationshipScoreStateModel = scores;
        service->gameDB = db;
        service->routineFactory = Routines();
        service->socialSyncStartedSignal = std::make_shared<SocialSyncStartedSignal>();
        service->socialSyncCompletedSignal = completed;
        service->verificationCompleteSignal = verified;
        service->syncStatesSignal = statesSignal;
        service->syncSharedStateSignal = sharedSignal;
        service->relationshipsScoresUpdateSignal = scoresUpdated;
        service->Init();
    }
    // Steps frames until the condition holds, with a limit of 30 real seconds. A timeout fails the
    // test but returns only from this helper, so the lines after the call still run.
    void Steps(const std::function<bool()>& done) {
        ASSERT_TRUE(zintar::testing::StepUntil(done, {.frames = 0, .dt = 0.1f, .realSeconds = 30}));
    }
    // Signs in as the given player and waits for the flow to end. With "0" the server gives out a
    // new player, whose id PlayerId can read afterwards.
    void Switch(const std::string& id) {
        sync->SwitchUserAndRestartFlow(id);
        Steps([&] { return !sync->FlowRunning(); });
        ASSERT_EQ(sync->State(), State::Connected);
    }
    // Runs frames until the social handler has nothing pending.
    void Settle() {
        // The condition is never true, so this simply runs two frames. They let a call that has
        // just been made reach the handler; without them the pending count could still be 0 before
        // the request exists. The two frames at the end give the answer's follow-up work time to
        // run.
        zintar::testing::StepUntil([&] { return false; }, {.frames = 2, .dt = 0.1f, .realSeconds = 0});
        Steps([&] { return service->Handler().PendingRequests() == 0; });
        zintar::testing::StepUntil([&] { return false; }, {.frames = 2, .dt = 0.1f, .realSeconds = 0});
    }
    // Returns copies in journal order, so index 0 is the first request to that endpoint since the
    // journal was last cleared.
    std::vector<JournalEntry> Of(Endpoint endpoint) const {
        std::vector<JournalEntry> found;
        for (const auto& entry : server->Journal())
            if (entry.endpoint == endpoint) found.push_back(entry);
        return found;
    }
    // Read from the preferences at the moment of the call, so a test that needs the id after a
    // switch has to keep it in a variable.
    static std::string PlayerId() { return ZRPreferences::GetValue("playerId", "0"); }
    // The values carry characters that a query must escape, such as spaces, &, @, :, / and ?. The
    // token is a distinctive text, so a search through the log entries can't miss it.
    static SocialConnectData Facebook(const std::string& id, bool byUser = true) {
        SocialConnectData data;
        data.network = SocialNetwork::Facebook;
        data.userId = id;
        data.userToken = "EAAG-secret-token";
        data.userName = "Ann & Bo";
        data.email = "ann@b.c";
        data.photoUrl = "https://x/p.png?s=1";
        data.initiatedByUser = byUser;
        return data;
    }
    // Returns when the answer has been handled. A model sync flow that the link has started may
    // still be running then, and the test waits for it separately.
    void Link(const SocialConnectData& data) {
        service->ConnectToNetwork(data);
        Settle();
    }

    zintar::testing::TempDir serverDir{"zintar-social-server"};
    std::unique_ptr<GameServer> server;
    std::shared_ptr<GameDB> db;
    std::shared_ptr<ModelSyncService> sync;
    std::shared_ptr<SyncStatesSignal> statesSignal = std::make_shared<SyncStatesSignal>();
    std::shared_ptr<SyncSharedStateSignal> sharedSignal = std::make_shared<SyncSharedStateSignal>();
    std::shared_ptr<SocialSyncCompletedSignal> completed = std::make_shared<SocialSyncCompletedSignal>();
    std::shared_ptr<SocialNetworkServerVerificationCompleteSignal> verified =
        std::make_shared<SocialNetworkServerVerificationCompleteSignal>();
    std::shared_ptr<RelationshipsScoresUpdateSignal> scoresUpdated = std::make_shared<RelationshipsScoresUpdateSignal>();
    std::shared_ptr<SocialStateModel> social;
    std::shared_ptr<RelationshipScoreStateModel> scores;
    std::shared_ptr<SocialSync> service;
    int completions = 0;
    std::vector<SocialNetwork> verifiedNetworks;
    std::vector<std::string> statesSynced;
    // One set per signal, so a test can tell a single announcement of two levels from two
    // announcements.
    std::vector<std::set<std::string>> scoreUpdates;
};

TEST_F(SocialSyncTest, AFirstLinkPostsTheEscapedQueryStoresTheIdAndAReLinkToAnotherAccountIsAGet) {
    Switch("0");
    // Taken after the switch, because the server's new id replaces "0" only during that flow.
    const std::string me = PlayerId();
    MakeService();
    engine::LogCapture log;
    Link(Facebook("fb-1"));

    auto links = Of(Endpoint::SocialLink);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].method, "POST");
    EXPECT_EQ(links[0].path, "/players/" + me + "/socialstate");
    // The whole text is compared, so the order of the parameters counts. "Ann & Bo" becomes
    // Ann+%26+Bo: a space turns into a plus sign, & into %26. The hex digits are lower case, as in
    // %3a for the colon, while the hyphen and the dot stay as they are.
    EXPECT_EQ(links[0].query,
              "type=Facebook&id=fb-1&socialToken=EAAG-secret-token&playerName=Ann+%26+Bo&playerEmail=ann%40b.c"
              "&playerImage=https%3a%2f%2fx%2fp.png%3fs%3d1");
    // No Facebook id was stored before, so this is a first link: a POST with this body. The second
    // link below finds fb-1 stored and goes out as a GET.
    EXPECT_EQ(links[0].body, "FirstTimeConnect");
    EXPECT_EQ(social->GetFacebookId(), "fb-1");
    // The new id is saved on the device and waits for the next upload; the link itself doesn't
    // mark the row as synced.
    EXPECT_EQ(StateSync("socialState"), static_cast<int>(SyncStatus::Outdated));
    EXPECT_EQ(completions, 1);
    // The link was started by the user, yet verification stays silent: that signal belongs to an
    // account found already linked.
    EXPECT_TRUE(verifiedNetworks.empty());
    EXPECT_EQ(service->LastReceivedPlayerId(), me);
    EXPECT_TRUE(log.Contains("firstTimeConnect= True previousUserId=[]"));
    // The token never reaches a log.
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.text.find("EAAG-secret-token"), std::string::npos);

    // Another account on the same network: a GET without a body.
    Link(Facebook("fb-2"));
    links = Of(Endpoint::SocialLink);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[1].method, "GET");
    EXPECT_EQ(links[1].body, "");
    EXPECT_EQ(social->GetFacebookId(), "fb-2");
    EXPECT_EQ(completions, 2);
    // The service's own record has to follow the re-link too, or a later link to fb-2 would be
    // compared with the old id.
    EXPECT_EQ(service->NetworkUserId(SocialNetwork::Facebook), "fb-2");
}

// The whole road of a Facebook login: the SDK's user, the profile read, the
// login command, the link at the server, the id in the social state.
TEST_F(SocialSyncTest, AFacebookLoginEndsWithTheAccountLinkedToThisPlayer) {
    Switch("0");
    const std::string me = PlayerId();
    MakeService();
    auto facebook = std::make_shared<FacebookService>();
    facebook->socialNetworkInitSignal = std::make_shared<SocialNetworkInitSignal>();
    facebook->loginCompletedSignal = std::make_shared<SocialNetworkLoginCompletedSignal>();
    facebook->userNameReadySignal = std::make_shared<SocialNetworkUserNameReadySignal>();
    facebook->userEmailReadySignal = std::make_shared<SocialNetworkUserEmailReadySignal>();
    facebook->photoSignal = std::make_shared<SocialNetworkPhotoSignal>();
    facebook->appRequestSignal = std::make_shared<SocialNetworkAppRequestSignal>();
    // Does the work of a command binding: each login result gets a fresh command, filled with the
    // same service, sync and state that the test checks.
    facebook->loginCompletedSignal->AddListener([&](bool loggedIn, const std::string& id) {
        SocialNetworkAuthenticateCommand command;
        command.isLoggedIn = loggedIn;
        command.userId = id;
        command.socialNetworkService = facebook;
        command.socialSync = service;
        command.socialStateModel = social;
        command.Execute();
    });
    social::SocialUser user = social::FacebookSdk::EditorUser();
    // A letter outside ASCII, so the query must escape its UTF-8 bytes: ë is C3 AB and arrives as
    // %c3%ab.
    user.name = "Zoë Ann";
    social::LoginScript script;
    script.user = user;
    // The script is kept in the SDK's singleton and must be there before Login asks for a user.
    social::FacebookSdk::Instance().ScriptLogin(script);
    facebook->Init();
    // Initialisation finishes some frames after Init, so Login waits for it.
    Steps([&] { return facebook->IsInitialized(); });
    facebook->Login();
    // Waits for the completion and not for an idle handler, because the profile is read before any
    // link request exists and the handler would look idle too early.
    Steps([&] { return completions == 1; });
    EXPECT_EQ(social->GetFacebookId(), user.id);
    EXPECT_FALSE(social->WaitingForSocialLogin());
    auto links = Of(Endpoint::SocialLink);
    // One login leads to exactly one link request.
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].path, "/players/" + me + "/socialstate");
    EXPECT_NE(links[0].query.find("&playerName=Zo%c3%ab+Ann&"), std::string::npos) << links[0].query;
    EXPECT_NE(links[0].query.find("&socialToken=" + user.token + "&"), std::string::npos);
    EXPECT_EQ(verifiedNetworks.size(), 0u);
}

TEST_F(SocialSyncTest, AnAccountAlreadyLinkedSendsNothingAndOnlyAUserStartedLinkIsVerified) {
    // Puts both ids in as a downloaded row. The dispatch on the next line makes the model read it,
    // so the service made later starts with both accounts linked.
    ASSERT_TRUE(db->SyncState("socialState", json{{"facebookId", "fb-1"}, {"googlePlayId", "g-1"}}.dump()));
    statesSignal->Dispatch({"socialState"});
    Switch("0");
    MakeService();
    EXPECT_EQ(service->NetworkUserId(SocialNetwork::PlayServices), "g-1");
    Link(Facebook("fb-1", true));
    // initiatedByUser is left at its default here. The result below shows that this doesn't count
    // as started by the user: both links complete, but only Facebook is verified.
    SocialConnectData games;
    games.network = SocialNetwork::PlayServices;
    games.userId = "g-1";
    Link(games);
    // The given ids equal the stored ones, so the answer is known on the device and no request is
    // sent.
    EXPECT_TRUE(Of(Endpoint::SocialLink).empty());
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(verifiedNetworks, (std::vector<SocialNetwork>{SocialNetwork::Facebook}));
}

TEST_F(SocialSyncTest, AServerAnswerOfPlayerZeroStoresNothingAndCompletes) {
    Switch("0");
    MakeService();
    // The fault has just a body, so the request reaches the journal as usual while the answer
    // names player "0". Such an answer completes the link but stores no id and announces no state.
    Fault zero;
    zero.body = R"({"playerId":"0","socialState":{}})";
    server->SetFault(Endpoint::SocialLink, zero);
    Link(Facebook("fb-9"));
    EXPECT_EQ(Of(Endpoint::SocialLink).size(), 1u);
    EXPECT_EQ(social->GetFacebookId(), "");
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(statesSynced.empty());
    EXPECT_EQ(service->LastReceivedPlayerId(), "0");
}

TEST_F(SocialSyncTest, AnAccountOfAnotherPlayerSwitchesToThatPlayerWithItsSocialStateAndNoCompletion) {
    // Player A links the account and uploads its social state.
    Switch("0");
    const std::string a = PlayerId();
    MakeService();
    Link(Facebook("fb-A"));
    // The name marks the state as A's: it has to come back later through the server's answer.
    ASSERT_TRUE(social->SetPlayerName("Ann"));
    // Without this upload the server would have no social state with the name to return when B
    // links the same account. Updated on the next check proves that it went through.
    sync->SyncData();
    Steps([&] { return !sync->FlowRunning(); });
    ASSERT_EQ(StateSync("socialState"), static_cast<int>(SyncStatus::Updated));

    // A new player B on this device links the same account.
    Switch("0");
    const std::string b = PlayerId();
    ASSERT_NE(a, b);
    // With fb-A still stored, the link below would count as already linked and send nothing, so
    // the switch to player A would never start.
    ASSERT_TRUE(social->SetFacebookId(""));
    // A's own link has already counted one completion, and earlier signals are in the list, so
    // both start afresh for B.
    completions = 0;
    statesSynced.clear();
    Link(Facebook("fb-A"));
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(std::count(statesSynced.begin(), statesSynced.end(), "socialState"), 1);
    // The new player id is already in the sync information here, before the switch flow has been
    // waited for.
    EXPECT_EQ(db->LoadSyncInfo("playerId"), a);
    // The preferences and the connection are checked only when the flow has ended. The completion
    // count is checked once more after that, since the end of the switch must not raise it either.
    Steps([&] { return !sync->FlowRunning(); });
    EXPECT_EQ(PlayerId(), a);
    EXPECT_EQ(sync->State(), State::Connected);
    EXPECT_EQ(social->GetPlayerName(), "Ann");
    EXPECT_EQ(social->GetFacebookId(), "fb-A");
    EXPECT_EQ(completions, 0);
}

TEST_F(SocialSyncTest, ALinkTheServerRefusesGoesToTheModelSyncsErrorHandlingWithoutCompletion) {
    Switch("0");
    MakeService();
    std::vector<FlowDisconnectReason> reasons;
    sync->connectionDisconnectedSignal->AddListener([&](FlowDisconnectReason r) { reasons.push_back(r); });
    Fault refused;
    refused.status = 400;
    // The body is made by the server's own error builder, so the client parses the same form as
    // for a real refusal.
    refused.body = GameServer::ErrorBody(400, "bad link");
    server->SetFault(Endpoint::SocialLink, refused);
    Link(Facebook("fb-1"));
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(social->GetFacebookId(), "");
    // The refusal changes the state of the model sync, not just of the link: it is put on hold,
    // with a single disconnect signal.
    EXPECT_EQ(sync->State(), State::DisconnectedOnHold);
    EXPECT_EQ(reasons.size(), 1u);
}

TEST_F(SocialSyncTest, ATestIdReplacesTheRealIdOnlyWhenConfiguredAndNotZero) {
    struct Case {
        const char* label;
        json connectionKeys;
        bool removeSection;
        std::string sent;
    };
    // An id from the configuration is sent in place of the real one if its key belongs to the
    // network and its value isn't "0". A key for Game Center, for instance, leaves a Facebook link
    // alone.
    const std::vector<Case> cases{
        {"test id", {{"fakeSFacebookId", "123"}}, false, "123"},
        {"zero", {{"fakeSFacebookId", "0"}}, false, "fb-real"},
        {"missing key", {{"fakeGameCenterId", "555"}}, false, "fb-real"},
        {"no section", json::object(), true, "fb-real"},
    };
    Switch("0");
    // The cases share one player and one server, so each pass rebuilds the service and clears what
    // the previous one left behind.
    for (const Case& c : cases) {
        if (c.removeSection)
            ConfigurationSource::Install(std::make_shared<zintar::testing::FixedConfigurationSource>(json::object()));
        else
            Configure(c.connectionKeys);
        MakeService();
        // The request layer needs the server even when the section is gone.
        if (c.removeSection) Configure(json::object());
        // Case two stores fb-real, and case three sends fb-real again. Without this reset it would
        // count as already linked, and the journal would stay empty.
        ASSERT_TRUE(social->SetFacebookId(""));
        // Clears the requests of the previous case, so one link per case can be expected below.
        server->ClearJournal();
        if (c.removeSection) {
            // A handler made without the section points nowhere: only the recorded id is checked.
            service->ConnectToNetwork(Facebook("fb-real"));
            // Three frames are run instead of waiting for an idle handler, as no answer is
            // expected from a handler without an address.
            zintar::testing::StepUntil([&] { return false; }, {.frames = 3, .dt = 0.1f, .realSeconds = 0});
            EXPECT_EQ(service->NetworkUserId(SocialNetwork::Facebook), c.sent) << c.label;
            EXPECT_EQ(service->TestId(SocialNetwork::Facebook), "0") << c.label;
            continue;
        }
        Link(Facebook("fb-real"));
        auto links = Of(Endpoint::SocialLink);
        ASSERT_EQ(links.size(), 1u) << c.label;
        // The & on both sides makes the match exact: "&id=123&" doesn't fit a longer id such as
        // 1234.
        EXPECT_NE(links[0].query.find("&id=" + c.sent + "&"), std::string::npos) << c.label << " " << links[0].query;
        EXPECT_EQ(social->GetFacebookId(), c.sent) << c.label;
    }
}

TEST_F(SocialSyncTest, ALinksWaitThatRunsOutSendsAnywayAndNeverStopsASwitchFlowAlreadyRunning) {
    Switch("0");
    const std::string me = PlayerId();
    MakeService();
    Fault slow;
    // The login answer is held back for 3.5 seconds, once. With the loop length cut to 1 below,
    // the link's wait ends while the switch flow is still waiting for its login.
    slow.delay = std::chrono::milliseconds(3500);
    slow.times = 1;
    server->SetFault(Endpoint::Login, slow);
    sync->syncLoopLength = 1;
    sync->SwitchUserAndRestartFlow(me);
    // Makes sure that the link really starts during a running flow; otherwise there would be
    // nothing to wait for and the test would prove nothing.
    ASSERT_TRUE(sync->FlowRunning());
    service->ConnectToNetwork(Facebook("fb-1"));
    // The link request goes out although the flow hasn't finished. The timeout flag must stay
    // clear at that point, and the flow must still reach Connected on its own.
    Steps([&] { return Of(Endpoint::SocialLink).size() == 1; });
    EXPECT_FALSE(sync->IsTimeOut());
    Steps([&] { return !sync->FlowRunning(); });
    EXPECT_EQ(sync->State(), State::Connected);
    EXPECT_FALSE(sync->IsTimeOut());
}

// Follows the number of score requests in the journal, which is never cleared here: 1 after the
// first call, 1 after the skipped one, 2 with the cool-down off, 3 with an old stamp, 3 after the
// failed request, and 5 after the double call.
TEST_F(SocialSyncTest, FriendsScoresHaveACoolDownThatAFailedRequestStartsToo) {
    Switch("0");
    const std::string me = PlayerId();
    Configure(json::object());
    MakeService();
    // No stored scores: requested; the answer is saved and announced.
    service->RefreshRelationsScores("5");
    Settle();
    auto asked = Of(Endpoint::RelationshipsScore);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].method, "GET");
    // The misspelt path segment is what the client sends and the server listens to, so both sides
    // have to change together.
    EXPECT_EQ(asked[0].path, "/players/" + me + "/realtionshipsScore/5");
    ASSERT_EQ(scoreUpdates.size(), 1u);
    EXPECT_EQ(scoreUpdates[0], (std::set<std::string>{"5"}));
    ASSERT_TRUE(scores->GetScores("5").has_value());
    // The time of the last request is kept per level, under "rslt_" and the level id, so level 6
    // further down isn't held back by level 5.
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("rslt_5"));

    // Within the interval with stored scores: skipped; with the cool-down off: sent.
    service->RefreshRelationsScores("5");
    Settle();
    EXPECT_EQ(Of(Endpoint::RelationshipsScore).size(), 1u);
    // The fresh stamp is still there; the setting alone lets the second call through.
    WelkSettingsData::Instance().SocialScoreRefreshCoolDownEnabled(false);
    service->RefreshRelationsScores("5");
    Settle();
    EXPECT_EQ(Of(Endpoint::RelationshipsScore).size(), 2u);
    WelkSettingsData::Instance().SocialScoreRefreshCoolDownEnabled(true);

    // An old stamp: due again. A failed request stamps too, so the next call is skipped.
    engine::PlayerPrefs::SetString("rslt_5", std::to_string(SocialSync::ToFileTime(1000)));
    Fault broken;
    broken.status = 404;
    server->SetFault(Endpoint::RelationshipsScore, broken);
    service->RefreshRelationsScores("5");
    Settle();
    EXPECT_EQ(Of(Endpoint::RelationshipsScore).size(), 3u);
    // The server is healthy again before the next call, so the unchanged count of 3 comes from the
    // stamp of the failed request and not from the fault.
    server->ClearFaults();
    service->RefreshRelationsScores("5");
    Settle();
    EXPECT_EQ(Of(Endpoint::RelationshipsScore).size(), 3u);

    // Two calls before the first answer: both go out, the stamp being the reader's.
    service->RefreshRelationsScores("6");
    service->RefreshRelationsScores("6");
    Settle();
    // Level 6 has neither scores nor a stamp when the two calls are made, and the first answer
    // arrives only while frames run. Both requests go out: 3 + 2 = 5.
    EXPECT_EQ(Of(Endpoint::RelationshipsScore).size(), 5u);
}

TEST_F(SocialSyncTest, ScoreAnswersAreSavedAsTheyCameOrNotAtAll) {
    Switch("0");
    MakeService();
    struct Case {
        const char* label;
        std::string body;
        std::vector<std::set<std::string>> updates;
    };
    // An empty array and a body that isn't an array announce nothing. The last case has a numeric
    // and a text id, and both reach the signal as text in one set, although only level 7 was asked
    // for.
    const std::vector<Case> cases{
        {"empty array", "[]", {}},
        {"not an array", R"({"id":"5"})", {}},
        {"two rows", R"([{"id":7,"scores":[{"playerId":"3","score":40}]},{"id":"8","scores":[]}])", {{"7", "8"}}},
    };
    engine::LogCapture log;
    for (const Case& c : cases) {
        scoreUpdates.clear();
        Fault answer;
        answer.body = c.body;
        server->SetFault(Endpoint::RelationshipsScore, answer);
        // The same level is asked for in every case, so the cool-down has to be off or the later
        // calls could be skipped and their answers never read.
        WelkSettingsData::Instance().SocialScoreRefreshCoolDownEnabled(false);
        service->RefreshRelationsScores("7");
        Settle();
        EXPECT_EQ(scoreUpdates, c.updates) << c.label;
    }
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "relationships scores response bad format A"));
    // Read after the loop: the last case stored both levels. Level 8 came with an empty list,
    // which is kept as a present but empty result, different from a level without any stored
    // scores.
    EXPECT_EQ(scores->GetScores("7")->at(0), ScoreData("3", 40));
    EXPECT_TRUE(scores->GetScores("8")->empty());
    // Stored as it came: the numeric id stays a number in the row.
    EXPECT_EQ(json::parse(Scalar(Local(),
                                 "SELECT relationship_score_state_data FROM relationship_score_state "
                                 "WHERE relationship_score_state_id = '7'"))["id"],
              7);
}

// Covers two oddities of the requests that the server sees: an unusual level id is reported but
// not refused, and the refresh has a body of one character.
TEST_F(SocialSyncTest, ANonNumericLevelIsLoggedAndStillAskedForAndTheRefreshPostsOneSpace) {
    Switch("0");
    const std::string me = PlayerId();
    MakeService();
    engine::LogCapture log;
    service->RefreshRelationsScores("boss level");
    Settle();
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "cannot get score for a non-numeric level config id. levelConfigId=boss level"));
    auto asked = Of(Endpoint::RelationshipsScore);
    ASSERT_EQ(asked.size(), 1u);
    // In the path a space becomes %20, unlike in the link's query, where it becomes a plus sign.
    EXPECT_EQ(asked[0].path, "/players/" + me + "/realtionshipsScore/boss%20level");

    service->RefreshRelationships();
    Settle();
    auto refresh = Of(Endpoint::RefreshRelationships);
    ASSERT_EQ(refresh.size(), 1u);
    EXPECT_EQ(refresh[0].method, "POST");
    EXPECT_EQ(refresh[0].path, "/players/" + me + "/refreshRelationships");
    // The body is one space and not empty, so an empty string here would be a change in what is
    // sent.
    EXPECT_EQ(refresh[0].body, " ");
}

}  // namespace
}  // namespace Zintar::testing

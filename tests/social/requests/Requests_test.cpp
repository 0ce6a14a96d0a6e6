// Friend requests on a real game database: the de-duplication of a send, the
// rows and the one app request it makes, ids that never overwrite a row,
// creation dates that read back for the expiry, look-ups of missing requests,
// the received signal after a sync, and the two buttons.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../economy/catalogue/CatalogueFixture.h"
#include "data/gamestate/GameStateModel.h"
#include "contracts/social/NullSocialNetworkProvider.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "platform/engine/Button.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ioc/Context.h"
#include "server/preferences/ZRPreferences.h"
#include "server/time/ClockSource.h"
#include "social/requests/InviteFriendsButtonView.h"
#include "social/requests/RequestCommands.h"
#include "social/requests/RequestsManager.h"
#include "social/requests/SendRequestView.h"

namespace Zintar::testing {
namespace {

using nlohmann::json;

// Keeps the null provider's behaviour except for what the tests watch. Calls are recorded or
// counted and nothing is sent.
class RecordingNetwork final : public NullSocialNetworkProvider {
public:
    struct AppRequest {
        std::string message, title;
        std::vector<std::string> recipients;
    };
    std::vector<AppRequest> appRequests;
    bool loggedIn = false;
    int logins = 0;
    int invites = 0;

    bool IsLoggedIn() const override { return loggedIn; }
    // Turns up as requestNetworkId in the rows that a send makes, separate from the player id "me"
    // stored as sender.
    std::string UserId() const override { return "fb-me"; }
    bool IsInitialized() const override { return true; }
    // Counts the call and leaves loggedIn as it is, so a test decides itself when the login has
    // succeeded.
    void Login() override { ++logins; }
    void FacebookNotificationRequest(const std::string& message, const std::string& title, const std::string&,
                                     const std::vector<std::string>& recipients) override {
        appRequests.push_back({message, title, recipients});
    }
    void InviteFriends() override { ++invites; }
};

// A social service reduced to one switch: `authenticated` is what the send button asks for.
// Listeners are dropped, so changing the switch tells nobody; a view has to be made anew to notice
// it.
class SignedIn final : public ISocialService {
public:
    bool authenticated = true;
    void Init() override {}
    ListenerId AddOnAuthenticate(std::function<void(bool)>) override { return 0; }
    void RemoveOnAuthenticate(ListenerId) override {}
    ListenerId AddOnSignOut(std::function<void()>) override { return 0; }
    void RemoveOnSignOut(ListenerId) override {}
    void SignOut() override {}
    void Authenticate() override {}
    void ResetAllAchievements() override {}
    void ShowLeaderboard() override {}
    void ShowAchievements() override {}
    bool IsAuthenticated() const override { return authenticated; }
    std::string SocialId() const override { return "g"; }
    void ReportProgress(const std::string&, double) override {}
    void SetPlayerScore(const std::string&, std::int64_t) override {}
};

// Provides a real database with the player "me", three friends and a clock that the test moves.
// The rows are written first, and Start() then builds the models over them.
class RequestsTest : public ::zintar::testing::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // The player's own id, which decides whether a request counts as sent by the player or
        // addressed to them.
        ZRPreferences::SetValue("playerId", std::string("me"));
        for (const char* table : {"request_state", "relationship_state"}) Sql(Local(), std::string("DELETE FROM ") + table);
        // This clock stands still at noon until a test advances it, which makes creation dates and
        // expiry exact to the second.
        clock = std::make_shared<ManualClockSource>(Data::DateTime(2027, 1, 10, 12, 0, 0));
        serverTime->SetClockSource(clock);
        // Each friend gets a Facebook id made from the name, such as "fb-ann". An app request is
        // addressed to these ids and not to the friends' game ids.
        for (const char* id : {"ann", "bob", "cy"})
            Shared("relationship_state", {{"id", id}, {"name", id}, {"socialNetworks", {{{"type", "Facebook"}, {"id", std::string("fb-") + id}}}}});
    }

    // Writes a row through a connection of its own, past the models, as if it had come from
    // elsewhere. No signal follows, so a model already started does not see the row until the test
    // dispatches the table name.
    static void Shared(const std::string& table, const json& row) {
        Zintar::SqliteConnection connection(Local(), Zintar::SqliteConnection::Mode::ReadWrite, 1000);
        // A table name cannot be bound as a parameter, so it is quoted into the text; the id and
        // the JSON are bound.
        Zintar::SqliteStatement statement(connection, "INSERT INTO " + Zintar::QuoteIdentifier(table) + " VALUES (?, ?, 3)");
        statement.BindAll({row.value("id", std::string()), row.dump()});
        statement.Step();
    }
    // The creation date lies one hour before the fixture's clock. Type and status are stored as
    // their numbers.
    static json Request(const std::string& id, const std::string& from, const std::string& to, Social::RequestType type,
                        Social::RequestStatus status) {
        return {{"id", id}, {"sender", from}, {"receiver", to}, {"type", static_cast<int>(type)},
                {"status", static_cast<int>(status)}, {"createDate", "2027-01-10T11:00:00"}};
    }

    // Kept apart from SetUp so that a test can fill the tables beforehand, because the models load
    // on Init. A second call replaces the models with new ones over the same database, which is
    // how a test makes later rows known without a signal.
    void Start() {
        auto parameters = std::make_shared<GeneralParameterConfigModel>(db, configsSignal);
        parameters->Init();
        relationships = std::make_shared<RelationshipStateModel>(db, sharedSignal);
        relationships->Init();
        model = std::make_shared<RequestStateModel>(db, sharedSignal);
        model->serverTime = serverTime;
        model->requestReceivedSignal = received;
        model->socialNetworkService = network;
        model->relationshipStateModel = relationships;
        model->generalParameterConfigModel = parameters;
        model->playerInfoService = std::make_shared<PlayerInfoService>();
        // Called after the fields are set: the clock, the friends and the parameters must all be
        // there when the model starts to work. The manager then shares the same player info and
        // friends model, so both agree on who the player is.
        model->Init();
        manager = std::make_shared<RequestsManager>();
        manager->requestStateModel = model;
        manager->gameDB = db;
        manager->playerInfoService = model->playerInfoService;
        manager->relationshipStateModel = relationships;
    }
    // Reads from the database and not from the model, so a check on it proves that a change was
    // saved. This declaration hides the base class's Rows(table, json), which the using line below
    // brings back.
    std::vector<RequestStateData> Rows() const { return db->LoadSharedState<RequestStateData>(); }
    using CatalogueTest::Rows;

    std::shared_ptr<ManualClockSource> clock;
    std::shared_ptr<ServerTime> serverTime = std::make_shared<ServerTime>();
    std::shared_ptr<RecordingNetwork> network = std::make_shared<RecordingNetwork>();
    std::shared_ptr<RequestReceivedSignal> received = std::make_shared<RequestReceivedSignal>();
    std::shared_ptr<RelationshipStateModel> relationships;
    std::shared_ptr<RequestStateModel> model;
    std::shared_ptr<RequestsManager> manager;
};

// A request blocks a new one when sender, receiver and type agree and its status is Sent or
// Received. Claimed and Expired ones no longer block, and neither does another type or another
// sender's gift to the same friend.
TEST_F(RequestsTest, AFriendWithAPendingRequestOfThatTypeGetsNoSecondOne) {
    struct Case {
        const char* name;
        json earlier;
        // Serves for three checks: the number SendRequest returns, the rows added to the earlier
        // one, and the app requests made.
        int sent;
    };
    const std::vector<Case> cases = {
        {"a Sent gift", Request("r1", "me", "ann", Social::RequestType::gift, Social::RequestStatus::Sent), 0},
        {"a Received gift", Request("r1", "me", "ann", Social::RequestType::gift, Social::RequestStatus::Received), 0},
        {"a Claimed gift", Request("r1", "me", "ann", Social::RequestType::gift, Social::RequestStatus::Claimed), 1},
        {"an Expired gift", Request("r1", "me", "ann", Social::RequestType::gift, Social::RequestStatus::Expired), 1},
        {"a Sent ask", Request("r1", "me", "ann", Social::RequestType::askFor, Social::RequestStatus::Sent), 1},
        {"a gift from someone else", Request("r1", "bob", "ann", Social::RequestType::gift, Social::RequestStatus::Sent), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database and reuse the id "r1", so the table and the recorded app
        // requests are cleared each time.
        Sql(Local(), "DELETE FROM request_state");
        network->appRequests.clear();
        Shared("request_state", c.earlier);
        // Must follow the insert: the new model loads the earlier request on Init, and the check
        // for a pending request depends on it.
        Start();
        EXPECT_EQ(manager->SendRequest({"ann"}, Social::RequestType::gift), c.sent);
        EXPECT_EQ(Rows().size(), 1u + c.sent);
        EXPECT_EQ(network->appRequests.size(), static_cast<std::size_t>(c.sent)) << "no app request without a row";
    }
}

// Bob already has a pending gift and is left out, while ann and cy get a row each. They share a
// single app request, so one send does not notify the network once per friend.
TEST_F(RequestsTest, ASendToThreeFriendsOneOfThemPendingMakesTwoRowsAndOneAppRequest) {
    Shared("request_state", Request("r1", "me", "bob", Social::RequestType::gift, Social::RequestStatus::Sent));
    Start();
    engine::LogCapture log;
    EXPECT_EQ(manager->SendRequest({"ann", "bob", "cy"}, Social::RequestType::gift), 2);
    ASSERT_EQ(network->appRequests.size(), 1u);
    EXPECT_EQ(network->appRequests[0].recipients, (std::vector<std::string>{"fb-ann", "fb-cy"}));
    EXPECT_EQ(network->appRequests[0].title, "Send gift");
    EXPECT_EQ(network->appRequests[0].message, "Send gift to friends!");
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    // Index 0 is the earlier row r1, so index 1 is the first row made by the send, the one to ann.
    const auto& made = rows[1];
    EXPECT_EQ(made.sender, "me");
    EXPECT_EQ(made.receiver, "ann");
    EXPECT_EQ(made.requestNetworkId, "fb-me");
    EXPECT_EQ(made.status, Social::RequestStatus::Sent);
    EXPECT_EQ(made.createDate, "2027-01-10T12:00:00") << "the game clock, in invariant ISO 8601";
    // Rows written by the model carry 1 in the sync column, while Shared() writes 3, so this value
    // shows that the row came from the send and not from the test's own insert.
    EXPECT_EQ(Scalar(Local(), "SELECT request_state_sync FROM request_state WHERE request_state_id = ?", {made.id}), "1");
    EXPECT_TRUE(log.Contains("RequestStateModel - AppReques of type gift is sent from: me to: ann"));
    // An empty list of friends is allowed and makes nothing.
    EXPECT_EQ(manager->SendRequest({}, Social::RequestType::gift), 0);
}

// A title and its message are looked up separately: with just the title configured, askFor shows
// "Lives?" above the default message. The failed type has no default, so both texts are empty, yet
// the app request is still made.
TEST_F(RequestsTest, TheTextsOfEachTypeComeFromTheGeneralParametersWithDefaults) {
    Rows("general_parameter_config", json::array({{{"id", "AskForHelpTitle"}, {"type", "string"}, {"value", "Lives?"}}}));
    Start();
    model->SendFBNotification(Social::RequestType::askFor, {"x"});
    model->SendFBNotification(Social::RequestType::invite, {"x"});
    model->SendFBNotification(Social::RequestType::failed, {"x"});
    ASSERT_EQ(network->appRequests.size(), 3u);
    EXPECT_EQ(network->appRequests[0].title, "Lives?");
    EXPECT_EQ(network->appRequests[0].message, "Ask your friends for lives!");
    EXPECT_EQ(network->appRequests[1].title, "Invite friends");
    EXPECT_EQ(network->appRequests[1].message, "Invite friends to play together!");
    EXPECT_EQ(network->appRequests[2].title, "");
    EXPECT_EQ(network->appRequests[2].message, "");
}

// An id is made of date, time, type and number. The hour runs from 01 to 12, so 13:05:09 and
// 01:05:09 give the same text, and midnight is written as 12. Two requests twelve hours apart can
// therefore collide whenever type and number agree, which is why a send has to compare a new id
// with the existing rows.
TEST_F(RequestsTest, IdsUseTheTwelveHourClockWithoutAMark) {
    EXPECT_EQ(RequestStateData::MakeId(Data::DateTime(2027, 1, 10, 1, 5, 9), Social::RequestType::gift, 123),
              "20270110_010509_gift_123");
    EXPECT_EQ(RequestStateData::MakeId(Data::DateTime(2027, 1, 10, 13, 5, 9), Social::RequestType::gift, 123),
              "20270110_010509_gift_123");
    EXPECT_EQ(RequestStateData::MakeId(Data::DateTime(2027, 1, 10, 0, 0, 1), Social::RequestType::askFor, 998),
              "20270110_120001_askFor_998");
    EXPECT_EQ(RequestStateData::MakeId(Data::DateTime(2027, 1, 10, 12, 30, 0), Social::RequestType::invite, 100),
              "20270110_123000_invite_100");
}

TEST_F(RequestsTest, AnIdThatARowHasIsDrawnAgainSoNoRowIsOverwritten) {
    // Freezes the device's clock, because the time part of an id comes from it and not from the
    // manual game clock. The instant is 2027-01-15 08:00:00 UTC.
    engine::Time::SetUtcNow(std::chrono::system_clock::time_point(std::chrono::seconds(1800000000)));
    SystemClockSource device;
    // Ids carry local time, so the offset is added here as well; the prediction then holds in
    // whatever time zone the test runs.
    const Data::DateTime local = device.UtcNow() + device.LocalOffset(device.UtcNow());
    engine::Random::InitState(11);
    // The first number drawn after this seed is known now, so the id that the send will try first
    // can be given to another row in advance.
    const int first = engine::Random::Range(100, 999);
    const std::string taken = RequestStateData::MakeId(local, Social::RequestType::gift, first);
    Shared("request_state", Request(taken, "bob", "me", Social::RequestType::gift, Social::RequestStatus::Sent));
    Start();
    // Seeding again replays the sequence from its start. It is done after Start(), so that any
    // draw made while starting could not shift it. The first id tried for ann is then the taken
    // one and must be drawn again.
    engine::Random::InitState(11);
    ASSERT_EQ(manager->SendRequest({"ann", "cy"}, Social::RequestType::gift), 2);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, taken);
    EXPECT_EQ(rows[0].sender, "bob") << "the earlier row is untouched";
    EXPECT_NE(rows[1].id, taken);
    EXPECT_NE(rows[2].id, rows[1].id) << "two requests of one send never share an id";
    // The first 21 characters are date (8), time (6), "gift" (4) and three underscores. They must
    // agree, so just the number at the end was drawn again.
    EXPECT_EQ(rows[1].id.substr(0, 21), taken.substr(0, 21)) << "same format: same second and type";
    // The frozen time is global to the process, so it is released for the tests that follow.
    engine::Time::ClearUtcNow();
}

// With a limit of 2 hours, a request made at 12:00:00 is still valid at exactly 14:00:00 and
// expired at 14:00:01: the limit itself does not count as passed.
TEST_F(RequestsTest, ARequestExpiresOnceMoreHoursThanTheLimitHavePassed) {
    Rows("general_parameter_config", json::array({{{"id", "RequestExpirationTime"}, {"type", "int"}, {"value", "2"}}}));
    Start();
    ASSERT_EQ(manager->SendRequest({"ann"}, Social::RequestType::askFor), 1);
    const std::string id = Rows()[0].id;
    clock->Advance(Data::TimeSpan::FromHours(2));
    EXPECT_FALSE(model->HasRequestExpired(id));
    clock->Advance(Data::TimeSpan::FromSeconds(1));
    // Not a pure question: finding the request too old also saves its status as Expired. That
    // saved status is what lets the next send to the same friend through.
    EXPECT_TRUE(model->HasRequestExpired(id));
    EXPECT_EQ(Rows()[0].status, Social::RequestStatus::Expired);
    EXPECT_EQ(manager->SendRequest({"ann"}, Social::RequestType::askFor), 1) << "an expired request may be made anew";

    // A date in another format than the model writes. It cannot be compared with the clock, so the
    // request is reported as not expired and an error is logged.
    Shared("request_state", json{{"id", "odd"}, {"sender", "me"}, {"createDate", "01/10/2027 11:00:00 AM"}});
    // Builds new models, since the row was inserted after the earlier ones had loaded.
    Start();
    engine::LogCapture log;
    EXPECT_FALSE(model->HasRequestExpired("odd"));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "cannot be read"));
}

// What callers get for an id without a row: status Expired, type as an empty string, no data, and
// false from an update. None of these throws.
TEST_F(RequestsTest, LookupsOfAMissingRequest) {
    Shared("request_state", Request("r1", "bob", "me", Social::RequestType::gift, Social::RequestStatus::Claimed));
    Start();
    engine::LogCapture log;
    EXPECT_EQ(model->GetStatus("nope"), Social::RequestStatus::Expired);
    // True for a missing request whatever GetStatus says, so a true answer does not prove that the
    // request exists. The last line shows the ordinary case: r1 is Claimed, and asking for Sent
    // gives false.
    EXPECT_TRUE(model->CheckRequestStatus("nope", Social::RequestStatus::Sent));
    EXPECT_FALSE(model->UpdateAppRequestStatus("nope", Social::RequestStatus::Claimed));
    EXPECT_FALSE(model->GetAppRequestData("nope"));
    EXPECT_EQ(model->GetType("nope"), "");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "RequestStateModel: RequestStateData for ID: nope is does not exist!"));
    EXPECT_EQ(model->GetType("r1"), "gift");
    // This look-up goes by the sender's id and not by the request's. A sender without a request
    // gives the type failed.
    EXPECT_EQ(model->GetRequestType("bob"), Social::RequestType::gift);
    EXPECT_EQ(model->GetRequestType("zed"), Social::RequestType::failed);
    EXPECT_FALSE(model->CheckRequestStatus("r1", Social::RequestStatus::Sent));
}

// After a sync, the signal carries the requests addressed to the player that are still Sent, all
// in one list. The player's own request and one already Received stay out of it.
TEST_F(RequestsTest, ASyncRaisesTheNewRequestsAddressedToThePlayerOnce) {
    Start();
    std::vector<std::vector<std::string>> heard;
    received->AddListener([&](std::vector<std::shared_ptr<RequestStateData>> rows) {
        std::vector<std::string> ids;
        for (const auto& row : rows) ids.push_back(row->id);
        heard.push_back(ids);
    });
    Shared("request_state", Request("mine", "me", "ann", Social::RequestType::gift, Social::RequestStatus::Sent));
    // Shared() tells no one, so the test dispatches the table name itself, as a finished sync
    // would.
    sharedSignal->Dispatch({"request_state"});
    EXPECT_TRUE(heard.empty()) << "rows sent by the player raise nothing";

    Shared("request_state", Request("in1", "ann", "me", Social::RequestType::gift, Social::RequestStatus::Sent));
    Shared("request_state", Request("in2", "bob", "me", Social::RequestType::askFor, Social::RequestStatus::Sent));
    Shared("request_state", Request("seen", "cy", "me", Social::RequestType::askFor, Social::RequestStatus::Received));
    // "mine" is still in the table at this second signal and must again be left out.
    sharedSignal->Dispatch({"request_state"});
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], (std::vector<std::string>{"in1", "in2"}));
    EXPECT_EQ(model->NewRequestsCount(), 2);
    EXPECT_TRUE(model->HasNewRequests());

    // Either step takes a request out of the new ones: in2 becomes Received and in1 Claimed, so
    // the count falls from 2 to 0.
    model->MarkReceivedRequest("in2");
    model->ClaimReceivedRequest("in1");
    EXPECT_EQ(model->NewRequestsCount(), 0);
    // Lists the senders of received askFor requests: bob through in2, just marked, and cy through
    // "seen", which came in that state.
    EXPECT_EQ(manager->RequestsReceivedMessages(), (std::vector<std::string>{"bob", "cy"}));
    EXPECT_TRUE(manager->RequestClaimMessages().empty()) << "the gift was claimed";
    // Claiming writes the row again with 1 in the sync column, where Shared() had put 3.
    EXPECT_EQ(Scalar(Local(), "SELECT request_state_sync FROM request_state WHERE request_state_id = 'in1'"), "1");
}

// Puts the two views into a context with the real manager behind them. Connection and sign-in
// start out good, so a test switches off just the condition it is about.
class RequestViews : public RequestsTest {
protected:
    void SetUp() override {
        RequestsTest::SetUp();
        ioc::Context::ResetForTests();
        network_->OnProbeResult(true);
    }
    // The engine goes first, because its scene holds the views, which still refer to the context
    // and to the models behind it.
    void TearDown() override {
        engine::Engine::ResetForTests();
        ioc::Context::ResetForTests();
        RequestsTest::TearDown();
    }
    // Starts the models before binding, since the manager is bound as a finished object. Rows that
    // a view should find must be in the table before this call.
    void Bind() {
        Start();
        auto& b = context.injectionBinder();
        b.Bind<StartSignal>().ToSingleton();
        b.Bind<StartSceneSignal>().ToSingleton();
        b.Bind<GameStateModel>().ToValue(std::make_shared<GameStateModel>());
        b.Bind<engine::ILogger>().ToValue(engine::Logger::Default());
        b.Bind<RequestsManager>().ToValue(manager);
        b.Bind<NetworkCheck>().ToValue(network_);
        // The casts turn the test classes into the interface type that the binding is for.
        b.Bind<ISocialService>().ToValue(std::static_pointer_cast<ISocialService>(social));
        b.Bind<ISocialNetworkService>().ToValue(std::static_pointer_cast<ISocialNetworkService>(network));
    }
    // Creates the button with its two images as children and registers the view. The fields are
    // filled before AddView and the engine step, as the view decides its look when it registers.
    // Each call also points the fixture's button and images at the newest one, so ShowsSent()
    // speaks about the last button made.
    SendRequestView* Button(const std::string& friendId) {
        auto* object = engine::SceneObject::Create("Send");
        button = object->AddComponent<engine::Button>();
        sent = engine::SceneObject::Create("Sent", &object->transform())->AddComponent<engine::Image>();
        available = engine::SceneObject::Create("Available", &object->transform())->AddComponent<engine::Image>();
        auto* view = object->AddComponent<SendRequestView>();
        view->sendRequestButton = button;
        view->requestSent = sent;
        view->requestAvailable = available;
        view->requestType = Social::RequestType::gift;
        view->friendID = {friendId};
        context.AddView(*view);
        engine::Engine::Instance().Tick(0.1f);  // it registers at its start step
        return view;
    }
    // All three parts must agree. A false result says just that the sent state is not complete,
    // not which part differs.
    bool ShowsSent() const {
        return !button->interactable && sent->sceneObject().activeSelf() && !available->sceneObject().activeSelf();
    }

    ioc::Context context;
    // The connection check; `network`, without the underscore, is the recording social network
    // from the base fixture.
    std::shared_ptr<NetworkCheck> network_ = std::make_shared<NetworkCheck>();
    std::shared_ptr<SignedIn> social = std::make_shared<SignedIn>();
    engine::Button* button = nullptr;
    engine::Image* sent = nullptr;
    engine::Image* available = nullptr;
};

TEST_F(RequestViews, TheButtonShowsAPendingRequestToTheFriendAndOtherwiseSends) {
    // Written before Bind(), whose Start() loads it; the view then finds the gift to bob pending
    // at once.
    Shared("request_state", Request("r1", "me", "bob", Social::RequestType::gift, Social::RequestStatus::Sent));
    Bind();
    Button("bob");
    EXPECT_TRUE(ShowsSent()) << "a pending gift to bob";

    auto* view = Button("ann");
    EXPECT_FALSE(ShowsSent());
    engine::LogCapture log;
    view->OnClick();
    EXPECT_TRUE(ShowsSent());
    EXPECT_TRUE(log.Contains("<b>RequestManagerView:</b> SendRequest fired!"));
    EXPECT_EQ(Rows().size(), 2u);
    // Calls the handler directly, past the button's interactable flag, so the second send has to
    // be stopped by the code behind it. The two rows are r1 and the gift to ann.
    view->OnClick();
    EXPECT_EQ(Rows().size(), 2u) << "a second click sends nothing";
    EXPECT_EQ(network->appRequests.size(), 1u);
}

// Covers each reason for hiding by itself. A new button is made after every change, because the
// view judges these conditions when it registers.
TEST_F(RequestViews, TheButtonHidesOfflineUnsignedOrForThePlayersOwnId) {
    Bind();
    EXPECT_FALSE(Button("me")->sceneObject().activeSelf());
    EXPECT_TRUE(Button("ann")->sceneObject().activeSelf());
    social->authenticated = false;
    EXPECT_FALSE(Button("ann")->sceneObject().activeSelf());
    // Signed in again, so that the last button can be hidden by the lost connection alone.
    social->authenticated = true;
    network_->OnProbeResult(false);
    EXPECT_FALSE(Button("ann")->sceneObject().activeSelf());
}

// A click does one of two things: without a login it starts one and stops there, with a login it
// invites. The player has to click again after logging in.
TEST_F(RequestViews, InviteLogsInFirstAndInvitesOnceLoggedIn) {
    Bind();
    auto* view = engine::SceneObject::Create("Invite")->AddComponent<InviteFriendsButtonView>();
    context.AddView(*view);
    engine::LogCapture log;
    view->OnClick();
    EXPECT_EQ(network->logins, 1);
    EXPECT_EQ(network->invites, 0) << "the click after a login does not invite by itself";
    EXPECT_TRUE(log.Contains("InviteFriendsButtonView - User not authenticated to social network, attempting to log in"));
    // The recorded Login does not change this flag, so the test sets it to play a login that
    // succeeded.
    network->loggedIn = true;
    view->OnClick();
    EXPECT_EQ(network->invites, 1);
    EXPECT_EQ(network->logins, 1);
}

TEST_F(RequestViews, TheReceivedCommandLogsExecute) {
    Bind();
    // Binds the fixture's own signal object, so the command is attached to the instance dispatched
    // below and not to another one made by the binder.
    context.injectionBinder().Bind<RequestReceivedSignal>().ToValue(received);
    context.commandBinder().Bind<RequestReceivedSignal>().To<OnRequestReceivedCommand>();
    engine::LogCapture log;
    // An empty list of requests is enough: the command runs for every dispatch, whatever it
    // carries.
    received->Dispatch({});
    EXPECT_TRUE(log.Contains("OnRequestReceivedCommand: Execute"));
}

}  // namespace
}  // namespace Zintar::testing

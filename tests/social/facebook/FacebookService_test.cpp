// The Facebook service over the scripted SDK: login endings and what they
// raise, the profile read, the token kept out of the log, app request
// results, the picture download from a loopback server, and the login
// command handing the account to the social sync.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../data/models/ModelFixture.h"
#include "LoopbackHttpServer.h"
#include "StepUntil.h"
#include "contracts/social/NullSocialNetworkProvider.h"
#include "core/tasks/RoutineFactory.h"
#include "foundation/logging/CoreLogger.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Texture.h"
#include "platform/social/FacebookSdk.h"
#include "social/facebook/FacebookCommands.h"
#include "social/facebook/FacebookService.h"

namespace Zintar::testing {
namespace {

using social::FacebookSdk;

// Runs engine frames so that scripted SDK answers can arrive, as they come on later ticks and not
// inside the call that asks for them.
void Frames(int n = 2) {
    for (int i = 0; i < n; ++i) engine::Engine::Instance().Tick(0.02f);
}

// The token is built from the id, so fb-7 gets EAAB-token-fb-7 and a test can look for the common
// beginning. An empty email stands for an account that shares none.
social::SocialUser User(const std::string& id, const std::string& email) {
    social::SocialUser user;
    user.id = id;
    user.token = "EAAB-token-" + id;
    user.permissions = {"public_profile", "email", "user_friends"};
    user.name = "Ann";
    user.email = email;
    user.pictureUrl = "https://pics/ann.png";
    return user;
}

// Wires the service to signals the fixture also holds and records the login and app request
// results as pairs of success and text. Init is left to the tests, so that one of them can call
// the service before it.
class FacebookServiceTest : public zintar::testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        service = std::make_shared<FacebookService>();
        service->socialNetworkInitSignal = std::make_shared<SocialNetworkInitSignal>();
        service->loginCompletedSignal = login;
        service->userNameReadySignal = std::make_shared<SocialNetworkUserNameReadySignal>();
        service->userEmailReadySignal = std::make_shared<SocialNetworkUserEmailReadySignal>();
        service->photoSignal = photo;
        service->appRequestSignal = appRequest;
        // An aliasing pointer built on an empty owner: it points at the singleton but owns
        // nothing, so releasing it never deletes the factory.
        service->routineFactory =
            std::shared_ptr<IRoutineFactory>(std::shared_ptr<IRoutineFactory>(), &RoutineFactory::Instance());
        login->AddListener([this](bool ok, const std::string& id) { logins.emplace_back(ok, id); });
        appRequest->AddListener([this](bool ok, const std::string& text) { requests.emplace_back(ok, text); });
    }
    void Initialise() {
        service->Init();
        // Initialisation finishes on a later frame, so the check below would come too early
        // without these ticks.
        Frames();
        ASSERT_TRUE(service->IsInitialized());
    }

    std::shared_ptr<SocialNetworkLoginCompletedSignal> login = std::make_shared<SocialNetworkLoginCompletedSignal>();
    std::shared_ptr<SocialNetworkPhotoSignal> photo = std::make_shared<SocialNetworkPhotoSignal>();
    std::shared_ptr<SocialNetworkAppRequestSignal> appRequest = std::make_shared<SocialNetworkAppRequestSignal>();
    std::shared_ptr<FacebookService> service;
    std::vector<std::pair<bool, std::string>> logins;
    std::vector<std::pair<bool, std::string>> requests;
};

TEST_F(FacebookServiceTest, ALoginBeforeInitialisationIsRefusedAndInitialisationActivatesTheApp) {
    engine::LogCapture log;
    // Both calls come before Init. The frames after them make sure that no login reaches the SDK
    // late and no result is raised.
    service->Login();
    service->Logout();
    Frames();
    EXPECT_TRUE(logins.empty());
    EXPECT_TRUE(FacebookSdk::Instance().Logins().empty());
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Login was called but service is not initialized "));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Logout was called but service is not initialized "));
    int inits = 0;
    // Added before initialisation, because the signal is raised during it and would otherwise be
    // missed.
    service->socialNetworkInitSignal->AddListener([&] { ++inits; });
    Initialise();
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(FacebookSdk::Instance().Activations(), 1);
}

TEST_F(FacebookServiceTest, ALoginWithoutAnEmailStillFinishesLoggedInAndTheTokenNeverReachesTheLog) {
    Initialise();
    social::LoginScript script;
    script.user = User("fb-7", "");
    FacebookSdk::Instance().ScriptLogin(script);
    engine::LogCapture log;
    service->Login();
    // The waiting flag is set inside Login itself, before a frame has passed.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("WaitingForSocialLogin"), 1);
    // One frame more than the default, as the login answer is followed by the profile read before
    // the result is raised.
    Frames(3);
    ASSERT_EQ(logins.size(), 1u);
    // A missing email is logged but does not turn the login into a failure.
    EXPECT_EQ(logins[0], std::make_pair(true, std::string("fb-7")));
    EXPECT_EQ(FacebookSdk::Instance().Logins()[0], FacebookService::ReadPermissions());
    EXPECT_EQ(FacebookSdk::Instance().GraphPaths(), (std::vector<std::string>{"/me?fields=id,name,email,picture"}));
    EXPECT_EQ(service->UserName(), "Ann");
    EXPECT_EQ(service->PhotoUrl(), "https://pics/ann.png");
    EXPECT_EQ(service->Email(), "");
    EXPECT_EQ(service->UserToken(), "EAAB-token-fb-7");
    EXPECT_TRUE(log.Contains("could not receive player email data, possibly missing email permissions"));
    // Looks through each captured line for the beginning shared by the test tokens, so a token cut
    // short after that point would be found too.
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.text.find("EAAB-token"), std::string::npos) << entry.text;
}

TEST_F(FacebookServiceTest, ACancelledLoginFinishesLoggedOutAndAnUnreadableProfileKeepsTheOldValues) {
    Initialise();
    social::LoginScript cancel;
    cancel.cancelled = true;
    FacebookSdk::Instance().ScriptLogin(cancel);
    service->Login();
    Frames(3);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0], std::make_pair(false, std::string()));
    // A cancelled login must not go on to read the profile.
    EXPECT_TRUE(FacebookSdk::Instance().GraphPaths().empty());

    social::LoginScript first;
    first.user = User("fb-1", "a@b.c");
    FacebookSdk::Instance().ScriptLogin(first);
    service->Login();
    Frames(3);
    EXPECT_EQ(service->Email(), "a@b.c");
    social::GraphResult garbage;
    // Text that cannot be parsed as JSON, given as the answer to the next profile read.
    garbage.rawResult = "{not json";
    FacebookSdk::Instance().ScriptGraph(FacebookService::ProfilePath, garbage);
    FacebookSdk::Instance().ScriptLogin(first);
    service->Login();
    Frames(3);
    // Three logins have ended by now: the cancelled one, a good one, and a good one whose profile
    // was unreadable. The last still counts as a success, and name and email keep the values of
    // the second.
    ASSERT_EQ(logins.size(), 3u);
    EXPECT_EQ(logins[2], std::make_pair(true, std::string("fb-1")));
    EXPECT_EQ(service->Email(), "a@b.c");
    EXPECT_EQ(service->UserName(), "Ann");
}

TEST_F(FacebookServiceTest, LogoutRaisesTheLoggedOutResultOnlyWhenSomeoneWasLoggedIn) {
    Initialise();
    engine::LogCapture log;
    service->Logout();
    // No frames are run in this test, as Logout raises its result within the call.
    EXPECT_TRUE(logins.empty());
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "Logout was called but user is not logged in "));
    FacebookSdk::Instance().SetLoggedIn(User("fb-2", "x@y.z"));
    service->Logout();
    // Exactly one entry, so the first Logout, with nobody logged in, added nothing.
    EXPECT_EQ(logins, (std::vector<std::pair<bool, std::string>>{{false, ""}}));
    EXPECT_FALSE(service->IsLoggedIn());
    EXPECT_EQ(service->UserId(), "");
}

TEST_F(FacebookServiceTest, AppRequestResultsAreToldApartByTheirMessage) {
    struct Case {
        const char* label;
        bool hasResult;
        std::string error;
        std::map<std::string, std::string> dictionary;
        std::vector<std::pair<bool, std::string>> expected;
    };
    // The cases show which field wins. A cancelled key beats a request key in the same answer, and
    // an error text beats a request key as well. An answer with neither key nor error counts as
    // not sent, while one without a result object raises no signal, so its expected list is empty.
    const std::vector<Case> cases{
        {"cancelled beside request", true, "", {{"cancelled", "1"}, {"request", "9"}}, {{false, "Notification canceled"}}},
        {"only request", true, "", {{"request", "9"}}, {{true, "Notification sent"}}},
        {"did complete", true, "", {{"did_complete", "1"}}, {{true, "Notification sent"}}},
        {"error", true, "boom", {{"request", "9"}}, {{false, "Notification failed"}}},
        {"nothing", true, "", {}, {{false, "Notification not sent"}}},
        {"no result object", false, "", {}, {}},
    };
    for (const Case& c : cases) {
        // The records are emptied for each case, so a result left from the case before cannot
        // satisfy the next one.
        requests.clear();
        social::AppRequestResult result;
        result.hasResult = c.hasResult;
        result.error = c.error;
        result.resultDictionary = c.dictionary;
        FacebookSdk::Instance().ScriptAppRequest(result);
        service->FacebookNotificationRequest("Lives?", "Help", "ask:lives", {"11", "12"});
        Frames();
        EXPECT_EQ(requests, c.expected) << c.label;
    }
    // The arguments are the same in each round, so looking at the last request sent is enough.
    const auto& sent = FacebookSdk::Instance().AppRequestsSent().back();
    EXPECT_EQ(sent.message, "Lives?");
    EXPECT_EQ(sent.title, "Help");
    EXPECT_EQ(sent.data, "ask:lives");
    EXPECT_EQ(sent.to, (std::vector<std::string>{"11", "12"}));
}

TEST_F(FacebookServiceTest, APictureIsAskedWithTheTokenDownloadedAndHandedOnAsATextureOfItsSize) {
    Initialise();
    FacebookSdk::Instance().SetLoggedIn(User("fb-3", ""));
    zintar::testing::LoopbackHttpServer pictures;
    // The length is given because the bytes include zeros, at which a plain C string would end.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x32\0\0\0\x28\x08\x06\0\0\0", 29);
    pictures.On("GET", "/p.png", {200, png, {}, "image/png"});
    // The token at the end is the one User makes for fb-3.
    const std::string path = "/42/picture?g&width=50&height=40&redirect=false&access_token=EAAB-token-fb-3";
    EXPECT_EQ(FacebookService::PicturePath("42", 50, 40, "", "EAAB-token-fb-3"), path);
    social::GraphResult answer;
    // The Graph answer holds no picture, just the address to fetch it from, so the service has to
    // make a second request, to the local server.
    answer.rawResult = R"({"data":{"url":")" + pictures.Url("/p.png") + R"("}})";
    // The answer is scripted under the exact path, so RequestPhoto has to build the same text,
    // token included, to get it.
    FacebookSdk::Instance().ScriptGraph(path, answer);
    std::vector<std::pair<std::string, std::shared_ptr<engine::Texture2D>>> got;
    photo->AddListener([&](const std::string& id, const std::shared_ptr<engine::Texture2D>& t) { got.emplace_back(id, t); });
    service->RequestPhoto("42", 50, 40);
    // The download goes over a real socket, so the test steps until the picture arrives rather
    // than for a fixed number of frames.
    ASSERT_TRUE(zintar::testing::StepUntil([&] { return !got.empty(); }, {.frames = 0, .dt = 0.05f, .realSeconds = 20}));
    EXPECT_EQ(got[0].first, "42");
    ASSERT_NE(got[0].second, nullptr);
    EXPECT_EQ(got[0].second->width(), 50);
    EXPECT_EQ(got[0].second->height(), 40);
    // The address now comes from the Graph answer, not from the profile.
    EXPECT_EQ(service->PhotoUrl(), pictures.Url("/p.png"));

    // A Graph error: nothing at all.
    social::GraphResult failed;
    failed.error = "denied";
    FacebookSdk::Instance().ScriptGraph(FacebookService::PicturePath("43", 50, 40, "", "EAAB-token-fb-3"), failed);
    service->RequestPhoto("43", 50, 40);
    Frames(5);
    // The counts still stand at one from the first picture, so the failed request raised no signal
    // and started no download.
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(pictures.Requests().size(), 1u);
}

TEST_F(FacebookServiceTest, TheLoginCommandLinksALoggedInAccountAsUserStartedAndOnlyClearsTheWaitOtherwise) {
    auto statesSignalShared = statesSignal;
    auto social = std::make_shared<SocialStateModel>(db, statesSignalShared);
    social->Init();
    // The stored id is the same as that of the user logged in below, which lets the link be
    // verified without asking a server.
    ASSERT_TRUE(social->SetFacebookId("fb-5"));
    auto sync = std::make_shared<SocialSync>();
    sync->socialStateModel = social;
    sync->gameDB = db;
    sync->routineFactory =
        std::shared_ptr<IRoutineFactory>(std::shared_ptr<IRoutineFactory>(), &RoutineFactory::Instance());
    sync->socialSyncCompletedSignal = std::make_shared<SocialSyncCompletedSignal>();
    sync->verificationCompleteSignal = std::make_shared<SocialNetworkServerVerificationCompleteSignal>();
    sync->Init();
    std::vector<SocialNetwork> verified;
    sync->verificationCompleteSignal->AddListener([&](SocialNetwork n) { verified.push_back(n); });

    FacebookSdk::Instance().SetLoggedIn(User("fb-5", ""));
    // Switched on first, so that the command can be seen to switch it off.
    social->WaitingForSocialLogin(true);
    SocialNetworkAuthenticateCommand command;
    // The SDK does have a user at this point, but the command goes by its own flag, so nothing is
    // linked.
    command.isLoggedIn = false;
    command.socialNetworkService = service;
    command.socialSync = sync;
    command.socialStateModel = social;
    command.Execute();
    Frames();
    EXPECT_FALSE(social->WaitingForSocialLogin());
    EXPECT_TRUE(verified.empty());

    // The same command runs again with the flag turned round; the empty list above shows that the
    // verification comes from this run.
    command.isLoggedIn = true;
    command.Execute();
    Frames();
    // The account is the one the state holds: the link verifies it at once.
    EXPECT_EQ(verified, (std::vector<SocialNetwork>{SocialNetwork::Facebook}));
    EXPECT_EQ(sync->NetworkUserId(SocialNetwork::Facebook), "fb-5");

    SocialNetworkUserEmailReadyCommand email;
    email.email = "new@mail";
    email.socialStateModel = social;
    email.Execute();
    EXPECT_EQ(social->GetEmail(), "new@mail");
    EXPECT_EQ(HandleSocialServerVerificationCompleteCommand::NetworkName(SocialNetwork::PlayServices), "Google Play");
    EXPECT_EQ(HandleSocialServerVerificationCompleteCommand::NetworkName(SocialNetwork::NoNetwork), "No Network");
}

TEST(NullSocialNetworkProvider, WritesOneDebugLinePerCallAndIsNeverLoggedIn) {
    // The logger's settings are static. They are reset, then opened to the lowest level so that
    // debug lines reach the capture, and reset again at the end so that later tests do not inherit
    // them.
    CoreLogger::ResetForTests();
    CoreLogger::Enabled = true;
    CoreLogger::SetThreshold(CoreLogger::Severity::Trace);
    engine::LogCapture log;
    NullSocialNetworkProvider null;
    null.FacebookNotificationRequest("m", "t", "d", {"1"});
    null.InviteFriends();
    // The notification request logs itself under this name and not under that of the method
    // called.
    EXPECT_TRUE(log.Contains("RecommendToFriends"));
    EXPECT_TRUE(log.Contains("InviteFriends"));
    EXPECT_FALSE(null.IsLoggedIn());
    EXPECT_EQ(null.UserToken(), "");
    CoreLogger::ResetForTests();
}

}  // namespace
}  // namespace Zintar::testing

// The social SDK and games service stand-ins: answers arrive at the next
// frame in the order asked, scripts are consumed in order, and the editor's
// defaults give a working simulated user.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/social/FacebookSdk.h"
#include "platform/social/GamesService.h"

namespace {

using social::FacebookSdk;
using social::GamesService;

void Frame() { engine::Engine::Instance().Tick(0.016f); }

TEST(FacebookSdkStandIn, AnswersNothingInsideTheCallAndEverythingAtTheNextFrameInOrder) {
    // The instance is shared by the whole process, and the checks below expect it to start out not
    // initialised.
    FacebookSdk& sdk = FacebookSdk::Instance();
    std::vector<std::string> order;
    sdk.Init([&] { order.push_back("init"); });
    // Asked while Init is still unanswered; the request is queued behind it, not refused, so both
    // answers come in one frame.
    sdk.GraphGet("/me", [&](const social::GraphResult&) { order.push_back("graph"); });
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(sdk.IsInitialized());
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"init", "graph"}));
    EXPECT_TRUE(sdk.IsInitialized());
}

TEST(FacebookSdkStandIn, ScriptedLoginsAreConsumedInOrderAndOnlyASuccessLeavesAToken) {
    FacebookSdk& sdk = FacebookSdk::Instance();
    social::LoginScript cancel;
    cancel.cancelled = true;
    sdk.ScriptLogin(cancel);
    social::SocialUser user;
    user.id = "42";
    user.token = "secret";
    // The user grants one permission while the login below asks for three. The token carries what
    // is in both lists, so "email" and "user_friends" are left out.
    user.permissions = {"public_profile"};
    social::LoginScript success;
    success.user = user;
    sdk.ScriptLogin(success);
    std::vector<social::LoginResult> results;
    const std::vector<std::string> asked{"public_profile", "email", "user_friends"};
    sdk.LogInWithReadPermissions(asked, [&](const social::LoginResult& r) { results.push_back(r); });
    Frame();
    // The cancelled script was queued first, so this login uses it up and leaves no token. The
    // second login then gets the successful one.
    EXPECT_FALSE(sdk.IsLoggedIn());
    sdk.LogInWithReadPermissions(asked, [&](const social::LoginResult& r) { results.push_back(r); });
    Frame();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].cancelled);
    EXPECT_FALSE(results[1].cancelled);
    ASSERT_TRUE(sdk.IsLoggedIn());
    EXPECT_EQ(sdk.CurrentAccessToken()->userId, "42");
    EXPECT_EQ(sdk.CurrentAccessToken()->tokenString, "secret");
    // Only granted permissions asked for are on the token.
    EXPECT_EQ(sdk.CurrentAccessToken()->permissions, (std::vector<std::string>{"public_profile"}));
    // A cancelled login is recorded like a successful one, with the permissions as they were asked
    // for.
    EXPECT_EQ(sdk.Logins(), (std::vector<std::vector<std::string>>{asked, asked}));
    // Logging out takes effect within the call; no frame is needed before the token is gone.
    sdk.LogOut();
    EXPECT_FALSE(sdk.CurrentAccessToken().has_value());
}

TEST(FacebookSdkStandIn, TheEditorUserAnswersItsProfileAndScriptedPathsWin) {
    FacebookSdk& sdk = FacebookSdk::Instance();
    // With no login scripted, the editor's own user is logged in. The callback may be null: the
    // token still appears.
    sdk.LogInWithReadPermissions({"public_profile", "email"}, nullptr);
    Frame();
    ASSERT_TRUE(sdk.IsLoggedIn());
    std::vector<social::GraphResult> results;
    sdk.GraphGet("/me?fields=id,name,email,picture", [&](const social::GraphResult& r) { results.push_back(r); });
    social::GraphResult scripted;
    scripted.rawResult = R"({"name":"Scripted"})";
    // The script is for the bare "/me". The earlier request, which names its fields, still gets
    // the generated profile.
    sdk.ScriptGraph("/me", scripted);
    sdk.GraphGet("/me", [&](const social::GraphResult& r) { results.push_back(r); });
    sdk.GraphGet("/other", [&](const social::GraphResult& r) { results.push_back(r); });
    Frame();
    ASSERT_EQ(results.size(), 3u);
    const auto profile = nlohmann::json::parse(results[0].rawResult);
    EXPECT_EQ(profile["id"], FacebookSdk::EditorUser().id);
    EXPECT_EQ(profile["email"], FacebookSdk::EditorUser().email);
    EXPECT_TRUE(profile["picture"]["data"].contains("url"));
    EXPECT_EQ(results[1].rawResult, R"({"name":"Scripted"})");
    // A path that is neither scripted nor known is still answered, with an error text, so a caller
    // is not left waiting.
    EXPECT_FALSE(results[2].error.empty());
}

TEST(FacebookSdkStandIn, AppRequestsAnswerTheScriptThenAnUnscriptedSentRequest) {
    FacebookSdk& sdk = FacebookSdk::Instance();
    social::AppRequestResult cancelled;
    cancelled.resultDictionary = {{"cancelled", "true"}};
    sdk.ScriptAppRequest(cancelled);
    std::vector<social::AppRequestResult> results;
    // Two requests against one script: the first uses up the cancellation, and the second falls
    // back to a sent request whose "to" joins the recipients as "7,8".
    for (int i = 0; i < 2; ++i)
        sdk.AppRequest("msg", {"7", "8"}, "data", "title", [&](const social::AppRequestResult& r) { results.push_back(r); });
    Frame();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].resultDictionary.contains("cancelled"));
    EXPECT_EQ(results[1].resultDictionary.at("to"), "7,8");
    EXPECT_TRUE(results[1].resultDictionary.contains("request"));
    // Both requests are recorded, including the one answered as cancelled.
    ASSERT_EQ(sdk.AppRequestsSent().size(), 2u);
    EXPECT_EQ(sdk.AppRequestsSent()[0].to, (std::vector<std::string>{"7", "8"}));
}

TEST(GamesServiceStandIn, SignInsFollowTheScriptAndArriveAtTheNextFrame) {
    GamesService& games = GamesService::Instance();
    games.ScriptSignIn(false);
    std::vector<bool> results;
    games.Authenticate([&](bool ok) { results.push_back(ok); });
    // Only one failure is scripted, so this second attempt falls back to success and decides the
    // signed-in state checked below.
    games.Authenticate([&](bool ok) { results.push_back(ok); });
    EXPECT_TRUE(results.empty());
    Frame();
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_TRUE(games.IsAuthenticated());
    EXPECT_EQ(games.LocalUserId(), GamesService::EditorPlayerId);
    EXPECT_EQ(games.SignInAttempts(), 2);
}

TEST(GamesServiceStandIn, ScreensReportTheScriptedStatusAndTheClientHearsTheSignOut) {
    GamesService& games = GamesService::Instance();
    std::vector<social::UIStatus> statuses;
    int signOuts = 0;
    games.SetShowUiCallback([&](social::UIStatus s) { statuses.push_back(s); });
    games.SetSignOutCallback([&] { ++signOuts; });
    // Sets the state directly, without Authenticate, so that there is a session for the sign-out
    // below to end.
    games.SetSignedIn(true);
    games.ScriptUiStatus(social::UIStatus::NotAuthorized);
    games.ShowLeaderboardUI();
    Frame();
    EXPECT_EQ(statuses, (std::vector<social::UIStatus>{social::UIStatus::NotAuthorized}));
    EXPECT_EQ(games.ScreensShown(), (std::vector<social::Screen>{social::Screen::Leaderboards}));
    games.PlayerSignsOut();
    // The sign-out callback runs inside PlayerSignsOut; unlike the screen's status, it does not
    // wait for a frame.
    EXPECT_EQ(signOuts, 1);
    EXPECT_FALSE(games.IsAuthenticated());
    EXPECT_EQ(games.LocalUserId(), "");
}

TEST(GamesServiceStandIn, ScoresAreRecordedAndAnsweredAsScripted) {
    GamesService& games = GamesService::Instance();
    games.ScriptScoreAccepted(false);
    std::vector<bool> answers;
    // The score is above what 32 bits can hold (4,294,967,295 at most), so narrowing it anywhere
    // on the way would change the recorded number.
    games.ReportScore(9000000000LL, "board", [&](bool ok) { answers.push_back(ok); });
    // Reported without a callback, which is allowed: the progress is still recorded, and answers
    // holds just the score's reply.
    games.ReportProgress("ach", 50.5, nullptr);
    Frame();
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    // A refused score is recorded all the same; the script changes the answer, not the record.
    ASSERT_EQ(games.Scores().size(), 1u);
    EXPECT_EQ(games.Scores()[0].score, 9000000000LL);
    ASSERT_EQ(games.Progress().size(), 1u);
    EXPECT_DOUBLE_EQ(games.Progress()[0].progress, 50.5);
}

}  // namespace

#pragma once
// The social network SDK stand-in (the Facebook SDK as the game calls it):
// initialise, log in with read permissions, log out, Graph API GETs, app
// requests, app invites and the current access token.
//
// FacebookSdk is one process-wide SDK, scripted by tests; with nothing
// scripted it is the desktop editor's simulated network, whose logins answer
// one simulated user (EditorUser) and whose "/me" requests answer that user's
// profile.
//
// Rules:
// - Nothing is answered inside the call that asks: every completion queues
//   and is delivered at the next frame's BeforeRoutines hook (or by
//   Deliver()), in the order asked.
// - Each login consumes the next scripted outcome (ScriptLogin); without one
//   it answers the simulated user. A successful login makes that user's
//   token current; a cancelled or failed one leaves no token.
// - A Graph path answers its scripted result (ScriptGraph, kept until
//   replaced); an unscripted path answers an error, except the "/me" paths,
//   which answer the current user's profile (an error without a user).
// - App requests consume the next scripted result; without one they answer
//   {"request": "<n>", "to": ...} as sent. Invites answer their scripted raw
//   text, "{}" without one.
// - Every call is recorded: logins with their permissions, Graph paths, app
//   requests and invites, app activations.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/social/NextFrameAnswers.h"

namespace social {

struct AccessToken {
    std::string tokenString;
    std::string userId;
    std::vector<std::string> permissions;
};

struct LoginResult {
    bool cancelled = false;
    // Empty unless the login failed.
    std::string error;
    // The raw answer; it holds the token of a successful login.
    std::string rawResult;
};

struct GraphResult {
    std::string rawResult;
    // Empty unless the request failed.
    std::string error;
};

struct AppRequestResult {
    // False: the SDK answered no result object at all.
    bool hasResult = true;
    std::string error;
    std::map<std::string, std::string> resultDictionary;
    std::string rawResult;
};

struct AppRequestSent {
    std::string message;
    std::vector<std::string> to;
    std::string data;
    std::string title;
};

struct AppInviteSent {
    std::string appLinkUrl;
    std::string previewImageUrl;
};

// A user the network logs in: id, token, granted permissions and profile.
struct SocialUser {
    std::string id;
    std::string token;
    std::vector<std::string> permissions;
    std::string name;
    // Empty: the profile answer has no "email".
    std::string email;
    std::string pictureUrl;
};

// The next login's outcome: a user, a cancel or an error.
struct LoginScript {
    std::optional<SocialUser> user;
    bool cancelled = false;
    std::string error;
};

class FacebookSdk {
public:
    static FacebookSdk& Instance();
    static void ResetForTests();
    // The simulated user of the editor variant.
    static SocialUser EditorUser();

    FacebookSdk();
    ~FacebookSdk();
    FacebookSdk(const FacebookSdk&) = delete;
    FacebookSdk& operator=(const FacebookSdk&) = delete;

    // --- the SDK's calls ---
    void Init(std::function<void()> onInitComplete);
    bool IsInitialized() const { return initialised_; }
    bool IsLoggedIn() const { return token_.has_value(); }
    const std::string& AppId() const { return appId_; }
    void ActivateApp() { ++activations_; }
    std::optional<AccessToken> CurrentAccessToken() const { return token_; }
    // The callback may be empty.
    void LogInWithReadPermissions(std::vector<std::string> permissions, std::function<void(const LoginResult&)> callback);
    void LogOut();
    void GraphGet(const std::string& query, std::function<void(const GraphResult&)> callback);
    void AppRequest(const std::string& message, const std::vector<std::string>& to, const std::string& data,
                    const std::string& title, std::function<void(const AppRequestResult&)> callback);
    void AppInvite(const std::string& appLinkUrl, const std::string& previewImageUrl,
                   std::function<void(const std::string& rawResult)> callback);

    // --- scripting ---
    void ScriptAppId(std::string appId) { appId_ = std::move(appId); }
    // Init completes (the default) or never answers.
    void ScriptInitCompletes(bool completes) { initCompletes_ = completes; }
    void ScriptLogin(LoginScript script) { logins_.push_back(std::move(script)); }
    void ScriptGraph(const std::string& path, GraphResult result) { graph_[path] = std::move(result); }
    void ScriptAppRequest(AppRequestResult result) { appRequests_.push_back(std::move(result)); }
    void ScriptInvite(std::string rawResult) { invite_ = std::move(rawResult); }
    // A user logged in already (a token kept from an earlier run).
    void SetLoggedIn(SocialUser user);

    // --- what was asked ---
    const std::vector<std::vector<std::string>>& Logins() const { return loginsAsked_; }
    const std::vector<std::string>& GraphPaths() const { return graphAsked_; }
    const std::vector<AppRequestSent>& AppRequestsSent() const { return appRequestsSent_; }
    const std::vector<AppInviteSent>& InvitesSent() const { return invitesSent_; }
    int Activations() const { return activations_; }
    int LogOuts() const { return logOuts_; }
    std::size_t Pending() const { return answers_.Pending(); }

    // Delivers what was queued before this call, in order; answers how many.
    int Deliver();

private:
    void Queue(std::function<void()> answer) { answers_.Queue(std::move(answer)); }
    GraphResult Profile(const std::string& path) const;

    std::string appId_ = "000000000000000";
    bool initialised_ = false;
    bool initCompletes_ = true;
    std::optional<AccessToken> token_;
    std::optional<SocialUser> user_;
    std::deque<LoginScript> logins_;
    std::map<std::string, GraphResult> graph_;
    std::deque<AppRequestResult> appRequests_;
    std::optional<std::string> invite_;
    std::vector<std::vector<std::string>> loginsAsked_;
    std::vector<std::string> graphAsked_;
    std::vector<AppRequestSent> appRequestsSent_;
    std::vector<AppInviteSent> invitesSent_;
    int activations_ = 0;
    int logOuts_ = 0;
    int nextRequest_ = 1;
    // Last: queued answers refer to the members above.
    NextFrameAnswers answers_;
};

}  // namespace social

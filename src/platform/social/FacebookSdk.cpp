/*
 * Plays a social network inside the process, behind one object created on first use. A request
 * picks its outcome when it is made, from a script or a default, and queues a closure in answers_
 * that later hands it to the callback. The session, token_ together with user_, changes when a
 * login is delivered, not when it is asked for, whereas LogOut and SetLoggedIn act at once.
 * Profile answers are built from that session.
 */
#include "platform/social/FacebookSdk.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"

namespace social {

namespace {
// Kept until the process ends (never destroyed after the engine it hooks into).
FacebookSdk*& Slot() {
    static FacebookSdk* sdk = nullptr;
    return sdk;
}
}  // namespace

FacebookSdk& FacebookSdk::Instance() {
    if (!Slot()) Slot() = new FacebookSdk();
    return *Slot();
}

void FacebookSdk::ResetForTests() {
    // Destroying the object drops its queued answers and removes the frame hook, so no closure
    // runs on a deleted object. References taken earlier from Instance become invalid.
    delete Slot();
    Slot() = nullptr;
}

SocialUser FacebookSdk::EditorUser() {
    return {.id = "1000000000000001",
            .token = "editor-access-token",
            .permissions = {"public_profile", "email", "user_friends"},
            .name = "Editor Player",
            .email = "editor.player@example.invalid",
            .pictureUrl = ""};
}

FacebookSdk::FacebookSdk() = default;

FacebookSdk::~FacebookSdk() = default;

int FacebookSdk::Deliver() { return answers_.Deliver(); }

void FacebookSdk::Init(std::function<void()> onInitComplete) {
    // The callback is dropped here, not postponed: scripting completion on later helps only a new
    // Init.
    if (!initCompletes_) return;
    Queue([this, onInitComplete = std::move(onInitComplete)] {
        initialised_ = true;
        if (onInitComplete) onInitComplete();
    });
}

void FacebookSdk::SetLoggedIn(SocialUser user) {
    // token_ is filled first because the move below takes the strings out of user. Both members
    // are set here and cleared together in LogOut, so Profile may use token_ after testing user_
    // alone.
    token_ = AccessToken{user.token, user.id, user.permissions};
    user_ = std::move(user);
}

void FacebookSdk::LogInWithReadPermissions(std::vector<std::string> permissions,
                                           std::function<void(const LoginResult&)> callback) {
    loginsAsked_.push_back(permissions);
    LoginScript script;
    if (!logins_.empty()) {
        script = std::move(logins_.front());
        logins_.pop_front();
    } else {
        script.user = EditorUser();
    }
    Queue([this, script = std::move(script), permissions = std::move(permissions), callback = std::move(callback)] {
        LoginResult result;
        if (script.user && !script.cancelled && script.error.empty()) {
            SocialUser user = *script.user;
            // Only what was both asked for and granted.
            std::vector<std::string> granted;
            // Asking the simulated user for email and user_likes grants email alone.
            for (const std::string& p : permissions)
                for (const std::string& g : user.permissions)
                    if (p == g) granted.push_back(p);
            // Permissions of the current token carry over without duplicates: if it holds
            // public_profile and email, a login granted email ends with email, public_profile.
            for (const std::string& g : token_ ? token_->permissions : std::vector<std::string>{})
                if (std::find(granted.begin(), granted.end(), g) == granted.end()) granted.push_back(g);
            user.permissions = granted;
            // Done before the callback runs, so the callback already sees the new token.
            SetLoggedIn(user);
            result.rawResult = nlohmann::json{{"access_token", user.token}, {"user_id", user.id}}.dump();
        } else {
            // A script with no user, no cancel and no error counts as cancelled.
            result.cancelled = script.cancelled || script.error.empty();
            result.error = script.error;
            result.rawResult = result.cancelled ? R"({"cancelled":true})" : nlohmann::json{{"error", script.error}}.dump();
        }
        if (callback) callback(result);
    });
}

// A login still queued at this point sets the session again when it is delivered.
void FacebookSdk::LogOut() {
    ++logOuts_;
    token_.reset();
    user_.reset();
}

GraphResult FacebookSdk::Profile(const std::string& path) const {
    if (!user_) return {"", "no user is logged in"};
    nlohmann::json me{{"id", user_->id}};
    if (path == "/me") {
        me["name"] = user_->name;
    } else if (path == "/me?fields=email") {
        if (!user_->email.empty()) me["email"] = user_->email;
    } else if (path == "/me/permissions") {
        nlohmann::json data = nlohmann::json::array();
        for (const std::string& p : token_->permissions) data.push_back({{"permission", p}, {"status", "granted"}});
        me = {{"data", data}};
    } else {
        // Other profile queries get the whole profile whatever fields they name, so /me?fields=id
        // still answers the name and picture.
        me["name"] = user_->name;
        if (!user_->email.empty()) me["email"] = user_->email;
        me["picture"] = {{"data", {{"url", user_->pictureUrl}}}};
    }
    return {me.dump(), ""};
}

void FacebookSdk::GraphGet(const std::string& query, std::function<void(const GraphResult&)> callback) {
    graphAsked_.push_back(query);
    GraphResult result;
    // Scripts match the exact query, parameters included, and go before the built-in profile. The
    // session is read now, not at delivery, so a GraphGet made right after a login call does not
    // see that login yet.
    if (auto scripted = graph_.find(query); scripted != graph_.end())
        result = scripted->second;
    else if (query == "/me" || query.rfind("/me?", 0) == 0 || query == "/me/permissions")
        result = Profile(query);
    else
        result = {"", "unknown Graph path"};
    Queue([result = std::move(result), callback = std::move(callback)] {
        if (callback) callback(result);
    });
}

void FacebookSdk::AppRequest(const std::string& message, const std::vector<std::string>& to, const std::string& data,
                             const std::string& title, std::function<void(const AppRequestResult&)> callback) {
    appRequestsSent_.push_back({message, to, data, title});
    AppRequestResult result;
    if (!appRequests_.empty()) {
        result = std::move(appRequests_.front());
        appRequests_.pop_front();
    } else {
        std::string recipients;
        for (const std::string& id : to) recipients += (recipients.empty() ? "" : ",") + id;
        // For recipients 7 and 8, the first unscripted request answers request 1 and to 7,8.
        // Scripted answers use up no number.
        result.resultDictionary = {{"request", std::to_string(nextRequest_++)}, {"to", recipients}};
        result.rawResult = nlohmann::json(result.resultDictionary).dump();
    }
    Queue([result = std::move(result), callback = std::move(callback)] {
        if (callback) callback(result);
    });
}

void FacebookSdk::AppInvite(const std::string& appLinkUrl, const std::string& previewImageUrl,
                            std::function<void(const std::string&)> callback) {
    invitesSent_.push_back({appLinkUrl, previewImageUrl});
    // The scripted text is copied and serves later invites too, unlike app request scripts, which
    // are used up one by one.
    Queue([raw = invite_.value_or("{}"), callback = std::move(callback)] {
        if (callback) callback(raw);
    });
}

}  // namespace social

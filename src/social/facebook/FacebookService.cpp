/*
 * Drives the Facebook SDK and turns its callbacks into game signals. Login runs as a chain: the
 * SDK's dialog, then the profile request, then FinishLogin, which raises the completed signal; a
 * login without a user skips the profile. The name, e-mail and picture address are kept in members
 * that the getters return, while the user id and token come from the SDK at each call. A picture
 * takes two steps, a Graph request for its address and then a download in a routine.
 */
#include "social/facebook/FacebookService.h"

#include <stdexcept>

#include "foundation/logging/CoreLogger.h"
#include "foundation/tree/DataElement.h"
#include "platform/ioc/InjectionBinder.h"
#include "platform/net/HttpRequest.h"
#include "platform/social/FacebookSdk.h"
#include "server/preferences/ZRPreferences.h"
#include "social/pictures/PictureTexture.h"
#include "social/state/SocialStateModel.h"

namespace Zintar {

namespace {

social::FacebookSdk& Sdk() { return social::FacebookSdk::Instance(); }

void Debug(std::string_view text) { CoreLogger::LogDebug(FacebookService::Module, text); }
void Warning(std::string_view text) { CoreLogger::LogWarning(FacebookService::Module, text); }
void Error(std::string_view text) { CoreLogger::LogError(FacebookService::Module, text); }

// The parsed answer; none when it does not parse or holds no value.
Data::DataElementPtr Parse(const std::string& raw) {
    // The callers run inside SDK callbacks, so a parser exception is turned into null here and
    // they need only test the pointer.
    try {
        return Data::DataElement::Parse(raw);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Lets callers skip an absent or null field and so keep the value they already have.
bool Has(const Data::DataElement& element, const char* key) { return !element[key].IsNull(); }

}  // namespace

const std::vector<std::string>& FacebookService::ReadPermissions() {
    // Built once at the first call, so the returned reference stays valid for the callers that
    // loop over it.
    static const std::vector<std::string> permissions{"public_profile", "email", "user_friends"};
    return permissions;
}

void FacebookService::Inject(ioc::Injector& in) {
    in.Into(socialNetworkInitSignal);
    in.Into(loginCompletedSignal);
    in.Into(userNameReadySignal);
    in.Into(userEmailReadySignal);
    in.Into(photoSignal);
    in.Into(appRequestSignal);
    in.IntoOptional(generalParameterConfigModel);
    in.IntoOptional(routineFactory);
}

bool FacebookService::IsInitialized() const { return Sdk().IsInitialized(); }
bool FacebookService::IsLoggedIn() const { return Sdk().IsLoggedIn(); }
std::string FacebookService::AppId() const { return Sdk().AppId(); }

std::string FacebookService::UserId() const {
    const auto token = Sdk().CurrentAccessToken();
    // With no user there is no token, and the result is an empty string rather than an error.
    return token ? token->userId : std::string();
}

std::string FacebookService::UserToken() const {
    const auto token = Sdk().CurrentAccessToken();
    return token ? token->tokenString : std::string();
}

void FacebookService::Init() {
    // The callback holds only a weak pointer, so a pending SDK answer does not keep the service
    // alive and does nothing once it is gone. This needs the service to be owned by a shared_ptr;
    // otherwise lock() yields null and the init signal is not raised. The other weak callbacks
    // below rely on the same rule.
    Sdk().Init([weak = weak_from_this()] {
        auto self = weak.lock();
        if (!self) return;
        Debug("OnInitComplete");
        // Activation comes before the signal, so listeners of the signal run after it.
        Sdk().ActivateApp();
        if (self->socialNetworkInitSignal) self->socialNetworkInitSignal->Dispatch();
    });
}

void FacebookService::Login() {
    if (!Sdk().IsInitialized()) {
        Error("Login was called but service is not initialized ");
        return;
    }
    Debug("Login");
    // Set before the SDK call, so the flag is in place even if the callback comes back at once.
    ZRPreferences::SetValue(SocialStateModel::WaitingForSocialLoginKey, true);
    // The result argument is ignored; the SDK's own login state decides which way the login ends.
    Sdk().LogInWithReadPermissions(ReadPermissions(), [weak = weak_from_this()](const social::LoginResult&) {
        auto self = weak.lock();
        if (!self) return;
        // The raw result carries the access token: it is never logged.
        if (Sdk().IsLoggedIn()) {
            Debug("Logged in as " + self->UserId());
            self->RequestUserDetails();
        } else {
            Debug("User cancelled login");
            self->FinishLogin();
        }
    });
}

void FacebookService::RequestUserDetails() {
    Sdk().GraphGet(ProfilePath, [weak = weak_from_this()](const social::GraphResult& result) {
        auto self = weak.lock();
        if (!self) return;
        self->ReadProfile(result);
    });
}

void FacebookService::ReadProfile(const social::GraphResult& result) {
    {
        // An error or an unreadable answer gives null, which skips the fields but still falls
        // through to FinishLogin, so whoever waits for the login gets its signal.
        if (auto me = result.error.empty() ? Parse(result.rawResult) : nullptr) {
            if (Has(*me, "name")) userName_ = me->GetString("name");
            // The address sits three levels deep, as in {"picture":{"data":{"url":"..."}}}, and is
            // tested before it replaces the old one.
            const Data::DataElement& url = (*me)["picture"]["data"]["url"];
            if (!url.IsNull()) photoUrl_ = me->operator[]("picture")["data"].GetString("url");
            if (Has(*me, "email"))
                email_ = me->GetString("email");
            else
                Debug("FacebookService.RequestUserDetails - could not receive player email data, possibly missing email "
                      "permissions");
        }
    }
    FinishLogin();
}

void FacebookService::FinishLogin() {
    // Both arguments are read from the SDK at this moment, after the profile request, not when the
    // login dialog closed.
    if (loginCompletedSignal) loginCompletedSignal->Dispatch(Sdk().IsLoggedIn(), UserId());
}

void FacebookService::Logout() {
    if (!Sdk().IsInitialized()) {
        Error("Logout was called but service is not initialized ");
        return;
    }
    if (!Sdk().IsLoggedIn()) {
        Warning("Logout was called but user is not logged in ");
        return;
    }
    Debug("Logout");
    Sdk().LogOut();
    // Passes fixed values instead of asking the SDK, so listeners get a logged-out result even if
    // the SDK were slow to drop its token. The login command uses this signal to clear the waiting
    // flag and then stops.
    if (loginCompletedSignal) loginCompletedSignal->Dispatch(false, "");
}

void FacebookService::GetFriendList() { throw std::logic_error("FacebookService.GetFriendList is not implemented"); }
void FacebookService::Publish() { throw std::logic_error("FacebookService.Publish is not implemented"); }

void FacebookService::RequestUserName() {
    Sdk().GraphGet("/me", [weak = weak_from_this()](const social::GraphResult& result) {
        auto self = weak.lock();
        if (!self) return;
        CoreLogger::LogDebug("Facebook GetUserName", result.rawResult);
        auto me = result.error.empty() ? Parse(result.rawResult) : nullptr;
        // A failed answer or one without a name raises no signal, so a caller must not count on
        // one coming.
        if (!me || !Has(*me, "name")) return;
        self->userName_ = me->GetString("name");
        if (self->userNameReadySignal) self->userNameReadySignal->Dispatch(self->userName_);
    });
}

void FacebookService::RequestEmail() {
    Sdk().GraphGet("/me?fields=email", [weak = weak_from_this()](const social::GraphResult& result) {
        auto self = weak.lock();
        if (!self) return;
        auto me = result.error.empty() ? Parse(result.rawResult) : nullptr;
        // As with the name, the signal is raised only when an e-mail was actually read.
        if (!me || !Has(*me, "email")) return;
        self->email_ = me->GetString("email");
        if (self->userEmailReadySignal) self->userEmailReadySignal->Dispatch(self->email_);
    });
}

void FacebookService::GetPermissions() {
    Sdk().GraphGet("/me/permissions",
                   [](const social::GraphResult& result) { Warning("FB permission result: " + result.rawResult); });
}

void FacebookService::PermissionCheck() {
    const auto token = Sdk().CurrentAccessToken();
    std::vector<std::string> missing;
    for (const std::string& permission : ReadPermissions()) {
        bool has = false;
        // Without a token the loop is skipped and each permission counts as missing. With
        // public_profile and email granted, only user_friends ends up in the list and is asked
        // for.
        if (token)
            for (const std::string& granted : token->permissions) has = has || granted == permission;
        Debug((has ? "Has " : "Doesn't have ") + permission + " permission actions");
        if (!has) missing.push_back(permission);
    }
    if (missing.empty()) return;
    Debug("Login for additional permission");
    // No callback is passed, so this login does not run through FinishLogin and raises no
    // completed signal from here.
    Sdk().LogInWithReadPermissions(missing, nullptr);
    Warning("Ask for additional permissions");
}

void FacebookService::FacebookNotificationRequest(const std::string& message, const std::string& title,
                                                  const std::string& data, const std::vector<std::string>& recipients) {
    Sdk().AppRequest(message, recipients, data, title, [weak = weak_from_this()](const social::AppRequestResult& result) {
        auto self = weak.lock();
        if (!self) return;
        Debug("appRequestCallback");
        // An answer without a result ends here with no signal, unlike the failed and cancelled
        // cases below, which report false with a text.
        if (!result.hasResult) return;
        bool success = false;
        std::string text;
        if (!result.error.empty()) {
            text = "Notification failed";
        } else if (result.resultDictionary.contains("cancelled")) {
            text = "Notification canceled";
        } else {
            success = result.resultDictionary.contains("did_complete") || result.resultDictionary.contains("request");
            text = success ? "Notification sent" : "Notification not sent";
        }
        if (self->appRequestSignal) self->appRequestSignal->Dispatch(success, text);
        Debug(result.rawResult);
    });
}

std::string FacebookService::PicturePath(const std::string& id, int width, int height, const std::string& type,
                                         const std::string& accessToken) {
    // For id "42", 100 by 50, no type and token "T" this gives
    // "/42/picture?g&width=100&height=50&redirect=false&access_token=T". With redirect=false the
    // Graph API answers with JSON holding the address instead of redirecting to the image, which
    // is what RequestPhoto parses.
    std::string path = "/" + id + "/picture?g&width=" + std::to_string(width) + "&height=" + std::to_string(height);
    if (!type.empty()) path += "&type=" + type;
    return path + "&redirect=false&access_token=" + accessToken;
}

void FacebookService::RequestPhoto(const std::string& id, int width, int height) {
    // A strong pointer this time: the service stays alive until the answer and the download are
    // done. shared_from_this throws if no shared_ptr owns the service.
    auto self = shared_from_this();
    Sdk().GraphGet(PicturePath(id, width, height, "", UserToken()), [self, id](const social::GraphResult& result) {
        if (!result.error.empty()) return;
        auto answer = Parse(result.rawResult);
        if (!answer) return;
        const Data::DataElement& data = (*answer)["data"];
        if (data.IsNull() || data["url"].IsNull()) return;
        self->photoUrl_ = data.GetString("url");
        if (!self->routineFactory) {
            Error("RequestPhoto - no routine runner to download the picture");
            return;
        }
        // The address is copied into the lambda, so a later request that changes photoUrl_ does
        // not redirect this download.
        self->routineFactory->StartRoutine(
            [self, id, url = self->photoUrl_] { return DownloadPicture(self, id, url); });
    });
}

// The parameters are taken by value because a coroutine outlives its caller's statement;
// references could dangle after the first suspension.
engine::Routine FacebookService::DownloadPicture(std::shared_ptr<FacebookService> self, std::string id, std::string url) {
    auto request = net::HttpRequest::Get(url);
    request->SetTimeout(30);
    request->Send();
    // Suspends until the request is done; its error, status and body are read only after this
    // point.
    co_yield request;
    // Two kinds of failure are caught: no usable answer at all, and an answer such as 404 that
    // arrived but holds no picture. Either ends the routine without a photo signal.
    if (request->error() != net::HttpError::None || request->statusCode() >= 400) {
        Warning("RequestPhoto - the picture download failed: " + std::string(net::ToString(request->error())));
        co_return;
    }
    auto texture = PictureTexture::FromBytes(request->body(), url);
    // The id travels with the texture so that listeners can tell whose picture arrived when
    // several requests overlap.
    if (self->photoSignal) self->photoSignal->Dispatch(id, texture);
}

// The invite opens even without the parameters model; both addresses are then empty strings. The
// callback uses no member, so it needs no pointer to the service.
void FacebookService::InviteFriends() {
    const std::string appLink =
        generalParameterConfigModel ? generalParameterConfigModel->GetString(InviteAppUrlParameter, "") : std::string();
    const std::string image =
        generalParameterConfigModel ? generalParameterConfigModel->GetString(InviteImageUrlParameter, "") : std::string();
    Sdk().AppInvite(appLink, image, [](const std::string& raw) { Debug("Invite Friends Button - " + raw); });
}

}  // namespace Zintar

/*
 * Runs presses, login results and finished links for two login buttons, both resting on one shared
 * comparison of the network's user id with the stored one. In the game button a press goes through
 * Login to the network, the result comes back by signal to OnLoginCompleted, and a completed link
 * runs Login once more. The main-context button has just the press, and OnLogin changes its look.
 * Injection must come before a press, because both Login methods pass the injected pointers on
 * dereferenced.
 */
#include "social/views/FacebookButtons.h"

#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

bool IsFacebookLoggedInAndVerified(const ISocialNetworkService& network, const SocialStateModel& state) {
    const bool loggedIn = network.IsLoggedIn();
    const std::string userId = network.UserId();
    const std::string stored = state.GetFacebookId();
    engine::Debug::Log(std::string("socialNetwork.IsLoggedIn? ") + (loggedIn ? "True" : "False") + ", user id: " + userId);
    engine::Debug::Log("socialStateModel.GetState().facebookId? " + stored);
    // The empty test matters when neither side has an id: for a logged-in user, "" == "" would
    // otherwise count as verified. With user id "42", a stored "" gives false and a stored "42"
    // gives true.
    return loggedIn && !userId.empty() && stored == userId;
}

// ---------------------------------------------------------------- FacebookButtonLogin

FacebookButtonLogin::FacebookButtonLogin(const FacebookButtonLogin& other)
    : engine::CopyableComponent<FacebookButtonLogin, GameView>(other),
      FBCheckIcon(other.FBCheckIcon),
      HideAfterLogin(other.HideAfterLogin),
      DisableAfterLogin(other.DisableAfterLogin) {}

void FacebookButtonLogin::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(socialNetwork);
    in.Into(socialStateModel);
    in.Into(networkCheck);
    in.Into(loginCompletedSignal);
    in.Into(socialSyncCompletedSignal);
}

void FacebookButtonLogin::AddListeners() {
    GameView::AddListeners();
    // The listeners capture this, so their ids are kept for RemoveListeners to detach them before
    // the view goes away.
    loginListener_ = loginCompletedSignal->AddListener([this](bool success, const std::string&) { OnLoginCompleted(success); });
    syncListener_ = socialSyncCompletedSignal->AddListener([this] { OnSocialSyncCompleted(); });
}

void FacebookButtonLogin::RemoveListeners() {
    // A view that was not injected has no signals, hence the pointer tests. The ids are cleared
    // afterwards, so a second call skips both removals.
    if (loginCompletedSignal && loginListener_) loginCompletedSignal->RemoveListener(loginListener_);
    if (socialSyncCompletedSignal && syncListener_) socialSyncCompletedSignal->RemoveListener(syncListener_);
    loginListener_ = {};
    syncListener_ = {};
    GameView::RemoveListeners();
}

void FacebookButtonLogin::OnStart() {
    GameView::OnStart();
    // The check dereferences both pointers; without them the icon keeps the state it has in the
    // scene.
    if (socialNetwork && socialStateModel) ShowCheck(IsLoggedInAndVerified());
}

bool FacebookButtonLogin::IsLoggedInAndVerified() const {
    return IsFacebookLoggedInAndVerified(*socialNetwork, *socialStateModel);
}

void FacebookButtonLogin::ShowCheck(bool shown) {
    if (auto icon = FBCheckIcon.Get()) icon->SetActive(shown);
}

void FacebookButtonLogin::Login() {
    // Leaves before the icon is touched, so offline it keeps its last state.
    if (!networkCheck || !networkCheck->HasInternetConnection()) return;
    if (IsLoggedInAndVerified()) {
        ShowCheck(true);
        engine::Debug::Log("already logged in");
        return;
    }
    // The icon stays hidden while the login is pending; OnLoginCompleted sets it again from the
    // result.
    ShowCheck(false);
    socialNetwork->Login();
}

// Goes by the login result alone and compares no ids. That comparison follows when
// OnSocialSyncCompleted runs Login.
void FacebookButtonLogin::OnLoginCompleted(bool success) { ShowCheck(success); }

void FacebookButtonLogin::OnSocialSyncCompleted() {
    engine::Debug::Log("FacebookButtonLogin.OnSocialSyncCompleted");
    Login();
}

void FacebookButtonLogin::ApplyAfterLoginLook() {
    if (HideAfterLogin) {
        ShowCheck(IsLoggedInAndVerified());
    } else if (DisableAfterLogin) {
        if (auto* button = sceneObject().GetComponent<engine::Button>()) button->interactable = false;
    }
}

const engine::MessageTable* FacebookButtonLogin::Messages() const {
    // Built on the first call and then shared by the instances: a copy of the base table plus
    // "Login", so the base's messages stay reachable.
    static const engine::MessageTable table =
        engine::MessageTable(GameView::Messages()).Add("Login", &FacebookButtonLogin::Login);
    return &table;
}

// ---------------------------------------------------------------- FacebookLoginButtonView

FacebookLoginButtonView::FacebookLoginButtonView(const FacebookLoginButtonView& other)
    : engine::CopyableComponent<FacebookLoginButtonView, MainView>(other),
      HideAfterLogin(other.HideAfterLogin),
      DisableAfterLogin(other.DisableAfterLogin) {}

void FacebookLoginButtonView::Inject(ioc::Injector& in) {
    MainView::Inject(in);
    in.Into(socialNetwork);
    in.Into(socialStateModel);
}

void FacebookLoginButtonView::OnRegister() {
    // The before-login look changes nothing.
    MainView::OnRegister();
}

void FacebookLoginButtonView::Login() {
    if (IsFacebookLoggedInAndVerified(*socialNetwork, *socialStateModel)) {
        engine::Debug::Log("already logged in");
        return;
    }
    socialNetwork->Login();
}

void FacebookLoginButtonView::OnLogin(SocialNetwork) {
    // Tested first, so with both flags set the object is deactivated and the button's interactable
    // flag is left alone.
    if (HideAfterLogin) {
        sceneObject().SetActive(false);
    } else if (DisableAfterLogin) {
        if (auto* button = sceneObject().GetComponent<engine::Button>()) button->interactable = false;
    }
}

const engine::MessageTable* FacebookLoginButtonView::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable(MainView::Messages()).Add("Login", &FacebookLoginButtonView::Login);
    return &table;
}

}  // namespace Zintar

#pragma once
// The Facebook login buttons. "Logged in and verified" means: the social
// network reports a logged-in user and the social state's facebookId is
// that user's id.
//
// FacebookButtonLogin (game context): its check icon shows whether the
// account is logged in and verified (at start, after each login result, and
// after a link completed, which presses Login again). A press does nothing
// offline, only shows the icon when verified, else hides it and logs in.
// The after-login look: with HideAfterLogin the icon follows the check, else
// with DisableAfterLogin the button stops being interactable.
//
// FacebookLoginButtonView (main context): no signals and no internet check;
// a press logs in unless verified. OnLogin applies the after-login look:
// with HideAfterLogin the whole button object goes, else with
// DisableAfterLogin the button stops being interactable.
#include <memory>

#include "contracts/social/ISocialNetworkService.h"
#include "contracts/social/SocialNetwork.h"
#include "contracts/social/SocialNetworkSignals.h"
#include "contracts/social/SocialSignals.h"
#include "kernel/ioc/GameView.h"
#include "kernel/ioc/MainView.h"
#include "platform/engine/Button.h"
#include "platform/engine/MessageTable.h"
#include "server/reachability/NetworkCheck.h"
#include "social/state/SocialStateModel.h"

namespace Zintar {

// The verification check both buttons use; it logs what it compares.
bool IsFacebookLoggedInAndVerified(const ISocialNetworkService& network, const SocialStateModel& state);

class FacebookButtonLogin final : public engine::CopyableComponent<FacebookButtonLogin, GameView> {
public:
    // Set in the scene.
    engine::Ref<engine::SceneObject> FBCheckIcon;
    bool HideAfterLogin = true;
    bool DisableAfterLogin = false;

    // Injected.
    std::shared_ptr<ISocialNetworkService> socialNetwork;
    std::shared_ptr<SocialStateModel> socialStateModel;
    std::shared_ptr<NetworkCheck> networkCheck;
    std::shared_ptr<SocialNetworkLoginCompletedSignal> loginCompletedSignal;
    std::shared_ptr<SocialSyncCompletedSignal> socialSyncCompletedSignal;

    FacebookButtonLogin() = default;
    FacebookButtonLogin(const FacebookButtonLogin& other);

    void Inject(ioc::Injector& in) override;
    // The button's press.
    void Login();
    void OnLoginCompleted(bool success);
    void OnSocialSyncCompleted();
    void ApplyAfterLoginLook();
    bool IsLoggedInAndVerified() const;
    const engine::MessageTable* Messages() const override;

protected:
    void OnStart() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void ShowCheck(bool shown);

    ioc::ListenerId loginListener_;
    ioc::ListenerId syncListener_;
};

class FacebookLoginButtonView final : public engine::CopyableComponent<FacebookLoginButtonView, MainView> {
public:
    bool HideAfterLogin = true;
    bool DisableAfterLogin = false;

    std::shared_ptr<ISocialNetworkService> socialNetwork;
    std::shared_ptr<SocialStateModel> socialStateModel;

    FacebookLoginButtonView() = default;
    FacebookLoginButtonView(const FacebookLoginButtonView& other);

    void Inject(ioc::Injector& in) override;
    void Login();
    void OnLogin(SocialNetwork network);
    const engine::MessageTable* Messages() const override;

protected:
    void OnRegister() override;
};

}  // namespace Zintar

#pragma once
// The settings popup: sound and music toggles, the social-network connect
// button, the platform game service's sign-in with its leaderboard and
// achievements, the daily reward, the credits, the intro replay, the privacy
// policy, restoring purchases and the version label.
//
// Rules:
// - Social buttons work only while the age gate allowed social features
//   ("isSocialNetworkAllowed" not 0); otherwise the age-gate notice shows in
//   their place and both are inert. Offline both are inert.
// - The connect button logs in directly once the connect reward is owned
//   ("FbConnect"); before that it opens the social-connect prompt.
// - Every opening re-reads the preference, the login states and the mute
//   flags; the button states are re-applied on focus and resume.
// - A model sync starting, the back button and escape close it with the out
//   animation (escape also closes the view at once).
// - A restore of purchases sets the first-opening tutorial flags of character
//   selection and the shop when those are open to the player, and opens the
//   corridor doors that were bought.
#include <memory>
#include <string>

#include "analytics/catalogue/DeltaDNAEventsService.h"
#include "contracts/economy/StoreSignals.h"
#include "contracts/map/MapSignals.h"
#include "contracts/popups/MenuPopupSignals.h"
#include "contracts/popups/RewardPopupSignals.h"
#include "contracts/presentation/IModalityManager.h"
#include "contracts/server/SyncSignals.h"
#include "contracts/social/ISocialNetworkService.h"
#include "contracts/social/ISocialService.h"
#include "contracts/social/SocialNetworkSignals.h"
#include "economy/general/GeneralServices.h"
#include "economy/items/ItemServices.h"
#include "economy/levels/MapStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "presentation/modals/BaseModalView.h"
#include "presentation/sound/SoundManager.h"
#include "server/reachability/NetworkCheck.h"
#include "social/sync/SocialSync.h"

namespace Zintar {

class ModalPopupSettings final : public engine::CopyableComponent<ModalPopupSettings, BaseModalView> {
public:
    static constexpr const char* SocialAllowedKey = "isSocialNetworkAllowed";
    static constexpr const char* IntroVideo = "IntroVideo/storyboardmogwyn.mp4";
    // The privacy-policy page: a deployment setting, a placeholder here.
    static constexpr const char* DefaultPrivacyPolicyUrl = "https://privacy.game-server.invalid/";

    std::shared_ptr<engine::Sprite> musicOn, musicOff, soundOn, soundOff, normalBlueButton, darkBlueButton, googleIcon,
        iosIcon;
    engine::Ref<engine::Image> musicButtonIcon, soundButtonIcon, musicButtonBg, soundButtonBg, gameCentarIcon;
    engine::Ref<engine::Button> fbButton;
    engine::Ref<engine::SceneObject> fbCheckmark;
    engine::Ref<engine::Button> GooglePlayButton;
    engine::Ref<engine::SceneObject> GooglePlayCheck;
    engine::Ref<engine::SceneObject> RestorePurchasesButton;
    engine::Ref<engine::SceneObject> googlePlayPanel;
    engine::Ref<engine::SceneObject> appleGameCentarNotificationPanel;
    engine::Ref<engine::SceneObject> ageGate;
    engine::Ref<engine::Text> versionLabel;
    engine::Ref<engine::Animator> animator;
    std::string privacyPolicyUrl = DefaultPrivacyPolicyUrl;

    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<IModalityManager> modalityManager;
    std::shared_ptr<GeneralServices> generalServices;
    std::shared_ptr<ISocialNetworkService> socialNetwork;
    std::shared_ptr<ISocialService> socialService;
    std::shared_ptr<NetworkCheck> networkCheck;
    std::shared_ptr<InventoryStateModel> inventoryStateModel;
    std::shared_ptr<MapStateModel> mapStateModel;
    std::shared_ptr<ItemServices> itemServices;
    std::shared_ptr<SettingsPopupModalStarted> settingsPopupModalStarted;
    std::shared_ptr<SettingsPopupAnimationInFinished> settingsPopupAnimationInFinished;
    std::shared_ptr<SettingsPopupAnimationOutFinished> settingsPopupAnimationOutFinished;
    std::shared_ptr<SocialNetworkLoginCompletedSignal> socialNetworkLoginCompletedSignal;
    std::shared_ptr<ModelSyncStartSignal> modelSyncStartSignal;
    std::shared_ptr<ModelSyncCompletedSignal> modelSyncCompletedSignal;
    std::shared_ptr<PurchasesRestoredSignal> purchasesRestoredSignal;
    std::shared_ptr<RestorePurchaseClicked> restorePurchaseClicked;
    std::shared_ptr<ModalCreditsAnimationIN> modalCreditsAnimationIN;
    std::shared_ptr<DailyRewardModalStarted> dailyRewardModalStarted;
    std::shared_ptr<PromptModalStarted> promptModalStarted;
    // Optional.
    std::shared_ptr<SocialSync> socialSync;
    std::shared_ptr<DeltaDNAEventsService> analytics;

    ModalPopupSettings() = default;
    ModalPopupSettings(const ModalPopupSettings& other);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnSoundToggleButton();
    void OnMusicToggleButton();
    void OnClickHandlerFb();
    void OnClickHandlerGooglePlay();
    void OnClickHandlerLeaderboard();
    void OnClickHandlerAchievement();
    void OnClickHandlerDailyReward();
    void OnCreditsButtonCliced();
    void OnClickReplayButton();
    void onPolicyButtonClick();
    void OnClickHandlerRestorePurchase();
    void OnClickHandlerClose();
    void AskForSync();
    void CheckButtonsAndLabelsStatus();
    void CloseSetting();
    bool HandleBackButtonPress() override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroyed() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

private:
    bool Online();
    bool Allowed() const;
    void RefreshSoundLooks();
    void OnStarted();
    void OnInFinished() {}
    void OnOutFinished();
    void OnSyncCompleted() {}
    void OnLoginCompleted(bool success, std::string message);
    void OnPurchasesRestored(bool success);
    void OnAuthenticated(bool success);
    void Unsubscribe();

    bool startedListening_ = false, listening_ = false, loginListening_ = false;
    ISocialService::ListenerId authListener_ = 0;
    bool authListening_ = false;
};

}  // namespace Zintar

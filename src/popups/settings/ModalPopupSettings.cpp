/*
 * Runs the settings popup: sound and music switches, social logins, links to other popups,
 * purchase restoring and closing. The started signal plays the in animation and refreshes the
 * looks, which are worked out afresh from the services and the stored permission rather than
 * remembered here. Buttons arrive through the message table, and slow answers such as logins come
 * back through signals or a listener. Closing usually has two steps: CloseSetting starts the out
 * animation, and the out-finished signal closes the view. Separate flags record which listeners
 * are registered, so that Unsubscribe removes just those.
 */
#include "popups/settings/ModalPopupSettings.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/PlayerPrefs.h"
#include "popups/frame/PopupFrame.h"

namespace Zintar {

namespace {
// This and the two helpers below skip an unset reference, so a popup template may leave out a part
// without the callers testing for it.
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}
void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (auto* b = button.Get()) b->interactable = interactable;
}
void SetSprite(const engine::Ref<engine::Image>& image, const std::shared_ptr<engine::Sprite>& sprite) {
    if (auto* i = image.Get()) i->sprite = sprite;
}
}  // namespace

// Copies the scene references, the sprites and the policy address only. Services and listener
// flags are left out on purpose of the member list: a clone gets its services through Inject and
// registers its own listeners, and a copied flag would make it remove listeners it never added. A
// new scene reference has to be added both here and in RemapReferences.
ModalPopupSettings::ModalPopupSettings(const ModalPopupSettings& other)
    : CopyableComponent(other),
      musicOn(other.musicOn),
      musicOff(other.musicOff),
      soundOn(other.soundOn),
      soundOff(other.soundOff),
      normalBlueButton(other.normalBlueButton),
      darkBlueButton(other.darkBlueButton),
      googleIcon(other.googleIcon),
      iosIcon(other.iosIcon),
      musicButtonIcon(other.musicButtonIcon),
      soundButtonIcon(other.soundButtonIcon),
      musicButtonBg(other.musicButtonBg),
      soundButtonBg(other.soundButtonBg),
      gameCentarIcon(other.gameCentarIcon),
      fbButton(other.fbButton),
      fbCheckmark(other.fbCheckmark),
      GooglePlayButton(other.GooglePlayButton),
      GooglePlayCheck(other.GooglePlayCheck),
      RestorePurchasesButton(other.RestorePurchasesButton),
      googlePlayPanel(other.googlePlayPanel),
      appleGameCentarNotificationPanel(other.appleGameCentarNotificationPanel),
      ageGate(other.ageGate),
      versionLabel(other.versionLabel),
      animator(other.animator),
      privacyPolicyUrl(other.privacyPolicyUrl) {}

void ModalPopupSettings::Inject(ioc::Injector& in) {
    BaseModalView::Inject(in);
    in.Into(soundManager);
    in.Into(modalityManager);
    in.Into(generalServices);
    in.Into(socialNetwork);
    in.Into(socialService);
    in.Into(networkCheck);
    in.Into(inventoryStateModel);
    in.Into(mapStateModel);
    in.Into(itemServices);
    // Has to be in place before OnCreate, which skips the subscription when the signal is null;
    // the in animation would then not be started.
    in.Into(settingsPopupModalStarted);
    in.Into(settingsPopupAnimationInFinished);
    in.Into(settingsPopupAnimationOutFinished);
    in.Into(socialNetworkLoginCompletedSignal);
    in.Into(modelSyncStartSignal);
    in.Into(modelSyncCompletedSignal);
    in.Into(purchasesRestoredSignal);
    in.Into(restorePurchaseClicked);
    in.Into(modalCreditsAnimationIN);
    in.Into(dailyRewardModalStarted);
    in.Into(promptModalStarted);
    // These two may be unbound, so each use tests them first.
    in.IntoOptional(socialSync);
    in.IntoOptional(analytics);
}

// Points the copied references at the clone's own objects; one left out would keep changing the
// popup it was cloned from. The sprites are shared pictures and need no remapping.
void ModalPopupSettings::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
    map.Remap(musicButtonIcon);
    map.Remap(soundButtonIcon);
    map.Remap(musicButtonBg);
    map.Remap(soundButtonBg);
    map.Remap(gameCentarIcon);
    map.Remap(fbButton);
    map.Remap(fbCheckmark);
    map.Remap(GooglePlayButton);
    map.Remap(GooglePlayCheck);
    map.Remap(RestorePurchasesButton);
    map.Remap(googlePlayPanel);
    map.Remap(appleGameCentarNotificationPanel);
    map.Remap(ageGate);
    map.Remap(versionLabel);
    map.Remap(animator);
}

const engine::MessageTable* ModalPopupSettings::Messages() const {
    using S = ModalPopupSettings;
    // Built once, on the first call, on top of the base view's messages. The strings are separate
    // from the method names, so renaming a method does not change the message it answers.
    static const engine::MessageTable table = engine::MessageTable(BaseModalView::Messages())
                                                  .Add("OnSoundToggleButton", &S::OnSoundToggleButton)
                                                  .Add("OnMusicToggleButton", &S::OnMusicToggleButton)
                                                  .Add("OnClickHandlerFb", &S::OnClickHandlerFb)
                                                  .Add("OnClickHandlerGooglePlay", &S::OnClickHandlerGooglePlay)
                                                  .Add("OnClickHandlerLeaderboard", &S::OnClickHandlerLeaderboard)
                                                  .Add("OnClickHandlerAchievement", &S::OnClickHandlerAchievement)
                                                  .Add("OnClickHandlerDailyReward", &S::OnClickHandlerDailyReward)
                                                  .Add("OnCreditsButtonCliced", &S::OnCreditsButtonCliced)
                                                  .Add("OnClickReplayButton", &S::OnClickReplayButton)
                                                  .Add("onPolicyButtonClick", &S::onPolicyButtonClick)
                                                  .Add("OnClickHandlerRestorePurchase", &S::OnClickHandlerRestorePurchase)
                                                  .Add("OnClickHandlerClose", &S::OnClickHandlerClose);
    return &table;
}

void ModalPopupSettings::OnCreate() {
    BaseModalView::OnCreate();
    // Subscribed here rather than with the others in OnStart, so that a started signal sent
    // between the two calls is still heard.
    if (settingsPopupModalStarted && !startedListening_) {
        startedListening_ = true;
        settingsPopupModalStarted->AddListener(this, &ModalPopupSettings::OnStarted);
    }
    // Nothing in this class shows the button again, so on Android it stays hidden for the popup's
    // life.
    if (engine::Application::platform() == engine::RuntimePlatform::Android) SetShown(RestorePurchasesButton, false);
}

void ModalPopupSettings::OnStart() {
    BaseModalView::OnStart();
    CheckButtonsAndLabelsStatus();
    // Keeps a second start from registering the listeners twice.
    if (listening_) return;
    listening_ = true;
    if (socialNetworkLoginCompletedSignal) {
        // The login listener has its own flag because OnLoginCompleted drops it early, while the
        // others stay until Unsubscribe.
        loginListening_ = true;
        socialNetworkLoginCompletedSignal->AddListener(this, &ModalPopupSettings::OnLoginCompleted);
    }
    if (settingsPopupAnimationInFinished)
        settingsPopupAnimationInFinished->AddListener(this, &ModalPopupSettings::OnInFinished);
    if (settingsPopupAnimationOutFinished)
        settingsPopupAnimationOutFinished->AddListener(this, &ModalPopupSettings::OnOutFinished);
    if (modelSyncCompletedSignal) modelSyncCompletedSignal->AddListener(this, &ModalPopupSettings::OnSyncCompleted);
    // The start of a model sync closes the popup the same way as the close button.
    if (modelSyncStartSignal) modelSyncStartSignal->AddListener(this, &ModalPopupSettings::CloseSetting);
    if (purchasesRestoredSignal) purchasesRestoredSignal->AddListener(this, &ModalPopupSettings::OnPurchasesRestored);
}

// Can be called more than once, because each flag is cleared along with its listener. The flags
// also stand in for null checks: startedListening_ and loginListening_ are set only when their
// signal exists.
void ModalPopupSettings::Unsubscribe() {
    if (startedListening_) settingsPopupModalStarted->RemoveListener(this, &ModalPopupSettings::OnStarted);
    startedListening_ = false;
    if (loginListening_) socialNetworkLoginCompletedSignal->RemoveListener(this, &ModalPopupSettings::OnLoginCompleted);
    loginListening_ = false;
    // The listener captures this view, so it must go before the view does; a late login answer
    // would otherwise call a destroyed object.
    if (authListening_ && socialService) socialService->RemoveOnAuthenticate(authListener_);
    authListening_ = false;
    // The started, login and authentication listeners are handled above this return, since a popup
    // destroyed before OnStart already holds the started one.
    if (!listening_) return;
    listening_ = false;
    if (settingsPopupAnimationInFinished)
        settingsPopupAnimationInFinished->RemoveListener(this, &ModalPopupSettings::OnInFinished);
    if (settingsPopupAnimationOutFinished)
        settingsPopupAnimationOutFinished->RemoveListener(this, &ModalPopupSettings::OnOutFinished);
    if (modelSyncCompletedSignal) modelSyncCompletedSignal->RemoveListener(this, &ModalPopupSettings::OnSyncCompleted);
    if (modelSyncStartSignal) modelSyncStartSignal->RemoveListener(this, &ModalPopupSettings::CloseSetting);
    if (purchasesRestoredSignal) purchasesRestoredSignal->RemoveListener(this, &ModalPopupSettings::OnPurchasesRestored);
}

void ModalPopupSettings::OnDestroyed() {
    Unsubscribe();
    BaseModalView::OnDestroyed();
}

void ModalPopupSettings::OnUpdate() {
    BaseModalView::OnUpdate();
    // Escape does not wait for the animation: the view is closed in the same frame. The open test
    // in OnOutFinished covers an out-finished signal that arrives afterwards.
    if (PopupFrame::EscapeReleased()) {
        CloseSetting();
        CloseModalView();
    }
}

// The connection or a login may have changed while the player was in another app, so the buttons
// are worked out again on return; OnApplicationPause does the same on resuming.
void ModalPopupSettings::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) CheckButtonsAndLabelsStatus();
}

void ModalPopupSettings::OnApplicationPause(bool paused) {
    if (!paused) CheckButtonsAndLabelsStatus();
}

// A missing network check counts as offline.
bool ModalPopupSettings::Online() { return networkCheck && networkCheck->HasInternetConnection(); }

// Nothing stored reads as 0, so the social buttons stay locked until a non-zero value is written.
bool ModalPopupSettings::Allowed() const { return engine::PlayerPrefs::GetInt(SocialAllowedKey, 0) != 0; }

// Sets the social buttons in order of precedence: the stored permission first, then the
// connection, then the login state. Without permission the age gate is shown, both login buttons
// are locked and the rest is skipped.
void ModalPopupSettings::CheckButtonsAndLabelsStatus() {
    if (!Allowed()) {
        SetInteractable(fbButton, false);
        SetInteractable(GooglePlayButton, false);
        SetShown(ageGate, true);
        SetShown(appleGameCentarNotificationPanel, false);
        SetShown(googlePlayPanel, false);
        return;
    }
    SetShown(ageGate, false);
    const bool online = Online();
    // Offline is tested before the login, so a logged-in player without a connection sees no
    // checkmark. Online and logged in gives a locked button with the checkmark; online and logged
    // out gives a usable button without it.
    if (!online) {
        SetInteractable(fbButton, false);
        SetShown(fbCheckmark, false);
    } else if (generalServices && generalServices->FacebookIsLogged()) {
        SetInteractable(fbButton, false);
        SetShown(fbCheckmark, true);
    } else {
        SetInteractable(fbButton, true);
        SetShown(fbCheckmark, false);
    }
    SetSprite(gameCentarIcon, googleIcon);
    if (online && socialService && socialService->IsAuthenticated()) {
        SetShown(GooglePlayCheck, true);
        SetInteractable(GooglePlayButton, false);
        SetShown(googlePlayPanel, true);
    } else {
        // Reached when offline or not authenticated, so the button is usable exactly when there is
        // a connection to log in with.
        SetInteractable(GooglePlayButton, online);
    }
}

// Reads both layers from the sound manager, so the buttons show its real state. A muted layer gets
// the dark background and the "off" icon; without a sound manager both look unmuted.
void ModalPopupSettings::RefreshSoundLooks() {
    const bool mainMuted = soundManager && soundManager->IsLayerMuted(SoundLayer::Main);
    SetSprite(soundButtonBg, mainMuted ? darkBlueButton : normalBlueButton);
    SetSprite(soundButtonIcon, mainMuted ? soundOff : soundOn);
    const bool musicMuted = soundManager && soundManager->IsLayerMuted(SoundLayer::Music);
    SetSprite(musicButtonBg, musicMuted ? darkBlueButton : normalBlueButton);
    SetSprite(musicButtonIcon, musicMuted ? musicOff : musicOn);
}

// Runs on the started signal, which makes the looks match the current state when the popup opens,
// whatever changed since the view was created.
void ModalPopupSettings::OnStarted() {
    PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationIn);
    CheckButtonsAndLabelsStatus();
    RefreshSoundLooks();
    // Version 1.2.0, for instance, is shown as "V1.2.0".
    if (auto* label = versionLabel.Get()) label->text = "V" + engine::Application::version();
    if (analytics) analytics->OptionsEnteredEvent("Enter", "Settings");
}

void ModalPopupSettings::OnSoundToggleButton() {
    if (!soundManager) return;
    if (soundManager->IsLayerMuted(SoundLayer::Main))
        soundManager->UnMuteSoundLayer(SoundLayer::Main);
    else
        soundManager->MuteSoundLayer(SoundLayer::Main);
    // The looks are read back from the manager after the change instead of being flipped here, so
    // they cannot drift from it.
    RefreshSoundLooks();
}

// Switches the Music layer only; the Main layer has its own button and its own state.
void ModalPopupSettings::OnMusicToggleButton() {
    if (!soundManager) return;
    if (soundManager->IsLayerMuted(SoundLayer::Music))
        soundManager->UnMuteSoundLayer(SoundLayer::Music);
    else
        soundManager->MuteSoundLayer(SoundLayer::Music);
    RefreshSoundLooks();
}

// Tests the connection and the login again, because either may have changed since the last
// refresh. Only a player who is online and logged out gets further.
void ModalPopupSettings::OnClickHandlerFb() {
    PopupFrame::PlayTap(soundManager.get());
    if (!Online()) {
        SetInteractable(fbButton, false);
        SetShown(fbCheckmark, false);
        return;
    }
    if (generalServices && generalServices->FacebookIsLogged()) {
        SetInteractable(fbButton, false);
        return;
    }
    // Owning the connect item leads straight to the login; without it the prompt popup opens
    // instead and no login is started here.
    if (inventoryStateModel && inventoryStateModel->HasItem(GeneralServices::FbConnectItemId)) {
        if (socialNetwork) socialNetwork->Login();
        return;
    }
    PopupFrame::Open(modalityManager.get(), PopupPaths::Prompt, IModalMaskType::NonMasked, true, true,
                     promptModalStarted, true, false);
}

void ModalPopupSettings::OnClickHandlerGooglePlay() {
    if (!Online() || !socialService) return;
    // Already authenticated, perhaps since the last refresh: the looks are corrected and no new
    // request is made.
    if (socialService->IsAuthenticated()) {
        SetShown(GooglePlayCheck, true);
        SetShown(googlePlayPanel, true);
        SetInteractable(GooglePlayButton, false);
        return;
    }
    // Registered before Authenticate, so an answer given during that call is heard too. A second
    // click before the answer asks again but adds no second listener.
    if (!authListening_) {
        authListening_ = true;
        authListener_ = socialService->AddOnAuthenticate([this](bool success) { OnAuthenticated(success); });
    }
    socialService->Authenticate();
}

// Takes one answer and then drops its listener. A failure leaves the button usable, and the next
// click registers a new listener.
void ModalPopupSettings::OnAuthenticated(bool success) {
    if (success) {
        SetShown(GooglePlayCheck, true);
        SetInteractable(GooglePlayButton, false);
        SetShown(googlePlayPanel, true);
    } else {
        SetShown(GooglePlayCheck, false);
        SetInteractable(GooglePlayButton, true);
    }
    // This runs while the service is calling the listener, so the service has to accept a removal
    // at that point.
    if (authListening_ && socialService) socialService->RemoveOnAuthenticate(authListener_);
    authListening_ = false;
}

void ModalPopupSettings::OnClickHandlerLeaderboard() {
    if (socialService) socialService->ShowLeaderboard();
}

void ModalPopupSettings::OnClickHandlerAchievement() {
    if (socialService) socialService->ShowAchievements();
}

void ModalPopupSettings::OnClickHandlerDailyReward() {
    // Opened as a stacking popup, with its own started signal passed along.
    PopupFrame::Open(modalityManager.get(), PopupPaths::DailyReward, IModalMaskType::NonMasked, true, true,
                     dailyRewardModalStarted);
}

void ModalPopupSettings::OnCreditsButtonCliced() {
    // ModalCreditsPanel listens to the signal passed here and plays its in animation on it.
    PopupFrame::Open(modalityManager.get(), PopupPaths::Credits, IModalMaskType::Masked, true, true,
                     modalCreditsAnimationIN);
}

void ModalPopupSettings::OnClickReplayButton() {
    // The engine stand-in has no full-screen video player: the request is logged.
    engine::Debug::Log(std::string("ModalPopupSettings: play the full-screen video ") + IntroVideo);
}

void ModalPopupSettings::onPolicyButtonClick() { engine::Application::OpenURL(privacyPolicyUrl); }

void ModalPopupSettings::OnClickHandlerRestorePurchase() {
    engine::Debug::LogError("+++ ModalPopupSettings OnClickHandlerRestorePurchase");
    // Only sends the request; OnPurchasesRestored acts later, on a separate signal.
    if (restorePurchaseClicked) restorePurchaseClicked->Dispatch();
}

void ModalPopupSettings::OnClickHandlerClose() { CloseSetting(); }

// Starts the closing but leaves the view open. Until the out-finished signal reaches OnOutFinished
// the popup is still there, so code that needs it gone at once has to call CloseModalView as well,
// as OnUpdate does.
void ModalPopupSettings::CloseSetting() {
    PopupFrame::PlayClose(soundManager.get());
    PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationOut);
}

// Same path as the close button: the view itself closes when the animation has finished.
bool ModalPopupSettings::HandleBackButtonPress() {
    CloseSetting();
    return true;
}

void ModalPopupSettings::OnOutFinished() {
    // The view may be closed already, for example by the escape key, so a second close is avoided
    // here.
    if (auto* modal = ModalView(); modal && modal->IsOpen()) CloseModalView();
}

void ModalPopupSettings::OnLoginCompleted(bool success, std::string message) {
    (void)message;
    // A failed login keeps the listener, so the next attempt is heard as well.
    if (!success) return;
    SetShown(fbCheckmark, true);
    if (loginListening_) socialNetworkLoginCompletedSignal->RemoveListener(this, &ModalPopupSettings::OnLoginCompleted);
    // Cleared so that Unsubscribe does not remove the listener a second time.
    loginListening_ = false;
}

// Brings the map in line with what the player has after a restore. The result flag is not
// consulted, so the steps run for either outcome.
void ModalPopupSettings::OnPurchasesRestored(bool success) {
    (void)success;
    if (mapStateModel && itemServices) {
        using In = ItemServices::CheckAvailabilityIn;
        // A first-open tutorial is marked as shown once its feature is within reach: the HUD
        // button is unlocked, or some item there can be bought with soft currency. With the button
        // unlocked the item search is skipped, and a tutorial already marked is not written again.
        // The shop below follows the same rule.
        if ((mapStateModel->HudButtonIsUnlocked("CHARACTER_SELECTION") ||
             itemServices->AnyItemAvailableToBuy(In::CHARACTER_SELECTION, Currency::SOFT)) &&
            !mapStateModel->IsTutorialFirstOpenCharacterSelectionShown())
            mapStateModel->SetTutorialFirstOpenCharacterSelectionShown();
        if ((mapStateModel->HudButtonIsUnlocked("SHOP") || itemServices->AnyItemAvailableToBuy(In::SHOP, Currency::SOFT)) &&
            !mapStateModel->IsTutorialFirstPowerupUpgradeShown())
            mapStateModel->SetTutorialFirstPowerupUpgradeShown();
    }
    // Outside the block above, so the doors are refreshed even when the map state or the item
    // services are missing.
    if (generalServices) generalServices->RefreshCorridorDoors();
}

// Gathers the current account's details into one request marked as started by the player. The sync
// service is optional, and without it nothing is sent.
void ModalPopupSettings::AskForSync() {
    if (!socialSync || !socialNetwork) return;
    SocialConnectData data;
    data.network = SocialNetwork::PlayServices;
    data.email = socialNetwork->Email();
    data.photoUrl = socialNetwork->PhotoUrl();
    data.userName = socialNetwork->UserName();
    data.userId = socialNetwork->UserId();
    data.userToken = socialNetwork->UserToken();
    data.initiatedByUser = true;
    // The data is moved into the call, so it must not be read after this.
    socialSync->ConnectToNetwork(std::move(data));
}

}  // namespace Zintar

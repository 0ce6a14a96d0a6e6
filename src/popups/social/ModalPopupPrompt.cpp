/*
 * Runs the social login prompt from its start signal to its closing. The start signal picks the
 * panel, fills in the rewards and triggers the entry animation; a successful login grants the
 * rewards and, like the close button, triggers the exit animation. The modal itself closes when
 * the exit animation's finish signal arrives. The flags started_, out_ and login_ record which
 * listeners are attached, so that each is added once and removed only if it was added.
 */
#include "popups/social/ModalPopupPrompt.h"

#include "platform/engine/MessageTable.h"
#include "popups/frame/PopupFrame.h"
#include "popups/social/PromptManager.h"
#include "presentation/modals/AppModalView.h"

namespace Zintar {

namespace {
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}
}  // namespace

// Copies the scene references but neither the injected services nor the listener flags. A clone
// has no subscriptions of its own yet; a copied true flag would make it skip subscribing and later
// remove a listener it never added.
ModalPopupPrompt::ModalPopupPrompt(const ModalPopupPrompt& other)
    : CopyableComponent(other),
      faceBookGift(other.faceBookGift),
      sale(other.sale),
      rewardSoftCurrencyNumberText(other.rewardSoftCurrencyNumberText),
      rewardHardCurrencyNumberText(other.rewardHardCurrencyNumberText),
      rewardTokenNumberText(other.rewardTokenNumberText),
      rewardTokenImgHolder(other.rewardTokenImgHolder),
      rewardUnlockItemImageHolder(other.rewardUnlockItemImageHolder),
      rewardUnlockItemImageHolder2(other.rewardUnlockItemImageHolder2),
      rewardUnlockItemText(other.rewardUnlockItemText),
      bottomDescription(other.bottomDescription),
      fbButton(other.fbButton),
      checkMarks(other.checkMarks),
      animator(other.animator) {}

void ModalPopupPrompt::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(generalServices);
    in.Into(socialNetwork);
    in.Into(inventoryStateModel);
    in.Into(itemConfigModel);
    in.Into(rewardItemConfigModel);
    in.Into(itemServices);
    in.Into(mapStateModel);
    in.Into(networkCheck);
    in.Into(soundManager);
    in.Into(promptModalStarted);
    in.Into(promptAnimationOutFinished);
    in.Into(socialNetworkLoginCompletedSignal);
}

// After a clone the copied references still name the source's parts, and this moves them to the
// clone's own. A new scene reference has to be added both here and in the copy constructor.
void ModalPopupPrompt::RemapReferences(const engine::CloneMap& map) {
    GameView::RemapReferences(map);
    map.Remap(faceBookGift);
    map.Remap(sale);
    map.Remap(rewardSoftCurrencyNumberText);
    map.Remap(rewardHardCurrencyNumberText);
    map.Remap(rewardTokenNumberText);
    map.Remap(rewardTokenImgHolder);
    map.Remap(rewardUnlockItemImageHolder);
    map.Remap(rewardUnlockItemImageHolder2);
    map.Remap(rewardUnlockItemText);
    map.Remap(bottomDescription);
    map.Remap(fbButton);
    for (auto& mark : checkMarks) map.Remap(mark);
    map.Remap(animator);
}

// The table is static: it is built on the first call, on top of the base view's messages, and
// shared by all instances. The names are looked up as strings, so they must match those the
// scene's buttons send.
const engine::MessageTable* ModalPopupPrompt::Messages() const {
    static const engine::MessageTable table = engine::MessageTable(GameView::Messages())
                                                  .Add("OnFacebookButtonClick", &ModalPopupPrompt::OnFacebookButtonClick)
                                                  .Add("OnCloseButtonClick", &ModalPopupPrompt::OnCloseButtonClick);
    return &table;
}

// This subscription lasts from creation to destruction, so disabling the popup does not detach it.
// The login listener, in contrast, follows enable and disable.
void ModalPopupPrompt::OnCreate() {
    GameView::OnCreate();
    if (promptModalStarted && !started_) {
        started_ = true;
        promptModalStarted->AddListener(this, &ModalPopupPrompt::OnPromptPopUpStarted);
    }
}

void ModalPopupPrompt::OnStart() {
    GameView::OnStart();
    if (promptAnimationOutFinished && !out_) {
        out_ = true;
        promptAnimationOutFinished->AddListener(this, &ModalPopupPrompt::OnPromptAnimationFinished);
    }
}

void ModalPopupPrompt::OnEnable() {
    GameView::OnEnable();
    if (socialNetworkLoginCompletedSignal && !login_) {
        login_ = true;
        socialNetworkLoginCompletedSignal->AddListener(this, &ModalPopupPrompt::OnLogin);
    }
}

// A true login_ implies the signal was present when subscribing, so no null check is needed here.
// Clearing the flag lets the next enable subscribe again.
void ModalPopupPrompt::OnDisable() {
    if (login_) socialNetworkLoginCompletedSignal->RemoveListener(this, &ModalPopupPrompt::OnLogin);
    login_ = false;
    GameView::OnDisable();
}

void ModalPopupPrompt::OnDestroyed() {
    if (started_) promptModalStarted->RemoveListener(this, &ModalPopupPrompt::OnPromptPopUpStarted);
    if (out_) promptAnimationOutFinished->RemoveListener(this, &ModalPopupPrompt::OnPromptAnimationFinished);
    started_ = out_ = false;
    GameView::OnDestroyed();
}

// Pads to at least two digits: 5 gives "x05", 0 gives "x00" and 120 stays "x120".
std::string ModalPopupPrompt::Amount(int amount) {
    std::string digits = std::to_string(amount);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return "x" + digits;
}

bool ModalPopupPrompt::IsLoggedInAndVerified() const {
    return generalServices && generalServices->FacebookIsLoggedInAndVerified();
}

void ModalPopupPrompt::OffAllPanels() {
    SetShown(faceBookGift, false);
    SetShown(sale, false);
}

void ModalPopupPrompt::ShowFacebookGiftPanel() {
    OffAllPanels();
    SetShown(faceBookGift, true);
}

void ModalPopupPrompt::ShowSalePanel() {
    OffAllPanels();
    SetShown(sale, true);
}

// The IsOpen test makes a repeated call harmless, which matters because more than one path ends
// here.
void ModalPopupPrompt::CloseView() {
    auto* modal = GetComponent<AppModalView>();
    if (modal && modal->IsOpen()) modal->Close();
}

// With showFbprompt set, a connect item that is owned and in use while the rewards are not flagged
// as received closes the popup at once, with no entry animation. If the rewards are flagged as
// received, the panel still opens, but with the received text, the check marks on and the login
// button hidden. Without showFbprompt the panels stay as they were.
void ModalPopupPrompt::OnPromptPopUpStarted(bool showFbprompt, bool fbRewardsAlreadyReceived) {
    if (showFbprompt) {
        const auto* fb = GeneralServices::FbConnectItemId;
        if (inventoryStateModel && inventoryStateModel->HasItem(fb) && inventoryStateModel->ItemInUse(fb) &&
            !fbRewardsAlreadyReceived) {
            CloseView();
            return;
        }
        ShowFacebookGiftPanel();
    }
    if (fbRewardsAlreadyReceived) {
        if (auto* text = bottomDescription.Get()) text->text = ReceivedDescription;
        for (const auto& mark : checkMarks) SetShown(mark, true);
        SetShown(fbButton, false);
    }
    // The fill runs once per instance; later starts reuse the texts and images it set.
    if (!filled_) {
        filled_ = true;
        FillRewards();
    }
    // Runs on every start that gets this far, after the fill. It is handed some of the same texts
    // and holders, so whatever it writes there comes last.
    if (generalServices)
        generalServices->SetFbRewardsOnPromptScreen(rewardSoftCurrencyNumberText.Get(), rewardTokenImgHolder.Get(),
                                                    rewardTokenNumberText.Get(), rewardUnlockItemImageHolder.Get(),
                                                    rewardUnlockItemText.Get(), "promptImage", "image");
    PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationIn);
}

// Follows the connect item to its reward through itemTypeKey, then spreads the reward's elements
// over the labels. If a link in that chain is missing, the template's own texts stay. Values are
// assigned, not summed: two SOFT elements of 50 and 20 would show "x20".
void ModalPopupPrompt::FillRewards() {
    if (!itemConfigModel || !rewardItemConfigModel) return;
    auto marker = itemConfigModel->GetItem(GeneralServices::FbConnectItemId);
    auto reward = marker ? rewardItemConfigModel->GetItemById(marker->itemTypeKey) : nullptr;
    if (!reward) return;
    for (const auto& element : reward->rewards) {
        if (!element) continue;
        if (element->type == GameElementType::Currency) {
            if (element->key == "SOFT") {
                if (auto* text = rewardSoftCurrencyNumberText.Get()) text->text = Amount(element->value);
            } else if (element->key == "HARD") {
                if (auto* text = rewardHardCurrencyNumberText.Get()) text->text = Amount(element->value);
            }
            continue;
        }
        if (element->type != GameElementType::Item) continue;
        auto item = itemConfigModel->GetItem(element->key);
        if (!item || !itemServices) continue;
        // Each costume category has its own image holder, but only the second one also sets the
        // title text. Items of other categories are not shown by this loop.
        if (item->category == "QuilloCostumes") {
            itemServices->SetImageOnItemHolder(rewardUnlockItemImageHolder2.Get(),
                                               itemServices->GetPropertyFromItemDataById(*item, "promptImage"));
        } else if (item->category == "DuskoCostumes") {
            itemServices->SetImageOnItemHolder(rewardUnlockItemImageHolder.Get(),
                                               itemServices->GetPropertyFromItemDataById(*item, "promptImage"));
            if (auto* text = rewardUnlockItemText.Get())
                text->text = itemServices->GetPropertyFromItemDataById(*item, "promptTitle");
        }
    }
}

// The tap sounds even when no login starts. Login needs a connection and a player not yet
// verified; its outcome comes back through OnLogin.
void ModalPopupPrompt::OnFacebookButtonClick() {
    PopupFrame::PlayTap(soundManager.get());
    if (networkCheck && networkCheck->HasInternetConnection() && !IsLoggedInAndVerified() && socialNetwork)
        socialNetwork->Login();
}

// Only starts the exit animation; closing here as well would cut it short.
void ModalPopupPrompt::OnCloseButtonClick() {
    PopupFrame::PlayClose(soundManager.get());
    PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationOut);
}

// A failed login leaves the popup open and the listener attached, so the player can try again.
// After a success the listener is dropped at once, so a second success signal during the exit
// animation cannot grant the rewards twice.
void ModalPopupPrompt::OnLogin(bool success, std::string message) {
    (void)message;
    if (!success) return;
    if (generalServices) generalServices->GiveTheFbRewardsToPlayer();
    PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationOut);
    if (login_) socialNetworkLoginCompletedSignal->RemoveListener(this, &ModalPopupPrompt::OnLogin);
    login_ = false;
}

// Records the prompt's level before closing, whether the exit came from the close button or a
// login. The early close in OnPromptPopUpStarted bypasses this record.
void ModalPopupPrompt::OnPromptAnimationFinished() {
    if (mapStateModel) mapStateModel->AddLevelIndexWhereFBookShowed(PromptManager::GetPromptLevelIndex());
    CloseView();
}

}  // namespace Zintar

/*
 * Runs the inbox popup with its two tabs, messages and prizes. The started signal fills the list
 * view, selects the messages tab and sets the opening animation going. Tab clicks pass through
 * EnableTab, which swaps the content, the tab looks and the scroll target together. Closing takes
 * two steps: the close handler sets the closing trigger, and the animation's finished signal then
 * closes the modal.
 */
#include "popups/inbox/ModalPopupMessage.h"

#include "platform/engine/MessageTable.h"
#include "platform/ioc/InjectionBinder.h"
#include "popups/frame/ListRows.h"
#include "popups/frame/PopupFrame.h"

namespace Zintar {

namespace {
using ListRows::SetShown;
}  // namespace

// started_ and listening_ are left out because they record this instance's own subscriptions. A
// copied true would keep the copy from subscribing and make its OnDestroyed remove listeners it
// never added.
ModalPopupMessage::ModalPopupMessage(const ModalPopupMessage& other)
    : CopyableComponent(other),
      scrollRect(other.scrollRect),
      contentMessage(other.contentMessage),
      contentPrizes(other.contentPrizes),
      tabMessagesEnabled(other.tabMessagesEnabled),
      tabMessagesDisabled(other.tabMessagesDisabled),
      tabPrizesEnabled(other.tabPrizesEnabled),
      tabPrizesDisabled(other.tabPrizesDisabled),
      checkAll(other.checkAll),
      sendButton(other.sendButton),
      animator(other.animator),
      messagesListView(other.messagesListView),
      sceneLinks(other.sceneLinks) {}

void ModalPopupMessage::Inject(ioc::Injector& in) {
    BaseModalView::Inject(in);
    in.Into(messagesPopupModalStarted);
    in.Into(messagesPopupAnimationInFinished);
    in.Into(messagesPopupAnimationOutFinished);
    in.Into(soundManager);
}

// After a copy the references still name the source's objects, so each one copied above needs a
// Remap here. sceneLinks holds only path strings and needs none.
void ModalPopupMessage::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
    map.Remap(scrollRect);
    map.Remap(contentMessage);
    map.Remap(contentPrizes);
    map.Remap(tabMessagesEnabled);
    map.Remap(tabMessagesDisabled);
    map.Remap(tabPrizesEnabled);
    map.Remap(tabPrizesDisabled);
    map.Remap(checkAll);
    map.Remap(sendButton);
    map.Remap(animator);
    map.Remap(messagesListView);
}

const engine::MessageTable* ModalPopupMessage::Messages() const {
    using P = ModalPopupMessage;
    // Built once, on the first call, starting from the base's entries. These names are what a
    // ButtonCall in scene data can bind to, so renaming one breaks the buttons that use it.
    static const engine::MessageTable table = engine::MessageTable(BaseModalView::Messages())
                                                  .Add("OnClickHandlerClose", &P::OnClickHandlerClose)
                                                  .Add("OnClickHandlerMessages", &P::OnClickHandlerMessages)
                                                  .Add("OnClickHandlerPrizes", &P::OnClickHandlerPrizes);
    return &table;
}

void ModalPopupMessage::OnCreate() {
    sceneLinks.Link(*this, "scrollRect", scrollRect);
    sceneLinks.Link(*this, "contentMessage", contentMessage);
    sceneLinks.Link(*this, "contentPrizes", contentPrizes);
    sceneLinks.Link(*this, "tabMessagesEnabled", tabMessagesEnabled);
    sceneLinks.Link(*this, "tabMessagesDisabled", tabMessagesDisabled);
    sceneLinks.Link(*this, "tabPrizesEnabled", tabPrizesEnabled);
    sceneLinks.Link(*this, "tabPrizesDisabled", tabPrizesDisabled);
    sceneLinks.Link(*this, "checkAll", checkAll);
    sceneLinks.Link(*this, "sendButton", sendButton);
    sceneLinks.Link(*this, "animator", animator);
    sceneLinks.Link(*this, "messagesListView", messagesListView);
    BaseModalView::OnCreate();
    // Subscribed at creation rather than in OnStart, so a started signal sent before OnStart runs
    // is still heard. The flag keeps a repeated call from adding the listener twice.
    if (messagesPopupModalStarted && !started_) {
        started_ = true;
        messagesPopupModalStarted->AddListener(this, &ModalPopupMessage::OnStarted);
    }
}

void ModalPopupMessage::OnStart() {
    BaseModalView::OnStart();
    // Both signals are needed or neither is used, which lets one flag stand for the two listeners
    // when they are removed.
    if (!listening_ && messagesPopupAnimationInFinished && messagesPopupAnimationOutFinished) {
        listening_ = true;
        messagesPopupAnimationInFinished->AddListener(this, &ModalPopupMessage::OnInFinished);
        messagesPopupAnimationOutFinished->AddListener(this, &ModalPopupMessage::OnOutFinished);
    }
    EnableTab(MessagesTabs::MESSAGE);
}

void ModalPopupMessage::OnDestroyed() {
    // The flag is set only when the signal was present, so it also guards the pointer here.
    if (started_) messagesPopupModalStarted->RemoveListener(this, &ModalPopupMessage::OnStarted);
    if (listening_) {
        messagesPopupAnimationInFinished->RemoveListener(this, &ModalPopupMessage::OnInFinished);
        messagesPopupAnimationOutFinished->RemoveListener(this, &ModalPopupMessage::OnOutFinished);
    }
    started_ = listening_ = false;
    BaseModalView::OnDestroyed();
}

void ModalPopupMessage::ShowContent(bool messages) {
    SetShown(contentMessage, messages);
    SetShown(contentPrizes, !messages);
    if (auto* scroll = scrollRect.Get()) {
        auto* shown = (messages ? contentMessage : contentPrizes).Get();
        // The scroll view must follow the visible content, or dragging would move the hidden tab.
        // It gets null when that content is missing.
        scroll->content = shown ? shown->GetComponent<engine::RectTransform>() : nullptr;
    }
}

void ModalPopupMessage::OnStarted() {
    ShowContent(true);
    if (auto* list = messagesListView.Get()) {
        // Both lists are shown before EnableTab, because that call runs the list's checks on its
        // send button and toggles.
        list->ShowMessages();
        list->ShowPrizes();
    }
    EnableTab(MessagesTabs::MESSAGE);
    PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationIn);
}

// Each tab has two looks, and exactly one is switched on. For PRIZES, messages is false:
// tabMessagesEnabled and tabPrizesDisabled are shown, while tabMessagesDisabled and
// tabPrizesEnabled are hidden.
void ModalPopupMessage::EnableTab(MessagesTabs tab) {
    const bool messages = tab == MessagesTabs::MESSAGE;
    ShowContent(messages);
    // The open tab shows its "disabled" look.
    SetShown(tabMessagesEnabled, !messages);
    SetShown(tabMessagesDisabled, messages);
    SetShown(tabPrizesEnabled, messages);
    SetShown(tabPrizesDisabled, !messages);
    // Hidden for both tabs, and before the early return, so it is also hidden when there is no
    // list.
    SetShown(checkAll, false);
    auto* list = messagesListView.Get();
    if (!list) return;
    // The list receives the tab as a plain int, so the enum's numbering must agree with what the
    // list expects.
    list->CheckSendButton(static_cast<int>(tab));
    if (messages) list->SetAllToggleCheck();
    else
        list->CheckPrizesScroll();
}

void ModalPopupMessage::OnClickHandlerMessages() {
    PopupFrame::PlayTap(soundManager.get());
    EnableTab(MessagesTabs::MESSAGE);
}

void ModalPopupMessage::OnClickHandlerPrizes() {
    PopupFrame::PlayTap(soundManager.get());
    EnableTab(MessagesTabs::PRIZES);
}

void ModalPopupMessage::OnClickHandlerClose() {
    PopupFrame::PlayClose(soundManager.get());
    // Only the trigger is set here; the modal stays open until OnOutFinished, so the closing clip
    // can play.
    PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationOut);
}

// The back button takes the same path as the close button, sound and animation included.
bool ModalPopupMessage::HandleBackButtonPress() {
    OnClickHandlerClose();
    return true;
}

void ModalPopupMessage::OnOutFinished() {
    // The signal does not say which view finished, so it can reach an instance that has no open
    // modal; the check also keeps a repeated signal from closing twice.
    if (auto* modal = ModalView(); modal && modal->IsOpen()) CloseModalView();
}

}  // namespace Zintar

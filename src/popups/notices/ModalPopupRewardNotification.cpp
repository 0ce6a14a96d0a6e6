/*
 * Shows a reward notice through two signals: the started one plays the in animation, and the
 * out-finished one closes the modal. The close button sits between them and only starts the out
 * animation. Each subscription has its own flag, since the two are made at different moments and
 * must be undone separately.
 */
#include "popups/notices/ModalPopupRewardNotification.h"

#include "platform/engine/MessageTable.h"
#include "popups/frame/PopupFrame.h"
#include "presentation/modals/AppModalView.h"

namespace Zintar {

void ModalPopupRewardNotification::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(soundManager);
    in.Into(rewardNotificationPopupModalStarted);
    in.Into(rewardNotificationPopupAnimationOutFinished);
}

void ModalPopupRewardNotification::RemapReferences(const engine::CloneMap& map) {
    GameView::RemapReferences(map);
    map.Remap(animator);
}

const engine::MessageTable* ModalPopupRewardNotification::Messages() const {
    static const engine::MessageTable table = engine::MessageTable(GameView::Messages())
                                                  .Add("OnClickHandlerClose", &ModalPopupRewardNotification::OnClickHandlerClose);
    return &table;
}

void ModalPopupRewardNotification::OnCreate() {
    GameView::OnCreate();
    // Subscribing at creation lets the view hear a start that is sent before its first frame.
    if (rewardNotificationPopupModalStarted && !started_) {
        started_ = true;
        rewardNotificationPopupModalStarted->AddListener(this, &ModalPopupRewardNotification::OnStarted);
    }
}

void ModalPopupRewardNotification::OnStart() {
    GameView::OnStart();
    if (rewardNotificationPopupAnimationOutFinished && !out_) {
        out_ = true;
        rewardNotificationPopupAnimationOutFinished->AddListener(this, &ModalPopupRewardNotification::OnOutFinished);
    }
}

void ModalPopupRewardNotification::OnDestroyed() {
    // A view destroyed before its first frame has only started_ set, so just that listener is
    // removed. Both go before the base's teardown.
    if (started_) rewardNotificationPopupModalStarted->RemoveListener(this, &ModalPopupRewardNotification::OnStarted);
    if (out_) rewardNotificationPopupAnimationOutFinished->RemoveListener(this, &ModalPopupRewardNotification::OnOutFinished);
    started_ = out_ = false;
    GameView::OnDestroyed();
}

void ModalPopupRewardNotification::OnStarted() { PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationIn); }

void ModalPopupRewardNotification::OnClickHandlerClose() {
    // The modal stays open here; closing it now would cut the animation short.
    PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationOut);
    PopupFrame::PlayClose(soundManager.get());
}

void ModalPopupRewardNotification::OnOutFinished() {
    // As a plain GameView this class has no modal access of its own, so it looks for the state
    // machine on its own object and does nothing if there is none.
    auto* modal = GetComponent<AppModalView>();
    if (modal && modal->IsOpen()) modal->Close();
}

}  // namespace Zintar

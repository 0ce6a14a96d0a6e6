/*
 * Plays a popup's open and close as animator clips: OnOpen and OnClose just set a trigger, and the
 * popup stays in Opening or Closing until the clip's end event arrives by name through Messages().
 */
#include "presentation/modals/AnimatorModalView.h"

#include "platform/engine/MessageTable.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

void AnimatorModalView::Open(const std::string& trigger) {
    openTrigger_ = trigger;
    Open();
}

void AnimatorModalView::Close(const std::string& trigger) {
    closeTrigger_ = trigger;
    Close();
}

void AnimatorModalView::OnOpen() {
    if (auto* animator = animator_.Get()) animator->SetTrigger(openTrigger_);
}

void AnimatorModalView::OnClose() {
    if (auto* animator = animator_.Get()) animator->SetTrigger(closeTrigger_);
}

void AnimatorModalView::OnCreate() { animator_ = GetComponent<engine::Animator>(); }

void AnimatorModalView::OnEnable() {
    // A fresh open activates the object before the state becomes Opening, so the activation does
    // not set the trigger a first time ahead of OnOpen.
    if (State() == States::Opening) OnOpen();
}

const engine::MessageTable* AnimatorModalView::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable(AppModalView::Messages())
            .Add("OnOpenAnimationComplete", &AnimatorModalView::OnOpenAnimationComplete)
            .Add("OnCloseAnimationComplete", &AnimatorModalView::OnCloseAnimationComplete);
    return &table;
}

}  // namespace Zintar

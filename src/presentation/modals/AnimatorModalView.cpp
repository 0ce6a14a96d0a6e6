#include "presentation/modals/AnimatorModalView.h"

#include "platform/engine/MessageTable.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

void AnimatorModalView::Open(const std::string& trigger) {
    _openTrigger = trigger;
    Open();
}

void AnimatorModalView::Close(const std::string& trigger) {
    _closeTrigger = trigger;
    Close();
}

void AnimatorModalView::OnOpen() {
    if (auto* animator = _animator.Get()) animator->SetTrigger(_openTrigger);
}

void AnimatorModalView::OnClose() {
    if (auto* animator = _animator.Get()) animator->SetTrigger(_closeTrigger);
}

void AnimatorModalView::OnCreate() { _animator = GetComponent<engine::Animator>(); }

void AnimatorModalView::OnEnable() {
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

/*
 * Runs a popup's panel clips around its modal view. On opening, the modal view comes first: its
 * completed open sets the opening trigger. On closing, the clip comes first: Close() sets the
 * closing trigger, the clip's end event arrives as OnCloseAnimationComplete, and that closes the
 * modal view.
 */
#include "presentation/modals/GameModalView.h"

#include "platform/engine/SceneObject.h"

namespace Zintar {

void GameModalView::Close() {
    if (auto* animator = animator_.Get()) animator->SetTrigger(CLOSE_TRIGGER);
}

void GameModalView::OnCloseAnimationComplete() {
    if (auto* modal = appModalView_.Get()) modal->Close();
}

void GameModalView::OnOpenComplete() {
    if (auto* animator = animator_.Get()) animator->SetTrigger(OPEN_TRIGGER);
}

const engine::MessageTable* GameModalView::Messages() const {
    static const engine::MessageTable table = engine::MessageTable(MainView::Messages())
                                                  .Add("Close", &GameModalView::Close)
                                                  .Add("OnCloseAnimationComplete", &GameModalView::OnCloseAnimationComplete);
    return &table;
}

void GameModalView::OnCreate() {
    // Both components are taken before the base call, because AddListeners returns without
    // subscribing while appModalView_ is null.
    appModalView_ = GetComponent<AppModalView>();
    animator_ = GetComponent<engine::Animator>();
    MainView::OnCreate();
}

void GameModalView::OnUnRegister() {
    // RemoveListeners ends in RemoveHandlers too; whichever runs second finds both ids at 0 and
    // leaves the modal view alone.
    RemoveHandlers();
    MainView::OnUnRegister();
}

void GameModalView::AddListeners() {
    AppModalView* modal = appModalView_.Get();
    // openCompleteHandler_ stands for the pair here, since the two ids are set and cleared
    // together.
    if (modal == nullptr || openCompleteHandler_ != 0) return;
    // Held weakly: the handlers may outlive this view on a pooled popup's modal view.
    engine::Ref<GameModalView> self(this);
    closeCompleteHandler_ = modal->SubscribeCloseCompleteEvent([self] {
        if (auto* view = self.Get()) view->OnCloseComplete();
    });
    openCompleteHandler_ = modal->SubscribeOpenCompleteEvent([self] {
        if (auto* view = self.Get()) view->OnOpenComplete();
    });
}

void GameModalView::RemoveListeners() { RemoveHandlers(); }

void GameModalView::RemoveHandlers() {
    if (AppModalView* modal = appModalView_.Get()) {
        if (closeCompleteHandler_ != 0) modal->UnsubscribeCloseCompleteEvent(closeCompleteHandler_);
        if (openCompleteHandler_ != 0) modal->UnsubscribeOpenCompleteEvent(openCompleteHandler_);
    }
    closeCompleteHandler_ = 0;
    openCompleteHandler_ = 0;
}

}  // namespace Zintar

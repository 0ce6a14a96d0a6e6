/*
 * Opens and closes a popup around a friends list, driven by two signals and an animator. The
 * started signal fills the list and triggers the slide-in. A close request only triggers the
 * slide-out and a sync; the modal itself is closed later, when the out-finished signal arrives.
 */
#include "levelflow/popups/ModalPopupAskForLives.h"

#include "platform/engine/MessageTable.h"
#include "presentation/sound/CustomSoundMapping.h"

namespace Zintar {

void ModalPopupAskForLives::Inject(ioc::Injector& in) {
    BaseModalView::Inject(in);
    in.Into(askForLivesPopupModalStarted);
    in.Into(askForLivesPopupAnimationOutFinished);
    in.Into(soundManager);
    in.Into(syncService);
}

void ModalPopupAskForLives::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
    map.Remap(askForLivesView);
    map.Remap(animator);
}

const engine::MessageTable* ModalPopupAskForLives::Messages() const {
    // The popup's close handler is added by name to the base class's messages; the table is built
    // on the first call and then shared.
    static const engine::MessageTable table = engine::MessageTable(BaseModalView::Messages())
                                                  .Add("OnClickHandlerClose", &ModalPopupAskForLives::OnClickHandlerClose);
    return &table;
}

void ModalPopupAskForLives::AddListeners() {
    BaseModalView::AddListeners();
    if (askForLivesPopupModalStarted)
        askForLivesPopupModalStarted->AddListener(this, &ModalPopupAskForLives::OnAskForLivesPopupModalStarted);
    if (askForLivesPopupAnimationOutFinished)
        askForLivesPopupAnimationOutFinished->AddListener(this, &ModalPopupAskForLives::OnAskForLivesPopupAnimationOutFinished);
}

void ModalPopupAskForLives::RemoveListeners() {
    // Both signals are checked again because either may have been null when the listeners were
    // added.
    if (askForLivesPopupModalStarted)
        askForLivesPopupModalStarted->RemoveListener(this, &ModalPopupAskForLives::OnAskForLivesPopupModalStarted);
    if (askForLivesPopupAnimationOutFinished)
        askForLivesPopupAnimationOutFinished->RemoveListener(this,
                                                             &ModalPopupAskForLives::OnAskForLivesPopupAnimationOutFinished);
    BaseModalView::RemoveListeners();
}

void ModalPopupAskForLives::OnAskForLivesPopupModalStarted() {
    // The list is prepared before the slide-in is triggered, so it is asked for its content at
    // every opening.
    if (auto* list = askForLivesView.Get()) list->CheckLoginAndShowleaderboard();
    Trigger("AnimationIn");
}

void ModalPopupAskForLives::OnClickHandlerClose() {
    // The sound is optional: without a manager or a sound table the popup still slides out and
    // syncs.
    if (soundManager)
        if (auto table = CustomSoundMapping::Map()) soundManager->PlaySound(table->MenuClose, SoundLayer::Main, false);
    Trigger("AnimationOut");
    // The sync is requested at once and does not wait for the slide-out to end.
    if (syncService) syncService->SyncData();
}

bool ModalPopupAskForLives::HandleBackButtonPress() {
    // Takes the same road as the close button, sound and sync included.
    OnClickHandlerClose();
    return true;
}

void ModalPopupAskForLives::OnAskForLivesPopupAnimationOutFinished() {
    // Sent twice on one close (the list after sending, then the relay): the second finds it closed.
    if (auto* modal = ModalView(); modal && modal->IsOpen()) CloseModalView();
}

void ModalPopupAskForLives::Trigger(const char* name) {
    // Looked up on the popup's own object when no animator is set, then kept for later triggers;
    // without one the trigger is skipped.
    if (!animator.Get()) animator = GetComponent<engine::Animator>();
    if (auto* a = animator.Get()) a->SetTrigger(name);
}

}  // namespace Zintar

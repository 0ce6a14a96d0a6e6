/*
 * Runs the dialog that asks the player for a rating and passes on the answer. Each accepted answer
 * follows one path: read the toggle, store it, tell the rating service, then start the out
 * animation. The relay at the end of that animation notes the level at which the dialog was shown
 * and closes the modal. The preference written here uses the key owned by RateUsManager.
 */
#include "popups/rateus/ModalPopupRateUs.h"

#include "platform/engine/MessageTable.h"
#include "platform/engine/PlayerPrefs.h"
#include "popups/frame/PopupFrame.h"
#include "popups/rateus/RateUsManager.h"
#include "presentation/modals/AppModalView.h"

namespace Zintar {

void ModalPopupRateUs::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(rateUsService);
    in.Into(mapStateModel);
    in.Into(networkCheck);
    in.Into(soundManager);
    in.Into(rateUsModalStarted);
    in.Into(rateUsAnimationOutFinished);
    // The only optional dependency, which is why each use of it is guarded by a null check.
    in.IntoOptional(analytics);
}

void ModalPopupRateUs::RemapReferences(const engine::CloneMap& map) {
    GameView::RemapReferences(map);
    map.Remap(NeverShowToggle);
    map.Remap(animator);
}

const engine::MessageTable* ModalPopupRateUs::Messages() const {
    static const engine::MessageTable table = engine::MessageTable(GameView::Messages())
                                                  .Add("OnRateUsClicked", &ModalPopupRateUs::OnRateUsClicked)
                                                  .Add("OnLaterClicked", &ModalPopupRateUs::OnLaterClicked)
                                                  .Add("OnClickHandlerClose", &ModalPopupRateUs::OnClickHandlerClose);
    return &table;
}

void ModalPopupRateUs::OnCreate() {
    GameView::OnCreate();
    // Heard from creation on, so a start sent before the first frame still plays the in animation.
    if (rateUsModalStarted && !started_) {
        started_ = true;
        rateUsModalStarted->AddListener(this, &ModalPopupRateUs::OnStarted);
    }
}

void ModalPopupRateUs::OnStart() {
    GameView::OnStart();
    if (rateUsAnimationOutFinished && !out_) {
        out_ = true;
        rateUsAnimationOutFinished->AddListener(this, &ModalPopupRateUs::OnOutFinished);
    }
    // Stands outside the flag check, so the impression is reported even if the relay was not
    // registered here.
    if (analytics) analytics->RateGameImpressionEvent();
}

void ModalPopupRateUs::OnDestroyed() {
    // The flags show which listeners were really added; a view destroyed before its first frame
    // has no out listener to remove.
    if (started_) rateUsModalStarted->RemoveListener(this, &ModalPopupRateUs::OnStarted);
    if (out_) rateUsAnimationOutFinished->RemoveListener(this, &ModalPopupRateUs::OnOutFinished);
    started_ = out_ = false;
    GameView::OnDestroyed();
}

bool ModalPopupRateUs::Toggle() const {
    auto* toggle = NeverShowToggle.Get();
    // A missing toggle counts as not ticked.
    return toggle && toggle->isOn();
}

void ModalPopupRateUs::StoreNeverShow(bool neverShow) {
    // Writes 0 as well as 1, so answering with the toggle off clears an earlier choice.
    engine::PlayerPrefs::SetInt(RateUsManager::NeverShowKey, neverShow ? 1 : 0);
}

void ModalPopupRateUs::OnStarted() { PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationIn); }

void ModalPopupRateUs::OnRateUsClicked() {
    // Without a connection the click is not an answer: nothing is stored or reported and the
    // dialog stays open for another try. A missing checker counts as no connection.
    if (!networkCheck || !networkCheck->HasInternetConnection()) {
        if (networkCheck) networkCheck->ShowNoConnectionPopup();
        return;
    }
    const bool neverShow = Toggle();
    StoreNeverShow(neverShow);
    if (rateUsService) rateUsService->DialogResultEvent(RateUsDialogResult::Rate, neverShow);
    if (analytics) analytics->RateGameEvent("RATE");
    PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationOut);
}

void ModalPopupRateUs::OnLaterClicked() {
    const bool neverShow = Toggle();
    StoreNeverShow(neverShow);
    if (rateUsService) rateUsService->DialogResultEvent(RateUsDialogResult::Later, neverShow);
    // A ticked toggle sends CANCELDONTASK, an unticked one CANCEL.
    if (analytics) analytics->RateGameEvent(neverShow ? "CANCELDONTASK" : "CANCEL");
    PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationOut);
}

void ModalPopupRateUs::OnClickHandlerClose() {
    const bool neverShow = Toggle();
    StoreNeverShow(neverShow);
    // Closing is reported to the service as its own result, but unlike the other two answers it
    // sends no analytics event.
    if (rateUsService) rateUsService->DialogResultEvent(RateUsDialogResult::Close, neverShow);
    PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationOut);
    PopupFrame::PlayTap(soundManager.get());
}

void ModalPopupRateUs::OnOutFinished() {
    // Recorded here once for all three answers, and before the check below, so it does not depend
    // on the modal still being open.
    if (mapStateModel) mapStateModel->AddLevelIndexWhereRateUsShowed(RateUsManager::GetRateUsLevelIndex());
    auto* modal = GetComponent<AppModalView>();
    if (modal && modal->IsOpen()) modal->Close();
}

}  // namespace Zintar

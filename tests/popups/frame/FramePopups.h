/*
 * Both views are templates over the pair of signals that frames a popup's life, so a test makes a
 * popup type by naming two signal types. Inject fills the signal pointers, AddListeners hooks the
 * handlers to them, and an opener's dispatch then reaches OnStarted. Closing is a round trip:
 * RequestClose sets a trigger, the out clip ends in an event, and the out-finished signal brings
 * control back to OnOut, which closes the modal if it is open. The public counters record what an
 * instance heard.
 */
#pragma once
// Popup views as the frame expects them, for the frame's own tests: a back-
// aware one (BaseModalView) and a plain one (GameView), each started by its
// started signal ("AnimationIn", its content reset) and closed by its
// out-finished signal; RequestClose sets "AnimationOut".
#include <memory>
#include <string>

#include "kernel/ioc/GameView.h"
#include "platform/engine/Animator.h"
#include "popups/frame/PopupFrame.h"
#include "presentation/modals/BaseModalView.h"

namespace Zintar::testing {

template <class Started, class OutFinished>
class FramedPopup final : public engine::CopyableComponent<FramedPopup<Started, OutFinished>, BaseModalView> {
    using Self = FramedPopup<Started, OutFinished>;

public:
    std::shared_ptr<Started> started;
    std::shared_ptr<OutFinished> outFinished;
    engine::Ref<engine::Animator> animator;
    int starts = 0, heardOut = 0, presses = 0;
    std::string content;

    FramedPopup() = default;
    // Passes on just the base part: a copy has null signals, zero counters and empty content until
    // its own Inject runs, which must come before AddListeners dereferences the signals.
    FramedPopup(const FramedPopup& other) : engine::CopyableComponent<Self, BaseModalView>(other) {}

    void Inject(ioc::Injector& in) override {
        BaseModalView::Inject(in);
        in.Into(started);
        in.Into(outFinished);
    }
    void RequestClose() { PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationOut); }
    bool HandleBackButtonPress() override {
        ++presses;
        return BaseModalView::HandleBackButtonPress();
    }

protected:
    void AddListeners() override {
        BaseModalView::AddListeners();
        started->AddListener(this, &Self::OnStarted);
        outFinished->AddListener(this, &Self::OnOut);
    }
    void RemoveListeners() override {
        BaseModalView::RemoveListeners();
        started->RemoveListener(this, &Self::OnStarted);
        outFinished->RemoveListener(this, &Self::OnOut);
    }

private:
    void OnStarted() {
        ++starts;
        content = "fresh";
        PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationIn);
    }
    void OnOut() {
        ++heardOut;
        // The signal is shared, so an instance that is not open hears it too; the IsOpen check
        // keeps that one from closing. The count above is taken before the check, so it includes
        // such calls.
        if (auto* modal = this->ModalView(); modal && modal->IsOpen()) this->CloseModalView();
    }
};

template <class Started, class OutFinished>
class PlainPopup final : public engine::CopyableComponent<PlainPopup<Started, OutFinished>, GameView> {
    using Self = PlainPopup<Started, OutFinished>;

public:
    std::shared_ptr<Started> started;
    std::shared_ptr<OutFinished> outFinished;
    engine::Ref<engine::Animator> animator;
    int starts = 0;

    PlainPopup() = default;
    PlainPopup(const PlainPopup& other) : engine::CopyableComponent<Self, GameView>(other) {}

    void Inject(ioc::Injector& in) override {
        GameView::Inject(in);
        in.Into(started);
        in.Into(outFinished);
    }
    void RequestClose() { PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationOut); }

protected:
    void AddListeners() override {
        started->AddListener(this, &Self::OnStarted);
        outFinished->AddListener(this, &Self::OnOut);
    }
    void RemoveListeners() override {
        started->RemoveListener(this, &Self::OnStarted);
        outFinished->RemoveListener(this, &Self::OnOut);
    }

private:
    void OnStarted() {
        ++starts;
        PopupFrame::SetTrigger(*this, animator, PopupFrame::AnimationIn);
    }
    void OnOut() {
        // The modal view is a separate component on the same object and may be absent, hence the
        // null check.
        auto* modal = this->template GetComponent<AppModalView>();
        if (modal && modal->IsOpen()) modal->Close();
    }
};

}  // namespace Zintar::testing

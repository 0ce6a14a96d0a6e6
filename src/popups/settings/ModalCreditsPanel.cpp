/*
 * Runs the credits popup with two components that share the out-finished signal. The panel plays
 * the animations and closes the modal, while the control scrolls the text through callbacks queued
 * in its updater. Delay counts down the pause and then queues Move, which lifts the text a step
 * each frame until it reaches the end. On the out-finished signal the panel closes and the control
 * resets the text for the next opening.
 */
#include "popups/settings/ModalCreditsPanel.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "popups/frame/PopupFrame.h"

namespace Zintar {

void ModalCreditsPanel::Inject(ioc::Injector& in) {
    BaseModalView::Inject(in);
    in.Into(modalCreditsAnimationIN);
    in.Into(modalCreditsAnimationOUT);
}

void ModalCreditsPanel::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
    map.Remap(anim);
}

const engine::MessageTable* ModalCreditsPanel::Messages() const {
    static const engine::MessageTable table = engine::MessageTable(BaseModalView::Messages())
                                                  .Add("OnCloseClickButton", &ModalCreditsPanel::OnCloseClickButton);
    return &table;
}

void ModalCreditsPanel::OnEnable() {
    BaseModalView::OnEnable();
    // Both signals are needed: with one missing the panel listens to neither, which lets OnDisable
    // use both pointers on the strength of listening_ alone.
    if (modalCreditsAnimationIN && modalCreditsAnimationOUT && !listening_) {
        listening_ = true;
        // The settings popup hands this signal to PopupFrame::Open when it opens the credits.
        modalCreditsAnimationIN->AddListener(this, &ModalCreditsPanel::PlayAnimationIN);
        modalCreditsAnimationOUT->AddListener(this, &ModalCreditsPanel::ClosePanel);
    }
}

void ModalCreditsPanel::OnDisable() {
    if (listening_) {
        modalCreditsAnimationIN->RemoveListener(this, &ModalCreditsPanel::PlayAnimationIN);
        modalCreditsAnimationOUT->RemoveListener(this, &ModalCreditsPanel::ClosePanel);
    }
    listening_ = false;
    BaseModalView::OnDisable();
}

void ModalCreditsPanel::PlayAnimationIN() { PopupFrame::SetTrigger(*this, anim, PopupFrame::AnimationIn); }
void ModalCreditsPanel::PlayAnimationOUT() { PopupFrame::SetTrigger(*this, anim, PopupFrame::AnimationOut); }
// Only starts the animation; ClosePanel does the closing when the out-finished signal arrives.
void ModalCreditsPanel::OnCloseClickButton() { PlayAnimationOUT(); }

void ModalCreditsPanel::ClosePanel() {
    auto* modal = GetComponent<AppModalView>();
    // The open test makes a repeated signal harmless once the modal is closed.
    if (modal && modal->IsOpen()) modal->Close();
}

bool ModalCreditsPanel::HandleBackButtonPress() {
    PlayAnimationOUT();
    return true;
}

void ModalCreditsPanelControl::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(modalCreditsAnimationOUT);
}

void ModalCreditsPanelControl::RemapReferences(const engine::CloneMap& map) {
    GameView::RemapReferences(map);
    map.Remap(ScrollableText);
}

const engine::MessageTable* ModalCreditsPanelControl::Messages() const {
    static const engine::MessageTable table = engine::MessageTable(GameView::Messages())
                                                  .Add("OnBeginDrag", &ModalCreditsPanelControl::OnBeginDrag)
                                                  .Add("OnDrag", &ModalCreditsPanelControl::OnDrag)
                                                  .Add("OnEndDrag", &ModalCreditsPanelControl::OnEndDrag);
    return &table;
}

void ModalCreditsPanelControl::OnStart() {
    GameView::OnStart();
    // Taken before any scrolling, because ResteMe puts the text back at this height.
    if (auto* text = ScrollableText.Get()) startPos = text->transform().localPosition().y;
    maxUpPos = EndPosition;
}

void ModalCreditsPanelControl::OnEnable() {
    GameView::OnEnable();
    updater.Add(Updater::Of(this, &ModalCreditsPanelControl::Idle));
    const auto delay = Updater::Of(this, &ModalCreditsPanelControl::Delay);
    // Removed first so that enabling again during the pause leaves a single entry; a second one
    // would count the pause down twice as fast.
    updater.Remove(delay);
    updater.Add(delay);
    if (modalCreditsAnimationOUT && !listening_) {
        listening_ = true;
        modalCreditsAnimationOUT->AddListener(this, &ModalCreditsPanelControl::ResteMe);
    }
}

void ModalCreditsPanelControl::OnDisable() {
    if (listening_) modalCreditsAnimationOUT->RemoveListener(this, &ModalCreditsPanelControl::ResteMe);
    listening_ = false;
    GameView::OnDisable();
}

void ModalCreditsPanelControl::OnUpdate() {
    GameView::OnUpdate();
    updater.Invoke();
}

// Frames of 0.5 s take the timer from 1.25 to 0.75, 0.25 and -0.25, so the third frame ends the
// pause. The timer then stays below zero until ResteMe refills it.
void ModalCreditsPanelControl::Delay() {
    delayTime -= engine::Time::unscaledDeltaTime();
    if (delayTime < 0) {
        updater.Remove(Updater::Of(this, &ModalCreditsPanelControl::Delay));
        const auto move = Updater::Of(this, &ModalCreditsPanelControl::Move);
        // A drag that ended during the pause has already queued Move; removing it first avoids a
        // doubled scrolling speed.
        updater.Remove(move);
        updater.Add(move);
    }
}

// A step may pass the end for one frame. With a step of 5, y goes from -803 to -798; the next
// frame finds it above -800, sets it to exactly -800 and takes Move off the updater.
void ModalCreditsPanelControl::Move() {
    auto* text = ScrollableText.Get();
    if (!text) return;
    auto p = text->transform().localPosition();
    if (p.y < maxUpPos) {
        movingStep = engine::Time::unscaledDeltaTime() * speedOfMoving;
        p.y += movingStep;
    } else {
        p.y = maxUpPos;
        updater.Remove(Updater::Of(this, &ModalCreditsPanelControl::Move));
    }
    text->transform().SetLocalPosition(p);
}

bool ModalCreditsPanelControl::Moving() const {
    // Updater::Of is given a non-const pointer, hence the cast; counting changes nothing in the
    // object.
    return updater.Count(Updater::Of(const_cast<ModalCreditsPanelControl*>(this), &ModalCreditsPanelControl::Move)) > 0;
}

void ModalCreditsPanelControl::OnBeginDrag() { updater.Remove(Updater::Of(this, &ModalCreditsPanelControl::Move)); }

// Also queues Move when the text had already reached its end: from y -900 it rises again, from
// -700 it is set to -800 on the next update.
void ModalCreditsPanelControl::OnEndDrag() { updater.Add(Updater::Of(this, &ModalCreditsPanelControl::Move)); }

void ModalCreditsPanelControl::ResteMe() {
    // A text closed before its end would otherwise rise through the next opening's pause.
    updater.Remove(Updater::Of(this, &ModalCreditsPanelControl::Move));
    delayTime = StartDelay;
    movingStep = std::round(engine::Time::unscaledDeltaTime() * speedOfMoving);
    if (auto* text = ScrollableText.Get()) {
        auto p = text->transform().localPosition();
        p.y = startPos;
        text->transform().SetLocalPosition(p);
    }
}

}  // namespace Zintar

#pragma once
// The three notices of the event entry: an event is open for registration,
// no event, no connection. Each only animates in on its started signal and
// out on its close button (with MenuClose on the Main layer), and closes when
// its out animation has finished. The available-events notice's time left
// and registration button are the event views' own.
//
// Rules: plain views (no back button); the started signal is heard from
// creation, the out-finished signal from the first frame; both are dropped
// when the view is destroyed.
#include <memory>

#include "contracts/popups/EventPopupSignals.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/Animator.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

class EventNoticePopup : public GameView {
public:
    // Layout.
    engine::Ref<engine::Animator> animator;
    // Injected (optional).
    std::shared_ptr<SoundManager> soundManager;

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnClickHandlerClose();

protected:
    EventNoticePopup() = default;
    EventNoticePopup(const EventNoticePopup& other) : GameView(other), animator(other.animator) {}

    void AddListeners() override;
    void OnStart() override;
    void RemoveListeners() override;

    void AnimateIn();
    void CloseAfterOut();

    // The notice's own two signals.
    virtual ioc::Signal<>* Started() const = 0;
    virtual ioc::Signal<>* OutFinished() const = 0;

private:
    ioc::ListenerId started_, outFinished_;
};

class ModalPopupEventAvailableEvents final
    : public engine::CopyableComponent<ModalPopupEventAvailableEvents, EventNoticePopup> {
public:
    std::shared_ptr<EventAvailableEventsPopupModalStarted> eventAvailableEventsPopupModalStarted;
    std::shared_ptr<EventAvailableEventsPopupAnimationOutFinished> eventAvailableEventsPopupAnimationOutFinished;

    void Inject(ioc::Injector& in) override;
    void OnEventAvailableEventsPopupModalStarted() { AnimateIn(); }
    void OnEventAvailableEventsPopupAnimationOutFinished() { CloseAfterOut(); }

protected:
    ioc::Signal<>* Started() const override { return eventAvailableEventsPopupModalStarted.get(); }
    ioc::Signal<>* OutFinished() const override { return eventAvailableEventsPopupAnimationOutFinished.get(); }
};

class ModalPopupEventNoEvents final : public engine::CopyableComponent<ModalPopupEventNoEvents, EventNoticePopup> {
public:
    std::shared_ptr<EventNoEventsPopupModalStarted> eventNoEventsPopupModalStarted;
    std::shared_ptr<EventNoEventsPopupAnimationOutFinished> eventNoEventsPopupAnimationOutFinished;

    void Inject(ioc::Injector& in) override;
    void OnEventNoEventsPopupModalStarted() { AnimateIn(); }
    void OnEventNoEventsPopupAnimationOutFinished() { CloseAfterOut(); }

protected:
    ioc::Signal<>* Started() const override { return eventNoEventsPopupModalStarted.get(); }
    ioc::Signal<>* OutFinished() const override { return eventNoEventsPopupAnimationOutFinished.get(); }
};

class ModalPopupEventNotConnected final
    : public engine::CopyableComponent<ModalPopupEventNotConnected, EventNoticePopup> {
public:
    std::shared_ptr<EventNotConnectedPopupModalStarted> eventNotConnectedPopupModalStarted;
    std::shared_ptr<EventNotConnectedPopupAnimationOutFinished> eventNotConnectedPopupAnimationOutFinished;

    void Inject(ioc::Injector& in) override;
    void OnEventNotConnectedPopupModalStarted() { AnimateIn(); }
    void OnEventNotConnectedPopupAnimationOutFinished() { CloseAfterOut(); }

protected:
    ioc::Signal<>* Started() const override { return eventNotConnectedPopupModalStarted.get(); }
    ioc::Signal<>* OutFinished() const override { return eventNotConnectedPopupAnimationOutFinished.get(); }
};

}  // namespace Zintar

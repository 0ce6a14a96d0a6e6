#pragma once
// Base of a popup's own view. It ties the popup into the system: from the
// completion of its open to the completion of its close it listens to the
// back button, and it announces every completed open and close with a signal
// carrying the popup object's name. Requires an AppModalView on its object.
#include <memory>
#include <string>

#include "kernel/ioc/GameView.h"
#include "core/tasks/EventList.h"
#include "contracts/presentation/IBackButtonService.h"
#include "presentation/modals/AppModalView.h"
#include "contracts/presentation/ModalSignals.h"

namespace Zintar {

class BaseModalView : public GameView, public IBackButtonListener {
public:
    std::shared_ptr<IBackButtonService> backButtonService;
    std::shared_ptr<ModalClosedSignal> modalClosedSignal;
    std::shared_ptr<ModalOpenedSignal> modalOpenedSignal;

    void Inject(ioc::Injector& in) override;

    void SubscribeToBackButtonEvent() override;
    void UnSubscribeFromBackButtonEvent() override;
    // Closes the popup; handled.
    bool HandleBackButtonPress() override;

    virtual void OnModalOpenComplete();
    virtual void OnModalCloseComplete();
    // The name of the view's scene object.
    virtual std::string GetId();
    // Closes the popup's state machine.
    void CloseModalView();

    AppModalView* ModalView() const { return appModalView_.Get(); }

protected:
    BaseModalView() = default;
    // A copy takes its own object's state machine at its creation.
    BaseModalView(const BaseModalView& other) : GameView(other) {}

    // Takes the state machine first: registering runs AddListeners, which subscribes to it.
    void OnCreate() override;
    void AddListeners() override;
    void RemoveListeners() override;

    engine::Ref<AppModalView> appModalView_;

private:
    HandlerId subscribeBack_ = 0, openComplete_ = 0, unsubscribeBack_ = 0, closeComplete_ = 0;
};

}  // namespace Zintar

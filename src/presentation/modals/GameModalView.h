#pragma once
// A popup view of the main context driven by its object's AppModalView and
// animator: when the open completes it plays "openPanel"; its close control
// plays "closePanel", and the end of that clip closes the modal view.
#include "kernel/ioc/MainView.h"
#include "core/tasks/EventList.h"
#include "platform/engine/Animator.h"
#include "presentation/modals/AppModalView.h"

namespace Zintar {

class GameModalView : public MainView {
public:
    static constexpr const char* CLOSE_TRIGGER = "closePanel";
    static constexpr const char* OPEN_TRIGGER = "openPanel";

    // The template's close control: plays the closing clip.
    void Close();
    // The end event of the closing clip: closes the modal view.
    void OnCloseAnimationComplete();
    // The open has completed: plays the opening clip.
    virtual void OnOpenComplete();
    // The close has completed: nothing to do.
    virtual void OnCloseComplete() {}

    // "Close" and "OnCloseAnimationComplete" for controls and animation events.
    const engine::MessageTable* Messages() const override;

protected:
    GameModalView() = default;
    // A copy takes its own object's modal view and animator at its creation.
    GameModalView(const GameModalView& other) : MainView(other) {}

    // Takes the modal view and the animator of its own object, then registers as every view does.
    void OnCreate() override;
    // Removes its two handlers, then leaves the context as every view does.
    void OnUnRegister() override;
    void AddListeners() override;
    void RemoveListeners() override;

    engine::Ref<AppModalView> appModalView_;
    engine::Ref<engine::Animator> animator_;

private:
    void RemoveHandlers();

    HandlerId openCompleteHandler_ = 0;
    HandlerId closeCompleteHandler_ = 0;
};

}  // namespace Zintar

#pragma once
// The popup state machine whose open and close wait for animation clips: the
// open and close set an animator trigger, and the animation events at the end
// of the clips complete them.
#include <string>

#include "platform/engine/Animator.h"
#include "presentation/modals/AppModalView.h"

namespace Zintar {

class AnimatorModalView : public engine::CopyableComponent<AnimatorModalView, AppModalView> {
public:
    AnimatorModalView() = default;
    // A copy takes its own object's animator at its creation.
    AnimatorModalView(const AnimatorModalView& other)
        : CopyableComponent(other), openTrigger_(other.openTrigger_), closeTrigger_(other.closeTrigger_) {}

    using AppModalView::Close;
    using AppModalView::Open;
    // Opens with that trigger (kept for later opens).
    void Open(const std::string& trigger);
    // Closes with that trigger (kept for later closes).
    void Close(const std::string& trigger);

    void OnOpen() override;
    void OnClose() override;
    // The animation events at the end of the open and the close clip.
    void OnOpenAnimationComplete() { AppModalView::OnOpenComplete(); }
    void OnCloseAnimationComplete() { AppModalView::OnCloseComplete(); }

    const std::string& OpenTrigger() const { return openTrigger_; }
    const std::string& CloseTrigger() const { return closeTrigger_; }

    // "OnOpenAnimationComplete" and "OnCloseAnimationComplete" for animation events.
    const engine::MessageTable* Messages() const override;

protected:
    void OnCreate() override;
    // An open interrupted by a deactivation (moved behind while opening)
    // restarts its clip when the object is active again.
    void OnEnable() override;

private:
    engine::Ref<engine::Animator> animator_;
    std::string openTrigger_ = "open";
    std::string closeTrigger_ = "close";
};

}  // namespace Zintar

#pragma once
// The quit popup: OK quits the application; No closes it a tenth of a second
// later (once, however often it is tapped); the back button closes it at
// once and never quits. No out animation: it closes through its state
// machine directly. Opened only when no popup is present (by its openers).
#include <memory>

#include "contracts/popups/MenuPopupSignals.h"
#include "platform/engine/Animator.h"
#include "presentation/modals/BaseModalView.h"

namespace Zintar {

class ModalPopupQuitApp final : public engine::CopyableComponent<ModalPopupQuitApp, BaseModalView> {
public:
    static constexpr float NoDelay = 0.1f;

    engine::Ref<engine::Animator> animator;
    std::shared_ptr<QuitAppModalStarted> quitAppModalStarted;
    std::shared_ptr<QuitPanelAnimationInFinished> quitPanelAnimationInFinished;
    std::shared_ptr<QuitPanelAnimationOutFinished> quitPanelAnimationOutFinished;

    ModalPopupQuitApp() = default;
    ModalPopupQuitApp(const ModalPopupQuitApp& other) : CopyableComponent(other), animator(other.animator) {}

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnClickHandlerOkButton();
    void OnClickHandlerNoButton();
    void CloseModalPanel();
    bool HandleBackButtonPress() override;
    void SubscribeToBackButtonEvent() override {}
    void UnSubscribeFromBackButtonEvent() override {}

protected:
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void OnStarted();
    void OnInFinished();
    void OnOutFinished() {}
};

}  // namespace Zintar

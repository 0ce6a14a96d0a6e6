#pragma once
// The waiting notice while the store restores earlier purchases. It has no
// content and no animation of its own: it closes at once on the close signal
// (the restore has ended), its close button, the back button or any change of
// the application's focus (the store's own dialog). Not pooled.
#include <memory>

#include "contracts/popups/MenuPopupSignals.h"
#include "platform/engine/Animator.h"
#include "presentation/modals/BaseModalView.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

class ModalPopupRestoringPurchases final
    : public engine::CopyableComponent<ModalPopupRestoringPurchases, BaseModalView> {
public:
    engine::Ref<engine::Animator> animator;
    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<RestoringPurchasesPopupModalStarted> restoringPurchasesPopupModalStarted;
    std::shared_ptr<RestoringPurchasesCloseModal> restoringPurchasesCloseModal;

    ModalPopupRestoringPurchases() = default;
    ModalPopupRestoringPurchases(const ModalPopupRestoringPurchases& other)
        : CopyableComponent(other), animator(other.animator) {}

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnClickHandlerClose();
    bool HandleBackButtonPress() override;
    void ClosePopup();

protected:
    void OnApplicationFocus(bool hasFocus) override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void OnStarted() {}
};

}  // namespace Zintar

#pragma once
// The read-message popup a message row opens over the inbox: fixed content
// from its template that only animates in and out. Started by
// ReadMessagePopupModalStarted (heard from creation), closed by
// ReadMessagePopupAnimationOutFinished (heard from the first frame); its close
// button sets "AnimationOut" and plays MenuTap. A plain view: it does not
// answer the back button, which goes to the inbox underneath.
#include <memory>

#include "contracts/popups/MenuPopupSignals.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/Animator.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

class ModalPopupReadMessage final : public engine::CopyableComponent<ModalPopupReadMessage, GameView> {
public:
    engine::Ref<engine::Animator> animator;
    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<ReadMessagePopupModalStarted> readMessagePopupModalStarted;
    std::shared_ptr<ReadMessagePopupAnimationOutFinished> readMessagePopupAnimationOutFinished;

    ModalPopupReadMessage() = default;
    ModalPopupReadMessage(const ModalPopupReadMessage& other) : CopyableComponent(other), animator(other.animator) {}

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnClickHandlerClose();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    void OnStarted();
    void OnOutFinished();
    bool started_ = false, out_ = false;
};

}  // namespace Zintar

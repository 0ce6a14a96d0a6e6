#pragma once
// The notice that a watched daily video's reward was granted (by the map).
// It grants nothing and reads no model; its close button plays the out
// animation, whose relay closes it. A plain view: it does not answer the
// back button, which goes to the listener below. Not pooled.
#include <memory>

#include "contracts/popups/RewardPopupSignals.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/Animator.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

class ModalPopupRewardNotification final : public engine::CopyableComponent<ModalPopupRewardNotification, GameView> {
public:
    engine::Ref<engine::Animator> animator;
    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<RewardNotificationPopupModalStarted> rewardNotificationPopupModalStarted;
    std::shared_ptr<RewardNotificationPopupAnimationOutFinished> rewardNotificationPopupAnimationOutFinished;

    ModalPopupRewardNotification() = default;
    ModalPopupRewardNotification(const ModalPopupRewardNotification& other)
        : CopyableComponent(other), animator(other.animator) {}

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnClickHandlerClose();

protected:
    // The started signal from creation, the out-finished one from the first frame.
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    void OnStarted();
    void OnOutFinished();
    bool started_ = false, out_ = false;
};

}  // namespace Zintar

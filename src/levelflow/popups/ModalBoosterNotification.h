#pragma once
// The short notification between the pre-level booster popup and play. On
// BoosterNotificationAnimStarted(true) it shows the face of the hero who is
// not playing and plays its clip; the clip's end (animation event
// "AnimaOutFinish") dispatches BoosterNotificationAnimOutFinished at once,
// while the face fades out over 0.8 s of game time. On false it hides itself
// and dispatches the out-finished signal at once, so play starts without it.
// It listens only while its object is active: hidden once, it stays deaf for
// the rest of the level. It is a view of the level scene, not a managed popup.
#include <memory>

#include "contracts/levelflow/LevelPopupSignals.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Image.h"
#include "platform/engine/Sprite.h"
#include "presentation/modals/BaseModalView.h"

namespace Zintar {

class ModalBoosterNotification final : public engine::CopyableComponent<ModalBoosterNotification, BaseModalView> {
public:
    static constexpr float iconFadeSeconds = 0.8f;

    std::shared_ptr<BoosterNotificationAnimStarted> boosterNotificationAnimStarted;
    std::shared_ptr<BoosterNotificationAnimOutFinished> boosterNotificationAnimOutFinished;

    std::shared_ptr<engine::Sprite> iconDusko;
    std::shared_ptr<engine::Sprite> iconQuilly;
    engine::Ref<engine::Image> iconImage;
    // Taken from the view's own object when not set.
    engine::Ref<engine::Animator> anim;

    ModalBoosterNotification() = default;
    ModalBoosterNotification(const ModalBoosterNotification& other);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    // "AnimaOutFinish" for the clip's last animation event.
    const engine::MessageTable* Messages() const override;

    void OnBoosterNotificationAnimStarted(bool show);
    void AnimaOutFinish();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void Subscribe();
    void Unsubscribe();

    bool subscribed_ = false;
    // Seconds of the icon's fade still to run; 0 when none runs.
    float fadeLeft_ = 0;
    float fadeFrom_ = 1;
};

}  // namespace Zintar

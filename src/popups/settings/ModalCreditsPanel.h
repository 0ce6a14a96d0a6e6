#pragma once
// The credits panel, opened over the settings popup: the popup view that plays
// its in and out animations and closes on the out-finished signal, and the
// control that scrolls the credits text up by itself after a short pause.
//
// Rules:
// - The panel listens to its started and out-finished signals only while
//   enabled; its close and back buttons play "AnimationOut" (no sound).
// - The text waits 1.25 s, then rises 300 units a second (real time, not the
//   game's time scale) until its local y reaches -800, where it is set exactly.
// - A drag pauses the scrolling; its end resumes it at once, without the pause.
// - The out-finished signal stops the scrolling and puts the text back at its
//   start; the next opening pauses again.
#include <memory>

#include "contracts/popups/MenuPopupSignals.h"
#include "foundation/scene/Updater.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/Animator.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/SceneObject.h"
#include "presentation/modals/BaseModalView.h"

namespace Zintar {

class ModalCreditsPanel final : public engine::CopyableComponent<ModalCreditsPanel, BaseModalView> {
public:
    engine::Ref<engine::Animator> anim;
    std::shared_ptr<ModalCreditsAnimationIN> modalCreditsAnimationIN;
    std::shared_ptr<ModalCreditsAnimationOUT> modalCreditsAnimationOUT;

    ModalCreditsPanel() = default;
    ModalCreditsPanel(const ModalCreditsPanel& other) : CopyableComponent(other), anim(other.anim) {}

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnCloseClickButton();
    void PlayAnimationIN();
    void PlayAnimationOUT();
    void ClosePanel();
    bool HandleBackButtonPress() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool listening_ = false;
};

class ModalCreditsPanelControl final : public engine::CopyableComponent<ModalCreditsPanelControl, GameView> {
public:
    static constexpr float StartDelay = 1.25f;
    static constexpr float EndPosition = -800;

    engine::Ref<engine::SceneObject> ScrollableText;
    float speedOfMoving = 300;
    float delayTime = StartDelay;
    float startPos = 0;
    float maxUpPos = EndPosition;
    float movingStep = 0;
    Updater updater;
    std::shared_ptr<ModalCreditsAnimationOUT> modalCreditsAnimationOUT;

    ModalCreditsPanelControl() = default;
    ModalCreditsPanelControl(const ModalCreditsPanelControl& other)
        : CopyableComponent(other), ScrollableText(other.ScrollableText) {}

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnBeginDrag();
    void OnDrag() {}
    void OnEndDrag();
    void ResteMe();

    bool Moving() const;

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Idle() {}
    void Delay();
    void Move();
    bool listening_ = false;
};

}  // namespace Zintar

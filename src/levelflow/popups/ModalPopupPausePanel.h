#pragma once
// The pause popup: resume, quit and the music and sound toggles, with the
// playing hero's picture. The HUD adds it and pauses the level; a press only
// sets the out trigger and the reason, and the end of the out animation
// decides: quit leaves for the map (GoToMap(QUIT)), resume opens the resume
// countdown. The first choice is final: after Quit or Resume, further presses
// of either are ignored until the popup opens again. Quit takes the life and
// reports the quit at the press itself. The back button acts as resume.
#include <cstdint>
#include <memory>

#include "contracts/gameplay/LevelSignals.h"
#include "contracts/levelflow/LevelPopupSignals.h"
#include "contracts/presentation/IModalityManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "presentation/modals/BaseModalView.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

class ModalPopupPausePanel final : public engine::CopyableComponent<ModalPopupPausePanel, BaseModalView> {
public:
    enum class ReasonForClose : std::int32_t { NONE = 0, RESUME = 1, QUIT = 2 };

    static constexpr const char* countdownPath = "Prefabs/Popup/Level/BigCountdown";

    std::shared_ptr<PausePanelModalStarted> pausePanelModalStarted;
    std::shared_ptr<PausePanelAnimationInFinished> pausePanelAnimationInFinished;
    std::shared_ptr<PausePanelAnimationOutFinished> pausePanelAnimationOutFinished;
    std::shared_ptr<GoToMap> goToMap;
    std::shared_ptr<BigCountdownModalStarted> bigCountdownModalStarted;
    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<IModalityManager> modalityManager;

    std::shared_ptr<engine::Sprite> musicOn, musicOff, soundOn, soundOff;
    std::shared_ptr<engine::Sprite> normalBlueButton, darkBlueButton;
    engine::Ref<engine::Image> musicButtonIcon, musicButtonBg, soundButtonIcon, soundButtonBg;
    engine::Ref<engine::SceneObject> duskoPauseImage, vossaPauseImage;
    // Taken from the popup's own object when not set.
    engine::Ref<engine::Animator> animator;

    ReasonForClose reasonForClose = ReasonForClose::NONE;

    ModalPopupPausePanel() = default;
    ModalPopupPausePanel(const ModalPopupPausePanel& other);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnPausePanelModalStarted();
    void OnPausePanelAnimationInFinished();
    void OnPausePanelAnimationOutFinished();
    void OnClickHandlerResume();
    void OnClickHandlerQuit();
    void OnClickHandlerToggleMusic();
    void OnClickHandlerToggleSound();

    // Acts as resume; handled.
    bool HandleBackButtonPress() override;
    // The modal base registers the open popup with the back button.
    void SubscribeToBackButtonEvent() override {}
    void UnSubscribeFromBackButtonEvent() override {}

protected:
    void OnStart() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    engine::Animator* TheAnimator();
    // False once a choice was made in this opening.
    bool Choose(ReasonForClose reason);
    void SetButtonsInteractable(bool interactable);
    void Redraw(SoundLayer layer);
    void PlayTap();

    bool choiceMade_ = false;
    bool animationListeners_ = false;
};

}  // namespace Zintar

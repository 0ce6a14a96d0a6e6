/*
 * Lets the player resume or quit a paused level and switch music and sound. A tap on resume or
 * quit goes through Choose, which records the reason and starts the slide-out; the reason is acted
 * on only when the out-finished signal arrives, after the panel has been closed. The buttons
 * become interactable at the end of the slide-in and are disabled again at the end of the
 * slide-out. The two toggles work at once and leave the panel open.
 */
#include "levelflow/popups/ModalPopupPausePanel.h"

#include "contracts/gameplay/GameDefinitions.h"
#include "gameplay/level/Game.h"
#include "platform/engine/Button.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/Transform.h"
#include "presentation/modality/AppModalHandle.h"
#include "presentation/sound/CustomSoundMapping.h"

namespace Zintar {

// Only sprites and scene references are copied. The signals, the services, the choice made and the
// listener flag start from their defaults, so a copy needs its own injection and registration.
ModalPopupPausePanel::ModalPopupPausePanel(const ModalPopupPausePanel& other)
    : CopyableComponent(other),
      musicOn(other.musicOn),
      musicOff(other.musicOff),
      soundOn(other.soundOn),
      soundOff(other.soundOff),
      normalBlueButton(other.normalBlueButton),
      darkBlueButton(other.darkBlueButton),
      musicButtonIcon(other.musicButtonIcon),
      musicButtonBg(other.musicButtonBg),
      soundButtonIcon(other.soundButtonIcon),
      soundButtonBg(other.soundButtonBg),
      duskoPauseImage(other.duskoPauseImage),
      vossaPauseImage(other.vossaPauseImage),
      animator(other.animator) {}

void ModalPopupPausePanel::Inject(ioc::Injector& in) {
    BaseModalView::Inject(in);
    in.Into(pausePanelModalStarted);
    in.Into(pausePanelAnimationInFinished);
    in.Into(pausePanelAnimationOutFinished);
    in.Into(goToMap);
    in.Into(bigCountdownModalStarted);
    in.Into(soundManager);
    in.Into(modalityManager);
}

void ModalPopupPausePanel::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
    map.Remap(musicButtonIcon);
    map.Remap(musicButtonBg);
    map.Remap(soundButtonIcon);
    map.Remap(soundButtonBg);
    map.Remap(duskoPauseImage);
    map.Remap(vossaPauseImage);
    map.Remap(animator);
}

const engine::MessageTable* ModalPopupPausePanel::Messages() const {
    // The four button handlers are reachable by these names; the table extends the base class's
    // one and is built a single time.
    static const engine::MessageTable table = engine::MessageTable(BaseModalView::Messages())
                                                  .Add("OnClickHandlerResume", &ModalPopupPausePanel::OnClickHandlerResume)
                                                  .Add("OnClickHandlerQuit", &ModalPopupPausePanel::OnClickHandlerQuit)
                                                  .Add("OnClickHandlerToggleMusic", &ModalPopupPausePanel::OnClickHandlerToggleMusic)
                                                  .Add("OnClickHandlerToggleSound", &ModalPopupPausePanel::OnClickHandlerToggleSound);
    return &table;
}

void ModalPopupPausePanel::AddListeners() {
    BaseModalView::AddListeners();
    // Only the started signal is heard from registration on; the two animation signals are added
    // in OnStart.
    if (pausePanelModalStarted)
        pausePanelModalStarted->AddListener(this, &ModalPopupPausePanel::OnPausePanelModalStarted);
}

void ModalPopupPausePanel::OnStart() {
    BaseModalView::OnStart();
    // The flag keeps a repeated start from adding both handlers twice, which would close the panel
    // and act on the choice twice.
    if (animationListeners_) return;
    if (pausePanelAnimationInFinished)
        pausePanelAnimationInFinished->AddListener(this, &ModalPopupPausePanel::OnPausePanelAnimationInFinished);
    if (pausePanelAnimationOutFinished)
        pausePanelAnimationOutFinished->AddListener(this, &ModalPopupPausePanel::OnPausePanelAnimationOutFinished);
    animationListeners_ = true;
}

void ModalPopupPausePanel::RemoveListeners() {
    if (pausePanelModalStarted)
        pausePanelModalStarted->RemoveListener(this, &ModalPopupPausePanel::OnPausePanelModalStarted);
    // Removal may come before OnStart ran, and then there are no animation handlers to take off.
    // Clearing the flag lets a later start add them again.
    if (animationListeners_) {
        if (pausePanelAnimationInFinished)
            pausePanelAnimationInFinished->RemoveListener(this, &ModalPopupPausePanel::OnPausePanelAnimationInFinished);
        if (pausePanelAnimationOutFinished)
            pausePanelAnimationOutFinished->RemoveListener(this, &ModalPopupPausePanel::OnPausePanelAnimationOutFinished);
        animationListeners_ = false;
    }
    BaseModalView::RemoveListeners();
}

engine::Animator* ModalPopupPausePanel::TheAnimator() {
    // Falls back to the animator on the panel's own object and keeps it, so the lookup is not
    // repeated once it succeeds.
    if (!animator.Get()) animator = GetComponent<engine::Animator>();
    return animator.Get();
}

void ModalPopupPausePanel::OnPausePanelModalStarted() {
    // Without this reset a panel shown a second time would ignore resume and quit, because the
    // earlier choice would still count.
    choiceMade_ = false;
    if (auto* a = TheAnimator()) a->SetTrigger("AnimationIn");
    const auto hero = GameDefinitions::selectedCheater();
    // Each picture is switched on or off explicitly, so the one from an earlier opening with the
    // other hero does not stay visible.
    if (auto* o = duskoPauseImage.Get()) o->SetActive(hero == GameDefinitions::Cheaters::DUSKO);
    if (auto* o = vossaPauseImage.Get()) o->SetActive(hero == GameDefinitions::Cheaters::VOSSA);
    // Both toggles are drawn from the sound manager's present state, which may have changed since
    // the panel was last shown.
    Redraw(SoundLayer::Music);
    Redraw(SoundLayer::Main);
}

void ModalPopupPausePanel::OnPausePanelAnimationInFinished() { SetButtonsInteractable(true); }

void ModalPopupPausePanel::SetButtonsInteractable(bool interactable) {
    // Only the root's direct children: a toggle's inner parts keep their own state.
    auto& root = sceneObject().transform();
    // Children without a button component are skipped.
    for (int i = 0; i < root.childCount(); ++i)
        if (auto* button = root.GetChild(i)->sceneObject().GetComponent<engine::Button>())
            button->interactable = interactable;
}

// The first choice wins. While the panel slides out, further taps return false and change nothing:
// after quit, a press of the back button cannot turn the reason into RESUME.
bool ModalPopupPausePanel::Choose(ReasonForClose reason) {
    if (choiceMade_) return false;
    choiceMade_ = true;
    if (auto* a = TheAnimator()) a->SetTrigger("AnimationOut");
    // Kept until OnPausePanelAnimationOutFinished reads it; nothing else carries the choice across
    // the animation.
    reasonForClose = reason;
    PlayTap();
    return true;
}

void ModalPopupPausePanel::OnClickHandlerResume() { Choose(ReasonForClose::RESUME); }

void ModalPopupPausePanel::OnClickHandlerQuit() {
    // A refused choice stops here, so a double tap on quit reduces the energy and reports the quit
    // only once.
    if (!Choose(ReasonForClose::QUIT)) return;
    // Charged at the tap, before the slide-out has ended; without a current game both steps are
    // skipped.
    if (auto* game = Game::game()) {
        game->ReduceEnergy();
        game->ReportQuitToAnalytics();
    }
}

bool ModalPopupPausePanel::HandleBackButtonPress() {
    // Back means resume. The press counts as handled even when a choice was already made and this
    // call does nothing.
    OnClickHandlerResume();
    return true;
}

void ModalPopupPausePanel::OnClickHandlerToggleMusic() {
    // The tap plays on the Main layer, so muting the music does not silence it.
    PlayTap();
    if (!soundManager) return;
    if (soundManager->IsLayerMuted(SoundLayer::Music))
        soundManager->UnMuteSoundLayer(SoundLayer::Music);
    else
        soundManager->MuteSoundLayer(SoundLayer::Music);
    // Must follow the change, since Redraw asks the manager for the mute state instead of being
    // told it.
    Redraw(SoundLayer::Music);
}

void ModalPopupPausePanel::OnClickHandlerToggleSound() {
    // Asked before the change: switching the sound off still taps, switching it on does not.
    PlayTap();
    if (!soundManager) return;
    if (soundManager->IsLayerMuted(SoundLayer::Main))
        soundManager->UnMuteSoundLayer(SoundLayer::Main);
    else
        soundManager->MuteSoundLayer(SoundLayer::Main);
    Redraw(SoundLayer::Main);
}

// Background and icon both follow from the layer and its mute state: muted music gives
// darkBlueButton with musicOff, audible sound gives normalBlueButton with soundOn. Layers other
// than Music are drawn on the sound button.
void ModalPopupPausePanel::Redraw(SoundLayer layer) {
    if (!soundManager) return;
    const bool muted = soundManager->IsLayerMuted(layer);
    const bool music = layer == SoundLayer::Music;
    if (auto* bg = (music ? musicButtonBg : soundButtonBg).Get()) bg->sprite = muted ? darkBlueButton : normalBlueButton;
    if (auto* icon = (music ? musicButtonIcon : soundButtonIcon).Get())
        icon->sprite = music ? (muted ? musicOff : musicOn) : (muted ? soundOff : soundOn);
}

void ModalPopupPausePanel::PlayTap() {
    if (!soundManager) return;
    if (auto table = CustomSoundMapping::Map()) soundManager->PlaySound(table->MenuTap, SoundLayer::Main, false);
}

void ModalPopupPausePanel::OnPausePanelAnimationOutFinished() {
    // Disabled here so that at the next opening the buttons stay dead until the slide-in has
    // finished.
    SetButtonsInteractable(false);
    CloseModalView();
    switch (reasonForClose) {
        case ReasonForClose::QUIT:
            // The map is requested only now, with the slide-out over and the panel closed.
            if (goToMap) goToMap->Dispatch(ReasonForLeavingLevel::QUIT);
            break;
        case ReasonForClose::RESUME: {
            // Resuming does not unpause the level here: the countdown popup is added first, and
            // its started signal follows to set it counting. The level resumes when that count
            // ends.
            if (modalityManager) {
                auto handle = std::make_shared<AppModalHandle<>>(std::string(countdownPath));
                handle->MaskType(IModalMaskType::Masked);
                modalityManager->Add(handle, true, false);
            }
            // The countdown's handler ignores the number.
            if (bigCountdownModalStarted) bigCountdownModalStarted->Dispatch(0);
            break;
        }
        // Reached when the slide-out ends without a recorded choice: the panel closes and the
        // level is neither left nor resumed.
        case ReasonForClose::NONE:
            break;
    }
}

}  // namespace Zintar

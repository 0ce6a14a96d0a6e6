/*
 * Shows and flips the vibration flag of the settings model. The button keeps no state of its own:
 * OnClick changes the model, and UpdateLabel reads it back.
 */
#include "presentation/settings/VibrationToggleButtonView.h"

#include <stdexcept>

#include "platform/engine/Debug.h"
#include "presentation/sound/SoundMapping.h"

namespace Zintar {

void VibrationToggleButtonView::Inject(ioc::Injector& in) {
    MainView::Inject(in);
    in.Into(soundManager);
    in.Into(settingsStateModel);
}

void VibrationToggleButtonView::OnRegister() {
    // Base registration comes first; Init reads the injected settings model, which must be set by
    // then.
    MainView::OnRegister();
    Init();
}

void VibrationToggleButtonView::Init() { UpdateLabel(); }

void VibrationToggleButtonView::UpdateLabel() {
    // Checked before anything is changed, so a missing label leaves the icons untouched.
    if (!label_) throw std::logic_error("VibrationToggleButtonView: the label is not set");
    const bool on = settingsStateModel->VibrationOn();
    label_->text = on ? "VIBRATE ON" : "VIBRATE OFF";
    if (OnIcon_) OnIcon_->SetEnabled(on);
    if (OffIcon_) OffIcon_->SetEnabled(!on);
}

void VibrationToggleButtonView::OnClick() {
    if (auto table = SoundMapping::Map())
        soundManager->PlaySound(table->GeneralButtonClick, SoundLayer::Main, false);
    else
        engine::Debug::LogError(Tag() + ": no sound table; the click is not played");
    // The save result is not used: the label follows the value in memory, which has flipped even
    // if saving failed.
    settingsStateModel->ToogleVibration();
    UpdateLabel();
}

const engine::MessageTable* VibrationToggleButtonView::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable(MainView::Messages()).Add("OnClick", &VibrationToggleButtonView::OnClick);
    return &table;
}

void VibrationToggleButtonView::RemapReferences(const engine::CloneMap& map) {
    // Only the scene references are remapped; the injected pointers are not part of the map.
    map.Remap(label_);
    map.Remap(OnIcon_);
    map.Remap(OffIcon_);
}

}  // namespace Zintar

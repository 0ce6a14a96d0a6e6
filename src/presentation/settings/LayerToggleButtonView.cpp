/*
 * Keeps a toggle button in step with the mute flag of one sound layer. The flag is held by the
 * sound manager alone: OnClick changes it there, and UpdateLabel reads it back to set the text and
 * icons.
 */
#include "presentation/settings/LayerToggleButtonView.h"

#include "platform/engine/Debug.h"
#include "presentation/sound/SoundMapping.h"

namespace Zintar {

void LayerToggleButtonView::Inject(ioc::Injector& in) {
    MainView::Inject(in);
    in.Into(soundManager);
}

void LayerToggleButtonView::OnRegister() {
    // The base registration runs first; Init then needs the sound manager, so injection must
    // precede this call.
    MainView::OnRegister();
    Init();
}

void LayerToggleButtonView::Init() { UpdateLabel(); }

void LayerToggleButtonView::UpdateLabel() {
    const bool muted = soundManager->IsLayerMuted(layer_);
    if (label_) label_->text = muted ? offText_ : onText_;
    if (OnIcon_) OnIcon_->SetEnabled(!muted);
    if (OffIcon_) OffIcon_->SetEnabled(muted);
}

void LayerToggleButtonView::OnClick() {
    if (soundManager->IsLayerMuted(layer_)) {
        // Unmuting comes before the sound, which plays on this same layer.
        soundManager->UnMuteSoundLayer(layer_);
        if (auto table = SoundMapping::Map())
            soundManager->PlaySound(table->GeneralButtonClick, layer_, false);
        else
            engine::Debug::LogError(Tag() + ": no sound table; the click is not played");
    } else {
        soundManager->MuteSoundLayer(layer_);
    }
    UpdateLabel();
}

const engine::MessageTable* LayerToggleButtonView::Messages() const {
    // Built once from a copy of the base table, so the base messages stay reachable beside
    // OnClick.
    static const engine::MessageTable table =
        engine::MessageTable(MainView::Messages()).Add("OnClick", &LayerToggleButtonView::OnClick);
    return &table;
}

void LayerToggleButtonView::RemapReferences(const engine::CloneMap& map) {
    map.Remap(label_);
    map.Remap(OnIcon_);
    map.Remap(OffIcon_);
}

}  // namespace Zintar

/*
 * Switches the mask object on and off and passes its pointer clicks to the subscribers of the mask
 * click event. OnCreate connects the mask's event trigger to OnMaskClick; without a mask object
 * both switches do nothing.
 */
#include "presentation/modality/ModalsCanvas.h"

#include "presentation/modality/EventTriggerExtensions.h"

namespace Zintar {

void ModalsCanvas::ShowMask() {
    if (auto* m = mask.Get()) m->SetActive(true);
}

void ModalsCanvas::HideMask() {
    if (auto* m = mask.Get()) m->SetActive(false);
}

void ModalsCanvas::RemapReferences(const engine::CloneMap& map) {
    // A copied component still points at the original's mask until this swaps in the counterpart
    // from the clone map.
    if (auto* m = mask.Get()) mask = map.Find(m);
}

void ModalsCanvas::OnCreate() {
    auto* m = mask.Get();
    if (m == nullptr) return;
    maskEventTrigger_ = m->GetComponent<engine::EventTrigger>();
    if (auto* trigger = maskEventTrigger_.Get()) {
        engine::Ref<ModalsCanvas> self(this);
        EventTriggerExtensions::AddTriggertListener(*trigger, engine::EventTriggerType::PointerClick,
                                                    [self](const engine::BaseEventData&) {
                                                        if (auto* canvas = self.Get()) canvas->OnMaskClick();
                                                    });
    }
}

void ModalsCanvas::OnMaskClick() {
    if (MaskClickEvent.Count() > 0) MaskClickEvent.Invoke();
}

}  // namespace Zintar

/*
 * Keeps a toggle's value in step with its group. Set is the single path for value changes, and the
 * enable, disable and SetGroup paths keep the group's member list current.
 */
#include "platform/engine/Toggle.h"

#include "platform/engine/ToggleGroup.h"

namespace engine {

void Toggle::Set(bool value, bool sendCallback) {
    if (isOn_ == value) return;
    // Stored before the group is consulted: AnyTogglesOn must see the new value, and members
    // switched off by NotifyToggleOn must find this one on, or their own switch-off would be
    // refused.
    isOn_ = value;
    ToggleGroup* g = group_.Get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(*this, sendCallback);
        }
    }
    if (sendCallback) onValueChanged.Invoke(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(*this);
    group_ = Ref<ToggleGroup>(group);
    // An inactive toggle only remembers its group; OnEnable registers it later.
    if (!group || !isActiveAndEnabled()) return;
    group->RegisterToggle(*this);
    if (isOn_) group->NotifyToggleOn(*this);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::RemapReferences(const CloneMap& map) {
    map.Remap(group_);
    onValueChanged.RemapReferences(map);
}

void Toggle::OnEnable() {
    ToggleGroup* g = group_.Get();
    if (!g) return;
    // Registration has to come first, since NotifyToggleOn throws for a toggle that is not a
    // member.
    g->RegisterToggle(*this);
    if (isOn_) g->NotifyToggleOn(*this);
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(*this);
}

void Toggle::OnDestroyed() {
    // Its leaving may have left the group without a toggle on.
    if (ToggleGroup* g = group_.Get(); g && g->IsAlive()) g->EnsureValidState();
}

}  // namespace engine

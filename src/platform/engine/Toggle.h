#pragma once
// The UI toggle: an on/off control, optionally one of a toggle group. A new
// toggle is off.
//
// SetIsOn changes the value and raises onValueChanged with the value it ends
// with; setting the value it already has does nothing. While the toggle and
// its group are active and enabled, switching it on switches the group's
// other toggles off (each raising its own onValueChanged), and switching the
// group's last toggle off is refused when the group does not allow that: the
// toggle stays on and onValueChanged(true) is raised. A click flips it while
// it is active, enabled and interactable.
#include "platform/engine/EventData.h"
#include "platform/engine/Object.h"
#include "platform/engine/Selectable.h"
#include "platform/engine/ToggleGroup.h"
#include "platform/engine/UIEvent.h"

namespace engine {

class Toggle final : public CopyableComponent<Toggle, Selectable>, public IPointerClickHandler {
public:
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    // The same rules, without raising onValueChanged on any toggle.
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const { return group_.Get(); }
    // Leaves the old group and joins the new one (none: no group); a toggle
    // that is on then switches the new group's other toggles off.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEventData& eventData) override;
    void RemapReferences(const CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyed() override;

private:
    void Set(bool value, bool sendCallback);

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine

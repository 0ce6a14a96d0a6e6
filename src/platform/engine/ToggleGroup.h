#pragma once
// A group of toggles of which at most one is on; with allowSwitchOff false,
// exactly one once any toggle has joined.
//
// Toggles belong to the group (SetGroup) but count as its members only while
// they are active and enabled, in the order they joined. When the group is
// enabled and when it starts it makes its state valid: with allowSwitchOff
// false and no member on, the first member is switched on; of several members
// that are on, only the first stays on.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {

class Toggle;

class ToggleGroup final : public CopyableComponent<ToggleGroup> {
public:
    bool allowSwitchOff = false;

    // Made where Toggle is complete (ToggleGroup.cpp): the member list needs it.
    ToggleGroup();
    // A copy starts without members: the copied toggles join it as they are enabled.
    ToggleGroup(const ToggleGroup& other);
    ~ToggleGroup() override;

    // The live members, in the order they joined.
    std::vector<Toggle*> toggles() const;
    bool AnyTogglesOn() const;
    // The members that are on, in member order.
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    // Switches every member off, whatever allowSwitchOff says.
    void SetAllTogglesOff(bool sendCallback = true);
    // Switches every member but the given one off. Throws std::invalid_argument
    // when that toggle is not a member.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    void EnsureValidState();

    // Membership, kept by the toggles themselves.
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);

protected:
    void OnEnable() override { EnsureValidState(); }
    void OnStart() override { EnsureValidState(); }

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine

/*
 * Maintains the member list and enforces the limit of one toggle on. The group changes members
 * through their own setters, and Toggle::Set calls back into the group, so these methods re-enter
 * one another. Loops therefore run over a snapshot from toggles(), which callbacks cannot
 * invalidate by registering or unregistering members.
 */
#include "platform/engine/ToggleGroup.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Toggle.h"

namespace engine {

ToggleGroup::ToggleGroup() = default;

// The member list is left out on purpose, as its references point at the original's toggles.
ToggleGroup::ToggleGroup(const ToggleGroup& other)
    : CopyableComponent<ToggleGroup>(other), allowSwitchOff(other.allowSwitchOff) {}

ToggleGroup::~ToggleGroup() = default;

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : toggles_)
        if (Toggle* toggle = t.Get()) out.push_back(toggle);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allowed = allowSwitchOff;
    // Without this, Toggle::Set would refuse to switch the last member off. The previous setting
    // is put back after the loop.
    allowSwitchOff = true;
    for (Toggle* t : toggles()) {
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = allowed;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    const auto members = toggles();
    if (std::find(members.begin(), members.end(), &toggle) == members.end())
        throw std::invalid_argument("ToggleGroup::NotifyToggleOn: the toggle on '" + toggle.name() +
                                    "' is not a member of the group on '" + name() + "'");
    for (Toggle* t : members) {
        // A callback from an earlier member may have destroyed this one, so each is checked just
        // before use.
        if (t == &toggle || !t->IsAlive()) continue;
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::EnsureValidState() {
    const auto members = toggles();
    if (!allowSwitchOff && !AnyTogglesOn() && !members.empty()) members.front()->SetIsOn(true);
    // Read again after the step above, which may have changed who is on. Index 0 stays on, so the
    // others can be switched off without refusal.
    const auto on = ActiveToggles();
    for (std::size_t i = 1; i < on.size(); ++i)
        if (on[i]->IsAlive()) on[i]->SetIsOn(false);
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    // References whose toggle is gone are dropped here; the check below then makes a repeated
    // registration harmless and keeps the member's place in the order.
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    for (const auto& t : toggles_)
        if (t.Get() == &toggle) return;
    toggles_.emplace_back(&toggle);
}

// Does not pick a replacement when the member that was on leaves; Toggle::OnDestroyed calls
// EnsureValidState for that.
void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

}  // namespace engine

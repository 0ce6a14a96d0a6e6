/*
 * Leads clicks from either kind of click source into DoOnClick, which changes the state first and
 * raises ToggleEvent second, so listeners read the new value. SetIsOn raises no event, which lets
 * a list set its toggles without being called back.
 */
#include "presentation/views/GoToggle.h"

#include "platform/engine/Button.h"
#include "platform/engine/EventTrigger.h"
#include "platform/engine/SceneObject.h"
#include "presentation/modality/EventTriggerExtensions.h"

namespace Zintar {

void GoToggle::OnCreate() {
    // The Button comes first and the EventTrigger is only a fallback, so an object with both does
    // not get two handlers.
    if (auto* button = sceneObject().GetComponent<engine::Button>()) {
        button->onClick.AddListener([this] { OnClickButton(); });
    } else if (auto* trigger = sceneObject().GetComponent<engine::EventTrigger>()) {
        EventTriggerExtensions::AddTriggertListener(*trigger, engine::EventTriggerType::PointerClick,
                                                    [this](const engine::BaseEventData& data) { OnClickTrigger(data); });
    }
}

// isOn is the starting value; the live state is isOn_, which SetIsOn changes while leaving isOn
// alone.
void GoToggle::OnStart() { SetIsOn(isOn); }

void GoToggle::SetIsOn(bool value) {
    isOn_ = value;
    if (auto* shown = selected.Get()) shown->SetActive(value);
    if (auto* shown = unSelected.Get()) shown->SetActive(!value);
}

void GoToggle::OnClickButton() { DoOnClick(); }

void GoToggle::OnClickTrigger(const engine::BaseEventData& eventData) {
    (void)eventData;
    DoOnClick();
}

void GoToggle::DoOnClick() {
    SetIsOn(!isOn_);
    ToggleEvent.Invoke(this);
}

void GoToggle::RemapReferences(const engine::CloneMap& map) {
    ToggleEvent.RemapReferences(map);
    selected = map.Find(selected.Get());
    unSelected = map.Find(unSelected.Get());
}

}  // namespace Zintar

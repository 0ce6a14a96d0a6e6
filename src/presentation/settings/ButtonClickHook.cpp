/*
 * Attaches an empty click listener to a scene object. The event trigger is tried only when there
 * is no button, so an object with both gets one listener, and one with neither is left unchanged.
 */
#include "presentation/settings/ButtonClickHook.h"

#include "platform/engine/Button.h"
#include "platform/engine/EventTrigger.h"
#include "platform/engine/SceneObject.h"
#include "presentation/modality/EventTriggerExtensions.h"

namespace Zintar {

void HookButtonClick(engine::SceneObject& object) {
    if (auto* button = object.GetComponent<engine::Button>()) {
        button->onClick.AddListener([] {});
    } else if (auto* trigger = object.GetComponent<engine::EventTrigger>()) {
        EventTriggerExtensions::AddTriggertListener(*trigger, engine::EventTriggerType::PointerClick,
                                                    [](const engine::BaseEventData&) {});
    }
}

}  // namespace Zintar

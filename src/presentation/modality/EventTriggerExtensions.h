#pragma once
// Entries of UI event triggers made from code.
#include <functional>

#include "platform/engine/EventData.h"
#include "platform/engine/EventTrigger.h"

namespace Zintar {

struct EventTriggerExtensions {
    // Appends a new entry of that type whose callback passes the event data to the action.
    static void AddTriggertListener(engine::EventTrigger& eventTrigger, engine::EventTriggerType type,
                                    std::function<void(const engine::BaseEventData&)> callback);
};

}  // namespace Zintar

/*
 * Adds a callback entry to an event trigger at run time; an empty function is refused up front,
 * because invoking an empty std::function later would throw std::bad_function_call.
 */
#include "presentation/modality/EventTriggerExtensions.h"

#include <stdexcept>

namespace Zintar {

void EventTriggerExtensions::AddTriggertListener(engine::EventTrigger& eventTrigger, engine::EventTriggerType type,
                                                 std::function<void(const engine::BaseEventData&)> callback) {
    if (!callback) throw std::invalid_argument("AddTriggertListener: the callback is empty");
    engine::EventTrigger::Entry entry;
    entry.eventID = type;
    entry.callback.AddListener(std::move(callback));
    eventTrigger.triggers.push_back(std::move(entry));
}

}  // namespace Zintar

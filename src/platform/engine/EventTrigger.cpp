#include "platform/engine/EventTrigger.h"

namespace engine {

void EventTrigger::OnPointerClick(const PointerEventData& eventData) {
    // By index: a callback may append entries (which then wait for the next click).
    const std::size_t count = triggers.size();
    for (std::size_t i = 0; i < count && i < triggers.size(); ++i)
        if (triggers[i].eventID == EventTriggerType::PointerClick) triggers[i].callback.Invoke(eventData);
}

void EventTrigger::RemapReferences(const CloneMap& map) {
    for (auto& entry : triggers) entry.callback.RemapReferences(map);
}

}  // namespace engine

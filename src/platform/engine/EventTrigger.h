#pragma once
// A UI event trigger: a list of entries, each an event kind with a callback
// that receives the event data. A pointer click runs the callbacks of every
// click entry, in list order.
#include <vector>

#include "platform/engine/EventData.h"
#include "platform/engine/UIEvent.h"

namespace engine {

// Only the kinds this engine delivers; the number is the one scene data uses.
enum class EventTriggerType { PointerClick = 4 };

class EventTrigger final : public CopyableComponent<EventTrigger>, public IPointerClickHandler {
public:
    using TriggerEvent = UIEvent<const BaseEventData&>;

    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        TriggerEvent callback;
    };

    // Copied with the trigger; a copied entry keeps only its persistent calls.
    std::vector<Entry> triggers;

    void OnPointerClick(const PointerEventData& eventData) override;
    void RemapReferences(const CloneMap& map) override;
};

}  // namespace engine

#pragma once
// The UI button: a click raises onClick while the button is active, enabled
// and interactable (own flag and canvas groups).
#include "platform/engine/EventData.h"
#include "platform/engine/Selectable.h"
#include "platform/engine/UIEvent.h"

namespace engine {

class Button final : public CopyableComponent<Button, Selectable>, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(const PointerEventData& eventData) override;
    void RemapReferences(const CloneMap& map) override { onClick.RemapReferences(map); }
};

}  // namespace engine

#pragma once
// The popup parent's full-screen mask: shown behind the popups while any is
// open; a tap on it is reported to the popup manager.
#include <functional>

#include "core/tasks/EventList.h"
#include "platform/engine/Component.h"
#include "platform/engine/EventTrigger.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

class IModalsCanvas {
public:
    virtual ~IModalsCanvas() = default;
    virtual HandlerId SubscribeMaskClickEvent(std::function<void()> handler) = 0;
    virtual void UnsubscribeMaskClickEvent(HandlerId id) = 0;
    virtual void ShowMask() = 0;
    virtual void HideMask() = 0;
};

class ModalsCanvas : public engine::CopyableComponent<ModalsCanvas>, public IModalsCanvas {
public:
    // The mask object (may be absent).
    engine::Ref<engine::SceneObject> mask;

    ModalsCanvas() = default;
    // A copy has no listeners; its mask is re-pointed into the copy.
    ModalsCanvas(const ModalsCanvas& other) : CopyableComponent(other), mask(other.mask) {}

    HandlerId SubscribeMaskClickEvent(std::function<void()> handler) override {
        return MaskClickEvent.Subscribe(std::move(handler));
    }
    void UnsubscribeMaskClickEvent(HandlerId id) override { MaskClickEvent.Unsubscribe(id); }
    void ShowMask() override;
    void HideMask() override;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    // Takes the mask's event trigger and listens to its taps.
    void OnCreate() override;

private:
    void OnMaskClick();

    EventList<> MaskClickEvent;
    engine::Ref<engine::EventTrigger> maskEventTrigger_;
};

}  // namespace Zintar

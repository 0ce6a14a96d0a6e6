#pragma once
// A popup handle as the popup manager drives it: it names the popup, opens,
// hides, restores, closes and releases it, and reports its end through its
// close-complete event. Handles that only carry a name (the kernel's and the
// runner's stand-ins) keep the defaults, which do nothing.
#include <cstdint>
#include <functional>
#include <string>

#include "core/tasks/EventList.h"

namespace engine {
class SceneObject;
}

namespace Zintar {

// The mask kind of a popup.
enum class IModalMaskType : std::int32_t {
    // The mask is shown when this popup opens on an empty screen.
    Masked = 0,
    // As Masked, and a tap on the mask closes this popup while it is current.
    CloseOnOutSideTap = 1,
    // No mask is shown when this popup opens on an empty screen.
    NonMasked = 2,
};

class IModalHandle {
public:
    virtual ~IModalHandle() = default;
    // The popup's name (its template object's).
    virtual std::string Name() const = 0;
    // The handle's text for logs.
    virtual std::string ToString() const { return Name(); }

    // Raised with the handle when the popup has closed, or its open failed.
    virtual HandlerId SubscribeCloseCompleteEvent(std::function<void(IModalHandle&)> handler) {
        (void)handler;
        return 0;
    }
    virtual void UnsubscribeCloseCompleteEvent(HandlerId id) { (void)id; }
    // Raised just before the popup's view opens.
    virtual HandlerId SubscribeOpenHandlerEvent(std::function<void()> handler) {
        (void)handler;
        return 0;
    }
    virtual void UnsubscribeOpenHandlerEvent(HandlerId id) { (void)id; }
    // Raised when the popup has closed, right before the close-complete event.
    virtual HandlerId SubscribeCloseHandlerEvent(std::function<void()> handler) {
        (void)handler;
        return 0;
    }
    virtual void UnsubscribeCloseHandlerEvent(HandlerId id) { (void)id; }

    virtual IModalMaskType MaskType() const { return IModalMaskType::Masked; }
    virtual void MaskType(IModalMaskType maskType) { (void)maskType; }
    // The object the popup is placed under; none: the popup keeps its own place.
    virtual engine::SceneObject* Parent() const { return nullptr; }
    virtual void Parent(engine::SceneObject* parent) { (void)parent; }

    virtual void Open() {}
    virtual void Close() {}
    virtual void MoveToBackground() {}
    virtual void RetunToForeground() {}
    // Releases the popup's scene object.
    virtual void Destroy() {}
};

}  // namespace Zintar

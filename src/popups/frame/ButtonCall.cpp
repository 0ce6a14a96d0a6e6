/*
 * Turns a method name from scene data into a click listener: the registered factory stores the
 * name, and OnCreate later searches up the parents for a component to bind.
 */
#include "popups/frame/ButtonCall.h"

#include <memory>

#include "platform/engine/Button.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

void ButtonCall::RegisterComponentType() {
    engine::ComponentTypes::Register("ButtonCall", [](const engine::ComponentSettings& s) {
        auto call = std::make_shared<ButtonCall>();
        s.Read("method", call->method);
        return call;
    });
}

void ButtonCall::OnCreate() {
    // A copy of a bound button already carries the call (persistent calls are copied).
    if (bound_ || method.empty()) return;
    auto* button = GetComponent<engine::Button>();
    // Without a button on the same object this ends silently; the error below is for a name that
    // found no answer.
    if (!button) return;
    for (engine::Transform* t = &transform(); t != nullptr; t = t->parent()) {
        for (auto* component : t->sceneObject().GetComponents<engine::Component>()) {
            const engine::MessageTable* table = component->Messages();
            if (!table || !table->Find(method)) continue;
            button->onClick.AddPersistentListener(*component, method);
            // Set once a listener is in place, so a copy carrying the flag does not add a second
            // one and call the method twice per click.
            bound_ = true;
            return;
        }
    }
    engine::Debug::LogError("ButtonCall: nothing above \"" + name() + "\" answers \"" + method + "\"");
}

}  // namespace Zintar

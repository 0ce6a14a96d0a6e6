#include "platform/engine/UiPointer.h"

#include <exception>
#include <memory>
#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Debug.h"

namespace engine {

namespace {

std::vector<std::shared_ptr<Component>> ClickHandlers(const SceneObject& object) {
    std::vector<std::shared_ptr<Component>> out;
    for (Component* c : object.GetAllComponents())
        if (c->isActiveAndEnabled() && dynamic_cast<IPointerClickHandler*>(c))
            out.push_back(std::static_pointer_cast<Component>(c->shared_from_this()));
    return out;
}

}  // namespace

bool UiPointer::IsReachable(const SceneObject& target) {
    if (!target.IsAlive() || !target.activeInHierarchy()) return false;
    if (!Canvas::Of(target)) return false;
    return CanvasGroup::GroupsAllowRaycasts(target);
}

bool UiPointer::Tap(SceneObject& target, const PointerEventData& eventData) {
    if (!IsReachable(target)) return false;
    for (const Transform* t = &target.transform(); t; t = t->parent()) {
        const auto handlers = ClickHandlers(t->sceneObject());
        if (handlers.empty()) continue;
        for (const auto& c : handlers) {
            if (!c->IsAlive()) continue;
            try {
                dynamic_cast<IPointerClickHandler&>(*c).OnPointerClick(eventData);
            } catch (const std::exception& e) {
                Debug::LogError("UI: exception in the click of " + c->TypeName() + " on '" + c->name() + "': " + e.what());
            } catch (...) {
                Debug::LogError("UI: exception in the click of " + c->TypeName() + " on '" + c->name() + "'");
            }
        }
        return true;
    }
    return false;
}

bool UiPointer::Press(Button& button) { return Tap(button.sceneObject(), {}); }

}  // namespace engine

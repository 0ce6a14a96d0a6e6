/*
 * Delivers clicks, wheel turns and drag steps to components, chosen at run time by the handler
 * interface they implement. Clicks, wheel turns and the search for a drag's receiver test
 * reachability on the given target, then climb its ancestors to the first object with a matching
 * handler. The drag steps skip that search: the caller keeps the object DragReceiver returned and
 * passes it to BeginDrag, Drag and EndDrag. No state is kept here between calls.
 */
#include "platform/engine/UiPointer.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Debug.h"

namespace engine {

namespace {

// The components are returned as shared pointers, so one that an earlier handler destroys still
// exists in memory while CallAll works through the list.
template <class Handler>
std::vector<std::shared_ptr<Component>> HandlersOf(const SceneObject& object) {
    std::vector<std::shared_ptr<Component>> out;
    for (Component* c : object.GetAllComponents())
        if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c))
            out.push_back(std::static_pointer_cast<Component>(c->shared_from_this()));
    return out;
}

// Every handler of the object, each guarded so that one's failure leaves the others run.
template <class Handler, class Call>
bool CallAll(const SceneObject& object, const char* what, Call call) {
    const auto handlers = HandlersOf<Handler>(object);
    for (const auto& c : handlers) {
        // An earlier handler may have destroyed this component after the list was taken. Only life
        // is checked again here; a component merely disabled meanwhile still gets the call.
        if (!c->IsAlive()) continue;
        try {
            call(dynamic_cast<Handler&>(*c));
        } catch (const std::exception& e) {
            Debug::LogError(std::string("UI: exception in the ") + what + " of " + c->TypeName() + " on '" +
                            c->name() + "': " + e.what());
        } catch (...) {
            Debug::LogError(std::string("UI: exception in the ") + what + " of " + c->TypeName() + " on '" +
                            c->name() + "'");
        }
    }
    // True means that handlers were found, even if one of them threw.
    return !handlers.empty();
}

template <class Handler>
SceneObject* NearestTaking(SceneObject& target) {
    if (!UiPointer::IsReachable(target)) return nullptr;
    // A disabled handler does not count, so a click on a child whose own handler is disabled goes
    // on to the parent's.
    for (Transform* t = &target.transform(); t; t = t->parent())
        if (!HandlersOf<Handler>(t->sceneObject()).empty()) return &t->sceneObject();
    return nullptr;
}

}  // namespace

bool UiPointer::IsReachable(const SceneObject& target) {
    if (!target.IsAlive() || !target.activeInHierarchy()) return false;
    if (!Canvas::Of(target)) return false;
    return CanvasGroup::GroupsAllowRaycasts(target);
}

bool UiPointer::Tap(SceneObject& target, const PointerEventData& eventData) {
    SceneObject* handler = NearestTaking<IPointerClickHandler>(target);
    return handler && CallAll<IPointerClickHandler>(*handler, "click",
                                                    [&](IPointerClickHandler& h) { h.OnPointerClick(eventData); });
}

bool UiPointer::Scroll(SceneObject& target, const PointerEventData& eventData) {
    SceneObject* handler = NearestTaking<IScrollHandler>(target);
    return handler &&
           CallAll<IScrollHandler>(*handler, "scroll", [&](IScrollHandler& h) { h.OnScroll(eventData); });
}

SceneObject* UiPointer::DragReceiver(SceneObject& target) { return NearestTaking<IDragHandler>(target); }

// False too when the receiver has an IDragHandler but no IBeginDragHandler; Drag still works on it
// then.
bool UiPointer::BeginDrag(SceneObject& receiver, const PointerEventData& eventData) {
    return receiver.IsAlive() &&
           CallAll<IBeginDragHandler>(receiver, "drag", [&](IBeginDragHandler& h) { h.OnBeginDrag(eventData); });
}

bool UiPointer::Drag(SceneObject& receiver, const PointerEventData& eventData) {
    return receiver.IsAlive() && CallAll<IDragHandler>(receiver, "drag", [&](IDragHandler& h) { h.OnDrag(eventData); });
}

bool UiPointer::EndDrag(SceneObject& receiver, const PointerEventData& eventData) {
    return receiver.IsAlive() &&
           CallAll<IEndDragHandler>(receiver, "drag", [&](IEndDragHandler& h) { h.OnEndDrag(eventData); });
}

bool UiPointer::Press(Button& button) { return Tap(button.sceneObject(), {}); }

}  // namespace engine

/*
 * Gives subscribers access to the scene events held in _events without handing them the event
 * lists themselves. Each event has a pair of methods that forward to the list of the same name, so
 * this class keeps no handlers of its own. _events must point to a live object whenever one of
 * them is called.
 */
#include "presentation/interfaces/SceneEventSubscriptions.h"

namespace Zintar::SceneManager {

// The returned id is the caller's only means of removing the handler, so it must be kept until
// then.
HandlerId SceneEventSubscriptions::SubscribeSceneRequested(SceneEventHandler handler) {
    return _events->SceneRequested.Subscribe(std::move(handler));
}
// The id must come from SubscribeSceneRequested: it is looked up in this event's list only, and
// the other pairs follow the same rule.
void SceneEventSubscriptions::UnsubscribeSceneRequested(HandlerId id) { _events->SceneRequested.Unsubscribe(id); }
HandlerId SceneEventSubscriptions::SubscribeSceneLoadStarted(SceneEventHandler handler) {
    return _events->SceneLoadStarted.Subscribe(std::move(handler));
}
void SceneEventSubscriptions::UnsubscribeSceneLoadStarted(HandlerId id) { _events->SceneLoadStarted.Unsubscribe(id); }
HandlerId SceneEventSubscriptions::SubscribeSceneLoaded(SceneEventHandler handler) {
    return _events->SceneLoaded.Subscribe(std::move(handler));
}
void SceneEventSubscriptions::UnsubscribeSceneLoaded(HandlerId id) { _events->SceneLoaded.Unsubscribe(id); }
HandlerId SceneEventSubscriptions::SubscribeTransitionOutStarted(SceneEventHandler handler) {
    return _events->TransitionOutStarted.Subscribe(std::move(handler));
}
void SceneEventSubscriptions::UnsubscribeTransitionOutStarted(HandlerId id) {
    _events->TransitionOutStarted.Unsubscribe(id);
}
HandlerId SceneEventSubscriptions::SubscribeTransitionOutEnded(SceneEventHandler handler) {
    return _events->TransitionOutEnded.Subscribe(std::move(handler));
}
void SceneEventSubscriptions::UnsubscribeTransitionOutEnded(HandlerId id) { _events->TransitionOutEnded.Unsubscribe(id); }
HandlerId SceneEventSubscriptions::SubscribeTransitionInStarted(SceneEventHandler handler) {
    return _events->TransitionInStarted.Subscribe(std::move(handler));
}
void SceneEventSubscriptions::UnsubscribeTransitionInStarted(HandlerId id) {
    _events->TransitionInStarted.Unsubscribe(id);
}
HandlerId SceneEventSubscriptions::SubscribeTransitionInEnded(SceneEventHandler handler) {
    return _events->TransitionInEnded.Subscribe(std::move(handler));
}
void SceneEventSubscriptions::UnsubscribeTransitionInEnded(HandlerId id) { _events->TransitionInEnded.Unsubscribe(id); }

}  // namespace Zintar::SceneManager

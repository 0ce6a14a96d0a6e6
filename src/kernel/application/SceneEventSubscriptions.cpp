/*
 * Implements the subscribe and unsubscribe pairs of the scene manager interface by passing each
 * call on to the matching list in the SceneEvents block. Nothing is raised here; that is left to
 * whoever holds the block. An id comes from one particular list, so it has to go back to the
 * unsubscribe method of the same event and of the same manager: a copied manager starts with a new
 * block that knows none of the earlier ids.
 */
#include "kernel/application/SceneEventSubscriptions.h"

namespace Zintar::SceneManager {

// The handler arrives by value and is moved on to the list. It is stored behind events_, so it can
// outlive the manager while a running switch still holds the block.
HandlerId SceneEventSubscriptions::SubscribeSceneRequested(SceneEventHandler handler) {
    return events_->SceneRequested.Subscribe(std::move(handler));
}
void SceneEventSubscriptions::UnsubscribeSceneRequested(HandlerId id) { events_->SceneRequested.Unsubscribe(id); }
HandlerId SceneEventSubscriptions::SubscribeSceneLoadStarted(SceneEventHandler handler) {
    return events_->SceneLoadStarted.Subscribe(std::move(handler));
}
void SceneEventSubscriptions::UnsubscribeSceneLoadStarted(HandlerId id) { events_->SceneLoadStarted.Unsubscribe(id); }
HandlerId SceneEventSubscriptions::SubscribeSceneLoaded(SceneEventHandler handler) {
    return events_->SceneLoaded.Subscribe(std::move(handler));
}
void SceneEventSubscriptions::UnsubscribeSceneLoaded(HandlerId id) { events_->SceneLoaded.Unsubscribe(id); }
HandlerId SceneEventSubscriptions::SubscribeTransitionOutStarted(SceneEventHandler handler) {
    return events_->TransitionOutStarted.Subscribe(std::move(handler));
}
void SceneEventSubscriptions::UnsubscribeTransitionOutStarted(HandlerId id) {
    events_->TransitionOutStarted.Unsubscribe(id);
}
HandlerId SceneEventSubscriptions::SubscribeTransitionOutEnded(SceneEventHandler handler) {
    return events_->TransitionOutEnded.Subscribe(std::move(handler));
}
void SceneEventSubscriptions::UnsubscribeTransitionOutEnded(HandlerId id) { events_->TransitionOutEnded.Unsubscribe(id); }
HandlerId SceneEventSubscriptions::SubscribeTransitionInStarted(SceneEventHandler handler) {
    return events_->TransitionInStarted.Subscribe(std::move(handler));
}
void SceneEventSubscriptions::UnsubscribeTransitionInStarted(HandlerId id) {
    events_->TransitionInStarted.Unsubscribe(id);
}
HandlerId SceneEventSubscriptions::SubscribeTransitionInEnded(SceneEventHandler handler) {
    return events_->TransitionInEnded.Subscribe(std::move(handler));
}
void SceneEventSubscriptions::UnsubscribeTransitionInEnded(HandlerId id) { events_->TransitionInEnded.Unsubscribe(id); }

}  // namespace Zintar::SceneManager

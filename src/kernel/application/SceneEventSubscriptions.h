#pragma once
// The seven scene events both scene managers raise, and the subscriptions
// of ISceneManager over them, written once.
#include <memory>
#include <string>

#include "core/tasks/EventList.h"
#include "contracts/presentation/ISceneManager.h"

namespace Zintar::SceneManager {

struct SceneEvents {
    EventList<const std::string&> SceneRequested;
    EventList<const std::string&> SceneLoadStarted;
    EventList<const std::string&> SceneLoaded;
    EventList<const std::string&> TransitionOutStarted;
    EventList<const std::string&> TransitionOutEnded;
    EventList<const std::string&> TransitionInStarted;
    EventList<const std::string&> TransitionInEnded;
};

class SceneEventSubscriptions : public ISceneManager {
public:
    HandlerId SubscribeSceneRequested(SceneEventHandler handler) override;
    void UnsubscribeSceneRequested(HandlerId id) override;
    HandlerId SubscribeSceneLoadStarted(SceneEventHandler handler) override;
    void UnsubscribeSceneLoadStarted(HandlerId id) override;
    HandlerId SubscribeSceneLoaded(SceneEventHandler handler) override;
    void UnsubscribeSceneLoaded(HandlerId id) override;
    HandlerId SubscribeTransitionOutStarted(SceneEventHandler handler) override;
    void UnsubscribeTransitionOutStarted(HandlerId id) override;
    HandlerId SubscribeTransitionOutEnded(SceneEventHandler handler) override;
    void UnsubscribeTransitionOutEnded(HandlerId id) override;
    HandlerId SubscribeTransitionInStarted(SceneEventHandler handler) override;
    void UnsubscribeTransitionInStarted(HandlerId id) override;
    HandlerId SubscribeTransitionInEnded(SceneEventHandler handler) override;
    void UnsubscribeTransitionInEnded(HandlerId id) override;

protected:
    SceneEventSubscriptions() = default;
    // A copy starts with events of its own: subscribers of the original are
    // not subscribers of the copy.
    SceneEventSubscriptions(const SceneEventSubscriptions&) : ISceneManager() {}
    SceneEventSubscriptions& operator=(const SceneEventSubscriptions&) { return *this; }

    // Shared with running switches, so a switch outliving the manager raises into nothing.
    std::shared_ptr<SceneEvents> events_ = std::make_shared<SceneEvents>();
};

}  // namespace Zintar::SceneManager

#pragma once
// Scene switching as the kernel and the start-up hand it out.
//
// Every event carries one scene name; subscribing returns an id that
// unsubscribes. Two implementations: the scene framework's SceneManager (a
// component on the kernel's object, with name mapping, loader tasks,
// transitions and one pending switch at a time) and EngineSceneManager (the
// plain fallback over the engine's loads).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/services/IService.h"
#include "core/tasks/EventList.h"
#include "core/tasks/IEnumerableAction.h"
#include "core/tasks/ITask.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace Zintar::SceneManager {

// The transition effect of the scene framework (a scene component).
class SceneTransition;

using SceneEventHandler = std::function<void(const std::string& sceneName)>;
// Actions run once each, in order, after the current scene has closed and
// before the new one loads.
using PreloadActions = std::vector<std::shared_ptr<IEnumerableAction>>;
// Objects an additive load destroys once it is done.
using SceneObjectList = std::vector<engine::Ref<engine::SceneObject>>;

class ISceneManager : public virtual IService {
public:
    virtual void SwitchScene(const std::string& newScene, const PreloadActions& preloadActions) = 0;
    // Switches to the named scene.
    virtual void SwitchScene(const std::string& newScene) = 0;

    // A switch was asked for.
    virtual HandlerId SubscribeSceneRequested(SceneEventHandler handler) = 0;
    virtual void UnsubscribeSceneRequested(HandlerId id) = 0;
    // Raised with the scene's name once its load has started.
    virtual HandlerId SubscribeSceneLoadStarted(SceneEventHandler handler) = 0;
    virtual void UnsubscribeSceneLoadStarted(HandlerId id) = 0;
    // Raised with the scene's name once it has been loaded.
    virtual HandlerId SubscribeSceneLoaded(SceneEventHandler handler) = 0;
    virtual void UnsubscribeSceneLoaded(HandlerId id) = 0;
    // The four stages of a switch's transition effect.
    virtual HandlerId SubscribeTransitionOutStarted(SceneEventHandler handler) = 0;
    virtual void UnsubscribeTransitionOutStarted(HandlerId id) = 0;
    virtual HandlerId SubscribeTransitionOutEnded(SceneEventHandler handler) = 0;
    virtual void UnsubscribeTransitionOutEnded(HandlerId id) = 0;
    virtual HandlerId SubscribeTransitionInStarted(SceneEventHandler handler) = 0;
    virtual void UnsubscribeTransitionInStarted(HandlerId id) = 0;
    virtual HandlerId SubscribeTransitionInEnded(SceneEventHandler handler) = 0;
    virtual void UnsubscribeTransitionInEnded(HandlerId id) = 0;

    // A task that loads the scene on top of the current one (or, depending on
    // the manager, switches to it); the caller starts it. `sceneTransition`
    // may be null; it and `removals` are read within the call.
    virtual std::shared_ptr<ITask> GetAdditiveLoader(const std::string& sceneName, SceneTransition* sceneTransition,
                                                     const SceneObjectList& removals) = 0;
    virtual const std::vector<std::shared_ptr<ITask>>& LoadActions() const = 0;
    // The scene of the switch in progress; none when no switch runs.
    virtual std::optional<std::string> PendingLoad() const = 0;
};

}  // namespace Zintar::SceneManager

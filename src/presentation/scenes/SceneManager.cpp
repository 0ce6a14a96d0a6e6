/*
 * Turns scene requests into loader tasks and reports how they go as events. A request is mapped,
 * announced and handed to a new SceneLoaderTask, whose successful end comes back through the
 * subscription made in GetLoader. The task receives this manager, which stores the pending-load
 * slot and re-raises the stage changes of hooked transitions through the same shared event set.
 * OnCreate has to run before the first request, because only there do the aliases enter the
 * lookup.
 */
#include "presentation/scenes/SceneManager.h"

#include <algorithm>

#include "core/services/IServiceResolver.h"
#include "presentation/scenes/SceneController.h"
#include "presentation/scenes/SceneLoaderTask.h"
#include "presentation/scenes/SceneLog.h"
#include "presentation/scenes/SceneTransition.h"

namespace Zintar::SceneManager {

namespace {

// A function-local static, so the returned reference stays valid after the call that passed it on.
const ::Zintar::SceneManager::PreloadActions& EmptyTaskList() {
    static const ::Zintar::SceneManager::PreloadActions empty;
    return empty;
}

std::string Identity(const std::string& name) { return name; }

}  // namespace

// Until OnCreate fills the lookup it has no entries, and Identity returns each name unchanged.
SceneManager::SceneManager() : sceneMapping_(Identity) {}

// Only the alias list is copied, not the lookup built from it; the copy's own OnCreate builds
// that. Queued load actions and transition hooks also stay behind, since the hook ids belong to
// subscriptions that call the source manager.
SceneManager::SceneManager(const SceneManager& other)
    : engine::CopyableComponent<SceneManager, ComponentService>(other),
      SceneEventSubscriptions(other),
      defaultSceneTransition(other.defaultSceneTransition),
      sceneMapping(other.sceneMapping),
      sceneUnloadTimeout(other.sceneUnloadTimeout),
      asyncLoading(other.asyncLoading),
      asyncPreloading(other.asyncPreloading),
      additiveLoaderWatermark(other.additiveLoaderWatermark),
      additiveLoaderDelay(other.additiveLoaderDelay),
      sceneMapping_(Identity) {}

void SceneManager::OnCreate() {
    // Starts from an empty lookup, so entries from an earlier fill cannot linger beside the
    // current list.
    sceneMapping_ = DictionaryMapper<std::string, std::string>(Identity);
    for (const StringPair& pair : sceneMapping) sceneMapping_.Set(pair.First, pair.Second);
}

engine::Routine SceneManager::InitService(IServiceResolver& resolver) {
    taskFactory_ = engine::Ref<ITaskFactory>(&resolver.TaskFactory());
    co_return;
}

void SceneManager::SwitchScene(const std::string& newScene) { SwitchScene(newScene, EmptyTaskList()); }

void SceneManager::SwitchScene(const std::string& newScene,
                               const ::Zintar::SceneManager::PreloadActions& preloadActions) {
    // Mapping happens here and not in GetLoader, which takes its name as given. With the pair
    // ("Menu", "MainMenu"), a request for "Menu" announces and loads "MainMenu".
    const std::string mapped = sceneMapping_.Get(newScene);
    SceneLog::Debug("requested scene {0} (mapped to {1})", newScene, mapped);
    // Raised before the task is created, so subscribers hear of a request even if its task then
    // has to wait or ends at once.
    events_->SceneRequested.Invoke(mapped);
    GetLoader(mapped, defaultSceneTransition.Get(), preloadActions)->Start(-1);
}

std::shared_ptr<ISceneLoaderTask> SceneManager::GetLoader(const std::string& sceneName,
                                                          SceneTransition* sceneTransition,
                                                          const ::Zintar::SceneManager::PreloadActions& preloadActions) {
    // The default may be unset too; the task then gets a null transition.
    SceneTransition* transition = sceneTransition ? sceneTransition : defaultSceneTransition.Get();
    auto task = std::make_shared<SceneLoaderTask>(*this, sceneName, transition, preloadActions);
    // The handler holds the events weakly and the name by value, so it needs neither the manager
    // nor a longer life for its events: once they are gone, a late ending only logs.
    std::weak_ptr<SceneEvents> events = events_;
    task->SubscribeDone([events, sceneName](TaskEnding ending) {
        // Any other ending is dropped here, so SceneLoaded is raised only for a load that
        // completed.
        if (ending != TaskEnding::Done) return;
        SceneLog::Debug("loaded scene {0}", sceneName);
        if (auto e = events.lock()) e->SceneLoaded.Invoke(sceneName);
    });
    return task;
}

std::shared_ptr<ITask> SceneManager::GetAdditiveLoader(const std::string& sceneName, SceneTransition* sceneTransition,
                                                       const SceneObjectList& removals) {
    (void)removals;
    CoreLogger::LogWarning([&] {
        return engine::TextFormat::Format(
            "loading scene {0} additively is an unsupported action; it is switched to instead", sceneName);
    });
    SceneTransition* transition = sceneTransition ? sceneTransition : defaultSceneTransition.Get();
    return std::make_shared<SceneLoaderTask>(*this, sceneName, transition, EmptyTaskList());
}

std::optional<std::string> SceneManager::PendingLoad() const {
    if (!pendingLoad_) return std::nullopt;
    return pendingLoad_->SceneName();
}

std::string SceneManager::CurrentSceneName() {
    ISceneController* current = SceneController::Current();
    return current ? current->SceneName() : std::string("<unknown>");
}

// Each stage gets its own handler that carries the stage value, so all four events meet in
// OnTransition. The handlers reach the manager through a Ref and do nothing once it is destroyed,
// as a transition may outlive it.
void SceneManager::HookTransition(SceneTransition* transition) {
    if (!transition) return;
    engine::Ref<SceneManager> self(this);
    auto handler = [self](TransitionStage stage) {
        return [self, stage](SceneTransition& t) {
            if (SceneManager* manager = self.Get()) manager->OnTransition(stage, t);
        };
    };
    // Records of transitions destroyed while hooked go first; their events went with them.
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return !h.alive; }), hooks_.end());
    Hook hook;
    hook.transition = transition;
    hook.alive = engine::Ref<SceneTransition>(transition);
    // The four ids are the only way to unsubscribe later, so they are kept together with the
    // transition they came from.
    hook.startOut = transition->SubscribeStartTransitionOut(handler(TransitionStage::OutStarted));
    hook.startIn = transition->SubscribeStartTransitionIn(handler(TransitionStage::InStarted));
    hook.endOut = transition->SubscribeEndTransitionOut(handler(TransitionStage::OutEnded));
    hook.endIn = transition->SubscribeEndTransitionIn(handler(TransitionStage::InEnded));
    hooks_.push_back(hook);
}

void SceneManager::UnhookTransition(SceneTransition* transition) {
    if (!transition) return;
    // The address alone does not identify a transition: a new one may be allocated where a
    // destroyed one was. Requiring alive skips such a stale record, whose ids mean nothing to the
    // new object.
    auto it = std::find_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.transition == transition && h.alive; });
    if (it == hooks_.end()) return;
    transition->UnsubscribeStartTransitionOut(it->startOut);
    transition->UnsubscribeStartTransitionIn(it->startIn);
    transition->UnsubscribeEndTransitionOut(it->endOut);
    transition->UnsubscribeEndTransitionIn(it->endIn);
    hooks_.erase(it);
}

// The scene name is read when the event arrives, not when the transition was hooked, so events of
// one transition can carry different names if the current controller changes between them.
void SceneManager::OnTransition(TransitionStage stage, SceneTransition& transition) {
    switch (stage) {
        case TransitionStage::OutStarted:
            SceneLog::Info("scene manager received start transition out event");
            events_->TransitionOutStarted.Invoke(CurrentSceneName());
            break;
        case TransitionStage::OutEnded:
            SceneLog::Info("scene manager received end transition out event");
            events_->TransitionOutEnded.Invoke(CurrentSceneName());
            break;
        case TransitionStage::InStarted:
            SceneLog::Info("scene manager received start transition in event");
            events_->TransitionInStarted.Invoke(CurrentSceneName());
            break;
        case TransitionStage::InEnded:
            SceneLog::Info("scene manager received end transition in event");
            events_->TransitionInEnded.Invoke(CurrentSceneName());
            // The end of the in-phase is the last of the four events, and the transition destroys
            // its object a frame later, so the hook is dropped here.
            UnhookTransition(&transition);
            break;
    }
}

// The list is taken by value so that it lives in the routine's own frame; a reference could dangle
// once the caller returns between two steps. Null entries are skipped, and whatever an action
// yields is passed on to whoever steps this routine.
engine::Routine SceneManager::PreloadActions(::Zintar::SceneManager::PreloadActions preloadActions) {
    for (const auto& action : preloadActions) {
        if (!action) continue;
        engine::Routine routine = action->Run();
        while (routine.MoveNext()) co_yield routine.Current();
    }
}

// Yielded values are discarded and no frame passes between steps. An action must therefore be able
// to finish without a later frame: one that polls for something only the next frame brings would
// keep this loop running forever.
void SceneManager::HandlePreloadActions(const ::Zintar::SceneManager::PreloadActions& preloadActions) {
    for (const auto& action : preloadActions) {
        if (!action) continue;
        engine::Routine routine = action->Run();
        while (routine.MoveNext()) {
        }
    }
}

}  // namespace Zintar::SceneManager

#pragma once
// The framework's scene switcher: a service component on the kernel's object.
//
// SwitchScene maps the requested name through the scene aliases (a name
// without an entry maps to itself), logs "requested scene {0} (mapped to
// {1})", raises SceneRequested with the mapped name and starts a
// SceneLoaderTask for it with the default transition (its first step runs
// inside the call). The task closes the current scene (exits and the
// transition copy it places there), runs the preload actions and loads the
// new scene; when it ends Done the manager logs "loaded scene {0}" and raises
// SceneLoaded. At most one switch proceeds at a time: a task takes the
// pending-load slot and a later one waits for it (a request for the scene
// already pending ends at once). The four transition events are re-raised
// with the current controller's scene name ("<unknown>" when there is none).
// SceneLoadStarted is declared by the interface and never raised here.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/collections/DictionaryMapper.h"
#include "foundation/collections/StringPair.h"
#include "core/services/ComponentService.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "kernel/application/SceneEventSubscriptions.h"
#include "presentation/scenes/ISceneLoaderTask.h"
#include "presentation/scenes/SceneTransition.h"

namespace Zintar::SceneManager {

class SceneManager final : public engine::CopyableComponent<SceneManager, ComponentService>,
                           public SceneEventSubscriptions {
public:
    // --- settings of the kernel's template ---
    // Placed in the closing scene at every switch; none: no transition effect.
    engine::Ref<SceneTransition> defaultSceneTransition;
    // First: a name callers may request; Second: the scene loaded for it.
    // Read at creation; a later entry with the same First wins.
    std::vector<StringPair> sceneMapping;
    // Real seconds a switch waits for the current scene to be ready to unload.
    float sceneUnloadTimeout = 5;
    // Load asynchronously (not in the desktop editor).
    bool asyncLoading = false;
    // Run the preload actions across frames rather than to their end at once.
    bool asyncPreloading = true;
    // The additive loader task's watermark and delay; nothing here reads them.
    float additiveLoaderWatermark = 0.9f;
    float additiveLoaderDelay = 1;

    SceneManager();
    // A copy carries the settings, with fresh events and no switch in progress.
    SceneManager(const SceneManager& other);

    void SwitchScene(const std::string& newScene) override;
    void SwitchScene(const std::string& newScene,
                     const ::Zintar::SceneManager::PreloadActions& preloadActions) override;

    // This manager does not load additively: warns (module "Default") and
    // returns an unstarted full-switch task for the scene, not hooked to
    // SceneLoaded. The removals are ignored.
    std::shared_ptr<ITask> GetAdditiveLoader(const std::string& sceneName, SceneTransition* sceneTransition,
                                             const SceneObjectList& removals) override;

    const std::vector<std::shared_ptr<ITask>>& LoadActions() const override { return loadActions_; }
    // Appends to LoadActions; a switch does not run them.
    void QueueLoadAction(std::shared_ptr<ITask> action) { loadActions_.push_back(std::move(action)); }
    std::optional<std::string> PendingLoad() const override;

    // The task that owns the switch in progress; none when none runs.
    const std::shared_ptr<ISceneLoaderTask>& PendingLoadTask() const { return pendingLoad_; }
    void PendingLoadTask(std::shared_ptr<ISceneLoaderTask> task) { pendingLoad_ = std::move(task); }

    // A loader task for the scene with the transition (the default one when
    // null) whose Done ending logs "loaded scene {0}" and raises SceneLoaded.
    std::shared_ptr<ISceneLoaderTask> GetLoader(const std::string& sceneName, SceneTransition* sceneTransition,
                                                const ::Zintar::SceneManager::PreloadActions& preloadActions);
    // Subscribe (unsubscribe) the four stage handlers to the transition; nothing for none.
    void HookTransition(SceneTransition* transition);
    void UnhookTransition(SceneTransition* transition);
    // Runs each action's routine in turn, to its end, before the next.
    static engine::Routine PreloadActions(::Zintar::SceneManager::PreloadActions preloadActions);
    // The same, each stepped to its end at once, inside the call.
    static void HandlePreloadActions(const ::Zintar::SceneManager::PreloadActions& preloadActions);

    // The scene name of a mapping lookup.
    std::string MapSceneName(const std::string& requested) const { return sceneMapping_.Get(requested); }

protected:
    void OnCreate() override;
    // Keeps the resolver's task factory and ends at its first step.
    engine::Routine InitService(IServiceResolver& resolver) override;

private:
    struct Hook {
        SceneTransition* transition = nullptr;
        engine::Ref<SceneTransition> alive;
        HandlerId startOut = 0, startIn = 0, endOut = 0, endIn = 0;
    };
    enum class TransitionStage { OutStarted, OutEnded, InStarted, InEnded };

    void OnTransition(TransitionStage stage, SceneTransition& transition);
    static std::string CurrentSceneName();

    DictionaryMapper<std::string, std::string> sceneMapping_;
    std::shared_ptr<ISceneLoaderTask> pendingLoad_;
    std::vector<std::shared_ptr<ITask>> loadActions_;
    std::vector<Hook> hooks_;
};

}  // namespace Zintar::SceneManager

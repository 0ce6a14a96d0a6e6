#include "presentation/scenes/SceneLoaderTask.h"

#include <stdexcept>

#include "kernel/application/IGameApplication.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "presentation/scenes/SceneController.h"
#include "presentation/scenes/SceneLog.h"
#include "presentation/scenes/SceneManager.h"
#include "presentation/scenes/SceneTransition.h"

namespace Zintar::SceneManager {

namespace {

IGameApplication* AsKernel(const engine::Ref<engine::Component>& kernel) {
    return dynamic_cast<IGameApplication*>(kernel.Get());
}

// A handle that notices when the controller's object is destroyed while the
// switch waits on it; none for a controller that is not an engine object.
engine::Ref<ISceneController> Hold(ISceneController* controller) {
    if (!controller) return {};
    try {
        return engine::Ref<ISceneController>(controller);
    } catch (const std::invalid_argument&) {
        return {};
    }
}

}  // namespace

SceneLoaderTask::SceneLoaderTask(SceneManager& sceneManager, std::string sceneName, SceneTransition* sceneTransition,
                                 PreloadActions preloadActions)
    : _sceneName(std::move(sceneName)),
      _sceneManager(&sceneManager),
      _sceneTransition(sceneTransition),
      _preloadActions(std::move(preloadActions)) {
    _name = engine::TextFormat::Format("loading scene {0}", _sceneName);
    if (IGameApplication* kernel = SceneLog::Kernel()) {
        _kernel = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(kernel));
        // Unsubscribed when the task ends or goes away, so `this` never dangles here.
        _levelLoadedId = kernel->ApplicationEvents().SubscribeLevelLoaded([this](int level) { OnLevelLoaded(level); });
    }
}

SceneLoaderTask::~SceneLoaderTask() { UnsubscribeLevelLoaded(); }

void SceneLoaderTask::UnsubscribeLevelLoaded() {
    if (_levelLoadedId == 0) return;
    if (IGameApplication* kernel = AsKernel(_kernel)) kernel->ApplicationEvents().UnsubscribeLevelLoaded(_levelLoadedId);
    _levelLoadedId = 0;
}

void SceneLoaderTask::Cancel() {
    SceneLog::Error("cancel requested on loading of scene {0}, but is not supported!", _sceneName);
}

TaskEnding SceneLoaderTask::Handle() {
    SceneLog::Error("{0}: a scene switch waits across frames and cannot run to its end within one call", _name);
    return TaskEnding::Exception;
}

void SceneLoaderTask::OnLevelLoaded(int level) {
    (void)level;
    SceneLog::Debug("requested scene {0} was loaded; loading took {1} seconds and {2} frames", _sceneName,
                    engine::Time::realtimeSinceStartup() - _levelLoadStart,
                    engine::Time::frameCount() - _levelLoadStartFrame);
    _levelLoadStart = -1;
    _levelLoadStartFrame = -1;
}

SceneTransition* SceneLoaderTask::InjectedTransition() const { return _injected.Get(); }

void SceneLoaderTask::InjectTransition(SceneTransition& transition, ISceneController& sceneController) {
    engine::SceneObject* copy = engine::Instantiate(transition.sceneObject());
    const auto transitions = copy->GetComponents<SceneTransition>();
    SceneTransition* first = transitions.empty() ? nullptr : transitions.front();
    if (SceneManager* manager = _sceneManager.Get()) manager->HookTransition(first);
    // Marked while it is a root: the mark stays with the copy's own object.
    engine::DontDestroyOnLoad(copy);
    copy->transform().SetParent(&sceneController.Transform());
    for (SceneTransition* t : transitions) SceneLog::Info("\tinjecting effect {0}", SceneLog::SimpleName(t->TypeName()));
    _injected = engine::Ref<SceneTransition>(first);
}

void SceneLoaderTask::ReleasePendingSlot() {
    SceneManager* manager = _sceneManager.Get();
    if (!manager || manager->PendingLoadTask().get() != this) return;
    SceneLog::Debug("resetting pending load from {0} to null", _name);
    manager->PendingLoadTask(nullptr);
}

void SceneLoaderTask::InvokeDone(TaskEnding ending) {
    if (_reported) return;
    _reported = true;
    UnsubscribeLevelLoaded();
    // A run cut short (a caller's time-out, an error) must not keep the slot,
    // or every later request would wait on it or be taken for a duplicate.
    ReleasePendingSlot();
    ControllerTask::InvokeDone(ending);
}

engine::Routine SceneLoaderTask::Controller() {
    return Run(std::static_pointer_cast<SceneLoaderTask>(Self()));
}

engine::Routine SceneLoaderTask::Run(std::shared_ptr<SceneLoaderTask> self) {
    SceneManager* manager = self->_sceneManager.Get();
    if (!manager) {
        SceneLog::Error("{0}: the scene manager is gone", self->_name);
        self->InvokeDone(TaskEnding::Exception);
        co_return;
    }
    // 1-3: one switch at a time.
    const std::shared_ptr<ISceneLoaderTask> pending = manager->PendingLoadTask();
    if (pending && pending->SceneName() == self->_sceneName) {
        SceneLog::Notice("{0}: pending request for the same scene ({1}); ending operation", self->_name,
                         self->_sceneName);
        co_return;
    }
    SceneLog::Debug("setting pending load to {0}", self->_name);
    manager->PendingLoadTask(self);
    if (pending) {
        SceneLog::Notice("{0}: waiting on loader {1}...", self->_name, pending->Name());
        co_yield SceneLog::KernelRoutines().Wait(pending);
        SceneLog::Notice("{0}: waiting on loader {1} done!", self->_name, pending->Name());
    }
    if (engine::SceneManager::GetBuildIndexByName(self->_sceneName) < 0) {
        // Refused before the current scene is closed, so nothing is lost.
        SceneLog::Error("{0}: scene {1} is not in the build list", self->_name, self->_sceneName);
        self->InvokeDone(TaskEnding::Exception);
        co_return;
    }

    // 4-5: the current scene closes.
    const float startTime = engine::Time::realtimeSinceStartup();
    engine::Ref<ISceneController> current = Hold(SceneController::Current());
    if (current) {
        if (SceneTransition* transition = self->_sceneTransition.Get()) {
            SceneLog::Info("injecting effect {0} into the scene", transition->name());
            self->InjectTransition(*transition, *current);
        }
        const std::string currentName = current->SceneName();
        current->PrepareToUnload();
        SceneLog::Info("{0}: waiting for current scene {1} to be ready to unload", self->_name, currentName);
        const float timeout = manager->sceneUnloadTimeout;
        while (current && !current->ReadyToUnload() && engine::Time::realtimeSinceStartup() - startTime <= timeout)
            co_yield nullptr;
        SceneLog::Info("scene {0} done - wait took {1} seconds", currentName,
                       engine::Time::realtimeSinceStartup() - startTime);
        if (current) current->OnSceneClosing();
        // A copy still fading out when the wait gave up would go down with its
        // scene; detached and kept, its level-loaded reaction cuts the fade short.
        SceneTransition* copy = self->InjectedTransition();
        if (copy && copy->stage() == SceneTransition::Stage::Out && copy->transform().parent() != nullptr) {
            SceneLog::Notice("{0}: effect {1} still fading out; keeping it across the load", self->_name, copy->name());
            copy->transform().SetParent(nullptr);
            engine::DontDestroyOnLoad(copy);
        }
    } else {
        SceneLog::Warning("Unable to find Zintar Scene Controller!");
    }

    // 6-7: the preload actions.
    self->_levelLoadStart = engine::Time::realtimeSinceStartup();
    self->_levelLoadStartFrame = engine::Time::frameCount();
    manager = self->_sceneManager.Get();
    if (!manager) {
        SceneLog::Error("{0}: the scene manager is gone", self->_name);
        self->InvokeDone(TaskEnding::Exception);
        co_return;
    }
    if (manager->asyncPreloading) {
        engine::Routine preload = SceneManager::PreloadActions(self->_preloadActions);
        while (preload.MoveNext()) co_yield preload.Current();
    } else {
        SceneManager::HandlePreloadActions(self->_preloadActions);
    }

    // 8: the load.
    manager = self->_sceneManager.Get();
    const bool async = manager && manager->asyncLoading && !engine::Application::isEditor();
    if (async) {
        SceneLog::Debug("Loading new scene {0} asynchronously...", self->_sceneName);
        self->SceneLoadStarted.Invoke();
        self->_asyncLoadOperation = engine::SceneManager::LoadSceneAsync(self->_sceneName);
        if (!self->_asyncLoadOperation) {
            self->InvokeDone(TaskEnding::Exception);
            co_return;
        }
        co_yield self->_asyncLoadOperation;
        self->_asyncLoadOperation = nullptr;
    } else {
        if (!engine::SceneManager::LoadScene(self->_sceneName)) {
            self->InvokeDone(TaskEnding::Exception);
            co_return;
        }
        self->_progress = 1;
        SceneLog::Debug("Loading new scene {0} synchronously...", self->_sceneName);
        co_yield engine::WaitForEndOfFrame{};
        co_yield engine::WaitForEndOfFrame{};
        self->SceneLoadStarted.Invoke();
    }

    // 9: the slot is free again.
    self->UnsubscribeLevelLoaded();
    self->ReleasePendingSlot();
}

}  // namespace Zintar::SceneManager

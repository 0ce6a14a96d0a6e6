/*
 * Carries out a full scene switch as a coroutine that may be suspended for many frames, during
 * which the manager, the controller or the kernel can disappear. For that reason these are held as
 * handles and looked up again after waits. Run claims the manager's pending slot, closes the
 * current scene, runs the preload actions and loads the new scene. Failures go through InvokeDone,
 * which lets one ending through and gives back the subscription and the slot.
 */
#include "presentation/scenes/SceneLoaderTask.h"

#include <stdexcept>

#include "kernel/application/IGameApplication.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "presentation/scenes/PendingLoad.h"
#include "presentation/scenes/SceneController.h"
#include "presentation/scenes/SceneLog.h"
#include "presentation/scenes/SceneManager.h"
#include "presentation/scenes/SceneTransition.h"

namespace Zintar::SceneManager {

namespace {

// The kernel is stored as a component handle so that its destruction shows; the cast then yields
// null and callers skip their work.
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
        // Run treats the empty handle like a missing controller: it logs the warning and goes on
        // to the load without the closing steps.
        return {};
    }
}

}  // namespace

SceneLoaderTask::SceneLoaderTask(SceneManager& sceneManager, std::string sceneName, SceneTransition* sceneTransition,
                                 PreloadActions preloadActions)
    : sceneName_(std::move(sceneName)),
      sceneManager_(&sceneManager),
      sceneTransition_(sceneTransition),
      preloadActions_(std::move(preloadActions)) {
    name_ = engine::TextFormat::Format("loading scene {0}", sceneName_);
    if (IGameApplication* kernel = SceneLog::Kernel()) {
        kernel_ = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(kernel));
        // Unsubscribed when the task ends or goes away, so `this` never dangles here.
        levelLoadedId_ = kernel->ApplicationEvents().SubscribeLevelLoaded([this](int level) { OnLevelLoaded(level); });
    }
}

SceneLoaderTask::~SceneLoaderTask() { UnsubscribeLevelLoaded(); }

void SceneLoaderTask::UnsubscribeLevelLoaded() {
    // An id of 0 means there is no subscription. Run, InvokeDone and the destructor may therefore
    // all call this, and only the first call has an effect.
    if (levelLoadedId_ == 0) return;
    if (IGameApplication* kernel = AsKernel(kernel_)) kernel->ApplicationEvents().UnsubscribeLevelLoaded(levelLoadedId_);
    levelLoadedId_ = 0;
}

void SceneLoaderTask::Cancel() {
    SceneLog::Error("cancel requested on loading of scene {0}, but is not supported!", sceneName_);
}

TaskEnding SceneLoaderTask::Handle() {
    SceneLog::Error("{0}: a scene switch waits across frames and cannot run to its end within one call", name_);
    return TaskEnding::Exception;
}

// The start values are set in Run just before the preload actions, so the logged time includes
// those actions as well as the load.
void SceneLoaderTask::OnLevelLoaded(int level) {
    (void)level;
    SceneLog::Debug("requested scene {0} was loaded; loading took {1} seconds and {2} frames", sceneName_,
                    engine::Time::realtimeSinceStartup() - levelLoadStart_,
                    engine::Time::frameCount() - levelLoadStartFrame_);
    levelLoadStart_ = -1;
    levelLoadStartFrame_ = -1;
}

SceneTransition* SceneLoaderTask::InjectedTransition() const { return injected_.Get(); }

// The copy, not the original, goes into the closing scene, so the transition passed in keeps its
// own place and state. When the copy carries several transitions, only the first is hooked to the
// manager and remembered for InjectedTransition; the others are just logged.
void SceneLoaderTask::InjectTransition(SceneTransition& transition, ISceneController& sceneController) {
    engine::SceneObject* copy = engine::Instantiate(transition.sceneObject());
    const auto transitions = copy->GetComponents<SceneTransition>();
    SceneTransition* first = transitions.empty() ? nullptr : transitions.front();
    if (SceneManager* manager = sceneManager_.Get()) manager->HookTransition(first);
    // Marked while it is a root: the mark stays with the copy's own object.
    engine::DontDestroyOnLoad(copy);
    copy->transform().SetParent(&sceneController.Transform());
    for (SceneTransition* t : transitions) SceneLog::Info("\tinjecting effect {0}", SceneLog::SimpleName(t->TypeName()));
    injected_ = engine::Ref<SceneTransition>(first);
}

void SceneLoaderTask::ReleasePendingSlot() {
    SceneManager* manager = sceneManager_.Get();
    // Another task may hold the slot by now, and clearing it then would let two switches run at
    // once. The comparison also makes a second call harmless.
    if (!manager || manager->PendingLoadTask().get() != this) return;
    SceneLog::Debug("resetting pending load from {0} to null", name_);
    manager->PendingLoadTask(nullptr);
}

void SceneLoaderTask::InvokeDone(TaskEnding ending) {
    // The first ending wins: after Run has reported Exception, a later call with Done is ignored.
    if (reported_) return;
    reported_ = true;
    UnsubscribeLevelLoaded();
    // A run cut short (a caller's time-out, an error) must not keep the slot,
    // or every later request would wait on it or be taken for a duplicate.
    ReleasePendingSlot();
    ControllerTask::InvokeDone(ending);
}

engine::Routine SceneLoaderTask::Controller() {
    return Run(std::static_pointer_cast<SceneLoaderTask>(Self()));
}

// Static with an owning pointer, so the task outlives its suspensions even if the requester drops
// it. Only failures are reported from here; the duplicate case and a successful load simply let
// the routine end.
engine::Routine SceneLoaderTask::Run(std::shared_ptr<SceneLoaderTask> self) {
    // 1-3: one switch at a time.
    auto takeover = std::make_shared<PendingLoadOutcome>();
    // The claim is a routine of its own, stepped by hand: whatever it yields is passed on, so its
    // waiting becomes this routine's waiting. The outcome arrives through the shared takeover
    // value once it has finished.
    engine::Routine claim = TakePendingLoad(self->sceneManager_, self,
                                            engine::TextFormat::Format("setting pending load to {0}", self->name_),
                                            takeover);
    while (claim.MoveNext()) co_yield claim.Current();
    if (*takeover == PendingLoadOutcome::NoManager) self->InvokeDone(TaskEnding::Exception);
    if (*takeover != PendingLoadOutcome::Taken) co_return;
    // Looked up after the claim because that wait can last many frames.
    SceneManager* manager = self->sceneManager_.Get();
    if (!manager) {
        SceneLog::Error("{0}: the scene manager is gone", self->name_);
        self->InvokeDone(TaskEnding::Exception);
        co_return;
    }
    if (engine::SceneManager::GetBuildIndexByName(self->sceneName_) < 0) {
        // Refused before the current scene is closed, so nothing is lost.
        SceneLog::Error("{0}: scene {1} is not in the build list", self->name_, self->sceneName_);
        self->InvokeDone(TaskEnding::Exception);
        co_return;
    }

    // 4-5: the current scene closes.
    const float startTime = engine::Time::realtimeSinceStartup();
    engine::Ref<ISceneController> current = Hold(SceneController::Current());
    if (current) {
        if (SceneTransition* transition = self->sceneTransition_.Get()) {
            SceneLog::Info("injecting effect {0} into the scene", transition->name());
            self->InjectTransition(*transition, *current);
        }
        // Copied now because the controller may be destroyed during the wait, and the log line
        // after it still needs the name.
        const std::string currentName = current->SceneName();
        current->PrepareToUnload();
        SceneLog::Info("{0}: waiting for current scene {1} to be ready to unload", self->name_, currentName);
        const float timeout = manager->sceneUnloadTimeout;
        // The handle is tested first, so a controller destroyed while waiting ends the loop
        // instead of being called. The clock has run since before the injection and
        // PrepareToUnload, so their time counts too. With a timeout of 5, a controller that is not
        // ready is given up once more than 5 seconds have passed, and the switch goes on
        // regardless.
        while (current && !current->ReadyToUnload() && engine::Time::realtimeSinceStartup() - startTime <= timeout)
            co_yield nullptr;
        SceneLog::Info("scene {0} done - wait took {1} seconds", currentName,
                       engine::Time::realtimeSinceStartup() - startTime);
        if (current) current->OnSceneClosing();
        // A copy still fading out when the wait gave up would go down with its
        // scene; detached and kept, its level-loaded reaction cuts the fade short.
        SceneTransition* copy = self->InjectedTransition();
        // A copy without a parent is already a root and needs no detaching; one past Out has
        // finished covering the scene.
        if (copy && copy->stage() == SceneTransition::Stage::Out && copy->transform().parent() != nullptr) {
            SceneLog::Notice("{0}: effect {1} still fading out; keeping it across the load", self->name_, copy->name());
            copy->transform().SetParent(nullptr);
            engine::DontDestroyOnLoad(copy);
        }
    } else {
        SceneLog::Warning("Unable to find Zintar Scene Controller!");
    }

    // 6-7: the preload actions.
    self->levelLoadStart_ = engine::Time::realtimeSinceStartup();
    self->levelLoadStartFrame_ = engine::Time::frameCount();
    manager = self->sceneManager_.Get();
    if (!manager) {
        SceneLog::Error("{0}: the scene manager is gone", self->name_);
        self->InvokeDone(TaskEnding::Exception);
        co_return;
    }
    // The asynchronous form spreads the actions over frames by passing on their yields; the other
    // handles them in a single call without yielding.
    if (manager->asyncPreloading) {
        engine::Routine preload = SceneManager::PreloadActions(self->preloadActions_);
        while (preload.MoveNext()) co_yield preload.Current();
    } else {
        SceneManager::HandlePreloadActions(self->preloadActions_);
    }

    // 8: the load.
    manager = self->sceneManager_.Get();
    // A manager lost during preloading is no error at this point: the old scene is already closed,
    // so the switch falls back to the blocking load.
    const bool async = manager && manager->asyncLoading && !engine::Application::isEditor();
    if (async) {
        SceneLog::Debug("Loading new scene {0} asynchronously...", self->sceneName_);
        self->SceneLoadStarted.Invoke();
        self->asyncLoadOperation_ = engine::SceneManager::LoadSceneAsync(self->sceneName_);
        // No operation means the load did not start; the task ends here rather than yield a null,
        // which would count as an ordinary wait.
        if (!self->asyncLoadOperation_) {
            self->InvokeDone(TaskEnding::Exception);
            co_return;
        }
        co_yield self->asyncLoadOperation_;
        self->asyncLoadOperation_ = nullptr;
    } else {
        if (!engine::SceneManager::LoadScene(self->sceneName_)) {
            self->InvokeDone(TaskEnding::Exception);
            co_return;
        }
        self->progress_ = 1;
        SceneLog::Debug("Loading new scene {0} synchronously...", self->sceneName_);
        co_yield engine::WaitForEndOfFrame{};
        co_yield engine::WaitForEndOfFrame{};
        self->SceneLoadStarted.Invoke();
    }

    // 9: the slot is free again.
    self->UnsubscribeLevelLoaded();
    // Released before the routine returns, so a waiting request can take over. When InvokeDone
    // later repeats both steps, they find nothing left to do.
    self->ReleasePendingSlot();
}

}  // namespace Zintar::SceneManager

/*
 * Tracks the live scene controllers and takes a scene through its start and its end. OnCreate
 * enters the controller in the shared registry, OnStart runs Init, PrepareToUnload runs Terminate,
 * and OnDestroyed takes it off the list. The two routines span frames and report through flags:
 * inEntry_ and inExit_ close the lists they are working from, while readyToRun_ and readyToUnload_
 * tell others how far the scene has come.
 */
#include "presentation/scenes/SceneController.h"

#include <algorithm>
#include <optional>

#include "kernel/application/IGameApplication.h"
#include "core/tasks/EnumerableAction.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "presentation/scenes/SceneLog.h"

namespace Zintar::SceneManager {

namespace {

// The active list holds plain pointers, which stay valid because OnDestroyed removes them. The
// current controller is held weakly, so the registry does not keep a scene's controller alive.
struct Registry {
    std::vector<SceneController*> active;
    std::optional<WeakReference<SceneController>> current;
    bool jumpToInitOnTestScenes = true;
};

// A local static is built on first use, so it is ready whatever the order in which other statics
// are initialised.
Registry& R() {
    static Registry registry;
    return registry;
}

// The current controller while it lives (the kernel does not count here).
SceneController* LiveCurrent() {
    auto& r = R();
    if (!r.current) return nullptr;
    // Both tests are needed: the weak target may be gone, or something may still hold a controller
    // that is no longer alive.
    auto current = r.current->Target();
    return current && current->IsAlive() ? current.get() : nullptr;
}

// Null without a kernel or without a service, so callers test the result before using it.
std::shared_ptr<IBackButtonService> KernelBackButton() {
    IGameApplication* kernel = SceneLog::Kernel();
    return kernel ? kernel->BackButtonService() : nullptr;
}

}  // namespace

SceneController::SceneController(const SceneController& other)
    : engine::CopyableComponent<SceneController, Zintar::TaskFactory>(other),
      IResourceLibrary(other),
      IBackButtonListener(other),
      handleBackButton(other.handleBackButton),
      sceneName(other.sceneName),
      sceneType(other.sceneType),
      forceInitScene(other.forceInitScene) {}

// When the newest controller dies, the answer falls back to the kernel, not to an older controller
// that is still active.
ISceneController* SceneController::Current() {
    if (SceneController* live = LiveCurrent()) return live;
    return SceneLog::Kernel();
}

// Returns a copy, so a caller can loop over it while controllers come and go; the pointers in it
// may then go stale.
std::vector<SceneController*> SceneController::ActiveControllers() { return R().active; }
bool SceneController::JumpToInitOnTestScenes() { return R().jumpToInitOnTestScenes; }
void SceneController::JumpToInitOnTestScenes(bool jump) { R().jumpToInitOnTestScenes = jump; }
void SceneController::ResetForTests() { R() = Registry{}; }

// Without a set name the answer follows the engine's active scene at the time of the call, so two
// unnamed controllers compare as equal in OnCreate.
std::string SceneController::SceneName() const {
    if (!sceneName.empty()) return sceneName;
    return engine::SceneManager::GetActiveScene().name();
}

// Needs a shared_ptr that already owns this object, so it cannot be used from the constructor.
std::shared_ptr<SceneController> SceneController::Shared() {
    return std::dynamic_pointer_cast<SceneController>(shared_from_this());
}

void SceneController::OnCreate() {
    // The dispatcher's own creation step starts the per-frame dispatch loop.
    FrameDispatcher::OnCreate();
    auto& r = R();
    // Checked before this controller joins the list, otherwise it would match its own name and
    // warn each time.
    if (!r.active.empty()) {
        const std::string name = SceneName();
        const bool sameName =
            std::any_of(r.active.begin(), r.active.end(), [&](SceneController* c) { return c->SceneName() == name; });
        if (sameName)
            SceneLog::Warning("scene controller with name {0} already active!", name);
        else
            SceneLog::Warning("scene controller {0} awakening while there are other active controllers!", name);
    }
    r.active.push_back(this);
    // Read before current is replaced below, so that the log can name the controller being
    // displaced.
    SceneController* previous = LiveCurrent();
    SceneLog::Debug("scene controller for scene {0} awakening and setting itself current instead of {1}", SceneName(),
                    previous ? previous->SceneName() : std::string("null"));
    r.current.emplace(Shared());
}

void SceneController::OnStart() { StartCoroutine(Init()); }

void SceneController::OnDestroyed() {
    SceneLog::Debug("scene controller {0} going down!", SceneName());
    auto& active = R().active;
    // The current reference is left as it is; LiveCurrent stops returning this controller once it
    // is no longer alive.
    active.erase(std::remove(active.begin(), active.end(), this), active.end());
    FrameDispatcher::OnDestroyed();
}

// The routines are static and take a shared_ptr by value, which the coroutine frame keeps, so the
// controller's memory outlasts the frames they wait through.
engine::Routine SceneController::Init() { return InitRoutine(Shared()); }
engine::Routine SceneController::Terminate() { return TerminateRoutine(Shared()); }

engine::Routine SceneController::InitRoutine(std::shared_ptr<SceneController> self) {
    const float startTime = engine::Time::realtimeSinceStartup();
    const auto startFrame = engine::Time::frameCount();
    std::vector<std::shared_ptr<ISceneEntry>> entries;
    // Entries are held strongly because they are polled over several frames; one that can no
    // longer be locked is left out.
    for (ISceneEntry* entry : self->GetComponentsInChildren<ISceneEntry>())
        if (auto held = engine::Ref<ISceneEntry>(entry).Lock()) entries.push_back(std::move(held));
    entries.insert(entries.end(), self->pendingEntries_.begin(), self->pendingEntries_.end());
    SceneLog::Debug("scene {0} Starting Init with {1} scene entries", self->SceneName(), entries.size());
    // Set once the added entries have been copied. AddEntry refuses from here on, since an entry
    // added during the wait would not be in the copy.
    self->inEntry_ = true;
    while (self->inEntry_) {
        // Polls before yielding, so Init takes at least one frame even with no entries. A null
        // entry counts as done.
        self->inEntry_ = std::any_of(entries.begin(), entries.end(), [](const auto& e) { return e && !e->Done(); });
        co_yield nullptr;
    }
    // Must be set before subscribing to the back button, because UnSubscribeFromBackButtonEvent
    // does nothing while it is false.
    self->readyToRun_ = true;
    // Kept as component references, so a library destroyed later reads as null and is skipped. A
    // library that is not a component is left out.
    std::vector<engine::Ref<engine::Component>> libraries;
    for (IResourceLibrary* library : self->GetComponentsInChildren<IResourceLibrary>())
        if (auto* component = dynamic_cast<engine::Component*>(library)) libraries.emplace_back(component);
    self->resourceLibraries_ = std::move(libraries);
    self->inEntry_ = false;
    self->pendingEntries_.clear();
    if (self->handleBackButton && SceneLog::Kernel()) self->SubscribeToBackButtonEvent();
    // Raised after the flags and libraries are in place, so handlers can already use GetResource.
    self->SceneStarted.Invoke();
    SceneLog::Debug("Init Done - took {0} seconds, {1} frames", engine::Time::realtimeSinceStartup() - startTime,
                    engine::Time::frameCount() - startFrame);
}

engine::Routine SceneController::TerminateRoutine(std::shared_ptr<SceneController> self) {
    const float startTime = engine::Time::realtimeSinceStartup();
    const auto startFrame = engine::Time::frameCount();
    std::vector<std::shared_ptr<ISceneExit>> exits;
    for (ISceneExit* exit : self->GetComponentsInChildren<ISceneExit>())
        if (auto held = engine::Ref<ISceneExit>(exit).Lock()) exits.push_back(std::move(held));
    exits.insert(exits.end(), self->pendingExits_.begin(), self->pendingExits_.end());
    SceneLog::Debug("scene {0} Starting Terminate with {1} exits", self->SceneName(), exits.size());
    self->inExit_ = true;
    // Done before the exits run, so back presses no longer reach this scene while it is leaving.
    self->UnSubscribeFromBackButtonEvent();
    // The exits vector stays in this routine's frame during the wait below, which keeps the exit
    // objects alive while their sequences run.
    std::vector<EnumeratorFactory> sequences;
    for (const auto& exit : exits)
        if (exit) sequences.push_back(exit->ExitSequence());
    // On the kernel, so the exits outlive this scene.
    co_yield SceneLog::KernelRoutines().StartRoutine(EnumerableAction::Parallelize(std::move(sequences)));
    // Set after the wait, since OnSceneClosing takes it as proof that the exits have ended.
    self->readyToUnload_ = true;
    self->inExit_ = false;
    self->pendingExits_.clear();
    SceneLog::Debug("Terminate Done in {0} seconds, {1} frames", engine::Time::realtimeSinceStartup() - startTime,
                    engine::Time::frameCount() - startFrame);
}

bool SceneController::AddEntry(std::shared_ptr<ISceneEntry> entry) {
    if (inEntry_) return false;
    pendingEntries_.push_back(std::move(entry));
    return true;
}

bool SceneController::AddExit(std::shared_ptr<ISceneExit> exit) {
    if (inExit_) return false;
    pendingExits_.push_back(std::move(exit));
    return true;
}

void SceneController::PrepareToUnload() {
    SceneLog::Debug("scene {0} received PrepareToUnload - calling Terminate", SceneName());
    StartCoroutine(Terminate());
}

void SceneController::OnSceneClosing() {
    if (readyToUnload_)
        SceneLog::Debug("scene {0} received SceneClosing", SceneName());
    else
        SceneLog::Warning("scene {0} received SceneClosing without being ready!", SceneName());
}

void SceneController::SubscribeToBackButtonEvent() {
    if (auto service = KernelBackButton()) service->AddListener(this);
}

void SceneController::UnSubscribeFromBackButtonEvent() {
    if (!readyToRun_) return;
    if (auto service = KernelBackButton()) service->RemoveListener(this);
}

// Reports the press as handled even when there is no service to act on it.
bool SceneController::HandleBackButtonPress() {
    if (auto service = KernelBackButton()) service->DefaultBackButtonAction();
    return true;
}

std::vector<IResourceLibrary*> SceneController::Libraries() const {
    std::vector<IResourceLibrary*> out;
    if (!resourceLibraries_) return out;
    for (const auto& ref : *resourceLibraries_) {
        auto* library = dynamic_cast<IResourceLibrary*>(ref.Get());
        // Init's search also finds this controller, which is itself a library. It is left out
        // because asking it from its own lookup could recurse without end.
        if (library && library != static_cast<const IResourceLibrary*>(this)) out.push_back(library);
    }
    return out;
}

engine::SceneObject* SceneController::FindResource(const std::string& name) {
    // The first match in collection order wins, so a name held by two libraries resolves to the
    // one collected earlier.
    for (IResourceLibrary* library : Libraries())
        if (auto* found = library->GetResource<engine::SceneObject>(name)) return found;
    return nullptr;
}

}  // namespace Zintar::SceneManager

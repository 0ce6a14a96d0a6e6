#pragma once
// The controller at the root of a scene that takes part in framework scene
// switching: the scene's side of the switching handshake.
//
// Created with its scene, it becomes the current controller. When it starts,
// Init waits until every scene entry (ISceneEntry on its object and active
// descendants, then those added with AddEntry) is done, collects the scene's
// resource libraries, registers with the kernel's back-button service and
// raises SceneStarted. When the loader task asks it to PrepareToUnload,
// Terminate runs every scene exit's sequence side by side on the kernel (so
// they survive the unload) and then reports ReadyToUnload. It is also a task
// and routine factory bound to the scene's lifetime.
//
// Current() is the most recently created controller while it lives, else the
// kernel (which stands in as a controller that is always ready), else none.
//
// Process-wide state (the live controllers, the current one) sits behind one
// accessor; tests call ResetForTests().
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/collections/WeakReference.h"
#include "foundation/scene/IResourceLibrary.h"
#include "kernel/application/ISceneController.h"
#include "core/tasks/EventList.h"
#include "core/tasks/TaskFactory.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "contracts/presentation/IBackButtonService.h"
#include "presentation/scenes/ISceneEntry.h"
#include "presentation/scenes/ISceneExit.h"
#include "presentation/scenes/SceneType.h"

namespace Zintar::SceneManager {

class SceneController : public engine::CopyableComponent<SceneController, Zintar::TaskFactory>,
                        public IResourceLibrary,
                        public virtual ISceneController,
                        public IBackButtonListener {
public:
    // --- settings of the scene template ---
    bool handleBackButton = true;
    // Empty: the engine's name of the loaded scene.
    std::string sceneName;
    // Descriptive.
    SceneType sceneType = SceneType::Gameplay;
    std::string forceInitScene;

    SceneController() = default;
    // A copy carries the settings; its state starts over.
    SceneController(const SceneController& other);

    // The live current controller, else the kernel, else none.
    static ISceneController* Current();
    // The controllers created and not yet destroyed, oldest first.
    static std::vector<SceneController*> ActiveControllers();
    // Descriptive flag kept for scene templates; nothing depends on it.
    static bool JumpToInitOnTestScenes();
    static void JumpToInitOnTestScenes(bool jump);
    static void ResetForTests();

    // --- ISceneController ---
    std::string SceneName() const override;
    IDispatcher& Dispatcher() override { return *this; }
    ITaskFactory& TaskFactory() override { return *this; }
    IRoutineFactory& RoutineFactory() override { return *this; }
    engine::Transform& Transform() const override { return transform(); }
    // False while Terminate runs the exits; otherwise the exit is added.
    bool AddExit(std::shared_ptr<ISceneExit> exit) override;
    void PrepareToUnload() override;
    bool ReadyToUnload() const override { return readyToUnload_; }
    void OnSceneClosing() override;

    bool ReadyToRun() const { return readyToRun_; }
    // False while Init waits for the entries; otherwise the entry is added
    // (an entry added after Init has finished is kept but never awaited).
    bool AddEntry(std::shared_ptr<ISceneEntry> entry);

    // Raised once, at the end of Init.
    HandlerId SubscribeSceneStarted(std::function<void()> handler) { return SceneStarted.Subscribe(std::move(handler)); }
    void UnsubscribeSceneStarted(HandlerId id) { SceneStarted.Unsubscribe(id); }

    void SubscribeToBackButtonEvent();
    // Only once the scene is ready to run (otherwise nothing was registered).
    void UnSubscribeFromBackButtonEvent();
    // The default back action (which quits); handled.
    bool HandleBackButtonPress() override;

    // The first collected resource library (other than this controller) that
    // has the resource; none before the entries are done. isCascading is unused.
    template <class T>
    T* GetResource(const std::string& name) {
        return GetResource<T>(name, false);
    }
    template <class T>
    T* GetResource(const std::string& name, bool isCascading);

    // The routines this controller starts on itself (Init at start, Terminate
    // on PrepareToUnload); exposed for stepping by hand.
    engine::Routine Init();
    engine::Routine Terminate();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
    engine::SceneObject* FindResource(const std::string& name) override;

private:
    static engine::Routine InitRoutine(std::shared_ptr<SceneController> self);
    static engine::Routine TerminateRoutine(std::shared_ptr<SceneController> self);
    std::shared_ptr<SceneController> Shared();
    std::vector<IResourceLibrary*> Libraries() const;

    std::vector<std::shared_ptr<ISceneExit>> pendingExits_;
    bool readyToUnload_ = false;
    std::vector<std::shared_ptr<ISceneEntry>> pendingEntries_;
    // Collected when the entries are done; none before.
    std::optional<std::vector<engine::Ref<engine::Component>>> resourceLibraries_;
    bool readyToRun_ = false;
    bool inEntry_ = false;
    bool inExit_ = false;
    EventList<> SceneStarted;
};

template <class T>
T* SceneController::GetResource(const std::string& name, bool isCascading) {
    (void)isCascading;
    for (IResourceLibrary* library : Libraries())
        if (T* found = library->GetResource<T>(name)) return found;
    return nullptr;
}

}  // namespace Zintar::SceneManager

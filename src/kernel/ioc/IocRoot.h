#pragma once
// The kernel module (stage 1) that creates and holds the two contexts. When
// the kernel starts its modules it creates the main context on its own
// object, then the persistent "GameRoot" object with the game context, and
// at the end of that frame dispatches the main context's StartSignal, which
// runs the start-up commands once.
//
// Views and start-up commands reach it through the kernel:
//     GameApplication's module container, Get<IocRoot>().
#include <memory>

#include "core/services/IModule.h"
#include "kernel/ioc/GameRoot.h"
#include "kernel/ioc/IContextView.h"
#include "core/tasks/TaskFactory.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Zintar {

class MainContext;
class IModuleContainer;

class IocRoot final : public engine::CopyableComponent<IocRoot, Zintar::TaskFactory>,
                      public IModule,
                      public IContextView {
public:
    IocRoot();
    // A copy (the kernel's template is copied at start-up) is a module that has created nothing yet.
    IocRoot(const IocRoot& other);
    ~IocRoot() override;

    // The component of the "GameRoot" object; none until StartModule.
    Zintar::GameRoot* GameRoot() const;
    // The main context; none until StartModule.
    Zintar::MainContext* MainContext() const { return mainContext_.get(); }
    // The main context again, as the context-view role hands it out.
    ioc::Context* context() const override;

    // The framework view's flags (this holder joins no context itself).
    bool requiresContext = false;
    bool registeredWithContext = false;
    bool autoRegisterWithContext = false;

    // IModule
    // A task that ends at its first step: there is nothing to initialise.
    std::shared_ptr<ITask> GetInitializer(IModuleContainer& moduleContainer) override;
    // Creates the contexts and schedules the start signal for the end of the frame.
    void StartModule() override;
    void StopModule() override {}
    void Terminate() override {}
    void UpdateModule(float timeDelta) override { (void)timeDelta; }
    int Stage() const override { return 1; }

    // Turns the kernel's application events into the main context's signals
    // (GamePausedSignal, GameResumedSignal, FocusLostSignal, FocusGainedSignal).
    // The start-up does not call it: the scene-manager event bridge already
    // turns pause and quit into signals.
    void HookupApplicationEvents();

protected:
    // Dispatches the main context's OnDestroySignal, then ends the context.
    void OnDestroyed() override;

private:
    static engine::Routine SendStartSignalAtEndOfFrame(std::weak_ptr<Zintar::MainContext> context);

    std::shared_ptr<Zintar::MainContext> mainContext_;
    engine::Ref<Zintar::GameRoot> gameRoot_;
    IModuleContainer* moduleContainer_ = nullptr;
};

}  // namespace Zintar

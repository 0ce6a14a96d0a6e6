/*
 * Builds the main context first and the game context second, then leaves the start signal to a
 * coroutine that runs at the end of the frame. The main context is owned here through a shared
 * pointer; the coroutine holds it weakly, and the game root is kept as an engine reference.
 * Tear-down sends the destroy signal, releases the main context and then lets the base class clean
 * up.
 */
#include "kernel/ioc/IocRoot.h"

#include <type_traits>

#include "foundation/debug/Debugger.h"
#include "foundation/logging/CoreLogger.h"
#include "core/services/IModuleContainer.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "kernel/ioc/GameRoot.h"
#include "kernel/ioc/KernelAccess.h"
#include "kernel/ioc/MainContext.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

namespace {

engine::Routine NothingToInitialise() { co_return; }

}  // namespace

IocRoot::IocRoot() = default;

// The contexts, the game root and the container pointer keep their empty defaults, so a copy of a
// started root still passes the assertion in StartModule.
IocRoot::IocRoot(const IocRoot& other)
    : CopyableComponent(other),
      requiresContext(other.requiresContext),
      registeredWithContext(other.registeredWithContext),
      autoRegisterWithContext(other.autoRegisterWithContext) {}

IocRoot::~IocRoot() = default;

GameRoot* IocRoot::GameRoot() const { return gameRoot_.Get(); }

ioc::Context* IocRoot::context() const { return mainContext_.get(); }

std::shared_ptr<ITask> IocRoot::GetInitializer(IModuleContainer& moduleContainer) {
    moduleContainer_ = &moduleContainer;
    return FromEnumerableAction(EnumeratorFactory(&NothingToInitialise));
}

void IocRoot::StartModule() {
    CoreLogger::LogDebug(CoreLogger::RegisterModule("IocRoot"), "StartModule");
    // The contexts are filled once per process; a second start would bind every row twice.
    Debugger::Assert(mainContext_ == nullptr, "IocRoot.StartModule - the contexts exist already");

    // The first context made becomes the root that the game context joins.
    mainContext_ = std::make_shared<Zintar::MainContext>(*this);

    engine::SceneObject* gameRootObject = engine::SceneObject::Create("GameRoot");
    auto* gameRoot = gameRootObject->AddComponent<Zintar::GameRoot>();
    gameRoot_ = gameRoot;
    engine::SceneObject* kernelObject = KernelAccess::KernelObject();
    // Init gets the kernel's object, or this component's own object when there is no kernel.
    gameRoot->Init(kernelObject ? *kernelObject : sceneObject());

    // Every binding of both contexts exists by the end of this frame.
    StartCoroutine(SendStartSignalAtEndOfFrame(mainContext_));
}

engine::Routine IocRoot::SendStartSignalAtEndOfFrame(std::weak_ptr<Zintar::MainContext> context) {
    co_yield engine::WaitForEndOfFrame{};
    // If the root was destroyed before the frame ended, the context is gone, the lock gives null
    // and no start signal is sent.
    if (auto main = context.lock()) main->SendStartSignal();
}

void IocRoot::HookupApplicationEvents() {
    // Each handler fetches its signal when the event comes, from the main context of that moment.
    engine::Ref<IocRoot> self(this);
    // The tag carries the signal type as an ordinary argument, so one generic lambda serves
    // signals with and without parameters.
    auto dispatch = [self](auto signalTag, auto... args) {
        using S = typename decltype(signalTag)::type;
        // Subscriptions last as long as the kernel and can outlive this component or its context;
        // events that come then are ignored.
        if (!self || !self->mainContext_) return;
        self->mainContext_->injectionBinder().GetInstance<S>()->Dispatch(args...);
    };
    KernelAccess::OnPaused([dispatch] { dispatch(std::type_identity<GamePausedSignal>{}); });
    KernelAccess::OnResumed([dispatch](float seconds) { dispatch(std::type_identity<GameResumedSignal>{}, seconds); });
    KernelAccess::OnLostFocus([dispatch] { dispatch(std::type_identity<FocusLostSignal>{}); });
    KernelAccess::OnGainedFocus([dispatch] { dispatch(std::type_identity<FocusGainedSignal>{}); });
}

void IocRoot::OnDestroyed() {
    if (mainContext_) {
        try {
            mainContext_->SendOnDestroySignal();
        } catch (const std::exception& e) {
            // The error is logged and not passed on, so that the context is still released and the
            // base class still cleans up.
            engine::Debug::LogError(std::string("IocRoot - OnDestroySignal failed: ") + e.what());
        }
        mainContext_.reset();
    }
    Zintar::TaskFactory::OnDestroyed();
}

}  // namespace Zintar

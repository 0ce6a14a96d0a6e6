/*
 * Joins a scene view to a context and ties its listeners to that membership. Creation first tries
 * the context reached through the kernel, then the holders above the view; start repeats the
 * holder search for a view still outside and may fall back to the first context. After both rounds
 * the view registers if it has joined, and destruction undoes this.
 */
#include "kernel/ioc/GameView.h"

#include <typeinfo>

#include "kernel/ioc/GameRoot.h"
#include "kernel/ioc/IContextView.h"
#include "kernel/ioc/IocRoot.h"
#include "kernel/ioc/KernelAccess.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ioc/Context.h"

namespace Zintar {

// The registration flag and tag are left out and take their defaults, so the copy runs OnRegister
// for itself.
GameView::GameView(const GameView& other)
    : engine::Component(other),
      ioc::View(other),
      requiresContext(other.requiresContext),
      autoRegisterWithContext(other.autoRegisterWithContext) {}

void GameView::Inject(ioc::Injector& in) {
    in.Into(startSignal);
    in.Into(sceneStartSignal);
    in.Into(gameStateModel);
    in.Into(logger);
}

void GameView::OnCreate() {
    RegisterView();
    // Does nothing when RegisterView has already joined a context, so the kernel's route takes
    // precedence over the scene tree.
    FrameworkCreate();
    FireRegisterOnce();
}

void GameView::OnStart() {
    FrameworkStart();
    FireRegisterOnce();
}

void GameView::OnDestroyed() {
    // A view that never joined has not run AddListeners, so RemoveListeners is skipped for it.
    if (IsRegisteredWithContext()) OnUnRegister();
    FrameworkDestroy();
}

void GameView::RegisterView() { RegisterWithContextType(ViewType::GameView); }

void GameView::OnRegister() {
    AddListeners();
    // Runs after AddListeners, so a tag set there is overwritten by the class name.
    SetTag();
}

void GameView::SetTag() { tag_ = engine::SimpleTypeName(engine::DemangledName(typeid(*this))); }

void GameView::OnUnRegister() {
    // Whichever context the view joined, it leaves it: no context keeps a destroyed view.
    LeaveContext();
    RemoveListeners();
}

void GameView::RegisterWithContextType(ViewType viewType) {
    if (IsRegisteredWithContext() || KernelAccess::Kernel() == nullptr) return;
    IocRoot* root = KernelAccess::FindIocRoot();
    if (root == nullptr) {
        engine::Debug::LogError("Error loading context, the kernel has no IocRoot module");
        return;
    }
    if (viewType == ViewType::MainView) {
        ioc::Context* main = root->context();
        if (main == nullptr) {
            engine::Debug::LogError("Error loading main context, IocRoot has not created it yet");
            return;
        }
        main->AddView(*this);
        return;
    }
    Zintar::GameRoot* gameRoot = root->GameRoot();
    if (gameRoot == nullptr || gameRoot->context() == nullptr) {
        engine::Debug::LogError("Error loading game context, Game Root (the bootstrap) is null");
        return;
    }
    gameRoot->context()->AddView(*this);
}

void GameView::FireRegisterOnce() {
    if (!IsRegisteredWithContext() || registerFired_) return;
    // Set before the call, so an OnRegister that throws at creation is not run again at start.
    registerFired_ = true;
    OnRegister();
}

void GameView::FrameworkCreate() {
    if (autoRegisterWithContext && !IsRegisteredWithContext()) BubbleToContext(false);
}

void GameView::FrameworkStart() {
    if (autoRegisterWithContext && !IsRegisteredWithContext()) BubbleToContext(true);
}

void GameView::FrameworkDestroy() { LeaveContext(); }

void GameView::BubbleToContext(bool finalTry) {
    // The search begins at the view's own object, and a holder whose context is still null, such
    // as a GameRoot before Init, is passed over in favour of one further up.
    for (engine::Transform* t = &transform(); t != nullptr; t = t->parent()) {
        for (IContextView* holder : t->sceneObject().GetComponents<IContextView>()) {
            if (ioc::Context* found = holder->context()) {
                found->AddView(*this);
                return;
            }
        }
    }
    // Failure at creation stays silent because start tries again; at start, a view with
    // requiresContext false simply remains outside, without an error.
    if (!finalTry || !requiresContext) return;
    if (ioc::Context* first = ioc::Context::FirstContext()) {
        first->AddView(*this);
        return;
    }
    engine::Debug::LogError("A view couldn't find a context to join: " + name());
}

}  // namespace Zintar

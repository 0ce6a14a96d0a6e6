/*
 * Owns the game context from Init until the component is destroyed, when the destroy signal goes
 * out while the context still exists.
 */
#include "kernel/ioc/GameRoot.h"

#include "foundation/debug/Debugger.h"
#include "kernel/ioc/GameContext.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

GameRoot::GameRoot() = default;
GameRoot::~GameRoot() = default;

void GameRoot::Init(engine::SceneObject& parent) {
    Debugger::Assert(context_ == nullptr, "GameRoot.Init - the game context exists already");
    // context_ is assigned only after the constructor returns, so context() still gives null while
    // the binding table runs; if the table throws, it stays null and Init can be called again.
    context_ = std::make_unique<GameContext>(*this);
    engine::DontDestroyOnLoad(&sceneObject());
    transform().SetParent(&parent.transform());
}

ioc::Context* GameRoot::context() const { return context_.get(); }

void GameRoot::OnDestroyed() {
    if (!context_) return;
    try {
        context_->SendOnDestroySignal();
    } catch (const std::exception& e) {
        // The context ends either way; a listener's fault must not keep it alive.
        engine::Debug::LogError(std::string("GameRoot - OnDestroySignal failed: ") + e.what());
    }
    context_.reset();
}

}  // namespace Zintar

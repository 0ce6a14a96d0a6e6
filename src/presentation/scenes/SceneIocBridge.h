#pragma once
// Turns its scene controller's SceneStarted into StartSceneSignal with the
// controller's scene name. A view placed on the object of a SceneController:
// it joins its context like every view, and when it starts it subscribes to
// that controller (a bridge without a controller logs an error).
#include <memory>

#include "kernel/ioc/FrameworkSignals.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/Component.h"

namespace Zintar {

class SceneIocBridge final : public engine::CopyableComponent<SceneIocBridge, GameView> {
public:
    std::shared_ptr<StartSceneSignal> startSceneSignal;

    SceneIocBridge() = default;
    SceneIocBridge(const SceneIocBridge& other) : engine::CopyableComponent<SceneIocBridge, GameView>(other) {}

    void Inject(ioc::Injector& in) override;

protected:
    void OnStart() override;
};

}  // namespace Zintar

/*
 * Forwards a scene controller's start event into the signal system: Inject obtains the signal,
 * OnStart subscribes, and the handler reads the scene name when the event fires.
 */
#include "presentation/scenes/SceneIocBridge.h"

#include "platform/engine/Debug.h"
#include "platform/ioc/Context.h"
#include "presentation/scenes/SceneController.h"

namespace Zintar {

void SceneIocBridge::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(startSceneSignal);
}

void SceneIocBridge::OnStart() {
    GameView::OnStart();
    auto* controller = GetComponent<SceneManager::SceneController>();
    if (!controller) {
        engine::Debug::LogError("SceneIocBridge on " + name() + " needs a SceneController on its object");
        return;
    }
    // The handler holds handles, not raw pointers, because it can be called after either object is
    // gone. The signal is also tested at that moment, so an event before injection is dropped.
    engine::Ref<SceneIocBridge> self(this);
    engine::Ref<SceneManager::SceneController> source(controller);
    controller->SubscribeSceneStarted([self, source] {
        SceneIocBridge* bridge = self.Get();
        SceneManager::SceneController* c = source.Get();
        if (bridge && c && bridge->startSceneSignal) bridge->startSceneSignal->Dispatch(c->SceneName());
    });
}

}  // namespace Zintar

#pragma once
// Turns the kernel's level-loaded, pause and quit events and the scene
// manager's first scene load into signals and crash-report breadcrumbs. A
// singleton of the main context, created (and subscribed, by Init) the first
// time it is injected; its subscriptions last for the process.
#include <memory>
#include <string>

#include "kernel/ioc/FrameworkSignals.h"
#include "platform/engine/Logger.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/ioc/InjectionBinder.h"
#include "contracts/presentation/ISceneManager.h"
#include "contracts/presentation/SceneSignals.h"
#include "contracts/vexa/ICrashTools.h"

namespace Zintar {

class SceneManagerEvents final : public std::enable_shared_from_this<SceneManagerEvents> {
public:
    static constexpr const char* Tag = "SceneManagerEvents";
    static constexpr const char* CrashToolsTemplatePath = "Debug/OnSceneUnloadCrashToolsImpl";

    std::shared_ptr<SceneLoadedSignal> sceneLoadedSignal;
    std::shared_ptr<FirstSceneLoadedSignal> firstSceneLoadedSignal;
    std::shared_ptr<GamePausedSignal> gamePausedSignal;
    std::shared_ptr<GameQuitSignal> gameQuitSignal;
    std::shared_ptr<ICrashTools> crashTools;
    std::shared_ptr<engine::ILogger> logger;

    void Inject(ioc::Injector& in);
    // Run by the injector: subscribes to the kernel's events and the scene manager.
    void PostConstruct() { Init(); }
    void Init();

    // The first-scene handler; unsubscribes itself after its one call.
    void OnFirstSceneLoaded(const std::string& sceneName);

private:
    void OnLevelLoaded(int level);

    engine::Ref<engine::SceneObject> crashToolsTemplate_;
    std::shared_ptr<SceneManager::ISceneManager> sceneManager_;
    HandlerId firstSceneHandler_{};
    bool firstSceneSeen_ = false;
};

}  // namespace Zintar

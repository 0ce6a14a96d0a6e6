#include "kernel/application/GameInitializer.h"

#include "devtools/core/Debugger.h"
#include "foundation/logging/CoreLogger.h"
#include "kernel/application/GameApplication.h"
#include "kernel/application/SplashScreen.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

namespace Zintar {

namespace {
const char* TrueFalse(bool value) { return value ? "True" : "False"; }
}  // namespace

// --- ServiceInitializer ---

GameInitializer::ServiceInitializer& GameInitializer::ServiceInitializer::Run(
    const std::vector<IApplicationPreInit*>& preInits, std::function<void(bool)> handler) {
    Done.Subscribe(std::move(handler));
    _numServices += static_cast<int>(preInits.size());
    auto self = shared_from_this();
    for (IApplicationPreInit* preInit : preInits) {
        preInit->SubscribeDone([self](bool result) { self->OnServiceDone(result); });
        preInit->Init();
    }
    if (_numServices == 0 && !_reported) {
        _reported = true;
        Done.Invoke(_currentResult);
    }
    return *this;
}

void GameInitializer::ServiceInitializer::OnServiceDone(bool result) {
    if (!result) _currentResult = false;
    ++_servicesDone;
    if (_servicesDone == _numServices && !_reported) {
        _reported = true;
        Done.Invoke(_currentResult);
    }
}

// --- GameInitializer ---

void GameInitializer::OnCreate() {
    engine::Debug::Log("GameInitializer.OnCreate");
    _nextScene = openingScene;
    SplashScreen* splash = GetComponentInChildren<SplashScreen>(false);
    _splash = splash;
    GameApplication* kernel = GameApplication::CreateOrGet();
    _kernel = kernel;
    const bool initializedBefore = GameApplication::Instance() != nullptr;
    _serviceInitializer = std::make_shared<ServiceInitializer>();

    std::function<void(bool)> resultHandler;
    engine::Ref<GameInitializer> self(this);
    if (!splash) {
        engine::Ref<GameApplication> kernelRef(kernel);
        const std::string scene = _nextScene;
        GameApplication::SubscribeInitDone([kernelRef, scene] {
            engine::Debug::Log("+++ GameInitializer SwitchScene nextScene: " + scene);
            SwitchToNextScene(kernelRef.Get(), scene);
        });
        resultHandler = [self](bool success) {
            if (self) self->OnInitializersDoneNoSplash(success);
        };
    } else {
        engine::Debug::Log("+++ GameInitializer serviceInitializer.Run ");
        resultHandler = [self](bool success) {
            if (self) self->OnInitializersDoneSplash(success);
        };
    }
    _serviceInitializer->Run(GetComponentsInChildren<IApplicationPreInit>(false), std::move(resultHandler));

    Debugger::Assert(!initializedBefore, "GameApplication initialization called twice!");
}

void GameInitializer::OnInitializersDoneNoSplash(bool success) {
    if (!success) {
        CoreLogger::LogError("Init", "failed to start the application");
        engine::Engine::Instance().Quit();
        return;
    }
    if (GameApplication* kernel = _kernel.Get()) StartCoroutine(kernel->Init(false));
}

void GameInitializer::OnInitializersDoneSplash(bool success) {
    engine::Debug::Log(std::string("+++ GameInitializer serviceInitializer.Run result: ") + TrueFalse(success));
    if (!success) {
        CoreLogger::LogError("Init", "failed to start the application");
        engine::Debug::Log("+++ GameInitializer serviceInitializer.Run Application.Quit result: False");
        engine::Engine::Instance().Quit();
        return;
    }
    SplashScreen* splash = _splash.Get();
    if (!splash) return;
    engine::Ref<GameApplication> kernel = _kernel;
    splash->Enqueue(EnumeratorFactory([kernel] { return kernel ? kernel->Init(false) : engine::Routine(); }),
                    "Build Game Application");
    const std::string scene = _nextScene;
    splash->SubscribeDone([kernel, scene] {
        GameApplication* k = kernel.Get();
        CoreLogger::LogDebug(std::string("GameApplication.Instance == ") + (k ? k->name() + " (GameApplication)" : "null"));
        auto sceneManager = k ? k->SceneManager() : nullptr;
        CoreLogger::LogDebug(std::string("GameApplication.Instance.SceneManager ==") +
                             (sceneManager ? engine::TypeRegistry::Instance().SimpleNameOf(typeid(*sceneManager)) : "null"));
        engine::Debug::Log("+++ 2 GameInitializer SwitchScene nextScene: " + scene);
        SwitchToNextScene(k, scene);
    });
}

void GameInitializer::SwitchToNextScene(GameApplication* kernel, const std::string& sceneName) {
    auto sceneManager = kernel ? kernel->SceneManager() : nullptr;
    if (!sceneManager) {
        CoreLogger::LogError("Init", "no scene manager to switch to scene " + sceneName);
        return;
    }
    sceneManager->SwitchScene(sceneName);
}

}  // namespace Zintar

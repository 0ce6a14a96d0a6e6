/*
 * Takes the game from its first scene to the opening one. Creation obtains the kernel, picks one
 * of two result handlers by whether a splash screen is present, and hands it to a
 * ServiceInitializer that gathers the pre-initialisers' results. A failed result logs an error and
 * quits; a successful one leads to the kernel's non-blocking Init, run here or on the splash
 * screen's queue. Both paths meet in SwitchToNextScene, which needs the scene manager that this
 * start-up resolves.
 */
#include "kernel/application/GameInitializer.h"

#include "foundation/debug/Debugger.h"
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
    // Subscribed before anything starts, since the outcome can be raised inside this very call.
    Done.Subscribe(std::move(handler));
    numServices_ += static_cast<int>(preInits.size());
    auto self = shared_from_this();
    for (IApplicationPreInit* preInit : preInits) {
        // Subscribing comes before Init so that a result reported during Init is still counted.
        preInit->SubscribeDone([self](bool result) { self->OnServiceDone(result); });
        preInit->Init();
    }
    // With an empty list OnServiceDone is never called, so the outcome has to be raised here.
    if (numServices_ == 0 && !reported_) {
        reported_ = true;
        Done.Invoke(currentResult_);
    }
    return *this;
}

// A failure is remembered but does not cut the run short: results true, false, true from three
// pre-initialisers raise a single false, at the third.
void GameInitializer::ServiceInitializer::OnServiceDone(bool result) {
    if (!result) currentResult_ = false;
    ++servicesDone_;
    if (servicesDone_ == numServices_ && !reported_) {
        reported_ = true;
        Done.Invoke(currentResult_);
    }
}

// --- GameInitializer ---

void GameInitializer::OnCreate() {
    engine::Debug::Log("GameInitializer.OnCreate");
    nextScene_ = openingScene;
    SplashScreen* splash = GetComponentInChildren<SplashScreen>(false);
    splash_ = splash;
    GameApplication* kernel = GameApplication::CreateOrGet();
    kernel_ = kernel;
    // Read after CreateOrGet, so a kernel it found counts while one it has just made does not, and
    // before Run, which may begin Init within the call and so set the instance.
    const bool initializedBefore = GameApplication::Instance() != nullptr;
    serviceInitializer_ = std::make_shared<ServiceInitializer>();

    std::function<void(bool)> resultHandler;
    engine::Ref<GameInitializer> self(this);
    if (!splash) {
        engine::Ref<GameApplication> kernelRef(kernel);
        const std::string scene = nextScene_;
        // Subscribed before Run, which can lead straight into the start-up. The handler holds the
        // kernel reference and a copy of the scene name, so it does not depend on this component
        // still existing.
        GameApplication::SubscribeInitDone([kernelRef, scene] {
            engine::Debug::Log([&] { return "+++ GameInitializer SwitchScene nextScene: " + scene; });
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
    serviceInitializer_->Run(GetComponentsInChildren<IApplicationPreInit>(false), std::move(resultHandler));

    Debugger::Assert(!initializedBefore, "GameApplication initialization called twice!");
}

void GameInitializer::OnInitializersDoneNoSplash(bool success) {
    if (!success) {
        CoreLogger::LogError("Init", "failed to start the application");
        engine::Engine::Instance().Quit();
        return;
    }
    // Must be the non-blocking form: the scene switch waits for InitDone, which blocking mode does
    // not raise.
    if (GameApplication* kernel = kernel_.Get()) StartCoroutine(kernel->Init(false));
}

void GameInitializer::OnInitializersDoneSplash(bool success) {
    engine::Debug::Log([&] {
        return std::string("+++ GameInitializer serviceInitializer.Run result: ") + TrueFalse(success);
    });
    if (!success) {
        CoreLogger::LogError("Init", "failed to start the application");
        engine::Debug::Log("+++ GameInitializer serviceInitializer.Run Application.Quit result: False");
        engine::Engine::Instance().Quit();
        return;
    }
    SplashScreen* splash = splash_.Get();
    if (!splash) return;
    engine::Ref<GameApplication> kernel = kernel_;
    // The routine is made only when the factory is called; a kernel gone by then gives an empty
    // routine.
    splash->Enqueue(EnumeratorFactory([kernel] { return kernel ? kernel->Init(false) : engine::Routine(); }),
                    "Build Game Application");
    const std::string scene = nextScene_;
    splash->SubscribeDone([kernel, scene] {
        GameApplication* k = kernel.Get();
        CoreLogger::LogDebug([&] {
            return std::string("GameApplication.Instance == ") +
                   (k ? k->name() + " (GameApplication)" : "null");
        });
        // Fetched only now because the scene manager is not resolved until the start-up has run.
        auto sceneManager = k ? k->SceneManager() : nullptr;
        CoreLogger::LogDebug([&] {
            return std::string("GameApplication.Instance.SceneManager ==") +
                   (sceneManager ? engine::TypeRegistry::Instance().SimpleNameOf(typeid(*sceneManager))
                                 : "null");
        });
        engine::Debug::Log([&] { return "+++ 2 GameInitializer SwitchScene nextScene: " + scene; });
        SwitchToNextScene(k, scene);
    });
}

// A missing kernel and an unresolved scene manager are treated alike: an error is logged and the
// current scene stays.
void GameInitializer::SwitchToNextScene(GameApplication* kernel, const std::string& sceneName) {
    auto sceneManager = kernel ? kernel->SceneManager() : nullptr;
    if (!sceneManager) {
        CoreLogger::LogError("Init", [&] { return "no scene manager to switch to scene " + sceneName; });
        return;
    }
    sceneManager->SwitchScene(sceneName);
}

}  // namespace Zintar

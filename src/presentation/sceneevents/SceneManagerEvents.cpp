/*
 * Passes kernel and scene-manager events on as signals and leaves breadcrumbs for loaded scenes.
 * Init subscribes everything through weak pointers; after that OnLevelLoaded runs for each level,
 * and OnFirstSceneLoaded acts once. The handlers use the injected members unchecked, so Inject
 * must have filled them before Init.
 */
#include "presentation/sceneevents/SceneManagerEvents.h"

#include "kernel/ioc/KernelAccess.h"
#include "presentation/sceneevents/OnSceneUnloadCrashTools.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/SceneManager.h"

namespace Zintar {

void SceneManagerEvents::Inject(ioc::Injector& in) {
    in.Into(sceneLoadedSignal);
    in.Into(firstSceneLoadedSignal);
    in.Into(gamePausedSignal);
    in.Into(gameQuitSignal);
    in.Into(crashTools);
    in.Into(logger);
}

void SceneManagerEvents::Init() {
    logger->Log(Tag, "Init");
    // The template is read here, before the start-up registers the level types.
    OnSceneUnloadCrashTools::RegisterComponentType();
    crashToolsTemplate_ = engine::ResourceFiles::LoadTemplate(CrashToolsTemplatePath);

    // Held weakly: the singleton may end before the kernel's events do.
    std::weak_ptr<SceneManagerEvents> weak = weak_from_this();
    KernelAccess::OnLevelLoaded([weak](int level) {
        if (auto self = weak.lock()) self->OnLevelLoaded(level);
    });
    sceneManager_ = KernelAccess::ResolveSceneManager();
    // With no scene manager the first-scene signal is not sent; the other events still work.
    if (sceneManager_) {
        firstSceneHandler_ = sceneManager_->SubscribeSceneLoaded([weak](const std::string& sceneName) {
            if (auto self = weak.lock()) self->OnFirstSceneLoaded(sceneName);
        });
    }
    KernelAccess::OnPaused([weak] {
        if (auto self = weak.lock()) self->gamePausedSignal->Dispatch();
    });
    KernelAccess::OnQuit([weak] {
        if (auto self = weak.lock()) self->gameQuitSignal->Dispatch();
    });
}

void SceneManagerEvents::OnLevelLoaded(int level) {
    const std::string levelName = engine::SceneManager::GetSceneNameByBuildIndex(level);
    // The breadcrumb comes before the signal, so a crash in a listener is already marked with the
    // scene's name.
    crashTools->AddBreadCrumb("On scene loaded: " + levelName);
    sceneLoadedSignal->Dispatch(levelName);
    if (engine::SceneObject* crashToolsTemplate = crashToolsTemplate_.Get()) engine::Instantiate(*crashToolsTemplate);
}

void SceneManagerEvents::OnFirstSceneLoaded(const std::string& sceneName) {
    if (firstSceneSeen_) return;
    // Set before the dispatch, so a nested or repeated call returns at once even if the handler is
    // still being run.
    firstSceneSeen_ = true;
    // Unsubscribed first, so a load started by a listener does not come back here.
    if (sceneManager_) sceneManager_->UnsubscribeSceneLoaded(firstSceneHandler_);
    crashTools->AddBreadCrumb("On FIRST scene loaded: " + sceneName);
    firstSceneLoadedSignal->Dispatch(sceneName);
}

}  // namespace Zintar

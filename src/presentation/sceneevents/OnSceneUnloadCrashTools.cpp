/*
 * Remembers the name of the scene active at creation and adds it as a breadcrumb on destruction.
 * Nothing is reported if that scene was invalid or unnamed, or if crashTools was not injected.
 * Each override also runs GameView's own step.
 */
#include "presentation/sceneevents/OnSceneUnloadCrashTools.h"

#include "platform/engine/ResourceFiles.h"
#include "platform/engine/SceneManager.h"

namespace Zintar {

void OnSceneUnloadCrashTools::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(crashTools);
}

void OnSceneUnloadCrashTools::RegisterComponentType() {
    engine::ComponentTypes::Register("OnSceneUnloadCrashTools", [](const engine::ComponentSettings&) {
        return std::make_shared<OnSceneUnloadCrashTools>();
    });
}

void OnSceneUnloadCrashTools::OnCreate() {
    const engine::Scene level = engine::SceneManager::GetActiveScene();
    if (level.IsValid()) levelName_ = level.name();
    GameView::OnCreate();
}

void OnSceneUnloadCrashTools::OnDestroyed() {
    // The dormant template is never in a level: only its copies report.
    if (crashTools && !levelName_.empty()) crashTools->AddBreadCrumb("On scene closing: " + levelName_);
    GameView::OnDestroyed();
}

}  // namespace Zintar

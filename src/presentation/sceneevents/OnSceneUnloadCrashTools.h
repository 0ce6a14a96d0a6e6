#pragma once
// Marks a scene's end in crash reports: the scene-manager events put a copy of
// "Debug/OnSceneUnloadCrashToolsImpl" into every loaded level; when that copy
// is destroyed with its level it adds the breadcrumb "On scene closing: " and
// the level's name. The name is taken when the copy is created, since by the
// time the level is torn down the next one may already be the active scene.
#include <memory>
#include <string>

#include "contracts/vexa/ICrashTools.h"
#include "kernel/ioc/GameView.h"

namespace Zintar {

class OnSceneUnloadCrashTools : public engine::CopyableComponent<OnSceneUnloadCrashTools, GameView> {
public:
    OnSceneUnloadCrashTools() = default;
    // A copy belongs to no level yet and has nothing injected.
    OnSceneUnloadCrashTools(const OnSceneUnloadCrashTools& other) : CopyableComponent(other) {}

    std::shared_ptr<ICrashTools> crashTools;

    void Inject(ioc::Injector& in) override;

    // Makes "OnSceneUnloadCrashTools" available to templates; calling it again is harmless.
    static void RegisterComponentType();

    const std::string& levelName() const { return levelName_; }

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    std::string levelName_;
};

}  // namespace Zintar

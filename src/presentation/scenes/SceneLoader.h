#pragma once
// The loader of a loading scene. When it starts it hides its objects, runs
// the load actions under it (ISceneLoadAction on its object and active
// descendants) one after another on the kernel, waits at least minimumTime
// real seconds and then asks the kernel's scene manager for the loader of
// realScene (GetAdditiveLoader), started with loadTimeout. Progress runs
// from 0 to 1 all the while: each action and the final load count one unit.
// When the load ends, Done or not, progress is 1 and the hidden objects are
// shown again ("failed to load scene {0}!" when it did not end Done).
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "contracts/presentation/ISceneManager.h"
#include "presentation/scenes/ObjectHider.h"
#include "presentation/scenes/SceneTransition.h"

namespace Zintar::SceneManager {

class SceneLoader final : public engine::CopyableComponent<SceneLoader, ObjectHider> {
public:
    // --- settings of the loading scene ---
    std::string realScene;
    // Handed to the loader for removal after the load (when `cleanup`).
    SceneObjectList removals;
    // Descriptive.
    std::string forceInitScene = "Init";
    float minimumTime = 0;
    engine::Ref<SceneTransition> sceneTransition;
    float loadTimeout = 10;
    bool cleanup = true;

    SceneLoader() = default;
    // A copy carries the settings; its progress starts at 0.
    SceneLoader(const SceneLoader& other);

    float Progress() const { return progress_; }
    // The loading routine (started on this loader when it starts).
    engine::Routine Load();
    // Whether the load has ended (either way).
    bool Finished() const { return finished_; }

protected:
    void OnStart() override;

private:
    static engine::Routine LoadRoutine(std::shared_ptr<SceneLoader> self);

    float progress_ = 0;
    bool finished_ = false;
};

}  // namespace Zintar::SceneManager

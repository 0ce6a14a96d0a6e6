#pragma once
// Covers the map and corridor with an overlay while the model sync runs, and
// reloads the scene once it has finished so it shows the synced progress.
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/ioc/InjectionBinder.h"
#include "presentation/savegame/IModelSyncStatus.h"
#include "presentation/savegame/IProgressReloadTargets.h"
#include "contracts/server/SyncSignals.h"

namespace Zintar {

class SaveGameChecker {
public:
    static constexpr const char* OverlayResource = "UpdatingGameProgress";

    std::shared_ptr<ModelSyncStartSignal> startModelSyncSignal;
    std::shared_ptr<ModelSyncCompletedSignal> completeModalSyncSignal;
    std::shared_ptr<IModelSyncStatus> modelSyncService;
    std::shared_ptr<IProgressReloadTargets> reloadTargets;

    SaveGameChecker() = default;
    SaveGameChecker(const SaveGameChecker&) = delete;
    SaveGameChecker& operator=(const SaveGameChecker&) = delete;
    ~SaveGameChecker();

    void Inject(ioc::Injector& in);
    void PostConstruct() { Init(); }

    // Once, after the members are set: listens to the sync's start and completion.
    void Init();

    void OnSyncStart();
    void OnSyncComplete();

    // The overlay while it is shown; none otherwise.
    engine::SceneObject* DialogObject() const { return dialogObject.Get(); }

private:
    static std::string ActiveSceneName();
    static std::string MuteFlagsText();

    engine::Ref<engine::SceneObject> dialogObject;
    ioc::ListenerId startListener_;
    ioc::ListenerId completeListener_;
};

}  // namespace Zintar

#pragma once
// The kernel's objects that the main context's table binds as values. Each
// is read once, when the main context is built; a missing one is logged and
// its key left unbound, so a request for it fails naming the key.
#include <memory>

#include "data/db/IGameDB.h"
#include "foundation/scene/ObjectPool.h"
#include "kernel/application/IGameApplication.h"
#include "core/tasks/IRoutineFactory.h"
#include "core/tasks/ITaskFactory.h"
#include "contracts/presentation/IAssetManager.h"
#include "contracts/presentation/IGeneralDialogService.h"
#include "contracts/presentation/IModalityManager.h"
#include "contracts/presentation/ISceneManager.h"

namespace Zintar {

struct KernelValues {
    // The kernel itself.
    std::shared_ptr<IRoutineFactory> routineFactory;
    // The kernel's task factory.
    std::shared_ptr<ITaskFactory> taskFactory;
    std::shared_ptr<IModalityManager> modalityManager;
    std::shared_ptr<SceneManager::ISceneManager> sceneManager;
    std::shared_ptr<AssetManagement::IAssetManager> assetManager;
    std::shared_ptr<IGeneralDialogService> generalDialog;
    // The database of the kernel's database-initializer module.
    std::shared_ptr<IGameDB> gameDB;
    // The pool component on the kernel's scene object.
    std::shared_ptr<ObjectPool> objectPool;
    // The scene object of the IoC root whose main context the table builds.
    engine::Ref<engine::SceneObject> contextObject;

    // The values of the running kernel; none without one.
    static KernelValues FromKernel(IGameApplication* kernel);
};

}  // namespace Zintar

/*
 * Collects the kernel's services into one bundle for the main context's rows, leaving empty
 * whatever the kernel can't supply. The context object isn't filled here, so the caller has to set
 * it.
 */
#include "root/rows/KernelValues.h"

#include "kernel/modules/GameDbInitializer.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace Zintar {

KernelValues KernelValues::FromKernel(IGameApplication* kernel) {
    KernelValues values;
    if (kernel == nullptr) return values;
    // Shared with the kernel's component, so a holder never outlives its memory.
    std::shared_ptr<engine::Component> owner =
        engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(kernel)).Lock();
    if (!owner) return values;
    // Both factories are returned by reference, so these pointers share the owner's count while
    // pointing at the factory; no separate delete happens.
    values.routineFactory = std::shared_ptr<IRoutineFactory>(owner, &kernel->RoutineFactory());
    values.taskFactory = std::shared_ptr<ITaskFactory>(owner, &kernel->TaskFactory());
    values.modalityManager = kernel->ModalityManager();
    values.sceneManager = kernel->SceneManager();
    values.assetManager = kernel->AssetManager();
    values.generalDialog = kernel->GeneralDialog();
    // The module may be absent, which leaves the database empty.
    if (auto initializer = kernel->ModuleContainer().Get<GameDbInitializer>())
        values.gameDB = initializer->GameDB();
    if (auto* pool = kernel->Transform().sceneObject().GetComponent<ObjectPool>()) {
        // Locking the reference yields shared ownership instead of wrapping the raw pointer in a
        // second owner.
        values.objectPool = engine::Ref<ObjectPool>(pool).Lock();
    }
    return values;
}

}  // namespace Zintar

/*
 * Fans a batch out into one task per name; the callbacks share a result dictionary, a countdown
 * and the handler, which outlive this call.
 */
#include "contracts/presentation/IAssetManager.h"

namespace Zintar::AssetManagement {

void IAssetManager::LoadResourcesThrough(IAssetManager& manager, const std::vector<std::string>& names,
                                         ResourcesHandler handler) {
    auto result = std::make_shared<ResourceDictionary>(ResourceRef());
    if (names.empty()) {
        if (handler) handler(*result);
        return;
    }
    // Set to the full count before any task starts, so one ending inside Start cannot finish the
    // batch early: three names go 3, 2, 1, 0. Duplicates count separately.
    auto pending = std::make_shared<int>(static_cast<int>(names.size()));
    auto shared = std::make_shared<ResourcesHandler>(std::move(handler));
    for (const auto& name : names) {
        auto task = manager.LoadResource<engine::SceneObject>(name);
        // Weak, so the callback does not keep its own task alive.
        std::weak_ptr<ResourceTask> weakTask = task;
        task->Start(
            [weakTask, name, result, pending, shared](TaskEnding ending) {
                if (ending == TaskEnding::Done) {
                    if (auto done = weakTask.lock()) result->Set(name, done->Result());
                }
                *pending -= 1;
                if (*pending == 0 && *shared) (*shared)(*result);
            },
            0);
    }
}

}  // namespace Zintar::AssetManagement

#pragma once
// The asset manager as the kernel hands it out: a service and a resource
// library that also loads resources as tasks, in batches, and brings asset
// bundles into memory ahead of use.
//
// Resources are templates (see IResourceLibrary). A task's result is a
// reference that reads as none once its object is gone.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/collections/DefaultingDictionary.h"
#include "foundation/scene/IResourceLibrary.h"
#include "core/services/IService.h"
#include "core/tasks/IEnumerableAction.h"
#include "core/tasks/ITask.h"
#include "platform/engine/Object.h"
#include "contracts/presentation/ResourceTask.h"

namespace Zintar::AssetManagement {

// Loaded resources by name; a missing name reads as none.
using ResourceDictionary = DefaultingDictionary<std::string, ResourceRef>;
using ResourcesHandler = std::function<void(const ResourceDictionary& resources)>;

class IAssetManager : public virtual IService, public IResourceLibrary {
public:
    // A task, not started, whose result is the resource of that name as T (or
    // none); it ends Done. T is engine::SceneObject or a component type.
    template <class T>
    std::shared_ptr<ITaskOf<engine::Ref<T>>> LoadResource(const std::string& name) {
        auto task = LoadResourceOf(name, &IResourceLibrary::Serves<T>);
        if constexpr (std::is_same_v<T, engine::SceneObject>) {
            return task;
        } else {
            return std::make_shared<TypedResourceTask<T>>(std::move(task));
        }
    }

    // Loads every name (as scene objects) and calls the handler exactly once
    // with what was loaded; a name whose task did not end Done is absent.
    virtual void LoadResources(const std::vector<std::string>& names, ResourcesHandler handler) = 0;
    // A routine factory whose routine brings the named bundles into memory.
    virtual EnumeratorFactory GetBundleCacher(const std::vector<std::string>& bundleNames) = 0;
    // A routine factory whose routine brings the bundles holding the named resources into memory.
    virtual EnumeratorFactory GetResourceCacher(const std::vector<std::string>& resourceNames) = 0;

protected:
    // The task behind LoadResource: its result is the template when it serves.
    virtual std::shared_ptr<ResourceTask> LoadResourceOf(const std::string& name, ResourceTypeTest serves) = 0;

    // The batch load both providers share: one started task per name, the
    // handler called when the count of pending names reaches exactly zero
    // (with no names: at once). A later report of a name stores its result
    // again and calls nothing more.
    static void LoadResourcesThrough(IAssetManager& manager, const std::vector<std::string>& names,
                                     ResourcesHandler handler);
};

}  // namespace Zintar::AssetManagement

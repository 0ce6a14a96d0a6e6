#pragma once
// A scene entry that loads a list of resources through the kernel's asset
// manager when its scene starts, holds the scene back (not Done) until they
// are loaded, and then serves them by name to the scene's resource lookup.
#include <memory>
#include <string>
#include <vector>

#include "foundation/scene/IResourceLibrary.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "contracts/presentation/IAssetManager.h"
#include "presentation/scenes/SceneEntry.h"

namespace Zintar::SceneManager {

class AssetPreloader final : public engine::CopyableComponent<AssetPreloader, SceneEntry>, public IResourceLibrary {
public:
    // --- settings ---
    std::vector<std::string> resourceNames;

    AssetPreloader() = default;
    // A copy has the names and nothing loaded.
    AssetPreloader(const AssetPreloader& other);

    // Registers the component type "AssetPreloader" for scene and template
    // descriptions, with the setting "resourceNames" (a list of paths).
    static void RegisterComponentType();

    // The preloaded resources by path; empty until the load has ended.
    const AssetManagement::ResourceDictionary& Resources() const { return resources_; }

protected:
    void OnStart() override;
    // The preloaded object of that name; isCascading is not used.
    engine::SceneObject* FindResource(const std::string& name) override;

private:
    struct Received {
        bool received = false;
        AssetManagement::ResourceDictionary resources{AssetManagement::ResourceRef()};
    };
    static engine::Routine Load(engine::Ref<AssetPreloader> self);

    AssetManagement::ResourceDictionary resources_{AssetManagement::ResourceRef()};
};

}  // namespace Zintar::SceneManager

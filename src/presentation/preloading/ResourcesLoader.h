#pragma once
// A load action of the loading scene: brings lists of bundles, and the
// bundles of lists of resources, into memory through the kernel's asset
// manager before the next scene is loaded.
#include <string>
#include <vector>

#include "foundation/scene/StringListAsset.h"
#include "platform/engine/Component.h"
#include "presentation/scenes/ISceneLoadAction.h"

namespace Zintar::SceneManager {

class ResourcesLoader final : public engine::CopyableComponent<ResourcesLoader>, public ISceneLoadAction {
public:
    // --- settings ---
    std::vector<StringListAsset> resourceLists;
    std::vector<StringListAsset> bundleLists;

    ResourcesLoader() = default;
    ResourcesLoader(const ResourcesLoader& other);

    // Registers the component type "ResourcesLoader" for scene and template
    // descriptions, with the settings "resourceLists" and "bundleLists"
    // (lists of {"strings": [...]}).
    static void RegisterComponentType();

    // A new routine factory for Load on each read.
    EnumeratorFactory Action() const override;
    // 0 until a Load has built its routine, then 1.
    float Progress() const override { return progress_; }
    // The name of the component's scene object.
    std::string Name() const override;

    // Builds the routine: the bundle cacher of the joined bundle lists, then
    // the resource cacher of the joined resource lists.
    engine::Routine Load();

private:
    float progress_ = 0;
};

}  // namespace Zintar::SceneManager

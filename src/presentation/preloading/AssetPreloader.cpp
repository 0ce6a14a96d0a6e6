/*
 * Loads the listed resources in a coroutine begun at OnStart and sets done_ when the answer has
 * come. The asset manager's callback writes into a shared Received record, which the coroutine
 * polls once per frame and then copies into the component, where FindResource reads it. With no
 * asset manager the entry still becomes done, with nothing loaded.
 */
#include "presentation/preloading/AssetPreloader.h"

#include "foundation/logging/CoreLogger.h"
#include "kernel/application/GameApplication.h"
#include "platform/engine/ResourceFiles.h"

namespace Zintar::SceneManager {

AssetPreloader::AssetPreloader(const AssetPreloader& other)
    : engine::CopyableComponent<AssetPreloader, SceneEntry>(other), IResourceLibrary(other),
      resourceNames(other.resourceNames) {}

void AssetPreloader::RegisterComponentType() {
    engine::ComponentTypes::Register("AssetPreloader", [](const engine::ComponentSettings& settings) {
        auto preloader = std::make_shared<AssetPreloader>();
        settings.Read("resourceNames", preloader->resourceNames);
        return preloader;
    });
}

void AssetPreloader::OnStart() { StartCoroutine(Load(engine::Ref<AssetPreloader>(this))); }

// Static and given a Ref instead of using this, so the routine can notice that the component was
// destroyed while it waited.
engine::Routine AssetPreloader::Load(engine::Ref<AssetPreloader> self) {
    // Shared with the callback, so an answer that arrives after the component or this routine is
    // gone still has a valid place to write.
    auto received = std::make_shared<Received>();
    IGameApplication* kernel = GameApplication::Instance();
    std::shared_ptr<AssetManagement::IAssetManager> manager = kernel ? kernel->AssetManager() : nullptr;
    if (manager) {
        manager->LoadResources(self->resourceNames, [received](const AssetManagement::ResourceDictionary& resources) {
            received->resources = resources;
            received->received = true;
        });
    } else {
        // Nothing can load; the scene must not wait for ever.
        CoreLogger::LogError(LoggerModules::AssetManager(), [&] {
            return "AssetPreloader on " + self->sceneObject().name() +
                   ": there is no asset manager; nothing is preloaded";
        });
        received->received = true;
    }
    while (!received->received) co_yield nullptr;
    if (!self) co_return;
    self->resources_ = received->resources;
    self->done_ = true;
}

engine::SceneObject* AssetPreloader::FindResource(const std::string& name) { return resources_.Get(name).Get(); }

}  // namespace Zintar::SceneManager

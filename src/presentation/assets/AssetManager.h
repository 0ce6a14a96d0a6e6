#pragma once
// The bundle-backed asset manager: answers the asset-manager operations from
// asset bundles named by an asset catalogue, and falls back to the engine's
// packed resources whenever a bundle or an asset is missing. A scene
// component; placed under the kernel object it is a provider of IAssetManager,
// whose initializer fetches the catalogue.
//
// Addresses come from the framework configuration document "assetBundles",
// read when the initializer starts; each key is optional and overrides the
// component's setting:
//   { "scheme": "https",                  (or "http", used for loopback hosts only)
//     "assetServer":  { "ip": "127.0.0.1", "port": 8000 },  (the catalogue)
//     "bundleServer": { "ip": "127.0.0.1", "port": 8080 } } (the bundles)
// The catalogue is fetched from <scheme>://<assetServer>/api/assetcatalogs;
// plain http is used only when the server is loopback (net::SchemeFor).
//
// The catalogue (the asset server's JSON reply) is an array whose first
// element holds "assetbundle_set": [{"path": <bundle name>, "asset_set":
// [{"path": <asset path callers use>, "name": <asset name in the bundle>}]}].
// A later entry for the same asset path wins.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/tree/DataTree.h"
#include "foundation/logging/ServerAddress.h"
#include "core/tasks/RoutineTask.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/bundles/ResourceRequest.h"
#include "presentation/assets/BundleManager.h"
#include "contracts/presentation/IAssetManager.h"

namespace Zintar::AssetManagement {

class AssetManager final : public engine::CopyableComponent<AssetManager, BundleManager>, public IAssetManager {
public:
    // Asset path -> {"name": asset name within its bundle, "bundle": bundle name}.
    class AssetCatalog {
    public:
        // An empty catalogue.
        AssetCatalog();
        // The catalogue of a received document (an array; its first element is read).
        explicit AssetCatalog(Data::DataElementPtr data);

        // "" when the path has no entry.
        std::string GetBundleName(const std::string& path) const;
        std::string GetAssetName(const std::string& path) const;
        int Count() const { return index_->Count(); }

        Data::DataElementPtr data_;
        std::shared_ptr<Data::DataObject> index_;
    };

    // Loads one asset from its bundle, or locally when the bundle or the
    // asset is missing. Runs on the asset manager; ends Done in every case.
    class LoadFromBundleTask final : public RoutineTaskOf<ResourceRef> {
    public:
        static std::shared_ptr<LoadFromBundleTask> Create(engine::Ref<AssetManager> manager, std::string path,
                                                          ResourceTypeTest serves);
        // Use Create.
        LoadFromBundleTask() = default;
        // The progress of the asset request from the bundle; 0 while there is none.
        float Progress() const override;

        std::shared_ptr<engine::AssetBundleRequest> bundleRequest_;
        std::shared_ptr<engine::ResourceRequest> request_;
        std::shared_ptr<engine::AssetBundle> bundle_;

    private:
        static engine::Routine Run(std::weak_ptr<LoadFromBundleTask> task, engine::Ref<AssetManager> manager,
                                   std::string path, ResourceTypeTest serves);
        void SetResult(engine::SceneObject* resource);
    };

    // The framework configuration document the addresses come from.
    static constexpr const char* ConfigurationId = "assetBundles";
    // Seconds the catalogue request may take.
    static constexpr double CatalogTimeout = 30;

    // --- settings ---
    ServerAddress assetServerAddress{"127.0.0.1", 8000};

    AssetManager() = default;
    // A copy has the settings, no catalogue and no bundles.
    AssetManager(const AssetManager& other);

    // Registers the component type "AssetManager" for template descriptions,
    // with the settings "memoryCachedBundles", "maintainBundleCache", "scheme",
    // "assetServerAddress" and "bundleServerAddress" ({"ip", "port"}).
    static void RegisterComponentType();

    // A task of the resolver's factory over Init, which fetches the catalogue;
    // it ends Done whatever the reply.
    std::shared_ptr<ITask> GetInitializer(IServiceResolver& resolver) override;
    bool CatalogReady() const { return catalog_ != nullptr; }
    std::shared_ptr<const AssetCatalog> Catalog() const { return catalog_; }
    int LoggerModule() const { return loggerModule_; }

    std::string GetBundleName(const std::string& path) const;
    std::string GetAssetName(const std::string& path) const;

    void LoadResources(const std::vector<std::string>& names, ResourcesHandler handler) override;
    // Runs DownloadAndCache (version 0) for every non-empty name, one after the other.
    EnumeratorFactory GetBundleCacher(const std::vector<std::string>& bundleNames) override;
    // The bundle cacher of the bundles the catalogue names for the paths (each
    // once, in order); paths it does not know add nothing.
    EnumeratorFactory GetResourceCacher(const std::vector<std::string>& resourceNames) override;

    // Applies a configuration document (see the header comment); unknown
    // schemes and malformed addresses are logged and leave the setting as it was.
    void ApplyConfiguration(const nlohmann::json& configuration);

protected:
    void OnStart() override;
    engine::SceneObject* FindResource(const std::string& name) override;
    // Synchronous: from the held bundle (version 0) that the catalogue names,
    // else the packed resource at the path; isCascading is not used.
    engine::SceneObject* FindResourceOf(const std::string& name, bool isCascading, ResourceTypeTest serves) override;
    // A new, unstarted LoadFromBundleTask for the path.
    std::shared_ptr<ResourceTask> LoadResourceOf(const std::string& name, ResourceTypeTest serves) override;

private:
    static engine::Routine Init(engine::Ref<AssetManager> self);
    static engine::Routine CacheBundles(engine::Ref<AssetManager> self, std::vector<std::string> names);

    int loggerModule_ = 0;
    std::shared_ptr<const AssetCatalog> catalog_;
};

}  // namespace Zintar::AssetManagement

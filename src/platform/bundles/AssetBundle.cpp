/*
 * Keeps a bundle's assets as named builders and turns one into a template when it is asked for.
 * FromDocument reads the builders, LoadAsset runs one under the shared inactive holder and
 * remembers the result, and Unload empties the tables, after which loads find nothing.
 */
#include "platform/bundles/AssetBundle.h"

#include "platform/engine/Debug.h"
#include "platform/engine/ResourceFiles.h"

namespace engine {

std::shared_ptr<AssetBundle> AssetBundle::FromDocument(const BundleDocument& document) {
    std::shared_ptr<AssetBundle> bundle(new AssetBundle());
    bundle->name_ = document.name;
    for (const auto& asset : document.assets) {
        auto definition = ResourceFiles::ReadTemplate(asset.name, asset.description);
        bundle->order_.push_back(asset.name);
        // Names must be distinct: a repeat would replace the entry here while order_ listed the
        // name twice. BundleDocument::Parse refuses repeats.
        bundle->entries_.insert_or_assign(asset.name, Entry{std::move(definition.name), std::move(definition.build), {}});
    }
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromText(std::string_view text) {
    return FromDocument(BundleDocument::Parse(text));
}

AssetBundle::~AssetBundle() = default;

bool AssetBundle::Contains(std::string_view assetName) const { return entries_.find(assetName) != entries_.end(); }

std::vector<std::string> AssetBundle::GetAllAssetNames() const { return order_; }

SceneObject& AssetBundle::Holder() {
    if (!holder_) {
        SceneObject* holder = SceneObject::Create("[AssetBundle " + name_ + "]");
        // Switched off before a template is put below it, so that nothing built there starts
        // running.
        holder->SetActive(false);
        DontDestroyOnLoad(holder);
        holder_ = holder;
    }
    return *holder_;
}

SceneObject* AssetBundle::LoadAsset(std::string_view assetName) {
    auto it = entries_.find(assetName);
    if (it == entries_.end()) return nullptr;
    Entry& entry = it->second;
    // A template destroyed in the meantime reads as null here and is built again.
    if (SceneObject* built = entry.built.Get()) return built;
    SceneObject* root = SceneObject::Create(entry.name, &Holder().transform());
    try {
        entry.build(*root);
    } catch (const std::exception& e) {
        Debug::LogError("AssetBundle " + name_ + ": the asset '" + std::string(assetName) +
                        "' could not be built: " + e.what());
        DestroyImmediate(root);
        return nullptr;
    }
    // Recorded only after a successful build; a failed one leaves the entry empty, so the next
    // call tries again.
    entry.built = root;
    return root;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view assetName) {
    auto request = std::make_shared<AssetBundleRequest>(LoadAsset(assetName));
    // An unknown name completes too, with a null asset().
    request->Complete();
    return request;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (unloadAllLoadedObjects) {
        DestroyImmediate(holder_.Get());
    }
    // Without destroying, the holder and its templates stay with their users;
    // the bundle only lets go of them.
    holder_ = nullptr;
    entries_.clear();
    order_.clear();
    unloaded_ = true;
}

}  // namespace engine

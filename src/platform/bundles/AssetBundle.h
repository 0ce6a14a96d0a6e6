#pragma once
// A loaded asset bundle: named templates read from one bundle document
// (see AssetBundleFormat.h). A template is built at its first load, under an
// inactive, persistent holder of the bundle's own, so nothing of it runs and it
// survives scene loads; it is used through Instantiate like any packed
// template. Loading by name never touches the file system.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/bundles/AssetBundleFormat.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"

namespace engine {

class AssetBundleRequest;

class AssetBundle final : public std::enable_shared_from_this<AssetBundle> {
public:
    // A bundle over a checked document.
    static std::shared_ptr<AssetBundle> FromDocument(const BundleDocument& document);
    // Checks the text whole (BundleDocument::Parse); throws BundleFormatError.
    static std::shared_ptr<AssetBundle> LoadFromText(std::string_view text);

    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    const std::string& name() const { return name_; }
    bool Contains(std::string_view assetName) const;
    // In the document's order; empty once unloaded.
    std::vector<std::string> GetAllAssetNames() const;

    // The template of that name, built on first use; nullptr when the bundle
    // has no such asset, has been unloaded, or the template failed to build (logged).
    SceneObject* LoadAsset(std::string_view assetName);
    // The template as T: the object itself or its root's first component of type T.
    template <class T>
    T* LoadAsset(std::string_view assetName) {
        SceneObject* found = LoadAsset(assetName);
        if (!found) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>)
            return found;
        else
            return found->GetComponent<T>();
    }
    // The same as an operation that a routine can wait for; it is already done
    // (templates are built within the call) and resumes a waiting routine in the
    // next frame.
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view assetName);

    // Forgets the bundle's assets. With unloadAllLoadedObjects the templates
    // built from it are destroyed too; without, they stay alive for whoever holds them.
    void Unload(bool unloadAllLoadedObjects);
    bool isUnloaded() const { return unloaded_; }

private:
    struct Entry {
        std::string name;
        Resources::Builder build;
        Ref<SceneObject> built;
    };

    AssetBundle() = default;
    SceneObject& Holder();

    std::string name_;
    std::vector<std::string> order_;
    std::map<std::string, Entry, std::less<>> entries_;
    Ref<SceneObject> holder_;
    bool unloaded_ = false;
};

// The asynchronous load of one asset from a bundle.
class AssetBundleRequest final : public AsyncOperation {
public:
    explicit AssetBundleRequest(SceneObject* asset) : asset_(asset) {}
    // The loaded template; null when there was none (or it has been destroyed since).
    SceneObject* asset() const { return asset_.Get(); }

private:
    Ref<SceneObject> asset_;
};

}  // namespace engine

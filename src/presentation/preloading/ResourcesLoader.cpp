/*
 * Turns the configured lists into one routine that caches bundles and resources through the
 * kernel's asset manager. Action hands out a factory; calling it runs Load, which joins the lists,
 * asks the manager for two cachers and chains them. Without a manager Load logs an error and
 * returns a null action, so the sequence of load actions can go on.
 */
#include "presentation/preloading/ResourcesLoader.h"

#include "foundation/logging/CoreLogger.h"
#include "kernel/application/GameApplication.h"
#include "core/tasks/EnumerableAction.h"
#include "platform/engine/ResourceFiles.h"

namespace Zintar::SceneManager {

namespace {

// Flattens the lists in order and keeps duplicates: {"a", "b"} and {"b"} give a, b, b. No lists
// give an empty result.
std::vector<std::string> Join(const std::vector<StringListAsset>& lists) {
    std::vector<std::string> joined;
    for (const auto& list : lists) joined.insert(joined.end(), list.strings.begin(), list.strings.end());
    return joined;
}

}  // namespace

ResourcesLoader::ResourcesLoader(const ResourcesLoader& other)
    : engine::CopyableComponent<ResourcesLoader>(other),
      ISceneLoadAction(other),
      resourceLists(other.resourceLists),
      bundleLists(other.bundleLists) {}

void ResourcesLoader::RegisterComponentType() {
    engine::ComponentTypes::Register("ResourcesLoader", [](const engine::ComponentSettings& settings) {
        auto loader = std::make_shared<ResourcesLoader>();
        // Both settings have the same shape, so one loop reads them, pairing each key with the
        // field it fills.
        for (auto [key, field] : {std::pair{"resourceLists", &loader->resourceLists},
                                  std::pair{"bundleLists", &loader->bundleLists}}) {
            nlohmann::json lists;
            // An absent setting is allowed and leaves its list empty; only a value of the wrong
            // shape is an error, reported with its key.
            if (!settings.Read(key, lists)) continue;
            try {
                *field = lists.get<std::vector<StringListAsset>>();
            } catch (const nlohmann::json::exception&) {
                throw engine::TemplateError(std::string("ResourcesLoader: \"") + key +
                                            "\" must be a list of {\"strings\": [...]}");
            }
        }
        return loader;
    });
}

EnumeratorFactory ResourcesLoader::Action() const {
    // The factory may be called after the component is gone, so it holds a Ref and then yields an
    // empty routine. The const_cast is needed because Load changes progress_.
    engine::Ref<ResourcesLoader> self(const_cast<ResourcesLoader*>(this));
    return [self]() -> engine::Routine {
        if (!self) return engine::Routine();
        return self->Load();
    };
}

std::string ResourcesLoader::Name() const { return sceneObject().name(); }

engine::Routine ResourcesLoader::Load() {
    progress_ = 0;
    IGameApplication* kernel = GameApplication::Instance();
    std::shared_ptr<AssetManagement::IAssetManager> manager = kernel ? kernel->AssetManager() : nullptr;
    if (!manager) {
        CoreLogger::LogError(LoggerModules::AssetManager(), [&] {
            return "ResourcesLoader on " + Name() + ": there is no asset manager; nothing is cached";
        });
        progress_ = 1;
        return EnumerableAction::NullAction();
    }
    EnumeratorFactory resourceCacher = manager->GetResourceCacher(Join(resourceLists));
    EnumeratorFactory bundleCacher = manager->GetBundleCacher(Join(bundleLists));
    // Marks the routine as built, not as run: the caching itself happens when the caller steps the
    // returned routine.
    progress_ = 1;
    return EnumerableAction::Concat(bundleCacher, resourceCacher)();
}

}  // namespace Zintar::SceneManager

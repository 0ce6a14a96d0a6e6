/*
 * Finds engine resources by name and returns them directly or through a task. FindResourceOf does
 * the direct lookup, optionally asking the injected framework loader first, and applies the
 * caller's type test. LoadResourceOf makes that lookup at once and wraps the outcome in a
 * ResourceLoader, whose events a routine raises after one yield. The initializer and the cachers
 * have no work and share the null action.
 */
#include "kernel/application/EngineAssetManager.h"

#include "foundation/logging/CoreLogger.h"
#include "core/services/IServiceResolver.h"
#include "core/tasks/EnumerableAction.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/Time.h"

namespace Zintar::AssetManagement {

namespace {

constexpr const char* ResourceModule = "EngineResourceManager";

// A null resource is always refused; a null test accepts any resource that exists.
bool Accepts(ResourceTypeTest serves, engine::SceneObject* resource) {
    return resource != nullptr && (serves == nullptr || serves(*resource));
}

engine::Routine EndsAtOnce() { return EnumerableAction::NullAction(); }

}  // namespace

// --- ResourceLoader ---

EngineAssetManager::ResourceLoader::ResourceLoader(engine::SceneObject* resource, ResourceTypeTest serves)
    : name_("ResourceLoader:" + (resource ? resource->name() : std::string())),
      startTime_(engine::Time::time()),
      resource_(resource),
      serves_(serves) {}

// Loads nothing yet: fromPath_ makes Start do the lookup. Members initialize in declaration order,
// so name_ has to be declared ahead of asset_, which moves the string away.
EngineAssetManager::ResourceLoader::ResourceLoader(std::string asset, ResourceTypeTest serves)
    : name_("ResourceLoader:" + asset), asset_(std::move(asset)), serves_(serves), fromPath_(true) {}

// Runs to completion inside the call, so handlers have been invoked by the time it returns.
std::shared_ptr<ITask> EngineAssetManager::ResourceLoader::Start(TaskResultHandler resultHandler, float timeout) {
    (void)timeout;  // complete from the start: nothing to time out
    // Holding a reference keeps the loader alive even if a handler drops the last outside one.
    auto self = Self();
    taskState_ = TaskState::Started;
    // Subscribing comes before Invoke, or the handler would miss the ending.
    Done.Subscribe(std::move(resultHandler));
    if (fromPath_) {
        engine::SceneObject* loaded = engine::ResourceFiles::LoadTemplate(asset_);
        // A resource that fails the type test is treated as missing and gets the same warning.
        resource_ = Accepts(serves_, loaded) ? ResourceRef(loaded) : ResourceRef();
        if (!resource_)
            CoreLogger::LogWarning(ResourceModule, [&] {
                return engine::TextFormat::Format("resource {0} not found in project!", asset_);
            });
    }
    startTime_ = engine::Time::time();
    // Done is raised whether or not a resource was found; ResultSet follows just when there is
    // one. Handlers of both still see the state Started.
    Done.Invoke(TaskEnding::Done);
    if (resource_) ResultSet.Invoke(resource_);
    taskState_ = TaskState::Done;
    return self;
}

std::shared_ptr<ITask> EngineAssetManager::ResourceLoader::Start(float timeout) {
    return Start([](TaskEnding) {}, timeout);
}

void EngineAssetManager::ResourceLoader::Cancel(TaskResultHandler resultHandler) {
    Done.Subscribe(std::move(resultHandler));
    Cancel();
}

// Logs a warning and leaves the task state untouched.
void EngineAssetManager::ResourceLoader::Cancel() {
    CoreLogger::LogWarning(LoggerModules::SceneManager(), [&] {
        return engine::TextFormat::Format("resource loader {0} received Cancel, which is not supported!",
                                          name_);
    });
}

// --- EngineAssetManager ---

EngineAssetManager::EngineAssetManager(IRoutineFactory& owner, FrameworkResourceLoader loadFrameworkResource)
    : owner_(&owner), loadFrameworkResource_(std::move(loadFrameworkResource)) {}

std::shared_ptr<ITask> EngineAssetManager::GetInitializer(IServiceResolver& resolver) {
    return resolver.TaskFactory().FromEnumerableAction(EnumeratorFactory(&EndsAtOnce));
}

engine::SceneObject* EngineAssetManager::FindResource(const std::string& name) {
    return FindResourceOf(name, false, nullptr);
}

// Null means that nothing was found or that the type test refused it.
engine::SceneObject* EngineAssetManager::FindResourceOf(const std::string& name, bool isCascading,
                                                        ResourceTypeTest serves) {
    engine::SceneObject* found = nullptr;
    if (isCascading && loadFrameworkResource_) {
        engine::SceneObject* framework = loadFrameworkResource_(name);
        // A framework resource that fails the test is dropped, and the same name is then tried as
        // a template.
        if (Accepts(serves, framework)) found = framework;
    }
    if (found == nullptr) found = engine::ResourceFiles::LoadTemplate(name);
    if (found == nullptr) {
        CoreLogger::LogWarning(ResourceModule, [&] {
            return engine::TextFormat::Format("resource {0} not found in framework paths!", name);
        });
        return nullptr;
    }
    // A template of the wrong type gives null without the warning above, which covers just a
    // missing one.
    return Accepts(serves, found) ? found : nullptr;
}

std::shared_ptr<ResourceTask> EngineAssetManager::LoadResourceOf(const std::string& name, ResourceTypeTest serves) {
    auto loader = std::make_shared<ResourceLoader>(FindResourceOf(name, false, serves), serves);
    // The lambda's copy of the pointer keeps the loader alive until the routine starts, even if
    // the caller discards the task.
    owner_->StartRoutine(EnumeratorFactory([loader] { return Resulter(loader); }));
    return loader;
}

engine::Routine EngineAssetManager::Resulter(std::shared_ptr<ResourceLoader> loader) {
    // The lookup is already over, so this yield gives the caller the chance to subscribe before
    // Start raises the events.
    co_yield nullptr;
    loader->Start([](TaskEnding) {}, 0);
}

void EngineAssetManager::LoadResources(const std::vector<std::string>& names, ResourcesHandler handler) {
    LoadResourcesThrough(*this, names, std::move(handler));
}

EnumeratorFactory EngineAssetManager::GetBundleCacher(const std::vector<std::string>& bundleNames) {
    (void)bundleNames;
    // Built on the first call and reused afterwards; callers receive a copy.
    static const EnumeratorFactory nullAction(&EndsAtOnce);
    return nullAction;
}

// Resource names are ignored like bundle names, so the returned action caches nothing.
EnumeratorFactory EngineAssetManager::GetResourceCacher(const std::vector<std::string>& resourceNames) {
    (void)resourceNames;
    return GetBundleCacher({});
}

}  // namespace Zintar::AssetManagement

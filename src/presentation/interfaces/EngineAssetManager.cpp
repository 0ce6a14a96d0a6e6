/*
 * Finds template objects by name and offers them either directly or as tasks that report their
 * result through events. FindResourceOf does the lookup, and LoadResourceOf wraps its result in a
 * ResourceLoader that the Resulter routine starts a step later. A loader can also be built from a
 * path, in which case the lookup happens in its Start. The initializer and the cachers have no
 * work to do and share a routine that ends at once.
 */
#include "presentation/interfaces/EngineAssetManager.h"

#include "foundation/logging/CoreLogger.h"
#include "kernel/app/IServiceResolver.h"
#include "kernel/tasks/EnumerableAction.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/Time.h"

namespace Zintar::AssetManagement {

namespace {

constexpr const char* ResourceModule = "EngineResourceManager";

// A null test accepts any resource that exists; a null resource is refused before the test could
// dereference it.
bool Accepts(ResourceTypeTest serves, engine::SceneObject* resource) {
    return resource != nullptr && (serves == nullptr || serves(*resource));
}

engine::Routine EndsAtOnce() { return EnumerableAction::NullAction(); }

}  // namespace

// --- ResourceLoader ---

EngineAssetManager::ResourceLoader::ResourceLoader(engine::SceneObject* resource, ResourceTypeTest serves)
    : _name("ResourceLoader:" + (resource ? resource->name() : std::string())),
      _startTime(engine::Time::time()),
      _resource(resource),
      _serves(serves) {}

// Only the path is kept here; the template is loaded and tested when Start runs.
EngineAssetManager::ResourceLoader::ResourceLoader(std::string asset, ResourceTypeTest serves)
    : _name("ResourceLoader:" + asset), _asset(std::move(asset)), _serves(serves), _fromPath(true) {}

// Does all its work within the call. Done is raised even when no resource was found, while
// ResultSet is raised only with a resource, so a handler that needs the object must listen to
// ResultSet. Both are raised while the state is still Started.
std::shared_ptr<ITask> EngineAssetManager::ResourceLoader::Start(TaskResultHandler resultHandler, float timeout) {
    (void)timeout;  // complete from the start: nothing to time out
    auto self = Self();
    _taskState = TaskState::Started;
    Done.Subscribe(std::move(resultHandler));
    if (_fromPath) {
        engine::SceneObject* loaded = engine::ResourceFiles::LoadTemplate(_asset);
        _resource = Accepts(_serves, loaded) ? ResourceRef(loaded) : ResourceRef();
        if (!_resource)
            CoreLogger::LogWarning(ResourceModule,
                                   engine::TextFormat::Format("resource {0} not found in project!", _asset));
    }
    _startTime = engine::Time::time();
    Done.Invoke(TaskEnding::Done);
    if (_resource) ResultSet.Invoke(_resource);
    _taskState = TaskState::Done;
    return self;
}

std::shared_ptr<ITask> EngineAssetManager::ResourceLoader::Start(float timeout) {
    return Start([](TaskEnding) {}, timeout);
}

// The handler is only added to Done; the cancel itself raises no event and leaves the task's state
// as it was.
void EngineAssetManager::ResourceLoader::Cancel(TaskResultHandler resultHandler) {
    Done.Subscribe(std::move(resultHandler));
    Cancel();
}

void EngineAssetManager::ResourceLoader::Cancel() {
    CoreLogger::LogWarning(LoggerModules::SceneManager(),
                           engine::TextFormat::Format("resource loader {0} received Cancel, which is not supported!",
                                                      _name));
}

// --- EngineAssetManager ---

EngineAssetManager::EngineAssetManager(IRoutineFactory& owner, FrameworkResourceLoader loadFrameworkResource)
    : _owner(&owner), _loadFrameworkResource(std::move(loadFrameworkResource)) {}

std::shared_ptr<ITask> EngineAssetManager::GetInitializer(IServiceResolver& resolver) {
    return resolver.TaskFactory().FromEnumerableAction(EnumeratorFactory(&EndsAtOnce));
}

engine::SceneObject* EngineAssetManager::FindResource(const std::string& name) {
    return FindResourceOf(name, false, nullptr);
}

// With isCascading the framework loader is asked first, and its result counts only if it passes
// the type test; otherwise the project's template of that name is tried. A template of the wrong
// type gives null without the warning, which is logged only when nothing was found.
engine::SceneObject* EngineAssetManager::FindResourceOf(const std::string& name, bool isCascading,
                                                        ResourceTypeTest serves) {
    engine::SceneObject* found = nullptr;
    if (isCascading && _loadFrameworkResource) {
        engine::SceneObject* framework = _loadFrameworkResource(name);
        if (Accepts(serves, framework)) found = framework;
    }
    if (found == nullptr) found = engine::ResourceFiles::LoadTemplate(name);
    if (found == nullptr) {
        CoreLogger::LogWarning(ResourceModule, engine::TextFormat::Format("resource {0} not found in framework paths!", name));
        return nullptr;
    }
    return Accepts(serves, found) ? found : nullptr;
}

std::shared_ptr<ResourceTask> EngineAssetManager::LoadResourceOf(const std::string& name, ResourceTypeTest serves) {
    auto loader = std::make_shared<ResourceLoader>(FindResourceOf(name, false, serves), serves);
    // The lookup is already done; the routine only delivers its result. The factory holds the
    // loader by shared pointer, so it lives on even if the caller drops the returned task.
    _owner->StartRoutine(EnumeratorFactory([loader] { return Resulter(loader); }));
    return loader;
}

engine::Routine EngineAssetManager::Resulter(std::shared_ptr<ResourceLoader> loader) {
    // StartRoutine may run the first step at once; yielding here keeps Start out of that step, so
    // the caller of LoadResourceOf can subscribe before the events are raised.
    co_yield nullptr;
    loader->Start([](TaskEnding) {}, 0);
}

void EngineAssetManager::LoadResources(const std::vector<std::string>& names, ResourcesHandler handler) {
    LoadResourcesThrough(*this, names, std::move(handler));
}

// The names are ignored and nothing is cached: callers get a copy of one factory, built on the
// first call, whose routine ends immediately.
EnumeratorFactory EngineAssetManager::GetBundleCacher(const std::vector<std::string>& bundleNames) {
    (void)bundleNames;
    static const EnumeratorFactory nullAction(&EndsAtOnce);
    return nullAction;
}

EnumeratorFactory EngineAssetManager::GetResourceCacher(const std::vector<std::string>& resourceNames) {
    (void)resourceNames;
    return GetBundleCacher({});
}

}  // namespace Zintar::AssetManagement

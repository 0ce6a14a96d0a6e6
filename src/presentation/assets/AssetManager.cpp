/*
 * Finds resources by path, looking in asset bundles first and among the local resource files when
 * no bundle can serve them. Init applies the configuration, fetches the catalog from the asset
 * server and stores it in catalog_, the path index that the lookups, loader tasks and cachers
 * share. A loader task waits until the catalog is ready, whereas the immediate lookup and
 * GetResourceCacher work with whatever catalog exists at the call. Routines hold the manager
 * through a Ref and test it again after waiting, since the component can go away between frames.
 */
#include "presentation/assets/AssetManager.h"

#include <set>

#include <nlohmann/json.hpp>

#include "foundation/logging/CoreLogger.h"
#include "foundation/logging/IConfigurationSource.h"
#include "core/services/IServiceResolver.h"
#include "core/tasks/EnumerableAction.h"
#include "platform/engine/OutsideJson.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/Time.h"
#include "platform/net/HttpRequest.h"

namespace Zintar::AssetManagement {

namespace {

// A null test means that the caller takes any resource, but a null resource is refused in either
// case.
bool Accepts(ResourceTypeTest serves, engine::SceneObject* resource) {
    return resource != nullptr && (serves == nullptr || serves(*resource));
}

// {"ip": text, "port": 1..65535}; false when it is not.
bool ReadAddress(const nlohmann::json& value, ServerAddress& address) {
    // The address is written after all checks have passed, so a refused value leaves the caller's
    // old address whole. The port is checked as a long long before it is narrowed: 70000 is
    // refused here instead of wrapping into some other int.
    if (!value.is_object()) return false;
    auto ip = value.find("ip");
    auto port = value.find("port");
    if (ip == value.end() || !ip->is_string() || ip->get<std::string>().empty()) return false;
    if (port == value.end() || !port->is_number_integer()) return false;
    const auto number = port->get<long long>();
    if (number < 1 || number > 65535) return false;
    address = ServerAddress(ip->get<std::string>(), static_cast<int>(number));
    return true;
}

}  // namespace

// --- AssetCatalog ---

AssetManager::AssetCatalog::AssetCatalog() : data_(Data::DataElement::Null()), index_(Data::DataObject::Create()) {}

// Flattens the nested catalog into one index from asset path to asset name and bundle. With a
// bundle of path "b1" whose asset_set holds path "ui/a" and name "a", GetBundleName("ui/a") gives
// "b1" and GetAssetName("ui/a") gives "a". The delegated constructor runs first, so each early
// return leaves a valid empty index.
AssetManager::AssetCatalog::AssetCatalog(Data::DataElementPtr data) : AssetCatalog() {
    data_ = data ? data : Data::DataElement::Null();
    const Data::DataArray* array = data_->AsArray();
    if (array == nullptr || array->Count() == 0) return;
    // Only the first element of the outer array is read; further elements stay in data_ but are
    // not indexed.
    const Data::DataElementPtr first = array->Get(0);
    if (!first) return;
    const Data::DataArray* bundles = (*first)["assetbundle_set"].AsArray();
    if (bundles == nullptr) return;
    for (const auto& bundle : *bundles) {
        if (!bundle || bundle->AsObject() == nullptr) continue;
        const std::string bundleName = bundle->GetString("path");
        const Data::DataArray* assets = (*bundle)["asset_set"].AsArray();
        if (assets == nullptr) continue;
        for (const auto& asset : *assets) {
            // One malformed entry is skipped without losing the rest of its bundle. The path is
            // required because it is the index key.
            if (!asset || asset->AsObject() == nullptr || !asset->ContainsKey("path")) continue;
            index_->Set(asset->GetString("path"),
                        Data::DataObject::Create({{"name", asset->GetString("name")}, {"bundle", bundleName}}));
        }
    }
}

std::string AssetManager::AssetCatalog::GetBundleName(const std::string& path) const {
    return (*index_)[path].GetString("bundle");
}

std::string AssetManager::AssetCatalog::GetAssetName(const std::string& path) const {
    return (*index_)[path].GetString("name");
}

// --- LoadFromBundleTask ---

std::shared_ptr<AssetManager::LoadFromBundleTask> AssetManager::LoadFromBundleTask::Create(
    engine::Ref<AssetManager> manager, std::string path, ResourceTypeTest serves) {
    // The task owns the action, and the action's lambdas need the task, so they capture it weakly;
    // a strong capture would form a cycle that keeps both alive. If the task is gone when the
    // result is asked for, an empty reference is returned.
    auto task = std::make_shared<LoadFromBundleTask>();
    std::weak_ptr<LoadFromBundleTask> weak = task;
    auto action = EnumerableAction::Create<ResourceRef>(
        EnumeratorFactory([weak, manager, path, serves] { return Run(weak, manager, path, serves); }),
        std::function<ResourceRef()>([weak] {
            auto self = weak.lock();
            return self ? self->result_ : ResourceRef();
        }),
        INT_MAX, "");
    task->Init(engine::Ref<IRoutineFactory>(manager), std::move(action));
    return task;
}

// Covers just the asset load out of a bundle. It stays 0 during the wait for the catalog, the
// bundle fetch and a purely local load.
float AssetManager::LoadFromBundleTask::Progress() const { return bundleRequest_ ? bundleRequest_->progress() : 0.0f; }

// Listeners are told about a real resource only. A failed load stores an empty result and raises
// no notification, so callers must look at the finished task to notice it.
void AssetManager::LoadFromBundleTask::SetResult(engine::SceneObject* resource) {
    result_ = ResourceRef(resource);
    if (result_) InvokeResultSet();
}

// Runs in three stages: wait for the catalog, fetch the bundle and load the asset from it, then
// fall back to the local files. The fallback is reached when the catalog names no bundle, when the
// bundle does not arrive and when its asset is missing or fails the type test.
engine::Routine AssetManager::LoadFromBundleTask::Run(std::weak_ptr<LoadFromBundleTask> weakTask,
                                                      engine::Ref<AssetManager> manager, std::string path,
                                                      ResourceTypeTest serves) {
    while (manager && !manager->CatalogReady()) co_yield nullptr;
    if (!manager || weakTask.expired()) co_return;
    const int module = manager->LoggerModule();

    const std::string bundleName = manager->GetBundleName(path);
    if (!bundleName.empty()) {
        engine::RoutineHandle fetch = manager->GetBundle(
            bundleName,
            [weakTask](const std::shared_ptr<engine::AssetBundle>& bundle) {
                // The callback may come after the task has been dropped, so it locks the weak
                // pointer before storing the bundle.
                if (auto task = weakTask.lock()) task->bundle_ = bundle;
            },
            0);
        while (fetch.isRunning()) co_yield fetch;
    } else {
        CoreLogger::LogWarning(module, [&] {
            return engine::TextFormat::Format("unable to find asset bundle for asset {0}", path);
        });
    }
    // Up to here the routine does not keep the task alive, so dropping the task ends the work at
    // this point. From here on the strong reference holds it until the routine finishes.
    auto task = weakTask.lock();
    if (!task || !manager) co_return;

    if (task->bundle_) {
        const std::string assetName = manager->GetAssetName(path);
        task->bundleRequest_ = task->bundle_->LoadAssetAsync(assetName);
        CoreLogger::LogInfo(module, [&] {
            return engine::TextFormat::Format("requesting load of asset {0} from bundle {1} - waiting...",
                                              assetName, bundleName);
        });
        // The request is yielded once before isDone is first asked, so even a load that completes
        // at once gives up control one time.
        do {
            co_yield task->bundleRequest_;
        } while (!task->bundleRequest_->isDone());
        engine::SceneObject* asset = task->bundleRequest_->asset();
        if (Accepts(serves, asset)) {
            task->SetResult(asset);
            CoreLogger::LogInfo(
                module, [&] { return engine::TextFormat::Format("finished loading asset {0}", path); });
            // Returning here keeps the local load below from replacing the bundle's asset.
            co_return;
        }
        CoreLogger::LogWarning(module, [&] {
            return engine::TextFormat::Format(
                "failed to retrieve asset {0} from bundle {1} - will try to load locally", path, bundleName);
        });
    } else if (!bundleName.empty()) {
        CoreLogger::LogWarning(module, [&] {
            return engine::TextFormat::Format(
                "unable to load bundle {0} for asset {1} - will try to load locally", bundleName, path);
        });
    }

    // The local files are asked by the full path, while the bundle was asked by the catalog's
    // asset name. This is the last attempt, so a resource of the wrong type becomes an empty
    // result.
    task->request_ = engine::ResourceRequest::LoadAsync(path);
    do {
        co_yield task->request_;
    } while (!task->request_->isDone());
    engine::SceneObject* local = task->request_->asset();
    task->SetResult(Accepts(serves, local) ? local : nullptr);
}

// --- AssetManager ---

AssetManager::AssetManager(const AssetManager& other)
    : engine::CopyableComponent<AssetManager, BundleManager>(other), assetServerAddress(other.assetServerAddress) {}

void AssetManager::RegisterComponentType() {
    // Template settings are strict: a bad value throws TemplateError, whereas ApplyConfiguration
    // logs a warning and keeps the earlier value. Keys left out keep the component's defaults.
    engine::ComponentTypes::Register("AssetManager", [](const engine::ComponentSettings& settings) {
        auto manager = std::make_shared<AssetManager>();
        settings.Read("memoryCachedBundles", manager->memoryCachedBundles);
        settings.Read("maintainBundleCache", manager->maintainBundleCache);
        nlohmann::json values = nlohmann::json::object();
        // The values are gathered as raw JSON first, so that a wrong type is reported by the
        // checks below with a message naming the key.
        for (const char* key : {"scheme", "assetServerAddress", "bundleServerAddress"}) {
            nlohmann::json value;
            if (settings.Read(key, value)) values[key] = value;
        }
        if (values.contains("scheme")) {
            const auto& scheme = values["scheme"];
            if (!scheme.is_string() || (scheme != "http" && scheme != "https"))
                throw engine::TemplateError("AssetManager: \"scheme\" must be \"http\" or \"https\"");
            manager->scheme = scheme.get<std::string>();
        }
        for (auto [key, field] : {std::pair{"assetServerAddress", &manager->assetServerAddress},
                                  std::pair{"bundleServerAddress", &manager->bundleServerAddress}}) {
            if (values.contains(key) && !ReadAddress(values[key], *field))
                throw engine::TemplateError(std::string("AssetManager: \"") + key +
                                            "\" must be {\"ip\": text, \"port\": 1..65535}");
        }
        if (manager->memoryCachedBundles < 0)
            throw engine::TemplateError("AssetManager: \"memoryCachedBundles\" must not be negative");
        return manager;
    });
}

void AssetManager::OnStart() { loggerModule_ = LoggerModules::AssetManager(); }

// Each key is judged by itself, so a bad scheme does not stop a good address from being taken
// over. For example, an "assetServer" with port 0 is reported and the old address stays, while a
// valid "bundleServer" beside it is applied.
void AssetManager::ApplyConfiguration(const nlohmann::json& configuration) {
    if (!configuration.is_object()) {
        CoreLogger::LogWarning(loggerModule_, [&] {
            return std::string("configuration \"") + ConfigurationId +
                   "\" is not an object - addresses are left as they are";
        });
        return;
    }
    if (auto it = configuration.find("scheme"); it != configuration.end()) {
        if (it->is_string() && (*it == "http" || *it == "https")) {
            scheme = it->get<std::string>();
        } else {
            CoreLogger::LogWarning(loggerModule_, [&] {
                return "configuration scheme " + engine::OutsideJson::Excerpt(engine::OutsideJson::Dump(*it)) +
                       " is not \"http\" or \"https\" - keeping " + scheme;
            });
        }
    }
    for (auto [key, field] : {std::pair{"assetServer", &assetServerAddress}, std::pair{"bundleServer", &bundleServerAddress}}) {
        auto it = configuration.find(key);
        if (it == configuration.end()) continue;
        if (!ReadAddress(*it, *field))
            CoreLogger::LogWarning(loggerModule_, [&] {
                return std::string("configuration ") + key + " " +
                       engine::OutsideJson::Excerpt(engine::OutsideJson::Dump(*it)) +
                       " is not {\"ip\": text, \"port\": 1..65535} - keeping " + field->ToString();
            });
    }
    // Checked last because it needs the final scheme and both final addresses. It changes nothing
    // itself; Init picks the scheme for each request through net::SchemeFor.
    if (scheme == "http") {
        for (const auto* address : {&assetServerAddress, &bundleServerAddress})
            if (!net::IsLoopbackHost(address->ip))
                CoreLogger::LogWarning(loggerModule_, "configuration scheme \"http\" is used only for loopback hosts - " +
                                                          address->ToString() + " is reached with https");
    }
}

// The lambda captures a Ref instead of this, because the task may start after the component is
// destroyed; Init then ends at its first check.
std::shared_ptr<ITask> AssetManager::GetInitializer(IServiceResolver& resolver) {
    engine::Ref<AssetManager> self(this);
    return resolver.TaskFactory().FromEnumerableAction(EnumeratorFactory([self] { return Init(self); }));
}

// Gets the catalog once, collecting every kind of request failure in one text. If the manager
// survives the wait, catalog_ is set at the end whatever happened, to an empty catalog after a
// failure, so lookups then fall through to the local files.
engine::Routine AssetManager::Init(engine::Ref<AssetManager> self) {
    if (!self) co_return;
    // Must come before the URL is built, since it can change both the scheme and the asset server
    // address.
    if (auto configuration = ConfigurationSource::GetConfiguration(ConfigurationId)) self->ApplyConfiguration(*configuration);

    // Configuration may ask for plain http; it is used only for a loopback server.
    const std::string url = net::SchemeFor(self->scheme, self->assetServerAddress.ip) + "://" +
                            self->assetServerAddress.ToString() + "/api/assetcatalogs";
    CoreLogger::LogInfo(self->loggerModule_,
                        [&] { return engine::TextFormat::Format("url {0} requested", url); });

    std::string failure;
    std::shared_ptr<net::HttpRequest> request;
    // Building or sending the request can throw. The exception becomes a failure text and the
    // request is dropped, which skips the wait below.
    try {
        request = net::HttpRequest::Get(url);
        request->SetTimeout(CatalogTimeout);
        request->Send();
    } catch (const std::exception& e) {
        failure = e.what();
        request.reset();
    }
    if (request) {
        while (!request->isDone()) co_yield request;
        // The manager may have been destroyed while the request was running, and everything after
        // this uses its members.
        if (!self) co_return;
        if (request->error() != net::HttpError::None) {
            failure = std::string(net::ToString(request->error())) +
                      (request->errorText().empty() ? "" : ": " + request->errorText());
        } else if (request->statusCode() < 200 || request->statusCode() > 299) {
            // An error page is no catalogue, whatever its body holds.
            failure = "HTTP status " + std::to_string(request->statusCode());
        }
    }

    Data::DataElementPtr document;
    if (!failure.empty()) {
        CoreLogger::LogWarning(self->loggerModule_, [&] {
            return engine::TextFormat::Format("failed to retrieve url - {0}", failure);
        });
    } else {
        std::string refused;
        // The body is checked before it is parsed. A refused body and a parse error both leave the
        // document null, which leads to the empty catalog below.
        try {
            if (engine::OutsideJson::Check(request->body(), &refused))
                document = Data::DataElement::Parse(request->body());
            else
                CoreLogger::LogWarning(self->loggerModule_, "the catalog reply is refused: " + refused);
        } catch (const std::exception&) {
            document = nullptr;
        }
    }

    // An empty array is accepted too and gives a catalog without entries.
    if (document && document->DataType() == Data::DataType::Array) {
        CoreLogger::LogInfo(self->loggerModule_, [&] {
            return engine::TextFormat::Format("received catalog: {0}", document->ToString());
        });
        self->catalog_ = std::make_shared<const AssetCatalog>(document);
    } else {
        CoreLogger::LogWarning(self->loggerModule_, "response is not a json array - no catalog will be available");
        self->catalog_ = std::make_shared<const AssetCatalog>();
    }
}

// Before Init has stored a catalog the answer is empty, which callers read as "no bundle".
std::string AssetManager::GetBundleName(const std::string& path) const {
    return catalog_ ? catalog_->GetBundleName(path) : std::string();
}

std::string AssetManager::GetAssetName(const std::string& path) const {
    return catalog_ ? catalog_->GetAssetName(path) : std::string();
}

engine::SceneObject* AssetManager::FindResource(const std::string& name) { return FindResourceOf(name, false, nullptr); }

// Answers within the call and never waits for the catalog. Without a bundle it tries the local
// files; once a bundle is found, that bundle alone decides, so an asset that is missing there or
// fails the test gives null with no local attempt, unlike the loader task.
engine::SceneObject* AssetManager::FindResourceOf(const std::string& name, bool isCascading, ResourceTypeTest serves) {
    (void)isCascading;
    const float start = engine::Time::realtimeSinceStartup();
    const std::string bundleName = GetBundleName(name);
    std::shared_ptr<engine::AssetBundle> bundle = GetBundle(bundleName, 0);
    if (!bundle) {
        CoreLogger::LogDebug(loggerModule_, [&] {
            return engine::TextFormat::Format(
                "unable to obtain bundle {0} from cache; loading {1} locally in {2} seconds", bundleName,
                name, engine::Time::realtimeSinceStartup() - start);
        });
        engine::SceneObject* local = nullptr;
        // A template that cannot be loaded counts as not found, so the exception becomes a null
        // result.
        try {
            local = engine::ResourceFiles::LoadTemplate(name);
        } catch (const std::exception&) {
            local = nullptr;
        }
        return Accepts(serves, local) ? local : nullptr;
    }
    // The catalogue's asset name is the asset's key in its bundle.
    engine::SceneObject* asset = bundle->LoadAsset(GetAssetName(name));
    if (!Accepts(serves, asset)) asset = nullptr;
    CoreLogger::LogDebug(loggerModule_, [&] {
        return engine::TextFormat::Format(
            "resource {0} requested immediately, loaded from bundle {1} in {2} seconds", name, bundleName,
            engine::Time::realtimeSinceStartup() - start);
    });
    return asset;
}

std::shared_ptr<ResourceTask> AssetManager::LoadResourceOf(const std::string& name, ResourceTypeTest serves) {
    CoreLogger::LogDebug(loggerModule_, [&] {
        return engine::TextFormat::Format("resource {0} requested - adding a loader task from bundle", name);
    });
    return LoadFromBundleTask::Create(engine::Ref<AssetManager>(this), name, serves);
}

void AssetManager::LoadResources(const std::vector<std::string>& names, ResourcesHandler handler) {
    LoadResourcesThrough(*this, names, std::move(handler));
}

// Nothing is downloaded here; the returned factory starts the work when it is called. It holds its
// own copy of the names, with empty ones left out, so the caller's list need not outlive this
// call.
EnumeratorFactory AssetManager::GetBundleCacher(const std::vector<std::string>& bundleNames) {
    std::vector<std::string> names;
    for (const auto& name : bundleNames)
        if (!name.empty()) names.push_back(name);
    engine::Ref<AssetManager> self(this);
    return [self, names] { return CacheBundles(self, names); };
}

// The names are taken by value because the coroutine outlives the call that created it, and a
// reference parameter could dangle after the first yield.
engine::Routine AssetManager::CacheBundles(engine::Ref<AssetManager> self, std::vector<std::string> names) {
    for (const auto& name : names) {
        if (!self) co_return;
        // The download is stepped by hand and its yields are passed on, so bundles are fetched
        // strictly one after another in list order.
        engine::Routine download = self->DownloadAndCache(name, nullptr, 0);
        while (download.MoveNext()) co_yield download.Current();
    }
}

// Maps resources to their bundles and names each bundle once, in order of first appearance: paths
// in b1, b1 and b2 give b1, b2. The catalog is consulted now, not when the factory runs, so this
// must be called after Init has stored it; paths without a bundle are left out.
EnumeratorFactory AssetManager::GetResourceCacher(const std::vector<std::string>& resourceNames) {
    std::vector<std::string> bundles;
    std::set<std::string> seen;
    for (const auto& path : resourceNames) {
        const std::string bundle = GetBundleName(path);
        if (!bundle.empty() && seen.insert(bundle).second) bundles.push_back(bundle);
    }
    return GetBundleCacher(bundles);
}

}  // namespace Zintar::AssetManagement

/*
 * Builds the application's kernel, starts it and serves its configuration, services and platform
 * notices. The constructor fills the service fields with simple defaults; Init then queues the
 * resolver, the providers, the service resolution and the module stages in a fixed order, and
 * resolved services replace the defaults as they arrive. The same queue is either emptied in one
 * go or worked off while a routine waits across frames. A single static state holds the current
 * instance, the configuration cache, the start-up flags and the popup handlers, so these belong to
 * the process and not to one component. Platform callbacks raise the kernel's events, which a
 * relay repeats to outside subscribers.
 */
#include "kernel/application/GameApplication.h"

#include <fmt/format.h>

#include <climits>
#include <map>

#include "data/db/IGameDB.h"
#include "foundation/tree/DataTree.h"
#include "foundation/debug/Debugger.h"
#include "foundation/logging/CoreLogger.h"
#include "foundation/logging/IConfigurationSource.h"
#include "foundation/scene/SceneObjectExtensions.h"
#include "core/tasks/EnumerableAction.h"
#include "core/tasks/KernelTaskFactory.h"
#include "contracts/levelflow/IRealtimeMultiplayerService.h"
#include "platform/engine/Application.h"
#include "platform/engine/BuildInfo.h"
#include "platform/engine/Debug.h"
#include "platform/engine/OutsideJson.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/Time.h"
#include "kernel/application/EngineAssetManager.h"
#include "kernel/application/EngineSceneManager.h"
#include "contracts/presentation/NullBackButtonService.h"
#include "contracts/presentation/NullGeneralDialogService.h"
#include "contracts/presentation/NullModalityManager.h"
#include "contracts/vexa/NullBillingService.h"
#include "contracts/vexa/NullNotifications.h"

namespace Zintar {

using AssetManagement::EngineAssetManager;
using AssetManagement::IAssetManager;
using Zintar::SceneManager::EngineSceneManager;
using Zintar::SceneManager::ISceneManager;

namespace {

int Log() { return LoggerModules::GameApplication(); }

// Shared by all kernels of the process. earlyAccess stays true until the last start-up step clears
// it, and initInProgress keeps a second Init from running beside the first.
struct KernelState {
    bool earlyAccess = true;
    bool initInProgress = false;
    EventList<> initDone;
    std::string frameworkResourcePath = "Framework";
    std::string applicationResourceName = "Zintar_Application";
    engine::Ref<GameApplication> instance;
    // Merged trees under their full key, for example "Config/logger". Only documents that were
    // found are stored.
    std::map<std::string, Data::DataElementPtr> config;
    std::string defaultConfigName = "gameConfig";
    Publishing::PopupResultHandler popupResultHandler;
    Publishing::PopupHandleReceiver popupHandleReceiver;
};

// A function-local static is built at its first use, so callers do not depend on the order in
// which static objects are initialized.
KernelState& S() {
    static KernelState state;
    return state;
}

std::string Seconds(float value) { return engine::TextFormat::ToText(value); }

// The tree as nlohmann JSON, for the readers that take configuration through
// IConfigurationSource. Numbers keep their text form's value; a number that
// JSON cannot hold (NaN) becomes its text.
nlohmann::json ToJson(const Data::DataElementPtr& node, int depth) {
    using Data::DataType;
    // The root has depth 0, so a node at exactly MaxDepth is still converted and anything deeper
    // becomes null. This bounds the recursion.
    if (!node || node->IsNull() || depth > Data::DataElement::MaxDepth) return nullptr;
    switch (node->DataType()) {
        case DataType::Object: {
            auto object = nlohmann::json::object();
            for (const auto& [key, value] : node->GetDataPairs()) object[key] = ToJson(value, depth + 1);
            return object;
        }
        case DataType::Array: {
            auto array = nlohmann::json::array();
            for (int i = 0; i < node->Count(); ++i) array.push_back(ToJson(node->Get(i), depth + 1));
            return array;
        }
        // A boolean that cannot be read as one counts as false.
        case DataType::Boolean: return node->TryTo<bool>().value_or(false);
        case DataType::Number: {
            // With exceptions off, text that is not JSON gives a discarded value and no throw. The
            // text "12" becomes an integer, "1.5" a floating-point number, and "NaN" is kept as a
            // string.
            auto number = nlohmann::json::parse(node->ToString(), nullptr, false);
            if (number.is_discarded() || !number.is_number()) return node->ToString();
            return number;
        }
        case DataType::Null: return nullptr;
        // Strings leave the switch and share the plain text conversion at the end.
        case DataType::String: break;
    }
    return node->ToString();
}

// Serves the kernel's merged configuration to the low-level readers (the
// game database's "database" document, the remote log sink's, ...). Each
// document is converted once: the conversion is kept for as long as the
// kernel serves the same cached tree.
class KernelConfigurationSource final : public IConfigurationSource {
public:
    std::optional<nlohmann::json> GetConfiguration(std::string_view id) override {
        auto tree = GameApplication::GetConfiguration(std::string(id));
        // A missing document is reported as absent and nothing is stored for it, so a later
        // request asks the kernel again.
        if (!tree || tree->IsNull()) return std::nullopt;
        auto it = converted_.find(id);
        if (it == converted_.end()) it = converted_.emplace(std::string(id), Converted{}).first;
        // The comparison is between tree pointers: a different tree, as after a reset of the
        // state, is converted anew, while a change made inside the same tree goes unnoticed.
        if (it->second.tree != tree) it->second = {tree, ToJson(tree, 0)};
        return it->second.json;
    }

private:
    struct Converted {
        Data::DataElementPtr tree;
        nlohmann::json json;
    };
    // The transparent comparison lets find take the string_view directly, without building a
    // string for each lookup.
    std::map<std::string, Converted, std::less<>> converted_;
};

engine::Routine NullRoutine() { return EnumerableAction::NullAction(); }

}  // namespace

// --- nested classes ---

class GameApplication::ApplicaitonEvents final : public IApplicationEvents {
public:
    explicit ApplicaitonEvents(const std::shared_ptr<GameApplication::Events>& kernelEvents) {
        // Relay each of the kernel's own events; the holder's lists are shared
        // so a relay never outlives what it raises.
        auto own = own_;
        kernelEvents->GainedFocus.Subscribe([own] { own->GainedFocus.Invoke(); });
        kernelEvents->LostFocus.Subscribe([own] { own->LostFocus.Invoke(); });
        kernelEvents->Paused.Subscribe([own] { own->Paused.Invoke(); });
        kernelEvents->Resumed.Subscribe([own](float seconds) { own->Resumed.Invoke(seconds); });
        kernelEvents->Quit.Subscribe([own] { own->Quit.Invoke(); });
        kernelEvents->LevelLoaded.Subscribe([own](int level) { own->LevelLoaded.Invoke(level); });
    }

    // Subscriptions go into the relay's own lists and not the kernel's, so an id is valid only for
    // the matching unsubscribe of this class.
    HandlerId SubscribeGainedFocus(std::function<void()> h) override { return own_->GainedFocus.Subscribe(std::move(h)); }
    void UnsubscribeGainedFocus(HandlerId id) override { own_->GainedFocus.Unsubscribe(id); }
    HandlerId SubscribeLostFocus(std::function<void()> h) override { return own_->LostFocus.Subscribe(std::move(h)); }
    void UnsubscribeLostFocus(HandlerId id) override { own_->LostFocus.Unsubscribe(id); }
    HandlerId SubscribePaused(std::function<void()> h) override { return own_->Paused.Subscribe(std::move(h)); }
    void UnsubscribePaused(HandlerId id) override { own_->Paused.Unsubscribe(id); }
    HandlerId SubscribeResumed(std::function<void(float)> h) override { return own_->Resumed.Subscribe(std::move(h)); }
    void UnsubscribeResumed(HandlerId id) override { own_->Resumed.Unsubscribe(id); }
    HandlerId SubscribeQuit(std::function<void()> h) override { return own_->Quit.Subscribe(std::move(h)); }
    void UnsubscribeQuit(HandlerId id) override { own_->Quit.Unsubscribe(id); }
    HandlerId SubscribeLevelLoaded(std::function<void(int)> h) override {
        return own_->LevelLoaded.Subscribe(std::move(h));
    }
    void UnsubscribeLevelLoaded(HandlerId id) override { own_->LevelLoaded.Unsubscribe(id); }

private:
    // Initialized here so that the lists exist before the constructor's body copies the pointer
    // into its relays.
    std::shared_ptr<GameApplication::Events> own_ = std::make_shared<GameApplication::Events>();
};

class GameApplication::ConfigurationServiceAdaptor final : public IConfigurationService {
public:
    // Forwards to the static lookup and keeps nothing itself, so every instance gives the same
    // answers. Documents are read on demand, which leaves the initializer nothing to prepare.
    Data::DataElementPtr GetConfiguration(const std::string& id) override { return GameApplication::GetConfiguration(id); }
    std::shared_ptr<ITask> GetInitializer(IServiceResolver& resolver) override {
        return resolver.TaskFactory().FromEnumerableAction(EnumeratorFactory(NullRoutine));
    }
};

// --- construction ---

namespace {

// The asset manager's cascade looks through the kernel's framework folders
// quietly: a popup packed at its plain path is no miss, and the asset manager
// warns when neither place has the name.
AssetManagement::FrameworkResourceLoader FrameworkResources() {
    return [](const std::string& name) -> engine::SceneObject* {
        // Only the first find counts. An empty list becomes null, which sends the asset manager on
        // to the plain path.
        const auto found = GameApplication::LoadCascadingFrameworkResource<engine::SceneObject>(name);
        return found.empty() ? nullptr : found.front();
    };
}

}  // namespace

GameApplication::GameApplication() { Construct(); }

// Copies the settings only. Services, events and the relay are made anew by Construct, so a kernel
// copied from a template shares none of them with it.
GameApplication::GameApplication(const GameApplication& other)
    : engine::CopyableComponent<GameApplication, Zintar::TaskFactory>(other),
      initTimeout(other.initTimeout),
      AllowSynchronousCreation(other.AllowSynchronousCreation),
      synchronousCreationFallbackScene(other.synchronousCreationFallbackScene),
      targetFrameRate(other.targetFrameRate) {
    Construct();
}

GameApplication::~GameApplication() = default;

// Gives both constructors the same default services, so the fields are filled before any service
// has been resolved. The resolution steps of Init replace some of them later.
void GameApplication::Construct() {
    assetManager_ = std::make_shared<EngineAssetManager>(static_cast<IRoutineFactory&>(*this), FrameworkResources());
    notificationServices_ = std::make_shared<NullNotifications>();
    sceneManager_ = std::make_shared<EngineSceneManager>();
    generalDialogService_ = std::make_shared<NullGeneralDialogService>();
    backButtonService_ = std::make_shared<NullBackButtonService>();
    modalityManager_ = std::make_shared<NullModalityManager>();
    billingService_ = std::make_shared<NullBillingService>();
    events_ = std::make_shared<Events>();
    // Must follow the creation of events_, because the relay subscribes to those lists in its
    // constructor.
    applicationEvents_ = std::make_unique<ApplicaitonEvents>(events_);
    configurationService_ = std::make_shared<ConfigurationServiceAdaptor>();
    // The resolver steps its tasks on this component, which the engine owns
    // only once construction is over: it is made at the creation step (or at
    // the first request for it), before anything can use it.
}

// Reached from the creation step, from ServiceResolver() and from the first start-up step. The
// first call makes the resolver and the others leave it as it is.
void GameApplication::CreateServiceResolver() {
    if (serviceResolver_) return;
    auto resolver = std::make_unique<Zintar::ServiceResolver>(static_cast<ITaskFactory&>(*this), Log());
    // Not every service listed here gets a provider below: the game database, the configuration,
    // the notifications and the multiplayer service have none in this method. Components found by
    // the "Add Service Providers" step are a further source.
    resolver->AddServices({ServiceType::Of<ISceneManager>(), ServiceType::Of<IAssetManager>(),
                           ServiceType::Of<ILocalNotificationServices>(), ServiceType::Of<IGeneralDialogService>(),
                           ServiceType::Of<IGameDB>(), ServiceType::Of<IConfigurationService>(),
                           ServiceType::Of<IModalityManager>(), ServiceType::Of<IRealtimeMultiplayerService>(),
                           ServiceType::Of<IBackButtonService>()});
    // The factories make new objects and do not return the ones Construct placed, so a pointer
    // taken from a field before resolution may refer to a different object than the field does
    // later.
    resolver->AddProvider<EngineSceneManager>([] { return std::make_shared<EngineSceneManager>(); });
    // The resolver belongs to this kernel, so its factories never outlive it.
    resolver->AddProvider<EngineAssetManager>(
        [this] { return std::make_shared<EngineAssetManager>(static_cast<IRoutineFactory&>(*this), FrameworkResources()); });
    resolver->AddProvider<NullBackButtonService>([] { return std::make_shared<NullBackButtonService>(); });
    resolver->AddProvider<NullGeneralDialogService>([] { return std::make_shared<NullGeneralDialogService>(); });
    resolver->AddProvider<NullModalityManager>([] { return std::make_shared<NullModalityManager>(); });
    // Stored only once it is fully set up. If a step above throws, the field stays empty and the
    // next call starts over.
    serviceResolver_ = std::move(resolver);
}

void GameApplication::CreateModuleContainer() {
    if (gameModules_) return;
    // Goes through ServiceResolver(), which makes the resolver when needed, so the container
    // always gets an existing one.
    gameModules_ = std::make_unique<Zintar::ModuleContainer>(*this, ServiceResolver());
}

void GameApplication::OnCreate() {
    FrameDispatcher::OnCreate();
    LoggerModules::Register();
    const bool development = engine::BuildInfo::isDebugBuild();
    engine::Debug::Log([&] {
        return std::string("Setting Welk logging mode : Is logging enabled - ") +
               (development ? "True" : "False");
    });
    auto sink = engine::Debug::GetSink();
    auto* filter = dynamic_cast<engine::ReleaseConsoleFilter*>(sink.get());
    // A development build takes the release filter off and a release build puts one on. In the
    // other two cases the sink already fits, so creating a kernel again never stacks a second
    // filter.
    if (development && filter)
        engine::Debug::SetSink(filter->inner());
    else if (!development && !filter)
        engine::Debug::SetSink(std::make_shared<engine::ReleaseConsoleFilter>(sink));
    CreateServiceResolver();
    CreateModuleContainer();
    // Tasks made away from any scene object (controller tasks) run on the kernel.
    KernelTaskFactory::SetProvider(
        [self = engine::Ref<GameApplication>(this)] { return engine::Ref<ITaskFactory>(self); });
    // The source holds no pointer to this kernel: it asks the static lookup, so it keeps working
    // when another kernel takes over.
    ConfigurationSource::Install(std::make_shared<KernelConfigurationSource>());
}

// --- access ---

IGameApplication* GameApplication::Instance() {
    // The result is null as long as no kernel has been recorded, which CreateOrGet does for one it
    // finds and Init does for the one it starts. The warning stops after the last start-up step.
    auto& s = S();
    if (s.earlyAccess) CoreLogger::LogWarning(Log(), "early access to application singleton - consider revising!");
    return s.instance.Get();
}

// Tries three sources in turn: a kernel already present, a copy of the packed template, and a bare
// object with default settings. Each failure with the template is logged and leads on to the bare
// object.
GameApplication* GameApplication::CreateOrGet() {
    auto& s = S();
    GameApplication* existing = engine::FindObjectOfType<GameApplication>();
    // Written even when nothing was found, which clears an outdated reference. A kernel made
    // further down is not recorded here; Init does that.
    s.instance = existing;
    if (existing) {
        CoreLogger::LogDebug(Log(), "an instance of GameApplication has miraculously appeared...");
        return existing;
    }
    engine::SceneObject* kernelTemplate = LoadFrameworkResource(s.applicationResourceName);
    if (kernelTemplate) {
        engine::SceneObject* copy = nullptr;
        try {
            copy = engine::Instantiate(*kernelTemplate);
        } catch (const std::exception& e) {
            engine::Debug::LogError("the kernel template \"" + s.applicationResourceName +
                                    "\" cannot be copied: " + e.what());
        }
        if (copy) {
            if (auto* kernel = copy->GetComponent<GameApplication>()) {
                engine::DontDestroyOnLoad(kernel);
                return kernel;
            }
            engine::Debug::LogError("the kernel template \"" + s.applicationResourceName +
                                    "\" holds no GameApplication component");
            // The copy without a kernel is removed at once, so it is gone before the replacement
            // object is created.
            engine::DestroyImmediate(copy);
        }
    } else {
        engine::Debug::LogError("the kernel template \"" + s.applicationResourceName +
                                "\" was not found; creating a GameApplication object with defaults");
    }
    auto* object = engine::SceneObject::Create("GameApplication");
    auto* kernel = object->AddComponent<GameApplication>();
    engine::DontDestroyOnLoad(object);
    return kernel;
}

GameApplication* GameApplication::CreateInstanceSync() {
    auto& s = S();
    // A recorded kernel is returned as it stands, perhaps still in the middle of its start-up, and
    // is not initialized a second time.
    if (GameApplication* running = s.instance.Get()) {
        CoreLogger::LogError(Log(), "calling GameApplication sync init while in async init - this is a serious error, "
                                    "unless in a special debug mode!!");
        return running;
    }
    CoreLogger::LogDebug(Log(), "creating GameApplication instance synchronously");
    GameApplication* kernel = CreateOrGet();
    if (!kernel) {
        CoreLogger::LogCritical(Log(), "unable to obtain kernel instance!");
        return nullptr;
    }
    if (kernel->AllowSynchronousCreation) {
        // With block set, Init has no yield on its path, so this loop carries the whole start-up
        // through before the kernel is returned.
        engine::Routine init = kernel->Init(true);
        while (init.MoveNext()) {
        }
        return kernel;
    }
    if (!kernel->synchronousCreationFallbackScene.empty()) {
        CoreLogger::LogDebug(Log(), "synchronous creation not allowed in this game - reverting to scene {}",
                             kernel->synchronousCreationFallbackScene);
        engine::Destroy(&kernel->sceneObject());
        return nullptr;
    }
    CoreLogger::LogCritical(Log(), "synchrnous creation not allowed in this Game!!!");
    return nullptr;
}

// The list lives in the static state, so a handler can be added before any kernel exists.
HandlerId GameApplication::SubscribeInitDone(std::function<void()> handler) {
    return S().initDone.Subscribe(std::move(handler));
}
void GameApplication::UnsubscribeInitDone(HandlerId id) { S().initDone.Unsubscribe(id); }

// Replaces everything at once: the instance, the flags, the cached configuration, and the initDone
// and popup handlers. Ids handed out by SubscribeInitDone before this no longer belong to the new
// list.
void GameApplication::ResetForTests() { S() = KernelState{}; }

IApplicationEvents& GameApplication::ApplicationEvents() { return *applicationEvents_; }

IServiceResolver& GameApplication::ServiceResolver() {
    CreateServiceResolver();
    return *serviceResolver_;
}

IModuleContainer& GameApplication::ModuleContainer() {
    // Unlike the resolver, the container is not made on demand, so this may be called only after
    // the creation step.
    Debugger::Assert(gameModules_ != nullptr, "the kernel's module container is made at its creation step");
    return *gameModules_;
}

Publishing::PopupResultHandler GameApplication::PopupResultHandler() const {
    auto& s = S();
    // The logging handler is put in place at the first request and kept in the static state, so
    // later requests, from any kernel, get the same one.
    if (!s.popupResultHandler)
        s.popupResultHandler = [](const std::shared_ptr<IModalHandle>&,
                                  const Publishing::PopupResult& result) {
            CoreLogger::LogDebug(Log(), "received popup result handler: {}", result.ToString());
        };
    return s.popupResultHandler;
}

Publishing::PopupHandleReceiver GameApplication::PopupHandleReceiver() const {
    auto& s = S();
    if (!s.popupHandleReceiver)
        s.popupHandleReceiver = [](const std::shared_ptr<IModalHandle>& handle) {
            CoreLogger::LogDebug(Log(), "received popup handle: {}", handle ? handle->ToString() : "null");
        };
    return s.popupHandleReceiver;
}

// Keeps no exits: the one offered is dropped, and false tells the caller so.
bool GameApplication::AddExit(std::shared_ptr<Zintar::SceneManager::ISceneExit> exit) {
    (void)exit;
    return false;
}

void GameApplication::InitSceneManager() {
    sceneManager_ = ServiceResolver().Get<ISceneManager>();
    if (!sceneManager_) return;
    sceneManager_->SubscribeSceneLoadStarted([](const std::string&) {});
    sceneManager_->SubscribeSceneLoaded([](const std::string&) {});
}

// --- framework resources and configuration ---

std::vector<std::string> GameApplication::FrameworkFolders() {
    // Most specific first. With the base "Framework" and a platform named P the order is
    // P/LocalFramework, LocalFramework, P/Framework, Framework, so a local folder for all
    // platforms still comes before the platform's shared one.
    const std::string& base = S().frameworkResourcePath;
    const std::string platform = engine::Application::PlatformName(engine::Application::platform());
    const std::string local = "Local" + base;
    return {platform + "/" + local, local, platform + "/" + base, base};
}

// Returns the folder and not the full path, and an empty string when the test fails for every
// folder. The search stops at the first success, so the order of the folders decides.
std::string GameApplication::FindInFrameworkFolders(const std::string& name,
                                                    const std::function<bool(const std::string&)>& found, bool log) {
    const auto folders = FrameworkFolders();
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (found(folders[i] + "/" + name)) return folders[i];
        // The last folder has no successor to name, so the check also keeps folders[i + 1] in
        // range. Its miss is covered by the warning after the loop.
        if (log && i + 1 < folders.size())
            CoreLogger::LogInfo(Log(), "resource {} not found in {}, looking in {}...", name, folders[i],
                                folders[i + 1]);
    }
    if (log) CoreLogger::LogWarning(Log(), "resource {} not found in framework paths!", name);
    return {};
}

engine::SceneObject* GameApplication::LoadFrameworkResource(const std::string& name) {
    return LoadFrameworkResource<engine::SceneObject>(name);
}

// Merges all documents of that name from the framework folders into one tree and caches it.
// Callers get the cached tree itself, so a change made through the result is seen by everyone who
// asks later.
Data::DataElementPtr GameApplication::GetConfiguration(const std::string& id) {
    auto& s = S();
    // An empty id stands for the default document, so it looks up "Config/gameConfig" and shares
    // the cache entry with a request for "gameConfig".
    const std::string key = "Config/" + (id.empty() ? s.defaultConfigName : id);
    if (auto it = s.config.find(key); it != s.config.end()) return it->second;
    Data::DataElementPtr merged;
    for (const auto& text : LoadCascadingFrameworkResource<engine::TextAsset>(key)) {
        Data::DataElementPtr tree;
        // Checked before parsing, so the log can name the exact byte, and only this document is
        // left out.
        if (auto bad = engine::OutsideJson::FirstInvalidUtf8(text->text())) {
            CoreLogger::LogError(Log(), fmt::format("configuration {} is not UTF-8 (byte {}) and is ignored",
                                                    text->path(), *bad));
            continue;
        }
        try {
            tree = Data::DataElement::Parse(text->text());
        } catch (const std::exception& e) {
            // One broken document must not hide the others: it is left out.
            CoreLogger::LogError(Log(), "configuration {} is not valid JSON and is ignored: {}", text->path(),
                                 e.what());
            continue;
        }
        if (!tree) continue;
        // The first usable tree becomes the target and later ones are merged into it. It was
        // parsed just now, so the merge changes nothing that others hold.
        if (!merged)
            merged = tree;
        else
            merged->Merge(tree);
    }
    // The null result is not cached: a name without a usable document is searched again at each
    // request. A merged tree stays until the state is reset.
    if (!merged) return Data::DataElement::Null();
    s.config[key] = merged;
    return merged;
}

// Works from the general to the particular: each module first gets the default threshold, then the
// entries of the document override it. If the default is A and the document gives module X the
// value B, X ends at B and the others at A. Without a document the thresholds stay untouched.
void GameApplication::LoadLoggerConfig() {
    auto config = GetConfiguration("logger");
    if (config->IsNull()) return;
    // Without an entry for the default module the base is 0. An entry with no value is parsed as
    // empty text.
    const int base = config->ContainsKey(CoreLogger::DefaultModuleName)
                         ? CoreLogger::Severity::ParseSeverity(config->Get(CoreLogger::DefaultModuleName)
                                                                   ? config->Get(CoreLogger::DefaultModuleName)->ToString()
                                                                   : std::string())
                         : 0;
    CoreLogger::LogDebug(Log(), "/////////////////////////// setting logger thresholds ////////////////////////");
    std::vector<std::string> modules;
    // The names are copied first, so the loop that sets thresholds does not walk the logger's own
    // collection while changing it.
    for (const auto& module : CoreLogger::Modules()) modules.push_back(module);
    for (const auto& module : modules) CoreLogger::SetThreshold(module, base);
    CoreLogger::SetThreshold(base);
    for (const auto& [key, value] : config->GetDataPairs())
        CoreLogger::SetThreshold(key, CoreLogger::Severity::ParseSeverity(value ? value->ToString() : std::string()));
}

// --- start-up ---

TaskQueue& GameApplication::Queue() {
    TaskQueue* queue = taskQueue_.Get();
    Debugger::Assert(queue != nullptr, "the kernel's task queue is added by Init");
    return *queue;
}

void GameApplication::LogServicePrepared(const std::string& service, TaskEnding ending, const std::string& provider) {
    CoreLogger::LogDebug(Log(), "done preparing service {}: {}; provider is: {}", service, ToString(ending),
                         provider);
}

void GameApplication::EnqueueCreateResolvers() {
    // The steps hold a reference that can be tested and not this, so a step that runs after the
    // kernel is gone does nothing. The other queued steps do the same.
    engine::Ref<GameApplication> self(this);
    auto task = Queue().Enqueue(std::function<void()>([self] {
                                    if (!self) return;
                                    // After a normal creation step both calls find their objects
                                    // already made and return at once.
                                    self->CreateServiceResolver();
                                    self->CreateModuleContainer();
                                }),
                                "Create Resolvers");
    task->SubscribeDone([](TaskEnding ending) {
        CoreLogger::LogDebug(Log(), "done creating module containers: {}", ToString(ending));
    });
}

void GameApplication::EnqueueAddProviders() {
    engine::Ref<GameApplication> self(this);
    auto task = Queue().Enqueue(std::function<void()>([self] {
                                    if (!self) return;
                                    std::vector<std::shared_ptr<IService>> providers;
                                    for (IService* provider : self->GetComponentsInChildren<IService>(false))
                                        providers.push_back(engine::Ref<IService>(provider).Lock());
                                    // Uses the field directly and so relies on the "Create
                                    // Resolvers" step queued before it.
                                    self->serviceResolver_->AddProviders(providers);
                                }),
                                "Add Service Providers to Service Resolver");
    task->SubscribeDone([](TaskEnding ending) {
        CoreLogger::LogDebug(Log(), "done finding service providers: {}", ToString(ending));
    });
}

// These four services are resolved before the logger thresholds are set and before the first
// module stage. Each receiver replaces the matching field that Construct filled.
void GameApplication::EnqueuePreStageServiceResolution(bool blocking) {
    engine::Ref<GameApplication> self(this);
    EnqueueServiceResolution<IConfigurationService>(
        [self](std::shared_ptr<IConfigurationService> p) {
            if (self) self->configurationService_ = std::move(p);
        },
        blocking);
    EnqueueServiceResolution<IModalityManager>(
        [self](std::shared_ptr<IModalityManager> p) {
            if (self) self->modalityManager_ = std::move(p);
        },
        blocking);
    EnqueueServiceResolution<IBackButtonService>(
        [self](std::shared_ptr<IBackButtonService> p) {
            if (self) self->backButtonService_ = std::move(p);
        },
        blocking);
    EnqueueServiceResolution<IGeneralDialogService>(
        [self](std::shared_ptr<IGeneralDialogService> p) {
            if (self) self->generalDialogService_ = std::move(p);
        },
        blocking);
}

// The asset and scene managers come later than the other services, after the modules of the
// negative stages and before stage 0. Until then the fields hold the engine-backed defaults.
void GameApplication::EnqueueServiceResolution(bool blocking) {
    engine::Ref<GameApplication> self(this);
    EnqueueServiceResolution<IAssetManager>(
        [self](std::shared_ptr<IAssetManager> p) {
            if (self) self->assetManager_ = std::move(p);
        },
        blocking);
    EnqueueServiceResolution<ISceneManager>(
        [self](std::shared_ptr<ISceneManager> p) {
            if (self) self->sceneManager_ = std::move(p);
        },
        blocking);
}

// Queues nothing, but Init calls it between stage 0 and the stages from 1 on, so that place in the
// order is kept.
void GameApplication::EnqueuePostStageServiceResolution(bool blocking) { (void)blocking; }

void GameApplication::EnqueueInitModules(int fromStage, int toStage, bool block) {
    engine::Ref<GameApplication> self(this);
    // In blocking mode the modules are initialized inside a single queue step, so there is no
    // completion mark to wait for.
    if (block) {
        Queue().Enqueue(std::function<void()>([self, fromStage, toStage] {
                            if (self) self->gameModules_->Init(fromStage, toStage);
                        }),
                        "");
        return;
    }
    // Each range has its own mark, so a later range never sees an earlier one's.
    auto done = std::make_shared<bool>(false);
    Queue().Enqueue(std::function<void()>([self, fromStage, toStage, done] {
                        if (self) self->gameModules_->Init(fromStage, toStage, [done] { *done = true; });
                    }),
                    "");
    // This entry polls the mark that the callback of the previous entry sets. Both closures
    // outlive this call, which is why the mark is shared and not a local variable.
    Queue().Parallelize([done] { return *done; }, -1, "");
}

// Hands the coroutine a reference in place of this, so that it can check after each pause whether
// the kernel still exists.
engine::Routine GameApplication::Init(bool block) { return InitRoutine(engine::Ref<GameApplication>(this), block); }

engine::Routine GameApplication::InitRoutine(engine::Ref<GameApplication> kernel, bool block) {
    auto& s = S();
    if (!kernel) co_return;
    // A second Init ends here before changing anything, so the queue of the running one stays as
    // it is.
    if (s.initInProgress) {
        CoreLogger::LogError(Log(), "attempt to initialize kernel while already doing so!");
        co_return;
    }
    engine::Engine::Instance().SetTargetFrameRate(kernel->targetFrameRate);
    // From here on Instance() returns this kernel although nothing has been prepared yet, which is
    // what the early access warning is about.
    s.instance = kernel;
    s.initInProgress = true;

    TaskQueue* queue = SceneObjectExtensions::AddMissingComponent<TaskQueue>(kernel->sceneObject());
    kernel->taskQueue_ = engine::Ref<TaskQueue>(queue);
    // The queue is held still while it is filled, so no step can run before the complete order is
    // in place.
    queue->Active(false);

    // Shared by the last queue step and this routine, as either may still exist when the other is
    // gone.
    auto stagesDone = std::make_shared<bool>(false);
    kernel->EnqueueCreateResolvers();
    kernel->EnqueueAddProviders();
    kernel->EnqueuePreStageServiceResolution(block);
    // Runs before any module stage, so the modules already log with the configured thresholds.
    kernel->Queue().Enqueue(std::function<void()>([kernel] {
                                if (kernel) kernel->LoadLoggerConfig();
                            }),
                            "");
    // The stages are split around the services: those below 0 run before the asset and scene
    // managers are resolved, stage 0 right after, and the rest last. Moving a call changes which
    // services a module finds.
    kernel->EnqueueInitModules(INT_MIN, -1, block);
    kernel->EnqueueServiceResolution(block);
    kernel->EnqueueInitModules(0, 0, block);
    kernel->EnqueuePostStageServiceResolution(block);
    kernel->EnqueueInitModules(1, INT_MAX, block);
    // Applied a second time because the modules started above may have registered further logger
    // modules, which the first pass could not reach.
    kernel->Queue().Enqueue(std::function<void()>([kernel] {
                                if (kernel) kernel->LoadLoggerConfig();
                            }),
                            "");
    // Must stay the last entry: it ends early access, permits a new Init and releases the waiting
    // loop below.
    kernel->Queue().Enqueue(std::function<void()>([stagesDone] {
                                auto& state = S();
                                state.earlyAccess = false;
                                state.initInProgress = false;
                                *stagesDone = true;
                            }),
                            "");

    const float startTime = engine::Time::time();
    queue->Active(true);

    // The blocking path empties the queue here and starts the modules at once. It neither waits
    // for the IoC services nor raises initDone; its caller knows it is done when the routine ends.
    if (block) {
        queue->HandleAll();
        kernel->gameModules_->Start();
        co_return;
    }

    // A late start-up is reported when it passes the time-out, then again at most every
    // TimeoutWarningInterval seconds, each time naming what it still waits for.
    float nextWarning = kernel->initTimeout;
    for (;;) {
        // The kernel can be destroyed during any pause, so it is tested on every pass before it is
        // used.
        if (!kernel) co_return;
        const float waited = engine::Time::time() - startTime;
        // The next limit counts from the moment of the warning. With a time-out of 30 s and an
        // interval of 10 s, a warning at 31 s puts the next one past 41 s.
        if (!*stagesDone && waited > nextWarning) {
            nextWarning = waited + TimeoutWarningInterval;
            CoreLogger::LogWarning(Log(), "timeout in creating GameApplication object; waiting {} s for {}",
                                   static_cast<int>(waited), kernel->StartupWaitsFor());
        }
        // Tested before the yield, so no further frame is spent once the stages are done.
        if (*stagesDone) break;
        co_yield nullptr;
    }
    // All stages are over here, and the kernel was tested in this same pass with no pause since.
    kernel->gameModules_->Start();
    engine::RoutineHandle wait = kernel->StartRoutine(
        EnumeratorFactory([kernel] { return WaitForIocServicesInitRoutine(kernel); }));
    // A wait that has already ended is not yielded. After a real pause the kernel must be tested
    // again, since it may have gone in the meantime.
    if (wait.isRunning()) co_yield wait;
    if (!kernel) co_return;
    s.initDone.Invoke();
    CoreLogger::LogDebug(Log(), "GameApplication succesfully finished Init!");
}

// Gives "the start-up steps" when no module is initializing, "the module A" for one, and "the
// modules A, B" for two. It needs the module container to exist.
std::string GameApplication::StartupWaitsFor() const {
    const std::vector<std::string>& modules = gameModules_->Initializing();
    if (modules.empty()) return "the start-up steps";
    std::string names;
    for (const auto& name : modules) names += (names.empty() ? "" : ", ") + name;
    return (modules.size() == 1 ? "the module " : "the modules ") + names;
}

engine::Routine GameApplication::WaitForIocServicesInit() {
    return WaitForIocServicesInitRoutine(engine::Ref<GameApplication>(this));
}

// Ends either when the services are ready or when the kernel is gone. It does not say which, so a
// caller must test the kernel afterwards, as Init does.
engine::Routine GameApplication::WaitForIocServicesInitRoutine(engine::Ref<GameApplication> kernel) {
    for (;;) {
        if (!kernel || kernel->iocServicesInitDone_) co_return;
        co_yield nullptr;
    }
}

// --- platform notices ---

void GameApplication::OnApplicationFocus(bool hasFocus) {
    const std::string now = Seconds(engine::Time::realtimeSinceStartup());
    if (hasFocus) {
        CoreLogger::LogInfo(Log(), [&] { return "Game gained focus at time: " + now; });
        events_->GainedFocus.Invoke();
    } else {
        CoreLogger::LogInfo(Log(), [&] { return "Game lost focus at time: " + now; });
        events_->LostFocus.Invoke();
    }
}

void GameApplication::OnApplicationPause(bool paused) {
    const float now = engine::Time::realtimeSinceStartup();
    if (paused) {
        CoreLogger::LogInfo(Log(), [&] { return "Game Paused at time " + Seconds(now); });
        // Noted before the handlers run, so the time they take counts as part of the pause.
        pauseStart_ = now;
        events_->Paused.Invoke();
        return;
    }
    // Both ends come from the same real-time clock: paused at 100 s and resumed at 160 s gives 60,
    // which is logged and passed to the Resumed handlers.
    const float pausedFor = now - pauseStart_;
    CoreLogger::LogInfo(Log(), "Game Resumed at time {}, after {} seconds", Seconds(now), Seconds(pausedFor));
    events_->Resumed.Invoke(pausedFor);
    pauseStart_ = 0;
}

void GameApplication::OnApplicationQuit() {
    CoreLogger::LogInfo(Log(), "application quit!");
    events_->Quit.Invoke();
}

// The level number is passed on unchanged, and the relay repeats it to outside subscribers.
void GameApplication::OnLevelLoaded(int level) { events_->LevelLoaded.Invoke(level); }

}  // namespace Zintar

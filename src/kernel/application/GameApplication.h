#pragma once
// The application kernel: one component on one scene object that survives
// every scene change. It holds the framework services (resolved by interface
// at start-up), the service resolver, the kernel modules, the cache of the
// framework configuration documents and the application events, and it is
// the task factory, routine factory and per-frame dispatcher whose tasks and
// routines outlive scene changes.
//
// Start-up (Init, non-blocking): one task queue on the kernel's object runs
// "Create Resolvers", "Add Service Providers to Service Resolver", the
// resolution of IConfigurationService, IModalityManager, IBackButtonService
// and IGeneralDialogService (each followed by its wait "find service <name>"),
// the logger configuration, the modules of negative stages, the resolution of
// IAssetManager and ISceneManager, the modules of stage 0, of positive stages,
// the logger configuration again and the end of the early-access period. Then
// the modules are started, the kernel waits for IocServicesInitDone (set by the
// start-up commands) and raises the static InitDone. A start-up that runs
// longer than initTimeout seconds of game time logs the warning
// "timeout in creating GameApplication object" (with what it waits for: the
// modules still initialising) then, and again at most every
// TimeoutWarningInterval seconds while it keeps waiting.
//
// Process-wide state (the instance, the early-access and in-progress flags,
// InitDone, the configuration cache) sits behind one accessor; tests call
// ResetForTests().
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/tree/DataElement.h"
#include "core/services/ModuleContainer.h"
#include "core/services/ServiceResolver.h"
#include "kernel/application/IGameApplication.h"
#include "core/tasks/EventList.h"
#include "core/tasks/TaskFactory.h"
#include "core/tasks/TaskQueue.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/TypeRegistry.h"
#include "contracts/vexa/IBillingService.h"

namespace Zintar {

class GameApplication final : public engine::CopyableComponent<GameApplication, Zintar::TaskFactory>,
                              public virtual IGameApplication {
public:
    // --- settings of the kernel's template ---
    // Seconds of game time after which the start-up is reported as late.
    float initTimeout = 20;
    // Seconds of game time at the least between two reports of a late start-up.
    static constexpr float TimeoutWarningInterval = 5;
    // Whether CreateInstanceSync may run the start-up synchronously.
    bool AllowSynchronousCreation = true;
    // The scene named when synchronous creation is refused.
    std::string synchronousCreationFallbackScene;
    // Frame rate requested from the engine at the start of Init.
    int targetFrameRate = 60;

    GameApplication();
    // A copy made from the kernel's template: the template's settings with
    // fresh services, events and state.
    GameApplication(const GameApplication& other);
    ~GameApplication() override;

    // --- creation and access (process-wide) ---

    // The kernel once CreateOrGet found one or Init has begun; nullptr before.
    // Warns while the start-up stages are unfinished.
    static IGameApplication* Instance();
    // An existing kernel, or a new one from the template "Zintar_Application"
    // (a kernel with defaults, and an error in the log, when the template is missing).
    static GameApplication* CreateOrGet();
    // The synchronous form; runs the whole start-up within the call when allowed.
    static GameApplication* CreateInstanceSync();
    // Raised when the start-up has finished.
    static HandlerId SubscribeInitDone(std::function<void()> handler);
    static void UnsubscribeInitDone(HandlerId id);

    // The framework configuration document of that id ("" names "gameConfig"):
    // found in each framework folder, merged most specific first, cached for
    // the process. The shared null element (not cached) when no folder has it.
    static Data::DataElementPtr GetConfiguration(const std::string& id);
    // The framework folders, most specific first: "<platform>/LocalFramework",
    // "LocalFramework", "<platform>/Framework", "Framework".
    static std::vector<std::string> FrameworkFolders();
    // The first framework folder's template of that name (nullptr, with a
    // warning, when no folder has one).
    static engine::SceneObject* LoadFrameworkResource(const std::string& name);
    // The same for a text asset (T = engine::TextAsset) or for a template seen
    // as T (the scene object or a component of T on its root).
    template <class T>
    static auto LoadFrameworkResource(const std::string& name);
    // Every framework folder's resource of that name, most specific first; logs nothing.
    template <class T>
    static auto LoadCascadingFrameworkResource(const std::string& name);

    static void ResetForTests();

    // --- start-up ---

    // The start-up routine (see the header comment). Blocking mode runs every
    // queued step within its first step and starts the modules; it neither
    // waits for the IoC services nor raises InitDone.
    engine::Routine Init(bool block);
    // Ends at the first step at which IocServicesInitDone holds.
    engine::Routine WaitForIocServicesInit();
    // Applies the framework configuration "logger" to the module thresholds.
    void LoadLoggerConfig();
    void InitSceneManager();
    void CreateServiceResolver();
    void CreateModuleContainer();

    template <class T>
    void EnqueueServiceResolution(std::function<void(std::shared_ptr<T>)> setter, bool blocking);
    void EnqueuePreStageServiceResolution(bool blocking);
    void EnqueueServiceResolution(bool blocking);
    void EnqueuePostStageServiceResolution(bool blocking);
    void EnqueueInitModules(int fromStage, int toStage, bool block);
    void EnqueueCreateResolvers();
    void EnqueueAddProviders();

    // --- IGameApplication ---

    std::shared_ptr<AssetManagement::IAssetManager> AssetManager() const override { return assetManager_; }
    std::shared_ptr<ILocalNotificationServices> NotificationServices() const override { return notificationServices_; }
    std::shared_ptr<Zintar::SceneManager::ISceneManager> SceneManager() const override { return sceneManager_; }
    std::shared_ptr<IGeneralDialogService> GeneralDialog() const override { return generalDialogService_; }
    std::shared_ptr<IBackButtonService> BackButtonService() const override { return backButtonService_; }
    std::shared_ptr<IModalityManager> ModalityManager() const override { return modalityManager_; }
    IApplicationEvents& ApplicationEvents() override;
    std::shared_ptr<IConfigurationService> Configuration() const override { return configurationService_; }
    IServiceResolver& ServiceResolver() override;
    IModuleContainer& ModuleContainer() override;
    bool IocServicesInitDone() const override { return iocServicesInitDone_; }
    void IocServicesInitDone(bool done) override { iocServicesInitDone_ = done; }
    Publishing::PopupResultHandler PopupResultHandler() const override;
    Publishing::PopupHandleReceiver PopupHandleReceiver() const;
    std::shared_ptr<IBillingService> BillingService() const { return billingService_; }

    // --- as a scene controller ---

    std::string SceneName() const override { return "<Unknown>"; }
    IDispatcher& Dispatcher() override { return *this; }
    // Refuses every exit.
    bool AddExit(std::shared_ptr<Zintar::SceneManager::ISceneExit> exit) override;
    void PrepareToUnload() override {}
    bool ReadyToUnload() const override { return true; }
    void OnSceneClosing() override {}
    ITaskFactory& TaskFactory() override { return *this; }
    IRoutineFactory& RoutineFactory() override { return *this; }
    engine::Transform& Transform() const override { return transform(); }

    using engine::Component::GetComponent;

protected:
    // Replaces the creation steps of the bases: runs the dispatcher's (the
    // per-frame dispatch loop), registers the framework's logger modules, sets
    // the console filter and makes the resolver and the module container.
    void OnCreate() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnLevelLoaded(int level) override;
    engine::SceneObject& ContainerObject() const override { return sceneObject(); }

private:
    class ApplicaitonEvents;
    class ConfigurationServiceAdaptor;
    struct Events {
        EventList<> GainedFocus;
        EventList<> LostFocus;
        EventList<> Paused;
        EventList<float> Resumed;
        EventList<> Quit;
        EventList<int> LevelLoaded;
    };

    // Fresh services, events and resolver holders, as construction makes them.
    void Construct();
    static engine::Routine InitRoutine(engine::Ref<GameApplication> kernel, bool block);
    static engine::Routine WaitForIocServicesInitRoutine(engine::Ref<GameApplication> kernel);
    // What an unfinished start-up waits for, in words: the modules initialising, else the start-up steps.
    std::string StartupWaitsFor() const;
    static void LogServicePrepared(const std::string& service, TaskEnding ending, const std::string& provider);
    // The simple name of the object's concrete type.
    template <class T>
    static std::string ProviderName(const T& provider) {
        return engine::TypeRegistry::Instance().SimpleNameOf(std::type_index(typeid(provider)));
    }
    TaskQueue& Queue();
    // Walks the framework folders until `found` accepts the resource at a
    // path; logs the misses when asked. The folder's path, or "" when none.
    static std::string FindInFrameworkFolders(const std::string& name, const std::function<bool(const std::string&)>& found,
                                              bool log);

    std::shared_ptr<AssetManagement::IAssetManager> assetManager_;
    std::shared_ptr<ILocalNotificationServices> notificationServices_;
    std::shared_ptr<Zintar::SceneManager::ISceneManager> sceneManager_;
    std::shared_ptr<IGeneralDialogService> generalDialogService_;
    std::shared_ptr<IBackButtonService> backButtonService_;
    std::shared_ptr<IModalityManager> modalityManager_;
    std::shared_ptr<IBillingService> billingService_;
    std::shared_ptr<Events> events_;
    std::unique_ptr<IApplicationEvents> applicationEvents_;
    std::shared_ptr<IConfigurationService> configurationService_;
    std::unique_ptr<Zintar::ServiceResolver> serviceResolver_;
    engine::Ref<TaskQueue> taskQueue_;
    float pauseStart_ = 0;
    std::unique_ptr<Zintar::ModuleContainer> gameModules_;
    bool iocServicesInitDone_ = false;
};

template <class T>
auto GameApplication::LoadFrameworkResource(const std::string& name) {
    if constexpr (std::is_same_v<T, engine::TextAsset>) {
        std::shared_ptr<const engine::TextAsset> result;
        FindInFrameworkFolders(
            name, [&](const std::string& path) { return (result = engine::ResourceFiles::LoadText(path)) != nullptr; },
            true);
        return result;
    } else {
        T* result = nullptr;
        FindInFrameworkFolders(
            name, [&](const std::string& path) { return (result = engine::ResourceFiles::Load<T>(path)) != nullptr; },
            true);
        return result;
    }
}

template <class T>
auto GameApplication::LoadCascadingFrameworkResource(const std::string& name) {
    if constexpr (std::is_same_v<T, engine::TextAsset>) {
        std::vector<std::shared_ptr<const engine::TextAsset>> found;
        for (const auto& folder : FrameworkFolders())
            if (auto text = engine::ResourceFiles::LoadText(folder + "/" + name)) found.push_back(std::move(text));
        return found;
    } else {
        std::vector<T*> found;
        for (const auto& folder : FrameworkFolders())
            if (T* resource = engine::ResourceFiles::Load<T>(folder + "/" + name)) found.push_back(resource);
        return found;
    }
}

template <class T>
void GameApplication::EnqueueServiceResolution(std::function<void(std::shared_ptr<T>)> setter, bool blocking) {
    engine::Ref<GameApplication> self(this);
    if (blocking) {
        Queue().Enqueue(std::function<void()>([self, setter] {
                            if (self) setter(self->serviceResolver_->template Get<T>());
                        }),
                        "");
        return;
    }
    // Per step: the provider found (none when nothing initialised) and whether the lookup has answered.
    auto found = std::make_shared<bool>(false);
    auto provider = std::make_shared<std::shared_ptr<T>>();
    Queue().Enqueue(std::function<void()>([self, setter, found, provider] {
                        if (!self) return;
                        self->serviceResolver_->template Get<T>(std::function<void(TaskEnding, std::shared_ptr<T>)>(
                            [setter, found, provider](TaskEnding ending, std::shared_ptr<T> answer) {
                                *provider = ending == TaskEnding::Cancelled ? nullptr : std::move(answer);
                                setter(*provider);
                                *found = true;
                            }));
                    }),
                    "");
    const std::string service = ServiceType::Of<T>().Name();
    auto wait = Queue().Parallelize([found] { return *found; }, -1, "find service " + service);
    wait->SubscribeDone([service, provider](TaskEnding ending) {
        LogServicePrepared(service, ending, *provider ? ProviderName(**provider) : std::string("null"));
    });
}

}  // namespace Zintar

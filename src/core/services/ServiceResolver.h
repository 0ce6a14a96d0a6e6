#pragma once
// The resolver of the framework services. It knows the service interfaces it
// serves, keeps the providers added to it (dormant until tried) and factories
// that make a provider on demand. The first lookup of an interface tries the
// dormant providers that implement it, by ascending priority (equal
// priorities in the order added), then the factories in their registration
// order, until one initialises; the interface is then bound to that provider
// for the life of the resolver. A provider that fails is never tried again.
//
// Main thread only. Providers are held as shared_ptr; a component provider is
// passed as `engine::Ref<IService>(component).Lock()`. The task factory (the
// kernel) must outlive the lookups that run on it.
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "core/services/IServiceResolver.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Zintar {

class ServiceResolver : public IServiceResolver {
public:
    struct ProviderWithPriority {
        std::shared_ptr<IService> Provider;
        int Priority = 0;  // lower is tried first
    };

    // The factory must be an engine object (a task-factory component).
    ServiceResolver(ITaskFactory& taskFactory, int loggerModule);
    ~ServiceResolver() override;
    ServiceResolver(const ServiceResolver&) = delete;
    ServiceResolver& operator=(const ServiceResolver&) = delete;

    using IServiceResolver::Get;

    // Lists the interface as unbound. False (with a warning) when it does not
    // extend IService; true when it is listed or was known already.
    bool AddService(const ServiceType& type);
    // Adds the types that extend IService and are not yet known; returns how many.
    int AddServices(const std::vector<ServiceType>& types);
    // Adds a dormant provider unless it is known already (by identity).
    void AddProvider(std::shared_ptr<IService> provider, int priority);
    // Adds each provider not yet known with priority 0; returns how many.
    int AddProviders(const std::vector<std::shared_ptr<IService>>& providers);
    // Registers a factory of providers of class T; a later registration under
    // the same T replaces the factory and keeps its place.
    template <class T, class F>
        requires std::is_base_of_v<IService, T> && std::is_invocable_v<F&>
    void AddProvider(F factory) {
        std::function<std::shared_ptr<IService>()> make = [factory = std::move(factory)]() mutable {
            return std::shared_ptr<IService>(std::shared_ptr<T>(factory()));
        };
        AddFactory(ProviderType::Of<T>(), std::move(make));
    }

    std::shared_ptr<IService> Get(const ServiceType& type) override;
    void Get(const ServiceType& type, ServiceHandler handler) override;
    // Resolves every interface still unbound, within the call.
    void StartProviders();
    bool Init() { return true; }

    std::vector<std::shared_ptr<IService>> ActiveProviders() const override { return activeProviders_; }
    std::vector<std::shared_ptr<IService>> Providers() const override;
    ITaskFactory& TaskFactory() const override;

private:
    struct FactoryEntry {
        ProviderType type;
        std::function<std::shared_ptr<IService>()> make;
    };
    // Shared with running asynchronous activations, which stop once the resolver is gone.
    struct Anchor {
        ServiceResolver* resolver;
    };
    using ResultCallback = std::function<void(std::shared_ptr<IService>)>;
    using EndingRecord = std::shared_ptr<std::optional<TaskEnding>>;

    void AddFactory(ProviderType type, std::function<std::shared_ptr<IService>()> make);
    bool IsKnown(const IService* provider) const;
    bool IsKnown(const ServiceType& type) const;
    std::shared_ptr<IService> Bound(const ServiceType& type) const;
    void Bind(const ServiceType& type, const std::shared_ptr<IService>& provider);
    std::shared_ptr<IService> FetchService(const ServiceType& type);

    // One provider to try for a lookup: a dormant one, or the one a factory makes.
    struct Trial {
        std::shared_ptr<IService> dormant;
        std::optional<FactoryEntry> factory;
    };
    // The dormant providers that implement the type, by ascending priority (stable).
    std::vector<Trial> Candidates(const ServiceType& type) const;
    // The factories whose providers implement the type, in registration order.
    std::vector<Trial> Factories(const ServiceType& type) const;
    // Puts the trial's provider under trial: the dormant one while it is still
    // dormant, or a made one; none when there is none to try.
    std::shared_ptr<IService> BeginTrial(const Trial& trial);
    // Makes a provider with the factory; none when it gives none or throws.
    std::shared_ptr<IService> MakeProvider(const FactoryEntry& factory);
    // Runs the provider's initializer to its end within the call.
    TaskEnding RunInitializer(const std::shared_ptr<IService>& provider);
    // Starts the provider's initializer; the record receives its first ending.
    void StartInitializer(const std::shared_ptr<IService>& provider, const EndingRecord& record);
    // Books a tried provider's ending; on success returns the type's provider.
    // A failed dormant provider is never tried again; a failed made one is dropped.
    std::shared_ptr<IService> Settle(const Trial& trial, const std::shared_ptr<IService>& provider,
                                     const ServiceType& type, TaskEnding ending);
    std::shared_ptr<IService> Activate(const ServiceType& type);
    // The lookup of a provider for the type, trial by trial; `result` gets the
    // bound provider, or none. With `async` the initializers run as tasks and
    // the routine waits for each; without, each runs within its step.
    static engine::Routine Lookup(std::shared_ptr<Anchor> anchor, ServiceType type, ResultCallback result, bool async);
    std::string ProviderName(const IService& provider) const;

    std::vector<std::shared_ptr<IService>> activeProviders_;
    std::vector<ProviderWithPriority> dormantProviders_;
    std::vector<FactoryEntry> providerFactories_;
    std::vector<std::shared_ptr<IService>> failedProviders_;
    // Taken from the dormant list (or made by a factory) and initialising now.
    std::vector<std::shared_ptr<IService>> providersOnTrial_;
    std::vector<ServiceType> unprovidedServices_;
    std::vector<std::pair<ServiceType, std::shared_ptr<IService>>> serviceProviders_;
    int loggerModule_;
    engine::Ref<ITaskFactory> taskFactory_;
    std::shared_ptr<Anchor> anchor_;
};

}  // namespace Zintar

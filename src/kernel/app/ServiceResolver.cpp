/*
 * Matches requested service types to provider objects and initializes a provider when a lookup
 * first needs it. A type waits in the unprovided list until Bind pairs it with a provider, while a
 * provider goes from dormant to on trial and then to active or failed, depending on how its
 * initializer ends. The Get that returns a provider runs initializers to their end; the Get with a
 * handler makes the same search in a routine that yields while an initializer is pending. Dormant
 * providers are tried before factories. Initializers receive this resolver and may call back into
 * it, so the lists can change in the middle of a search.
 */
#include "kernel/app/ServiceResolver.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "devtools/core/Debugger.h"
#include "foundation/logging/CoreLogger.h"
#include "kernel/tasks/ExceptionText.h"

namespace Zintar {

namespace {

// Compares addresses, so identity counts and not the class: two instances of one class are two
// providers.
template <class List>
bool ContainsProvider(const List& list, const IService* provider) {
    return std::any_of(list.begin(), list.end(), [provider](const auto& p) { return p.get() == provider; });
}

template <class List>
void RemoveProvider(List& list, const IService* provider) {
    list.erase(std::remove_if(list.begin(), list.end(), [provider](const auto& p) { return p.get() == provider; }),
               list.end());
}

}  // namespace

// Routines hold the shared anchor instead of the resolver itself, so after a yield they can still
// ask whether the resolver exists.
ServiceResolver::ServiceResolver(ITaskFactory& taskFactory, int loggerModule)
    : _loggerModule(loggerModule), _taskFactory(&taskFactory), _anchor(std::make_shared<Anchor>(Anchor{this})) {}

// A suspended ActivateAsync finds the null pointer when it resumes and ends without calling its
// result callback.
ServiceResolver::~ServiceResolver() { _anchor->resolver = nullptr; }

ITaskFactory& ServiceResolver::TaskFactory() const {
    ITaskFactory* factory = _taskFactory.Get();
    // The factory comes in by reference and is not kept alive here, so it is checked before each
    // dereference.
    Debugger::Assert(factory != nullptr, "the task factory of the service resolver has been destroyed");
    return *factory;
}

// --- known services and providers ---------------------------------------------

bool ServiceResolver::IsKnown(const IService* provider) const {
    // Failed providers and those still initializing count as known too, which keeps one object
    // from entering the lists twice.
    return std::any_of(_dormantProviders.begin(), _dormantProviders.end(),
                       [provider](const ProviderWithPriority& e) { return e.Provider.get() == provider; }) ||
           ContainsProvider(_failedProviders, provider) || ContainsProvider(_activeProviders, provider) ||
           ContainsProvider(_providersOnTrial, provider);
}

bool ServiceResolver::IsKnown(const ServiceType& type) const {
    return Bound(type) != nullptr ||
           std::find(_unprovidedServices.begin(), _unprovidedServices.end(), type) != _unprovidedServices.end();
}

// Null means that no provider has been bound to the type yet.
std::shared_ptr<IService> ServiceResolver::Bound(const ServiceType& type) const {
    for (const auto& [service, provider] : _serviceProviders)
        if (service == type) return provider;
    return nullptr;
}

// The first binding wins: if P1 is bound to a type, a later Bind with P2 leaves P1 in place. The
// type leaves the unprovided list in both cases.
void ServiceResolver::Bind(const ServiceType& type, const std::shared_ptr<IService>& provider) {
    if (!Bound(type)) _serviceProviders.emplace_back(type, provider);
    _unprovidedServices.erase(std::remove(_unprovidedServices.begin(), _unprovidedServices.end(), type),
                              _unprovidedServices.end());
}

std::string ServiceResolver::ProviderName(const IService& provider) const {
    // Applied to a polymorphic object, typeid gives its dynamic type, so logs show the concrete
    // provider class and not IService.
    return engine::TypeRegistry::Instance().SimpleNameOf(typeid(provider));
}

// --- adding --------------------------------------------------------------------

bool ServiceResolver::AddService(const ServiceType& type) {
    if (!type.ExtendsIService()) {
        CoreLogger::LogWarning(_loggerModule,
                               fmt::format("cannot add incompatible type {} to loader of {}", type.Name(), "IService"));
        return false;
    }
    // A known type also returns true: the result says that the container handles the type, not
    // that it was newly added.
    if (IsKnown(type)) {
        CoreLogger::LogDebug(_loggerModule, fmt::format("service {} already handled by this container", type.Name()));
        return true;
    }
    _unprovidedServices.push_back(type);
    return true;
}

// Counts just the new types. The check runs against the growing list, so {A, A, B} with neither
// known before returns 2.
int ServiceResolver::AddServices(const std::vector<ServiceType>& types) {
    int added = 0;
    for (const auto& type : types) {
        if (!type.ExtendsIService() || IsKnown(type)) continue;
        _unprovidedServices.push_back(type);
        ++added;
    }
    return added;
}

void ServiceResolver::AddProvider(std::shared_ptr<IService> provider, int priority) {
    Debugger::Assert(provider != nullptr, "AddProvider: the provider cannot be null!");
    if (IsKnown(provider.get())) {
        CoreLogger::LogDebug(_loggerModule,
                             fmt::format("provider {} already handled by this container", ProviderName(*provider)));
        return;
    }
    // The provider is stored without being initialized; that waits for a lookup. Candidates sorts
    // ascending, so a lower priority number is tried earlier.
    _dormantProviders.push_back({std::move(provider), priority});
}

int ServiceResolver::AddProviders(const std::vector<std::shared_ptr<IService>>& providers) {
    int added = 0;
    for (const auto& provider : providers) {
        Debugger::Assert(provider != nullptr, "AddProviders: a provider cannot be null!");
        if (IsKnown(provider.get())) continue;
        // Priority 0 puts these ahead of providers with a positive priority and behind those with
        // a negative one.
        _dormantProviders.push_back({provider, 0});
        ++added;
    }
    return added;
}

// Keeps one factory per provider type. A replacement takes over the old entry's slot and so its
// place in the search order; a search already past its snapshot of the factories still uses the
// old function.
void ServiceResolver::AddFactory(ProviderType type, std::function<std::shared_ptr<IService>()> make) {
    for (auto& entry : _providerFactories) {
        if (entry.type == type) {
            entry.make = std::move(make);
            return;
        }
    }
    _providerFactories.push_back({type, std::move(make)});
}

// Providers on trial and failed ones are left out; dormant ones come before active ones.
std::vector<std::shared_ptr<IService>> ServiceResolver::Providers() const {
    std::vector<std::shared_ptr<IService>> providers;
    for (const auto& entry : _dormantProviders) providers.push_back(entry.Provider);
    providers.insert(providers.end(), _activeProviders.begin(), _activeProviders.end());
    return providers;
}

// --- lookups -------------------------------------------------------------------

std::shared_ptr<IService> ServiceResolver::FetchService(const ServiceType& type) {
    // This lookup starts nothing: it returns an existing binding or binds an already active
    // provider. On null, both Get overloads go on to activation.
    if (auto provider = Bound(type)) return provider;
    if (std::find(_unprovidedServices.begin(), _unprovidedServices.end(), type) == _unprovidedServices.end()) {
        CoreLogger::LogNotice(_loggerModule,
                              fmt::format("requested service {} is not known to this container!", type.Name()));
        return nullptr;
    }
    // One provider can serve several types. If it was activated for A and also implements B, a
    // request for B binds it here without a second initialization. Among several matches, the one
    // activated first wins.
    for (const auto& provider : _activeProviders) {
        if (!type.IsImplementedBy(*provider)) continue;
        CoreLogger::LogDebug(_loggerModule,
                             fmt::format("adding service {}, provided by {}", type.Name(), ProviderName(*provider)));
        Bind(type, provider);
        return provider;
    }
    return nullptr;
}

std::shared_ptr<IService> ServiceResolver::Get(const ServiceType& type) {
    if (auto provider = FetchService(type)) return provider;
    CoreLogger::LogDebug(_loggerModule, fmt::format("adding service {}, now looking for provider...", type.Name()));
    return Activate(type);
}

// If a provider is already available, the handler runs before this call returns; otherwise the
// activation routine calls it later. An empty handler is allowed, and the activation still takes
// place.
void ServiceResolver::Get(const ServiceType& type, ServiceHandler handler) {
    if (auto provider = FetchService(type)) {
        if (handler) handler(TaskEnding::Done, provider);
        return;
    }
    CoreLogger::LogDebug(_loggerModule, fmt::format("adding service {}, now looking for provider...", type.Name()));
    // Translates the search result for the handler: a provider arrives as Done, null as Cancelled.
    ResultCallback result = [handler = std::move(handler)](std::shared_ptr<IService> provider) {
        if (!handler) return;
        if (provider)
            handler(TaskEnding::Done, std::move(provider));
        else
            handler(TaskEnding::Cancelled, nullptr);
    };
    // The lambda captures the anchor and not this, because the task can outlive the resolver.
    auto anchor = _anchor;
    auto task = TaskFactory().FromEnumerableAction(
        EnumeratorFactory([anchor, type, result] { return ActivateAsync(anchor, type, result); }));
    task->Start(-1.0f);
}

void ServiceResolver::StartProviders() {
    CoreLogger::LogDebug(_loggerModule, "resolver starting all providers...");
    // Iterates over a copy, since Get reaches Bind, which erases from _unprovidedServices. Types
    // that find no provider stay in that list, so a later call tries them again.
    const auto unbound = _unprovidedServices;
    for (const auto& type : unbound) {
        if (auto provider = Get(type)) {
            CoreLogger::LogDebug(_loggerModule, fmt::format("resolver will now provide for service {} with {}",
                                                            type.Name(), ProviderName(*provider)));
        }
    }
}

// --- activation ----------------------------------------------------------------

std::vector<std::shared_ptr<IService>> ServiceResolver::Candidates(const ServiceType& type) const {
    // Works on copies and leaves the dormant list as it is; TakeDormant does the removal. With P1
    // at priority 5, P2 at 0 and P3 at 5, the result is P2, P1, P3.
    std::vector<ProviderWithPriority> entries;
    for (const auto& entry : _dormantProviders)
        if (type.IsImplementedBy(*entry.Provider)) entries.push_back(entry);
    // Stable, so providers of equal priority are tried in the order they were added.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ProviderWithPriority& a, const ProviderWithPriority& b) { return a.Priority < b.Priority; });
    std::vector<std::shared_ptr<IService>> candidates;
    for (auto& entry : entries) candidates.push_back(std::move(entry.Provider));
    return candidates;
}

// Claims a provider for one activation; false means that it is no longer dormant, for instance
// because a nested lookup took it. The argument must not refer into _dormantProviders, as the
// erase would invalidate it; callers pass elements of their own candidate copy.
bool ServiceResolver::TakeDormant(const std::shared_ptr<IService>& provider) {
    const auto found = std::find_if(_dormantProviders.begin(), _dormantProviders.end(),
                                    [&](const ProviderWithPriority& e) { return e.Provider == provider; });
    if (found == _dormantProviders.end()) return false;
    _dormantProviders.erase(found);
    // While its initializer runs, the provider sits in this list so that IsKnown still finds it.
    _providersOnTrial.push_back(provider);
    return true;
}

// An exception becomes a null result, so one throwing factory does not stop the search; callers
// move on to the next.
std::shared_ptr<IService> ServiceResolver::MakeProvider(const FactoryEntry& factory) {
    try {
        return factory.make();
    } catch (...) {
        CoreLogger::LogError(_loggerModule, fmt::format("factory of provider {} failed: {}", factory.type.Name(),
                                                        ExceptionText::Message(std::current_exception())));
        return nullptr;
    }
}

// A provider whose initializer cannot be had or throws has failed like any other.
TaskEnding ServiceResolver::RunInitializer(const std::shared_ptr<IService>& provider) {
    // The try block spans both obtaining the initializer and running it, so neither failure
    // escapes into the search loop in Activate.
    try {
        auto initializer = provider->GetInitializer(*this);
        if (!initializer) {
            CoreLogger::LogError(_loggerModule, fmt::format("provider {} gave no initializer", ProviderName(*provider)));
            return TaskEnding::Exception;
        }
        return initializer->Handle();
    } catch (...) {
        CoreLogger::LogError(_loggerModule, fmt::format("initializer of provider {} failed: {}", ProviderName(*provider),
                                                        ExceptionText::Message(std::current_exception())));
        return TaskEnding::Exception;
    }
}

// Counterpart of RunInitializer for the routine: the ending goes into a shared record that
// ActivateAsync polls. The callback owns a share of the record, so it can still write after the
// routine has gone.
void ServiceResolver::StartInitializer(const std::shared_ptr<IService>& provider, const EndingRecord& record) {
    try {
        auto initializer = provider->GetInitializer(*this);
        if (!initializer) {
            CoreLogger::LogError(_loggerModule, fmt::format("provider {} gave no initializer", ProviderName(*provider)));
            *record = TaskEnding::Exception;
            return;
        }
        initializer->Start(
            [record](TaskEnding ending) {
                // The first ending stays. If the callback has stored one and Start then throws,
                // the catch block leaves it in place as well.
                if (!*record) *record = ending;
            },
            -1.0f);
    } catch (...) {
        CoreLogger::LogError(_loggerModule, fmt::format("initializer of provider {} failed: {}", ProviderName(*provider),
                                                        ExceptionText::Message(std::current_exception())));
        if (!*record) *record = TaskEnding::Exception;
    }
}

// Ends the trial and returns the provider that now serves the type, or null on failure so that the
// caller tries the next candidate.
std::shared_ptr<IService> ServiceResolver::SettleCandidate(const std::shared_ptr<IService>& provider,
                                                           const ServiceType& type, TaskEnding ending) {
    RemoveProvider(_providersOnTrial, provider.get());
    if (TaskEndingExtensions::IsOk(ending)) {
        CoreLogger::LogDebug(_loggerModule, fmt::format("successfully iniialized provider {} for service {}",
                                                        ProviderName(*provider), type.Name()));
        _activeProviders.push_back(provider);
        // Another lookup may have bound the type meanwhile; a binding never changes.
        Bind(type, provider);
        // This can differ from the argument: if P1 was bound while P2 was initializing, P2 becomes
        // active but the caller receives P1.
        return Bound(type);
    }
    CoreLogger::LogDebug(_loggerModule, fmt::format("failed to initalize provider {} for service {}",
                                                    ProviderName(*provider), type.Name()));
    // Candidates reads just the dormant list, so a failed provider is not tried again, and IsKnown
    // keeps it from being added anew.
    _failedProviders.push_back(provider);
    return nullptr;
}

// On success the made provider joins the active list, where FetchService finds it for other listed
// types it implements, without another call to the factory.
std::shared_ptr<IService> ServiceResolver::SettleMade(const std::shared_ptr<IService>& provider, const ServiceType& type,
                                                      TaskEnding ending) {
    RemoveProvider(_providersOnTrial, provider.get());
    if (TaskEndingExtensions::IsOk(ending)) {
        CoreLogger::LogDebug(_loggerModule, fmt::format("successfully iniialized provider {} for service {}",
                                                        ProviderName(*provider), type.Name()));
        _activeProviders.push_back(provider);
        Bind(type, provider);
        return Bound(type);
    }
    // A made provider that fails is dropped; its factory stays registered.
    CoreLogger::LogDebug(_loggerModule, fmt::format("failed to initalize provider for service {}", type.Name()));
    return nullptr;
}

std::shared_ptr<IService> ServiceResolver::Activate(const ServiceType& type) {
    // Initializers may look up services themselves, so every step re-reads the
    // lists instead of trusting the snapshot taken here.
    for (const auto& candidate : Candidates(type)) {
        // The initializer of an earlier candidate may have looked up this same type and bound it.
        if (auto bound = Bound(type)) return bound;
        // A nested lookup may have claimed this candidate since the snapshot was taken.
        if (!TakeDormant(candidate)) continue;
        if (auto provider = SettleCandidate(candidate, type, RunInitializer(candidate))) return provider;
    }
    // Copied because a factory or initializer that calls AddFactory could reallocate the vector
    // during the loop.
    const auto factories = _providerFactories;
    for (const auto& factory : factories) {
        if (auto bound = Bound(type)) return bound;
        // Tests the registered type before calling the factory, so no object is built that could
        // not serve the request.
        if (!type.IsImplementedBy(factory.type)) continue;
        auto made = MakeProvider(factory);
        if (!made) continue;
        _providersOnTrial.push_back(made);
        if (auto provider = SettleMade(made, type, RunInitializer(made))) return provider;
    }
    return nullptr;
}

// Follows the same order as Activate but suspends while an initializer is pending. The parameters
// are taken by value because the coroutine frame must own them across yields; references could
// dangle once the caller returns.
engine::Routine ServiceResolver::ActivateAsync(std::shared_ptr<Anchor> anchor, ServiceType type, ResultCallback result) {
    if (!anchor->resolver) co_return;
    const auto candidates = anchor->resolver->Candidates(type);
    for (const auto& candidate : candidates) {
        // Read afresh for each candidate and not used beyond the yield below, since the resolver
        // may be destroyed while the routine is suspended.
        ServiceResolver* self = anchor->resolver;
        if (auto bound = self->Bound(type)) {
            result(bound);
            co_return;
        }
        if (!self->TakeDormant(candidate)) continue;
        auto record = std::make_shared<std::optional<TaskEnding>>();
        self->StartInitializer(candidate, record);
        // An initializer that ends inside StartInitializer has filled the record already, and the
        // loop is then skipped without a yield.
        while (!*record) {
            co_yield engine::YieldInstruction();
            // The check must come straight after resuming, before the resolver is touched again.
            if (!anchor->resolver) co_return;
        }
        // The double dereference goes through the shared pointer and then the optional, which the
        // loop above guarantees to be filled.
        if (auto provider = anchor->resolver->SettleCandidate(candidate, type, **record)) {
            result(provider);
            co_return;
        }
    }
    if (!anchor->resolver) co_return;
    // The frame keeps its own copy, so factories added or replaced during a yield do not disturb
    // the iteration, nor are they seen by this search.
    const auto factories = anchor->resolver->_providerFactories;
    for (const auto& factory : factories) {
        ServiceResolver* self = anchor->resolver;
        if (auto bound = self->Bound(type)) {
            result(bound);
            co_return;
        }
        if (!type.IsImplementedBy(factory.type)) continue;
        auto made = self->MakeProvider(factory);
        if (!made) continue;
        // Made providers never were dormant, so they join the trial list directly instead of
        // through TakeDormant.
        self->_providersOnTrial.push_back(made);
        auto record = std::make_shared<std::optional<TaskEnding>>();
        self->StartInitializer(made, record);
        while (!*record) {
            co_yield engine::YieldInstruction();
            if (!anchor->resolver) co_return;
        }
        if (auto provider = anchor->resolver->SettleMade(made, type, **record)) {
            result(provider);
            co_return;
        }
    }
    // Reached when no candidate or factory produced a provider; Get's wrapper reports this to the
    // handler as Cancelled.
    result(nullptr);
}

}  // namespace Zintar

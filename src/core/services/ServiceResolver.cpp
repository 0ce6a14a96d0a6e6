/*
 * Turns a requested interface into an initialised provider. FetchService answers at once from a
 * binding or an active provider; failing that, Lookup takes one trial at a time through
 * BeginTrial, the provider's initializer and Settle. Both forms of Get share that routine: the
 * plain one steps it to its end within the call, the one with a handler runs it as a task over
 * frames. Initializers receive the resolver and may call back into it, so the provider lists and
 * bindings can change while a lookup is under way.
 */
#include "core/services/ServiceResolver.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "foundation/debug/Debugger.h"
#include "foundation/logging/CoreLogger.h"
#include "core/tasks/ExceptionText.h"

namespace Zintar {

namespace {

// Compares addresses, so two providers of one class count as different.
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

// The anchor points back to this object and is shared with lookups, which reach the resolver
// through it instead of through this.
ServiceResolver::ServiceResolver(ITaskFactory& taskFactory, int loggerModule)
    : loggerModule_(loggerModule), taskFactory_(&taskFactory), anchor_(std::make_shared<Anchor>(Anchor{this})) {}

// Suspended lookups hold their own share of the anchor. The null tells them to end at their next
// step; their result callback, and so the caller's handler, is then not called.
ServiceResolver::~ServiceResolver() { anchor_->resolver = nullptr; }

ITaskFactory& ServiceResolver::TaskFactory() const {
    ITaskFactory* factory = taskFactory_.Get();
    Debugger::Assert(factory != nullptr, "the task factory of the service resolver has been destroyed");
    return *factory;
}

// --- known services and providers ---------------------------------------------

bool ServiceResolver::IsKnown(const IService* provider) const {
    // Checks all four lists a provider can be in. Leaving out the failed or on-trial ones would
    // let a second AddProvider make such a provider dormant again and have it initialised twice.
    return std::any_of(dormantProviders_.begin(), dormantProviders_.end(),
                       [provider](const ProviderWithPriority& e) { return e.Provider.get() == provider; }) ||
           ContainsProvider(failedProviders_, provider) || ContainsProvider(activeProviders_, provider) ||
           ContainsProvider(providersOnTrial_, provider);
}

// A type is known while it waits for a provider as well as after it is bound.
bool ServiceResolver::IsKnown(const ServiceType& type) const {
    return Bound(type) != nullptr ||
           std::find(unprovidedServices_.begin(), unprovidedServices_.end(), type) != unprovidedServices_.end();
}

std::shared_ptr<IService> ServiceResolver::Bound(const ServiceType& type) const {
    for (const auto& [service, provider] : serviceProviders_)
        if (service == type) return provider;
    return nullptr;
}

// The first binding wins: with the type bound to A, a call with B leaves A in place. The type
// leaves the unbound list either way, so it does not stand in both lists.
void ServiceResolver::Bind(const ServiceType& type, const std::shared_ptr<IService>& provider) {
    if (!Bound(type)) serviceProviders_.emplace_back(type, provider);
    unprovidedServices_.erase(std::remove(unprovidedServices_.begin(), unprovidedServices_.end(), type),
                              unprovidedServices_.end());
}

// typeid of a polymorphic reference gives the object's concrete class, so the logs name the
// provider's class and not IService.
std::string ServiceResolver::ProviderName(const IService& provider) const {
    return engine::TypeRegistry::Instance().SimpleNameOf(typeid(provider));
}

// --- adding --------------------------------------------------------------------

bool ServiceResolver::AddService(const ServiceType& type) {
    if (!type.ExtendsIService()) {
        CoreLogger::LogWarning(loggerModule_, "cannot add incompatible type {} to loader of {}", type.Name(),
                               "IService");
        return false;
    }
    if (IsKnown(type)) {
        CoreLogger::LogDebug(loggerModule_, "service {} already handled by this container", type.Name());
        return true;
    }
    // No provider is looked for here; that waits for Get or StartProviders.
    unprovidedServices_.push_back(type);
    return true;
}

int ServiceResolver::AddServices(const std::vector<ServiceType>& types) {
    int added = 0;
    for (const auto& type : types) {
        // Skipped types are not logged. Since each accepted type is known from then on, duplicates
        // count once: two new interfaces passed as A, A, B return 2.
        if (!type.ExtendsIService() || IsKnown(type)) continue;
        unprovidedServices_.push_back(type);
        ++added;
    }
    return added;
}

void ServiceResolver::AddProvider(std::shared_ptr<IService> provider, int priority) {
    Debugger::Assert(provider != nullptr, "AddProvider: the provider cannot be null!");
    if (IsKnown(provider.get())) {
        CoreLogger::LogDebug(loggerModule_, "provider {} already handled by this container",
                             ProviderName(*provider));
        return;
    }
    // The position in this list decides between providers of equal priority, so new ones go to the
    // end.
    dormantProviders_.push_back({std::move(provider), priority});
}

int ServiceResolver::AddProviders(const std::vector<std::shared_ptr<IService>>& providers) {
    int added = 0;
    for (const auto& provider : providers) {
        Debugger::Assert(provider != nullptr, "AddProviders: a provider cannot be null!");
        // Also catches a provider that occurs twice in the argument, because its first occurrence
        // is dormant by now.
        if (IsKnown(provider.get())) continue;
        dormantProviders_.push_back({provider, 0});
        ++added;
    }
    return added;
}

void ServiceResolver::AddFactory(ProviderType type, std::function<std::shared_ptr<IService>()> make) {
    for (auto& entry : providerFactories_) {
        if (entry.type == type) {
            // Replacing in place keeps the class's turn in the trial order. A lookup that has
            // already listed its factories holds a copy of the old entry and still uses that one.
            entry.make = std::move(make);
            return;
        }
    }
    providerFactories_.push_back({type, std::move(make)});
}

// Dormant providers come first in the order added, then active ones in the order they were
// initialised. Providers on trial and failed ones are left out.
std::vector<std::shared_ptr<IService>> ServiceResolver::Providers() const {
    std::vector<std::shared_ptr<IService>> providers;
    for (const auto& entry : dormantProviders_) providers.push_back(entry.Provider);
    providers.insert(providers.end(), activeProviders_.begin(), activeProviders_.end());
    return providers;
}

// --- lookups -------------------------------------------------------------------

std::shared_ptr<IService> ServiceResolver::FetchService(const ServiceType& type) {
    if (auto provider = Bound(type)) return provider;
    // A null result means that no provider is ready, not that the search is over: after this
    // notice both forms of Get still go on to a lookup, and a success there binds the type.
    if (std::find(unprovidedServices_.begin(), unprovidedServices_.end(), type) == unprovidedServices_.end()) {
        CoreLogger::LogNotice(loggerModule_, "requested service {} is not known to this container!",
                              type.Name());
        return nullptr;
    }
    // One active provider can serve several interfaces this way without a second initialisation.
    // When several implement the type, the one activated first is bound.
    for (const auto& provider : activeProviders_) {
        if (!type.IsImplementedBy(*provider)) continue;
        CoreLogger::LogDebug(loggerModule_, "adding service {}, provided by {}", type.Name(),
                             ProviderName(*provider));
        Bind(type, provider);
        return provider;
    }
    return nullptr;
}

std::shared_ptr<IService> ServiceResolver::Get(const ServiceType& type) {
    if (auto provider = FetchService(type)) return provider;
    CoreLogger::LogDebug(loggerModule_, "adding service {}, now looking for provider...", type.Name());
    return Activate(type);
}

void ServiceResolver::Get(const ServiceType& type, ServiceHandler handler) {
    if (auto provider = FetchService(type)) {
        // With a provider at hand the handler runs inside this call, before Get returns.
        if (handler) handler(TaskEnding::Done, provider);
        return;
    }
    CoreLogger::LogDebug(loggerModule_, "adding service {}, now looking for provider...", type.Name());
    // Translates the lookup's result for the handler: a provider becomes Done, none becomes
    // Cancelled. An empty handler is allowed, and the lookup then still activates and binds.
    ResultCallback result = [handler = std::move(handler)](std::shared_ptr<IService> provider) {
        if (!handler) return;
        if (provider)
            handler(TaskEnding::Done, std::move(provider));
        else
            handler(TaskEnding::Cancelled, nullptr);
    };
    // The task may outlive the resolver, so the lambda captures the anchor and not this.
    auto anchor = anchor_;
    auto task = TaskFactory().FromEnumerableAction(
        EnumeratorFactory([anchor, type, result] { return Lookup(anchor, type, result, true); }));
    task->Start(-1.0f);
}

void ServiceResolver::StartProviders() {
    CoreLogger::LogDebug(loggerModule_, "resolver starting all providers...");
    // A copy is needed because Get binds types and thereby erases them from the list being walked.
    // Types for which no provider is found stay unbound.
    const auto unbound = unprovidedServices_;
    for (const auto& type : unbound) {
        if (auto provider = Get(type)) {
            CoreLogger::LogDebug(loggerModule_, "resolver will now provide for service {} with {}",
                                 type.Name(), ProviderName(*provider));
        }
    }
}

// --- activation ----------------------------------------------------------------

std::vector<ServiceResolver::Trial> ServiceResolver::Candidates(const ServiceType& type) const {
    // Works on copies; a provider leaves the dormant list in BeginTrial, not here. With A, B and C
    // added at priorities 5, 0 and 5, the trials are B, A, C.
    std::vector<ProviderWithPriority> entries;
    for (const auto& entry : dormantProviders_)
        if (type.IsImplementedBy(*entry.Provider)) entries.push_back(entry);
    // Stable, so providers of equal priority are tried in the order they were added.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ProviderWithPriority& a, const ProviderWithPriority& b) { return a.Priority < b.Priority; });
    std::vector<Trial> trials;
    for (auto& entry : entries) trials.push_back({std::move(entry.Provider), std::nullopt});
    return trials;
}

// The test needs just the factory's class, so no provider is made until the trial's turn comes.
std::vector<ServiceResolver::Trial> ServiceResolver::Factories(const ServiceType& type) const {
    std::vector<Trial> trials;
    for (const auto& factory : providerFactories_)
        if (type.IsImplementedBy(factory.type)) trials.push_back({nullptr, factory});
    return trials;
}

std::shared_ptr<IService> ServiceResolver::BeginTrial(const Trial& trial) {
    if (trial.factory) {
        auto made = MakeProvider(*trial.factory);
        // From here on the provider is known, so adding it again while it initialises has no
        // effect.
        if (made) providersOnTrial_.push_back(made);
        return made;
    }
    // The trial was listed earlier, and another lookup may have taken the provider since. Null
    // then makes Lookup go on to the next trial.
    const auto found = std::find_if(dormantProviders_.begin(), dormantProviders_.end(),
                                    [&](const ProviderWithPriority& e) { return e.Provider == trial.dormant; });
    if (found == dormantProviders_.end()) return nullptr;
    // Taken off before its initializer runs; otherwise a lookup made by that initializer could
    // pick the same provider again.
    dormantProviders_.erase(found);
    providersOnTrial_.push_back(trial.dormant);
    return trial.dormant;
}

std::shared_ptr<IService> ServiceResolver::MakeProvider(const FactoryEntry& factory) {
    try {
        return factory.make();
    } catch (...) {
        // An exception from a factory ends just this trial: the null result sends Lookup on to the
        // next one.
        CoreLogger::LogError(loggerModule_, "factory of provider {} failed: {}", factory.type.Name(),
                             ExceptionText::Message(std::current_exception()));
        return nullptr;
    }
}

// A provider whose initializer cannot be had or throws has failed like any other.
TaskEnding ServiceResolver::RunInitializer(const std::shared_ptr<IService>& provider) {
    try {
        auto initializer = provider->GetInitializer(*this);
        if (!initializer) {
            CoreLogger::LogError(loggerModule_, "provider {} gave no initializer", ProviderName(*provider));
            return TaskEnding::Exception;
        }
        return initializer->Handle();
    } catch (...) {
        CoreLogger::LogError(loggerModule_, "initializer of provider {} failed: {}", ProviderName(*provider),
                             ExceptionText::Message(std::current_exception()));
        return TaskEnding::Exception;
    }
}

void ServiceResolver::StartInitializer(const std::shared_ptr<IService>& provider, const EndingRecord& record) {
    try {
        auto initializer = provider->GetInitializer(*this);
        if (!initializer) {
            CoreLogger::LogError(loggerModule_, "provider {} gave no initializer", ProviderName(*provider));
            *record = TaskEnding::Exception;
            // The ending must be recorded before returning, or the lookup would wait for it
            // forever.
            return;
        }
        // The callback owns a share of the record, so an ending that arrives after the lookup has
        // stopped still writes to live memory.
        initializer->Start(
            [record](TaskEnding ending) {
                if (!*record) *record = ending;
            },
            -1.0f);
    } catch (...) {
        CoreLogger::LogError(loggerModule_, "initializer of provider {} failed: {}", ProviderName(*provider),
                             ExceptionText::Message(std::current_exception()));
        // Keeps an ending that was recorded before the exception, so a Done reported inside Start
        // stands.
        if (!*record) *record = TaskEnding::Exception;
    }
}

std::shared_ptr<IService> ServiceResolver::Settle(const Trial& trial, const std::shared_ptr<IService>& provider,
                                                  const ServiceType& type, TaskEnding ending) {
    // The trial is over whatever the ending, so the provider leaves this list before it joins
    // another or is dropped.
    RemoveProvider(providersOnTrial_, provider.get());
    if (TaskEndingExtensions::IsOk(ending)) {
        CoreLogger::LogDebug(loggerModule_, "successfully iniialized provider {} for service {}",
                             ProviderName(*provider), type.Name());
        activeProviders_.push_back(provider);
        // Another lookup may have bound the type meanwhile; a binding never changes.
        Bind(type, provider);
        // May differ from the provider just tried: if the type was bound to A while B was
        // initialising, B becomes active but A is returned, so callers agree on one provider.
        return Bound(type);
    }
    if (trial.factory) {
        // A made provider that fails is dropped; its factory stays registered.
        CoreLogger::LogDebug(loggerModule_, "failed to initalize provider for service {}", type.Name());
        return nullptr;
    }
    CoreLogger::LogDebug(loggerModule_, "failed to initalize provider {} for service {}",
                         ProviderName(*provider), type.Name());
    // Keeping the failed provider here makes it known, so AddProvider will not make it dormant
    // again.
    failedProviders_.push_back(provider);
    return nullptr;
}

std::shared_ptr<IService> ServiceResolver::Activate(const ServiceType& type) {
    // Run within the call: the initializers end inside it, so the lookup never yields.
    std::shared_ptr<IService> found;
    // Capturing the local by reference is valid because the routine runs to its end before this
    // method returns.
    engine::Routine lookup = Lookup(
        anchor_, type, [&found](std::shared_ptr<IService> provider) { found = std::move(provider); }, false);
    while (lookup.MoveNext()) {}
    return found;
}

// The parameters are taken by value because the coroutine keeps them in its frame, while
// references could dangle once the caller has returned.
engine::Routine ServiceResolver::Lookup(std::shared_ptr<Anchor> anchor, ServiceType type, ResultCallback result,
                                        bool async) {
    // As a task, the routine may take its first step after the resolver is gone.
    if (!anchor->resolver) co_return;
    // Initializers may look up services or add factories themselves, so every
    // step re-reads the bindings, a dormant provider is taken only while it is
    // still dormant, and the factories are listed once the candidates are spent.
    std::vector<Trial> trials = anchor->resolver->Candidates(type);
    bool factoriesListed = false;
    // The loop has no end condition because the list grows once. With two candidates and one
    // factory, i = 2 appends the factory and tries it, and i = 3 breaks.
    for (std::size_t i = 0;; ++i) {
        ServiceResolver* self = anchor->resolver;
        if (i == trials.size() && !factoriesListed) {
            std::vector<Trial> factories = self->Factories(type);
            trials.insert(trials.end(), std::make_move_iterator(factories.begin()),
                          std::make_move_iterator(factories.end()));
            factoriesListed = true;
        }
        if (i == trials.size()) break;
        const Trial trial = trials[i];
        // An initializer of an earlier trial, or another lookup, may have bound the type; trying
        // further providers would then be needless.
        if (auto bound = self->Bound(type)) {
            result(bound);
            co_return;
        }
        auto provider = self->BeginTrial(trial);
        if (!provider) continue;
        auto record = std::make_shared<std::optional<TaskEnding>>();
        if (async)
            self->StartInitializer(provider, record);
        else
            *record = self->RunInitializer(provider);
        // Without async the record is already filled, so the routine does not yield. The same
        // holds for a started initializer that ends inside Start.
        while (!*record) {
            co_yield engine::YieldInstruction();
            // The resolver can be destroyed between frames, so the anchor is tested after each
            // wait before it is used again.
            if (!anchor->resolver) co_return;
        }
        // Null means that this provider failed, and the loop moves on to the next trial.
        if (auto settled = anchor->resolver->Settle(trial, provider, type, **record)) {
            result(settled);
            co_return;
        }
    }
    // Nothing is bound, so a later Get searches again among the providers still dormant and the
    // factories.
    result(nullptr);
}

}  // namespace Zintar

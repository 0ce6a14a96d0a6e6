#pragma once
// Holds the kernel's modules: collects them from the kernel's object when it
// is made, initialises them by ranges of stages, starts them once, and hands
// one out by its concrete class. A module moves once from available to
// initialised or failed; a failed module is never tried again. Logs on the
// logger module GameApplication. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/services/IModuleContainer.h"
#include "core/tasks/TaskFactory.h"
#include "platform/engine/Object.h"

namespace Zintar {

class ModuleContainer : public IModuleContainer {
public:
    // Collects every component of the kernel's object and its active
    // descendants that implements IModule, in the order found. Two modules of
    // one class are a set-up error: the assert fails and nothing is made.
    ModuleContainer(Zintar::TaskFactory& kernel, IServiceResolver& resolver);
    ~ModuleContainer() override;
    ModuleContainer(const ModuleContainer&) = delete;
    ModuleContainer& operator=(const ModuleContainer&) = delete;

    using IModuleContainer::Get;

    // Initialises the available modules with fromStage <= Stage <= toStage,
    // each run to its end within the call.
    void Init(int fromStage, int toStage);
    // The same over frames, side by side; the handler runs once every module
    // of the range has ended its initialisation (inside this call when none
    // needs a later frame).
    void Init(int fromStage, int toStage, std::function<void()> handler);
    // Starts every initialised module, in the order initialised; once.
    void Start();
    // Stops and terminates every initialised module; once, after Start.
    void Stop();

    std::shared_ptr<IModule> Get(std::type_index moduleClass) override;
    void Get(std::type_index moduleClass, ModuleHandler handler) override;

    // The initialised modules, in the order they finished.
    std::vector<std::shared_ptr<IModule>> Modules() const;
    // The names of the modules whose initialisation over frames has begun and not ended.
    const std::vector<std::string>& Initializing() const { return initializing_; }
    IServiceResolver& ServiceResolver() const override { return *serviceResolver_; }
    ITaskFactory& TaskFactory() const override;

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<IModule> module;
    };
    struct InitEntry {
        std::shared_ptr<IModule> module;
        std::shared_ptr<ITask> initializer;
    };
    // Shared with pending handlers, which do nothing once the container is gone.
    struct Anchor {
        ModuleContainer* container;
    };

    static std::shared_ptr<IModule> Find(const std::vector<Entry>& list, std::type_index type);
    static void Remove(std::vector<Entry>& list, std::type_index type);
    const InitEntry* InitState(std::type_index type) const;
    // A lookup's initializer for the module is running now.
    bool IsInitializingByLookup(std::type_index type) const;
    // The module's initializer; none (logged) when it gives none or throws.
    std::shared_ptr<ITask> InitializerOf(const Entry& entry, bool logAsError);
    void StartOne(const Entry& entry);
    std::string NameOf(const IModule& module) const;

    std::vector<Entry> modules_;
    std::vector<Entry> availableModules_;
    std::vector<Entry> failedModules_;
    std::vector<std::string> initializing_;
    bool started_ = false;
    bool stopped_ = false;
    engine::Ref<ITaskFactory> taskFactory_;
    IServiceResolver* serviceResolver_;
    std::vector<InitEntry> modulesInInitState_;
    std::shared_ptr<Anchor> anchor_;
};

}  // namespace Zintar

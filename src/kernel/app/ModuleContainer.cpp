/*
 * Takes the modules found on the kernel object from available to initialised or failed, and then
 * starts and stops them. An entry waits in _availableModules and moves to _modules when its
 * initializer ends well, otherwise to _failedModules. Init handles a range of stages, blocking or
 * through parallel tasks, while Get initialises a single module on demand and lists it in
 * _modulesInInitState meanwhile. Start runs once over _modules, and Stop is accepted only after
 * it. A lookup made after Start also starts the module it brings in.
 */
#include "kernel/app/ModuleContainer.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "devtools/core/Debugger.h"
#include "foundation/logging/CoreLogger.h"
#include "kernel/tasks/ExceptionText.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeRegistry.h"

namespace Zintar {

namespace {

int Log() { return LoggerModules::GameApplication(); }

// Both ends are included: a range of 2 to 4 takes stages 2, 3 and 4, and a range whose start lies
// above its end takes nothing.
bool InRange(const IModule& module, int fromStage, int toStage) {
    const int stage = module.Stage();
    return fromStage <= stage && stage <= toStage;
}

// Runs the initializer to its end; a throwing one has failed like any other.
TaskEnding HandleToEnd(ITask& initializer, const std::string& moduleName) {
    try {
        return initializer.Handle();
    } catch (...) {
        CoreLogger::LogError(Log(), fmt::format("initializer of module {} failed: {}", moduleName,
                                                ExceptionText::Message(std::current_exception())));
        return TaskEnding::Exception;
    }
}

}  // namespace

// The anchor is a small shared block that points back to this container. Callbacks of tasks hold
// the anchor and not the container, because a task can end after the container is gone.
ModuleContainer::ModuleContainer(Zintar::TaskFactory& kernel, IServiceResolver& resolver)
    : _taskFactory(static_cast<ITaskFactory*>(&kernel)),
      _serviceResolver(&resolver),
      _anchor(std::make_shared<Anchor>(Anchor{this})) {
    for (IModule* module : kernel.GetComponentsInChildren<IModule>(false)) {
        // typeid of the dereferenced pointer gives the concrete class, which is the key of every
        // list here. A lookup by a base class or interface therefore finds nothing.
        const std::type_index type(typeid(*module));
        Debugger::Assert(Find(_availableModules, type) == nullptr,
                         fmt::format("two modules of class {} on the kernel object; a module class can be held only once",
                                     NameOf(*module)));
        _availableModules.push_back({type, engine::Ref<IModule>(module).Lock()});
    }
}

// From here on a late callback that holds the anchor reads null and leaves the lists alone.
ModuleContainer::~ModuleContainer() { _anchor->container = nullptr; }

ITaskFactory& ModuleContainer::TaskFactory() const {
    ITaskFactory* factory = _taskFactory.Get();
    Debugger::Assert(factory != nullptr, "the task factory of the module container has been destroyed");
    return *factory;
}

// Returns a copy holding only modules whose initializer ended well, so a caller can walk it while
// lookups add more.
std::vector<std::shared_ptr<IModule>> ModuleContainer::Modules() const {
    std::vector<std::shared_ptr<IModule>> modules;
    for (const auto& entry : _modules) modules.push_back(entry.module);
    return modules;
}

// --- bookkeeping ----------------------------------------------------------------

std::shared_ptr<IModule> ModuleContainer::Find(const std::vector<Entry>& list, std::type_index type) {
    for (const auto& entry : list)
        if (entry.type == type) return entry.module;
    return nullptr;
}

void ModuleContainer::Remove(std::vector<Entry>& list, std::type_index type) {
    list.erase(std::remove_if(list.begin(), list.end(), [type](const Entry& e) { return e.type == type; }), list.end());
}

// The entries store no type, so it is taken from the module object itself. The result points into
// the vector and is valid only until an entry is added or erased.
const ModuleContainer::InitEntry* ModuleContainer::InitState(std::type_index type) const {
    for (const auto& entry : _modulesInInitState)
        if (std::type_index(typeid(*entry.module)) == type) return &entry;
    return nullptr;
}

bool ModuleContainer::IsInitializingByLookup(std::type_index type) const {
    // A lookup's entry outlives its initializer, so it counts only while the
    // module is still available.
    return Find(_availableModules, type) != nullptr && InitState(type) != nullptr;
}

// Gives null both when the module throws and when it returns no initializer, so callers have one
// failure to handle. The flag only sets the log level for a missing initializer: stages pass true,
// lookups false. A throw is logged as an error in both cases.
std::shared_ptr<ITask> ModuleContainer::InitializerOf(const Entry& entry, bool logAsError) {
    std::shared_ptr<ITask> initializer;
    try {
        initializer = entry.module->GetInitializer(*this);
    } catch (...) {
        CoreLogger::LogError(Log(), fmt::format("module {} failed to make its initializer: {}", NameOf(*entry.module),
                                                ExceptionText::Message(std::current_exception())));
    }
    if (!initializer) {
        if (logAsError)
            CoreLogger::LogError(Log(), fmt::format("failed to retrieve initializer for module {}", NameOf(*entry.module)));
        else
            CoreLogger::LogDebug(Log(),
                                 fmt::format("unable to retrieve initializer for module {} failed", NameOf(*entry.module)));
    }
    return initializer;
}

// An exception is logged and goes no further, so one module cannot keep the others from starting.
// The module stays in _modules and is still stopped later.
void ModuleContainer::StartOne(const Entry& entry) {
    try {
        entry.module->StartModule();
    } catch (...) {
        CoreLogger::LogError(Log(), fmt::format("failed to initialize module {}:{}", NameOf(*entry.module),
                                                ExceptionText::Message(std::current_exception())));
    }
}

std::string ModuleContainer::NameOf(const IModule& module) const {
    return engine::TypeRegistry::Instance().SimpleNameOf(typeid(module));
}

// --- stages ----------------------------------------------------------------------

void ModuleContainer::Init(int fromStage, int toStage) {
    CoreLogger::LogDebug(Log(),
                         fmt::format("requested blocking initialization of modules stages {} to {}", fromStage, toStage));
    // The matching entries are copied first, because the loop below, and lookups made by
    // initializers, remove entries from _availableModules. Stage numbers only select modules; they
    // run in the order in which they were found.
    std::vector<Entry> range;
    for (const auto& entry : _availableModules)
        if (InRange(*entry.module, fromStage, toStage)) range.push_back(entry);

    for (const auto& entry : range) {
        const std::string name = NameOf(*entry.module);
        CoreLogger::LogDebug(Log(), fmt::format("located module {}", name));
        // An initializer may look modules up: one a lookup took meanwhile, or
        // is initialising now, is that lookup's to finish.
        if (!Find(_availableModules, entry.type) || IsInitializingByLookup(entry.type)) continue;
        // Taken out before its initializer runs, so a lookup of this same module from inside that
        // initializer gets null instead of initialising it again.
        Remove(_availableModules, entry.type);
        if (Find(_modules, entry.type)) continue;
        auto initializer = InitializerOf(entry, true);
        if (!initializer) {
            _failedModules.push_back(entry);
            continue;
        }
        // Each initializer runs to its end before the next begins, so later modules in the range
        // can look this one up.
        const TaskEnding ending = HandleToEnd(*initializer, name);
        if (TaskEndingExtensions::IsOk(ending)) {
            CoreLogger::LogDebug(Log(), fmt::format("successfully initialized module {}", name));
            _modules.push_back(entry);
        } else {
            CoreLogger::LogDebug(Log(), fmt::format("failed to initalize module {}: {}", name, ToString(ending)));
            _failedModules.push_back(entry);
        }
    }
}

void ModuleContainer::Init(int fromStage, int toStage, std::function<void()> handler) {
    CoreLogger::LogDebug(Log(), fmt::format("requesgted non blocking initialization of modules stages {} to {}; total "
                                            "available: {}",
                                            fromStage, toStage, _availableModules.size()));
    std::vector<Entry> range;
    for (const auto& entry : _availableModules)
        if (InRange(*entry.module, fromStage, toStage)) range.push_back(entry);

    // Taken out before any initializer runs, so that lookups made while the
    // stage runs (from its initializers too) find none of its modules instead
    // of initialising them a second time.
    std::vector<Entry> byLookup;
    for (const auto& entry : range) {
        if (IsInitializingByLookup(entry.type))
            byLookup.push_back(entry);
        else
            Remove(_availableModules, entry.type);
    }

    std::vector<std::shared_ptr<ITask>> tasks;
    // Shared with the callbacks, which can run after this method has returned. It serves only the
    // log messages; the end of the stage comes from the parallel task below.
    auto remaining = std::make_shared<int>(0);
    auto anchor = _anchor;
    for (const auto& entry : range) {
        const std::string name = NameOf(*entry.module);
        if (std::any_of(byLookup.begin(), byLookup.end(), [&](const Entry& e) { return e.type == entry.type; })) {
            // A lookup is initialising it: the stage waits for that initializer
            // instead of starting a second one.
            auto ended = std::make_shared<bool>(false);
            InitState(entry.type)->initializer->SubscribeDone([ended](TaskEnding) { *ended = true; });
            // The flag is set on any ending, so a lookup that fails also lets the stage go on.
            // Filing the module in _modules or _failedModules is left to the lookup's own
            // callback.
            tasks.push_back(TaskFactory().FromPredicate([ended] { return *ended; }, std::string()));
            continue;
        }
        if (Find(_modules, entry.type)) continue;
        auto initializer = InitializerOf(entry, true);
        if (!initializer) {
            _failedModules.push_back(entry);
            continue;
        }
        tasks.push_back(initializer);
        // Counted before the callback is attached, so the count is right whenever that callback
        // runs. With three modules under way, the first one to end logs 2 remaining.
        ++*remaining;
        CoreLogger::LogDebug(Log(), fmt::format("located module {} - starting init", name));
        // The entry is captured by value, which keeps the module alive until its ending is
        // handled. Only here does a module of this stage enter _modules, so lookups do not find it
        // earlier.
        initializer->SubscribeDone([anchor, entry, name, remaining](TaskEnding ending) {
            --*remaining;
            ModuleContainer* self = anchor->container;
            if (!self) return;
            if (TaskEndingExtensions::IsOk(ending)) {
                CoreLogger::LogDebug(Log(), fmt::format("successfully done with module {} ({}); {} modules remaining",
                                                        name, ToString(ending), *remaining));
                self->_modules.push_back(entry);
            } else {
                CoreLogger::LogDebug(Log(), fmt::format("failed with module {} ({}); {} modules remaining", name,
                                                        ToString(ending), *remaining));
                self->_failedModules.push_back(entry);
            }
        });
    }

    // The handler is called whatever the ending is. Modules that failed are recorded in
    // _failedModules and are not reported to it.
    TaskFactory().Parallelize(std::move(tasks))->Start(
        [handler = std::move(handler)](TaskEnding) {
            if (handler) handler();
        },
        -1.0f);
}

void ModuleContainer::Start() {
    if (_started) {
        CoreLogger::LogWarning(Log(), "Start called twice!");
        return;
    }
    // By index: a module's start may initialise another through a lookup,
    // which is then started here too.
    for (std::size_t i = 0; i < _modules.size(); ++i) {
        // A copy, because starting a module can add to _modules and move its storage, which would
        // leave a reference dangling.
        const Entry entry = _modules[i];
        CoreLogger::LogDebug(Log(), fmt::format("starting module {}", NameOf(*entry.module)));
        StartOne(entry);
    }
    // Set only after the loop. While it is false, a lookup just appends its module and leaves the
    // starting to the loop: with three modules, one looked up by the first lands at index 3 and is
    // started on the fourth pass. Set earlier, it would be started twice.
    _started = true;
}

void ModuleContainer::Stop() {
    if (!_started) {
        CoreLogger::LogWarning(Log(), "Stop called before Start!");
        return;
    }
    if (_stopped) {
        CoreLogger::LogWarning(Log(), "Stop called twice!");
        return;
    }
    // Modules stop in the order in which they were initialised, not in reverse.
    for (std::size_t i = 0; i < _modules.size(); ++i) {
        const Entry entry = _modules[i];
        const std::string name = NameOf(*entry.module);
        CoreLogger::LogDebug(Log(), fmt::format("stopping and terminating module {}", name));
        // One try covers both calls: when StopModule throws, Terminate is skipped for that module
        // and the loop goes on with the next.
        try {
            entry.module->StopModule();
            entry.module->Terminate();
        } catch (...) {
            CoreLogger::LogError(Log(), fmt::format("failed to stop module {}:{}", name,
                                                    ExceptionText::Message(std::current_exception())));
        }
    }
    _stopped = true;
}

// --- lookups ---------------------------------------------------------------------

std::shared_ptr<IModule> ModuleContainer::Get(std::type_index moduleClass) {
    if (auto module = Find(_modules, moduleClass)) return module;
    // A class missing here is unknown, has failed before, or was taken out by a stage still
    // running; the caller gets null for all three.
    auto module = Find(_availableModules, moduleClass);
    if (!module) return nullptr;
    const Entry entry{moduleClass, module};
    const std::string name = NameOf(*module);
    // This also breaks cycles: if the initializer of A looks up B and that of B looks up A, the
    // inner lookup of A gets null instead of recursing without end.
    if (InitState(moduleClass)) {
        CoreLogger::LogError(Log(), fmt::format("module {} is initializing and cannot be retrieved at the moment", name));
        return nullptr;
    }
    auto initializer = InitializerOf(entry, false);
    if (!initializer) {
        _failedModules.push_back(entry);
        Remove(_availableModules, moduleClass);
        return nullptr;
    }
    // Recorded before the initializer runs, while the module is still in _availableModules.
    // Together the two entries tell nested lookups and stages that a lookup has this module in
    // hand.
    _modulesInInitState.push_back({module, initializer});
    const TaskEnding ending = HandleToEnd(*initializer, name);
    // Found again by its initializer and not by position, since nested lookups may have changed
    // the list meanwhile.
    _modulesInInitState.erase(std::remove_if(_modulesInInitState.begin(), _modulesInInitState.end(),
                                             [&](const InitEntry& e) { return e.initializer == initializer; }),
                              _modulesInInitState.end());
    if (TaskEndingExtensions::IsOk(ending)) {
        CoreLogger::LogDebug(Log(), fmt::format("successfully initialized module {}", name));
        _modules.push_back(entry);
        Remove(_availableModules, moduleClass);
        // Before Start the module only waits in _modules, where the loop in Start reaches it.
        if (_started) {
            StartOne(entry);
            CoreLogger::LogDebug(Log(), fmt::format("starting module {}", name));
        }
        return module;
    }
    CoreLogger::LogDebug(Log(), fmt::format("failed to initialize module {}", name));
    // A failed module leaves the available list for good, so a later lookup returns null without
    // trying again.
    _failedModules.push_back(entry);
    Remove(_availableModules, moduleClass);
    return nullptr;
}

// The handler may be called before this method returns: at once for a module that is ready, is not
// available or gives no initializer, and otherwise when the initializer ends.
void ModuleContainer::Get(std::type_index moduleClass, ModuleHandler handler) {
    auto notify = [handler](TaskEnding ending, std::shared_ptr<IModule> module) {
        if (handler) handler(ending, std::move(module));
    };
    if (auto module = Find(_modules, moduleClass)) {
        notify(TaskEnding::Done, module);
        return;
    }
    auto module = Find(_availableModules, moduleClass);
    if (!module) {
        notify(TaskEnding::Cancelled, nullptr);
        return;
    }
    const Entry entry{moduleClass, module};
    const std::string name = NameOf(*module);
    // Where the blocking lookup refuses a module that is being initialised, this one joins the
    // running initializer and answers when it ends.
    if (const InitEntry* running = InitState(moduleClass)) {
        // The module goes with Done only: a failed module is never handed out.
        running->initializer->SubscribeDone([notify, module](TaskEnding ending) {
            notify(ending, TaskEndingExtensions::IsOk(ending) ? module : nullptr);
        });
        return;
    }
    auto initializer = InitializerOf(entry, false);
    if (!initializer) {
        _failedModules.push_back(entry);
        Remove(_availableModules, moduleClass);
        notify(TaskEnding::Cancelled, nullptr);
        return;
    }
    _modulesInInitState.push_back({module, initializer});
    auto anchor = _anchor;
    try {
        initializer->Start(
            [anchor, entry, name, notify](TaskEnding ending) {
                ModuleContainer* self = anchor->container;
                if (!self) {
                    // Without a container there is no list to file the module in, so the caller is
                    // told Cancelled even if the initializer ended well.
                    notify(TaskEnding::Cancelled, nullptr);
                    return;
                }
                if (TaskEndingExtensions::IsOk(ending)) {
                    CoreLogger::LogDebug(Log(), fmt::format("successfully initialized module {}", name));
                    // The lists are updated before the handler is told, so a lookup made from the
                    // handler finds the module ready.
                    self->_modules.push_back(entry);
                    Remove(self->_availableModules, entry.type);
                    notify(TaskEnding::Done, entry.module);
                    // The handler may have destroyed the container, so the pointer is read again
                    // before use. The handler runs before the module is started.
                    self = anchor->container;
                    if (self && self->_started) {
                        self->StartOne(entry);
                        CoreLogger::LogDebug(Log(), fmt::format("starting module {}", name));
                    }
                } else {
                    CoreLogger::LogDebug(Log(), fmt::format("failed to initialize module {}", name));
                    self->_failedModules.push_back(entry);
                    Remove(self->_availableModules, entry.type);
                    notify(ending, nullptr);
                }
            },
            -1.0f);
    } catch (...) {
        // Its policy let an exception through Start: no ending will come.
        CoreLogger::LogError(Log(), fmt::format("initializer of module {} failed: {}", name,
                                                ExceptionText::Message(std::current_exception())));
        // If the module is still available, its ending was not handled, so it is filed as failed
        // and the handler is told. If it has already moved, the callback got that far and must not
        // be followed by a second answer.
        if (Find(_availableModules, moduleClass)) {
            _failedModules.push_back(entry);
            Remove(_availableModules, moduleClass);
            notify(TaskEnding::Exception, nullptr);
        }
    }
}

}  // namespace Zintar

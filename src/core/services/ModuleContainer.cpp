/*
 * Moves the kernel's modules from available to initialised or failed, then starts and stops the
 * initialised ones. The constructor fills availableModules_; a stage Init or a Get lookup runs a
 * module's initializer and files the module in modules_ or failedModules_. A stage takes its
 * modules out of the available list first, while a lookup leaves its module there and marks it in
 * modulesInInitState_, which keeps the two from initialising one module twice. Callbacks reach the
 * container through the shared anchor, since tasks can outlive it. Stop needs a finished Start
 * before it.
 */
#include "core/services/ModuleContainer.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "foundation/debug/Debugger.h"
#include "foundation/logging/CoreLogger.h"
#include "core/tasks/ExceptionText.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeRegistry.h"

namespace Zintar {

namespace {

int Log() { return LoggerModules::GameApplication(); }

// Both ends are included: stages 1 to 3 take a module of stage 1, 2 or 3, and a range whose start
// exceeds its end takes none.
bool InRange(const IModule& module, int fromStage, int toStage) {
    const int stage = module.Stage();
    return fromStage <= stage && stage <= toStage;
}

// Runs the initializer to its end; a throwing one has failed like any other.
TaskEnding HandleToEnd(ITask& initializer, const std::string& moduleName) {
    try {
        return initializer.Handle();
    } catch (...) {
        CoreLogger::LogError(Log(), "initializer of module {} failed: {}", moduleName,
                             ExceptionText::Message(std::current_exception()));
        return TaskEnding::Exception;
    }
}

}  // namespace

ModuleContainer::ModuleContainer(Zintar::TaskFactory& kernel, IServiceResolver& resolver)
    : taskFactory_(static_cast<ITaskFactory*>(&kernel)),
      serviceResolver_(&resolver),
      anchor_(std::make_shared<Anchor>(Anchor{this})) {
    for (IModule* module : kernel.GetComponentsInChildren<IModule>(false)) {
        const std::type_index type(typeid(*module));
        // The lists are keyed by class alone, so with two modules of one class Find would return
        // just the first, while Remove would drop both.
        Debugger::Assert(Find(availableModules_, type) == nullptr,
                         fmt::format("two modules of class {} on the kernel object; a module class can be held only once",
                                     NameOf(*module)));
        availableModules_.push_back({type, engine::Ref<IModule>(module).Lock()});
    }
}

// Pending callbacks share the anchor; clearing its pointer tells them the container is gone, so
// they stop before touching its lists.
ModuleContainer::~ModuleContainer() { anchor_->container = nullptr; }

ITaskFactory& ModuleContainer::TaskFactory() const {
    ITaskFactory* factory = taskFactory_.Get();
    Debugger::Assert(factory != nullptr, "the task factory of the module container has been destroyed");
    return *factory;
}

std::vector<std::shared_ptr<IModule>> ModuleContainer::Modules() const {
    std::vector<std::shared_ptr<IModule>> modules;
    for (const auto& entry : modules_) modules.push_back(entry.module);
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

// The result points into modulesInInitState_, and a later lookup may push to or erase from that
// vector, so use it at once and don't keep it.
const ModuleContainer::InitEntry* ModuleContainer::InitState(std::type_index type) const {
    for (const auto& entry : modulesInInitState_)
        if (std::type_index(typeid(*entry.module)) == type) return &entry;
    return nullptr;
}

bool ModuleContainer::IsInitializingByLookup(std::type_index type) const {
    // A lookup's entry outlives its initializer, so it counts only while the
    // module is still available.
    return Find(availableModules_, type) != nullptr && InitState(type) != nullptr;
}

// A throwing GetInitializer and one that returns null both come back as null, which callers file
// as a failure. logAsError sets only the level of the second message: stages log an error, lookups
// a debug line.
std::shared_ptr<ITask> ModuleContainer::InitializerOf(const Entry& entry, bool logAsError) {
    std::shared_ptr<ITask> initializer;
    try {
        initializer = entry.module->GetInitializer(*this);
    } catch (...) {
        CoreLogger::LogError(Log(), "module {} failed to make its initializer: {}", NameOf(*entry.module),
                             ExceptionText::Message(std::current_exception()));
    }
    if (!initializer) {
        if (logAsError)
            CoreLogger::LogError(Log(), "failed to retrieve initializer for module {}",
                                 NameOf(*entry.module));
        else
            CoreLogger::LogDebug(Log(), "unable to retrieve initializer for module {} failed",
                                 NameOf(*entry.module));
    }
    return initializer;
}

// An exception from StartModule is logged and goes no further, so the module stays in modules_ and
// the remaining ones still start.
void ModuleContainer::StartOne(const Entry& entry) {
    try {
        entry.module->StartModule();
    } catch (...) {
        CoreLogger::LogError(Log(), "failed to initialize module {}:{}", NameOf(*entry.module),
                             ExceptionText::Message(std::current_exception()));
    }
}

std::string ModuleContainer::NameOf(const IModule& module) const {
    return engine::TypeRegistry::Instance().SimpleNameOf(typeid(module));
}

// --- stages ----------------------------------------------------------------------

void ModuleContainer::Init(int fromStage, int toStage) {
    CoreLogger::LogDebug(Log(), "requested blocking initialization of modules stages {} to {}", fromStage,
                         toStage);
    // Copied first, because the loop below and any lookups made by the initializers change
    // availableModules_, which would break an iteration over it.
    std::vector<Entry> range;
    for (const auto& entry : availableModules_)
        if (InRange(*entry.module, fromStage, toStage)) range.push_back(entry);

    for (const auto& entry : range) {
        const std::string name = NameOf(*entry.module);
        CoreLogger::LogDebug(Log(), "located module {}", name);
        // An initializer may look modules up: one a lookup took meanwhile, or
        // is initialising now, is that lookup's to finish.
        if (!Find(availableModules_, entry.type) || IsInitializingByLookup(entry.type)) continue;
        // Taken out before the initializer is made, so a lookup of this class from inside it gets
        // null rather than a second initialisation.
        Remove(availableModules_, entry.type);
        if (Find(modules_, entry.type)) continue;
        auto initializer = InitializerOf(entry, true);
        if (!initializer) {
            failedModules_.push_back(entry);
            continue;
        }
        // Modules run one after another in the order the constructor found them. The range isn't
        // sorted by stage, so a caller that needs lower stages finished first must ask for them in
        // an earlier call.
        const TaskEnding ending = HandleToEnd(*initializer, name);
        if (TaskEndingExtensions::IsOk(ending)) {
            CoreLogger::LogDebug(Log(), "successfully initialized module {}", name);
            modules_.push_back(entry);
        } else {
            CoreLogger::LogDebug(Log(), "failed to initalize module {}: {}", name, ToString(ending));
            failedModules_.push_back(entry);
        }
    }
}

// Runs the range's initializers as one parallel group and calls the handler when the group ends,
// whatever the ending, so the handler isn't told of failures. Modules land in modules_ in the
// order they finish.
void ModuleContainer::Init(int fromStage, int toStage, std::function<void()> handler) {
    CoreLogger::LogDebug(Log(),
                         "requesgted non blocking initialization of modules stages {} to {}; total "
                         "available: {}",
                         fromStage, toStage, availableModules_.size());
    std::vector<Entry> range;
    for (const auto& entry : availableModules_)
        if (InRange(*entry.module, fromStage, toStage)) range.push_back(entry);

    // Taken out before any initializer runs, so that lookups made while the
    // stage runs (from its initializers too) find none of its modules instead
    // of initialising them a second time.
    std::vector<Entry> byLookup;
    // Modules that a lookup is initialising stay available, because that lookup files them and
    // IsInitializingByLookup needs them there.
    for (const auto& entry : range) {
        if (IsInitializingByLookup(entry.type))
            byLookup.push_back(entry);
        else
            Remove(availableModules_, entry.type);
    }

    std::vector<std::shared_ptr<ITask>> tasks;
    // Shared because the callbacks may run after this method returns. The count serves the log
    // messages only; the handler waits on the task group instead.
    auto remaining = std::make_shared<int>(0);
    auto anchor = anchor_;
    for (const auto& entry : range) {
        const std::string name = NameOf(*entry.module);
        if (std::any_of(byLookup.begin(), byLookup.end(), [&](const Entry& e) { return e.type == entry.type; })) {
            // A lookup is initialising it: the stage waits for that initializer
            // instead of starting a second one.
            auto ended = std::make_shared<bool>(false);
            InitState(entry.type)->initializer->SubscribeDone([ended](TaskEnding) { *ended = true; });
            tasks.push_back(TaskFactory().FromPredicate([ended] { return *ended; }, std::string()));
            continue;
        }
        if (Find(modules_, entry.type)) continue;
        auto initializer = InitializerOf(entry, true);
        if (!initializer) {
            failedModules_.push_back(entry);
            continue;
        }
        tasks.push_back(initializer);
        ++*remaining;
        CoreLogger::LogDebug(Log(), "located module {} - starting init", name);
        initializing_.push_back(name);
        initializer->SubscribeDone([anchor, entry, name, remaining](TaskEnding ending) {
            --*remaining;
            ModuleContainer* self = anchor->container;
            if (!self) return;
            std::erase(self->initializing_, name);
            if (TaskEndingExtensions::IsOk(ending)) {
                CoreLogger::LogDebug(Log(), "successfully done with module {} ({}); {} modules remaining",
                                     name, ToString(ending), *remaining);
                self->modules_.push_back(entry);
            } else {
                CoreLogger::LogDebug(Log(), "failed with module {} ({}); {} modules remaining", name,
                                     ToString(ending), *remaining);
                self->failedModules_.push_back(entry);
            }
        });
    }

    TaskFactory().Parallelize(std::move(tasks))->Start(
        [handler = std::move(handler)](TaskEnding) {
            if (handler) handler();
        },
        -1.0f);
}

void ModuleContainer::Start() {
    if (started_) {
        CoreLogger::LogWarning(Log(), "Start called twice!");
        return;
    }
    // By index: a module's start may initialise another through a lookup,
    // which is then started here too.
    for (std::size_t i = 0; i < modules_.size(); ++i) {
        const Entry entry = modules_[i];
        CoreLogger::LogDebug(Log(), "starting module {}", NameOf(*entry.module));
        StartOne(entry);
    }
    // Set last, so that a lookup made during the loop leaves the starting to the loop. With A and
    // B initialised, A's StartModule fetching C makes the list A, B, C; Get sees started_ false
    // and doesn't start C, and the loop reaches it at index 2. Setting the flag earlier would
    // start C twice.
    started_ = true;
}

void ModuleContainer::Stop() {
    if (!started_) {
        CoreLogger::LogWarning(Log(), "Stop called before Start!");
        return;
    }
    if (stopped_) {
        CoreLogger::LogWarning(Log(), "Stop called twice!");
        return;
    }
    for (std::size_t i = 0; i < modules_.size(); ++i) {
        const Entry entry = modules_[i];
        const std::string name = NameOf(*entry.module);
        CoreLogger::LogDebug(Log(), "stopping and terminating module {}", name);
        try {
            entry.module->StopModule();
            entry.module->Terminate();
        } catch (...) {
            CoreLogger::LogError(Log(), "failed to stop module {}:{}", name,
                                 ExceptionText::Message(std::current_exception()));
        }
    }
    stopped_ = true;
}

// --- lookups ---------------------------------------------------------------------

std::shared_ptr<IModule> ModuleContainer::Get(std::type_index moduleClass) {
    // An initialised module is returned without running anything. A class in neither list gives
    // null: it is unknown, has failed, or is held by a stage that is running.
    if (auto module = Find(modules_, moduleClass)) return module;
    auto module = Find(availableModules_, moduleClass);
    if (!module) return nullptr;
    const Entry entry{moduleClass, module};
    const std::string name = NameOf(*module);
    // The running initializer may be further up this call stack, where waiting for it would never
    // end, so a blocking lookup gives up with null; the handler form subscribes to the ending
    // instead.
    if (InitState(moduleClass)) {
        CoreLogger::LogError(Log(), "module {} is initializing and cannot be retrieved at the moment", name);
        return nullptr;
    }
    auto initializer = InitializerOf(entry, false);
    if (!initializer) {
        failedModules_.push_back(entry);
        Remove(availableModules_, moduleClass);
        return nullptr;
    }
    // Marked while still in availableModules_, so that a nested lookup meets the check above. If
    // A's initializer gets B and B's gets A, the second request for A finds this mark and returns
    // null instead of recursing.
    modulesInInitState_.push_back({module, initializer});
    const TaskEnding ending = HandleToEnd(*initializer, name);
    modulesInInitState_.erase(std::remove_if(modulesInInitState_.begin(), modulesInInitState_.end(),
                                             [&](const InitEntry& e) { return e.initializer == initializer; }),
                              modulesInInitState_.end());
    if (TaskEndingExtensions::IsOk(ending)) {
        CoreLogger::LogDebug(Log(), "successfully initialized module {}", name);
        modules_.push_back(entry);
        Remove(availableModules_, moduleClass);
        // Before Start has finished, the module waits in modules_ for Start's loop; afterwards no
        // loop will come, so it is started here.
        if (started_) {
            StartOne(entry);
            CoreLogger::LogDebug(Log(), "starting module {}", name);
        }
        return module;
    }
    CoreLogger::LogDebug(Log(), "failed to initialize module {}", name);
    failedModules_.push_back(entry);
    Remove(availableModules_, moduleClass);
    return nullptr;
}

// The handler gets Cancelled with null for a class that isn't available, an initializer that
// couldn't be made, or a container destroyed meanwhile; other failures pass on the initializer's
// own ending.
void ModuleContainer::Get(std::type_index moduleClass, ModuleHandler handler) {
    auto notify = [handler](TaskEnding ending, std::shared_ptr<IModule> module) {
        if (handler) handler(ending, std::move(module));
    };
    if (auto module = Find(modules_, moduleClass)) {
        notify(TaskEnding::Done, module);
        return;
    }
    auto module = Find(availableModules_, moduleClass);
    if (!module) {
        notify(TaskEnding::Cancelled, nullptr);
        return;
    }
    const Entry entry{moduleClass, module};
    const std::string name = NameOf(*module);
    if (const InitEntry* running = InitState(moduleClass)) {
        // The module goes with Done only: a failed module is never handed out.
        running->initializer->SubscribeDone([notify, module](TaskEnding ending) {
            notify(ending, TaskEndingExtensions::IsOk(ending) ? module : nullptr);
        });
        return;
    }
    auto initializer = InitializerOf(entry, false);
    if (!initializer) {
        failedModules_.push_back(entry);
        Remove(availableModules_, moduleClass);
        notify(TaskEnding::Cancelled, nullptr);
        return;
    }
    // Marked before Start, which may run the initializer and even its callback inside the call; a
    // lookup made from there must find the running entry, not begin another.
    modulesInInitState_.push_back({module, initializer});
    auto anchor = anchor_;
    try {
        initializer->Start(
            [anchor, entry, name, notify](TaskEnding ending) {
                ModuleContainer* self = anchor->container;
                if (!self) {
                    notify(TaskEnding::Cancelled, nullptr);
                    return;
                }
                if (TaskEndingExtensions::IsOk(ending)) {
                    CoreLogger::LogDebug(Log(), "successfully initialized module {}", name);
                    // Filed in the lists before notify, so that a handler which looks the class up
                    // again finds it initialised.
                    self->modules_.push_back(entry);
                    Remove(self->availableModules_, entry.type);
                    notify(TaskEnding::Done, entry.module);
                    // Read again, because the handler just called may have destroyed the
                    // container. StartModule comes after the handler, which therefore sees the
                    // module initialised but not yet started.
                    self = anchor->container;
                    if (self && self->started_) {
                        self->StartOne(entry);
                        CoreLogger::LogDebug(Log(), "starting module {}", name);
                    }
                } else {
                    CoreLogger::LogDebug(Log(), "failed to initialize module {}", name);
                    self->failedModules_.push_back(entry);
                    Remove(self->availableModules_, entry.type);
                    notify(ending, nullptr);
                }
            },
            -1.0f);
    } catch (...) {
        // Its policy let an exception through Start: no ending will come.
        CoreLogger::LogError(Log(), "initializer of module {} failed: {}", name,
                             ExceptionText::Message(std::current_exception()));
        // Still available means the callback above didn't file the module, so it is filed as
        // failed and reported here; otherwise a second entry would be added.
        if (Find(availableModules_, moduleClass)) {
            failedModules_.push_back(entry);
            Remove(availableModules_, moduleClass);
            notify(TaskEnding::Exception, nullptr);
        }
    }
}

}  // namespace Zintar

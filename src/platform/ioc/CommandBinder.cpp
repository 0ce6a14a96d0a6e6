/*
 * Runs commands when a signal is dispatched, creating a fresh command per recipe. Attach puts a
 * listener on the signal; a dispatch reaches React, which builds one or more CommandRun objects
 * and calls Next to create and execute their commands in order. A retained command parks its run
 * in the core's held list, and a later Release or Fail re-enters that run from outside. The binder
 * owns the core, while listeners and runs reach it through weak pointers, so they find nothing
 * once it has gone.
 */
#include "platform/ioc/CommandBinder.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Debug.h"

namespace ioc {

namespace {
std::string ExceptionText(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}
}  // namespace

namespace detail {

struct CommandBinderCore : std::enable_shared_from_this<CommandBinderCore> {
    explicit CommandBinderCore(InjectionBinder& binder) : injection(&binder) {}

    void React(const std::shared_ptr<CommandBinding>& binding, const SignalArguments& arguments);
    void Remove(const std::shared_ptr<CommandBinding>& binding);
    void Forget(const CommandRun& run);

    InjectionBinder* injection;
    std::unordered_map<std::type_index, std::shared_ptr<CommandBinding>> bindings;
    // Runs that have a command held (retained), kept alive here.
    std::vector<std::shared_ptr<CommandRun>> held;
};

// One dispatch's run of commands: the whole list for a sequence, a single
// command otherwise.
class CommandRun : public std::enable_shared_from_this<CommandRun> {
public:
    CommandRun(std::weak_ptr<CommandBinderCore> core, std::vector<CommandBinding::CommandRecipe> recipes,
               SignalArguments arguments, std::shared_ptr<CommandBinding> unbindAtEnd)
        : core_(std::move(core)),
          recipes_(std::move(recipes)),
          arguments_(std::move(arguments)),
          unbindAtEnd_(std::move(unbindAtEnd)) {}

    // Starts commands from the next one until one holds the run, one fails, or all have run.
    void Next() {
        while (!ended_ && next_ < recipes_.size()) {
            auto core = core_.lock();
            if (!core) return;
            const std::string& name = recipes_[next_].name;
            // next_ moves on before Execute, because a Release inside Execute calls Next again and
            // must find the following command.
            std::shared_ptr<Command> command = recipes_[next_++].create(*core->injection, arguments_);
            // The link is made after creation, so injectionBinder() still throws during the
            // command's Inject and PostConstruct. It is weak because the run owns the command it
            // holds.
            command->run_ = weak_from_this();
            command->executing_ = true;
            try {
                command->Execute();
            } catch (...) {
                // Told here with its cause, whoever catches it further up (or nobody).
                engine::Debug::LogError("Command " + name + " failed: " + ExceptionText(std::current_exception()));
                command->executing_ = false;
                command->retained_ = false;
                command->failed_ = command->finished_ = true;
                End();
                throw;
            }
            command->executing_ = false;
            // Fail sets both failed_ and finished_, so this test comes first; otherwise a failed
            // once sequence would return without End and its binding would stay.
            if (command->failed_) {
                End();
                return;
            }
            // With A, B and C in sequence, where A releases at once and B retains, the nested Next
            // has parked on B; looping on here would start C too early.
            if (command->finished_) return;  // released inside Execute: that call went on already
            if (command->retained_) {
                Hold(command);
                return;
            }
            command->finished_ = true;
        }
        if (!ended_) End();
    }

    // A held (or executing) command released itself.
    void Released(Command& command) {
        auto self = shared_from_this();  // the binder may hold the last reference
        if (held_.get() == &command) {
            held_.reset();
            if (auto core = core_.lock()) core->Forget(*this);
        }
        Next();
    }

    // A held command failed after Execute returned.
    void FailedWhileHeld(Command& command) {
        auto self = shared_from_this();
        if (held_.get() == &command) {
            held_.reset();
            if (auto core = core_.lock()) core->Forget(*this);
            End();
        }
    }

    InjectionBinder* Injection() const {
        auto core = core_.lock();
        return core ? core->injection : nullptr;
    }

private:
    void Hold(const std::shared_ptr<Command>& command) {
        held_ = command;
        if (auto core = core_.lock()) core->held.push_back(shared_from_this());
    }

    void End() {
        // An exception from a nested Next can pass through the outer one, which then calls End a
        // second time.
        if (ended_) return;
        ended_ = true;
        if (unbindAtEnd_) {
            if (auto core = core_.lock()) core->Remove(unbindAtEnd_);
            unbindAtEnd_.reset();
        }
    }

    std::weak_ptr<CommandBinderCore> core_;
    std::vector<CommandBinding::CommandRecipe> recipes_;
    SignalArguments arguments_;
    std::shared_ptr<CommandBinding> unbindAtEnd_;
    std::shared_ptr<Command> held_;
    std::size_t next_ = 0;
    bool ended_ = false;
};

void CommandBinderCore::React(const std::shared_ptr<CommandBinding>& binding, const SignalArguments& arguments) {
    // The options are read at each dispatch, so Once and InSequence take effect although they are
    // chained after the listener was attached.
    if (binding->once_) {
        // The binding stays attached while its commands run or a sequence is held, so fired_ keeps
        // a second dispatch from starting them again.
        if (binding->fired_) return;
        binding->fired_ = true;
    }
    auto self = shared_from_this();
    if (binding->sequence_) {
        // The run has its own copy of the recipes and of the argument object, so a held sequence
        // can go on after this dispatch has returned.
        auto run = std::make_shared<CommandRun>(self, binding->recipes_, arguments,
                                                binding->once_ ? binding : nullptr);
        run->Next();
        return;
    }
    // Each command on its own: a retained one holds only itself. A copy of
    // the list, so commands bound while these run wait for the next dispatch.
    const auto recipes = binding->recipes_;
    try {
        // With three recipes, a Fail in the second ends just its own run and the third still
        // starts; an exception leaves the loop and the third does not run.
        for (const auto& recipe : recipes) {
            auto run = std::make_shared<CommandRun>(self, std::vector{recipe}, arguments, nullptr);
            run->Next();
        }
    } catch (...) {
        if (binding->once_) Remove(binding);
        throw;
    }
    if (binding->once_) Remove(binding);
}

void CommandBinderCore::Remove(const std::shared_ptr<CommandBinding>& binding) {
    auto found = bindings.find(binding->key_);
    // While a once sequence is held, its signal may be unbound and bound again; comparing the
    // pointers keeps the old run's end from removing the new binding.
    if (found == bindings.end() || found->second != binding) return;
    binding->signal_->RemoveListener(binding->listener_);
    bindings.erase(found);
}

void CommandBinderCore::Forget(const CommandRun& run) {
    std::erase_if(held, [&](const std::shared_ptr<CommandRun>& candidate) { return candidate.get() == &run; });
}

}  // namespace detail

// ---- Command ----

void Command::Retain() {
    if (finished_) throw std::logic_error("Retain: the command has already finished");
    // This is a flag and not a count: two Retains are undone by one Release.
    retained_ = true;
}

void Command::Release() {
    if (finished_) throw std::logic_error("Release: the command has already finished");
    // The state changes first, since Released may run the rest of the sequence before it returns.
    // It may also drop the run's reference to this command, so no member is touched after that
    // call.
    retained_ = false;
    finished_ = true;
    if (auto run = run_.lock()) run->Released(*this);
}

void Command::Fail() {
    if (finished_) throw std::logic_error("Fail: the command has already finished");
    retained_ = false;
    failed_ = finished_ = true;
    // While Execute runs, the run sees the failure when it returns.
    if (!executing_) {
        if (auto run = run_.lock()) run->FailedWhileHeld(*this);
    }
}

InjectionBinder& Command::injectionBinder() const {
    auto run = run_.lock();
    InjectionBinder* binder = run ? run->Injection() : nullptr;
    if (!binder) throw InjectionError("the command is not run by a live context's command binder");
    return *binder;
}

// ---- CommandBinding ----

std::shared_ptr<Command> OwnCommand(Command* command) { return std::shared_ptr<Command>(command); }

CommandBinding& CommandBinding::To(const std::type_info& type, Create create) {
    recipes_.push_back({KeyName(type), create});
    return *this;
}

// ---- CommandBinder ----

CommandBinder::CommandBinder(InjectionBinder& injection)
    : injection_(&injection), core_(std::make_shared<detail::CommandBinderCore>(injection)) {}

CommandBinder::~CommandBinder() {
    // React may still hold the core when the binder is destroyed during a dispatch, so listeners,
    // bindings and held runs are dropped here and not left to the core's destructor.
    for (const auto& [key, binding] : core_->bindings) binding->signal_->RemoveListener(binding->listener_);
    core_->bindings.clear();
    core_->held.clear();
}

void CommandBinder::CheckNotBound(std::type_index key) const {
    // Bind checks this before it adds an injection binding, so a refused Bind changes nothing.
    if (GetBinding(key)) {
        throw BindingError("the signal " + KeyName(key) +
                           " already has a command binding in this binder; use SafeBind to add to it");
    }
}

CommandBinding& CommandBinder::Attach(std::type_index key, std::shared_ptr<SignalBase> signal) {
    if (!signal) throw BindingError("the signal " + KeyName(key) + " resolved to nothing");
    auto binding = std::make_shared<CommandBinding>(key, signal);
    // The binding owns the signal, and the signal's listener refers back to the binding; strong
    // captures would form a cycle that keeps both alive.
    std::weak_ptr<detail::CommandBinderCore> weakCore = core_;
    std::weak_ptr<CommandBinding> weakBinding = binding;
    binding->listener_ = signal->AddPackedListener([weakCore, weakBinding](const SignalArguments& arguments) {
        auto core = weakCore.lock();
        auto bound = weakBinding.lock();
        if (core && bound) core->React(bound, arguments);
    });
    core_->bindings[key] = binding;
    return *binding;
}

// A sequence already under way has its own recipes and goes on after this.
bool CommandBinder::Unbind(std::type_index key) {
    auto found = core_->bindings.find(key);
    if (found == core_->bindings.end()) return false;
    auto binding = found->second;
    core_->Remove(binding);
    return true;
}

CommandBinding* CommandBinder::GetBinding(std::type_index key) const {
    auto found = core_->bindings.find(key);
    return found == core_->bindings.end() ? nullptr : found->second.get();
}

std::size_t CommandBinder::HeldCommandCount() const { return core_->held.size(); }

}  // namespace ioc

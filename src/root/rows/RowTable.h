#pragma once
// One binding table being written into one context: the rows functions of
// every subsystem (src/root/rows/*Rows.cpp) bind through it, and it keeps a
// record of each row in binding order, so the table test checks every row's
// keys, options and identity from the same functions the game runs.
//
//   RowTable table(context, "main");
//   table.Group("BindStore");
//   table.Shared<RequestPurchaseInAppItemSignal, IAPPurchaseDoneSignal>();   // singletons seen by both contexts
//   table.Commands<RequestPurchaseInAppItemSignal>().To<PurchaseInAppItemCommand>();
//   table.SharedAs<StoreManager, IStoreManager, StoreManager>();            // one object under two keys
//   table.NotYet("IAPPurchasedAnalyticsCommand");                           // a row whose type is still to come
//
// A row's id is "<context>.<group>.<key>" (the key without its namespaces;
// several keys are joined with "+"; command rows add " commands"). Every row is recorded as it is bound; a
// value row whose value is missing is logged and left out.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <deque>
#include <vector>

#include "platform/ioc/Context.h"

namespace Zintar {

// Where a row's binding lives.
enum class RowHome { MainOwn, GameOwn, Shared };

enum class RowKind {
    Singleton,      // one object, made at the first request
    NewPerRequest,  // a new object per request
    Value,          // a given object
    Commands,       // commands bound to a signal
    NotYet,         // waiting for its type
};

struct RowRecord {
    std::string id;
    RowKind kind = RowKind::NotYet;
    RowHome home = RowHome::Shared;
    // The binding's keys in order (the signal for a command row).
    std::vector<std::type_index> keys;
    // The implementation's or value's type name; empty for command and waiting rows.
    std::string target;
    // A command row's commands in order, and its options.
    std::vector<std::string> commands;
    bool inSequence = false;
    bool once = false;
    // A command row's signal as its context resolves it, to check that the
    // commands are attached to that very instance.
    std::shared_ptr<ioc::SignalBase> (*resolveSignal)(ioc::InjectionBinder&) = nullptr;
};

class RowTable;

// The commands of one signal; recorded as they are added.
class CommandRow {
public:
    CommandRow(ioc::CommandBinding& binding, RowRecord& record) : binding_(&binding), record_(&record) {}

    template <class C>
    CommandRow& To() {
        binding_->To<C>();
        record_->commands.push_back(ioc::KeyName(typeid(C)));
        return *this;
    }
    CommandRow& InSequence();
    CommandRow& Once();

private:
    ioc::CommandBinding* binding_;
    RowRecord* record_;
};

class RowTable {
public:
    // `contextName` is "main" or "game"; it names the context's own home.
    RowTable(ioc::Context& context, std::string contextName);
    RowTable(const RowTable&) = delete;
    RowTable& operator=(const RowTable&) = delete;

    // The group the next rows belong to (the second part of their ids).
    void Group(std::string name);

    // Singletons of each key's own class, seen by both contexts.
    template <class... Keys>
    void Shared() {
        (Record(injection_.Bind<Keys>().ToSingleton().CrossContext().binding(), RowKind::Singleton, RowHome::Shared),
         ...);
    }
    // Singletons of each key's own class, seen only by this context.
    template <class... Keys>
    void Local() {
        (Record(injection_.Bind<Keys>().ToSingleton().binding(), RowKind::Singleton, OwnHome()), ...);
    }
    // One Impl under all the keys, seen only by this context (it hides a shared binding of the keys).
    template <class Impl, class... Keys>
    void LocalAs() {
        Record(injection_.Bind<Keys...>().template To<Impl>().ToSingleton().binding(), RowKind::Singleton, OwnHome());
    }
    // One Impl under all the keys, seen by both contexts.
    template <class Impl, class... Keys>
    void SharedAs() {
        Record(injection_.Bind<Keys...>().template To<Impl>().ToSingleton().CrossContext().binding(),
               RowKind::Singleton, RowHome::Shared);
    }
    // A new Impl per request through Key, seen by both contexts or by this one only.
    template <class Impl, class Key>
    void NewPerRequest(bool crossContext) {
        auto builder = injection_.Bind<Key>().template To<Impl>();
        if (crossContext) builder.CrossContext();
        Record(builder.binding(), RowKind::NewPerRequest, crossContext ? RowHome::Shared : OwnHome());
    }
    // A given object seen by both contexts; a missing one is logged (naming
    // `what`) and the key stays unbound.
    template <class Key, class Value>
    void SharedValue(const std::shared_ptr<Value>& value, std::string_view what) {
        if (!value) {
            ReportMissingValue(what);
            return;
        }
        Record(injection_.Bind<Key>().ToValue(value).CrossContext().binding(), RowKind::Value, RowHome::Shared);
    }
    // Re-binds Key in this context's own binder as a singleton of Impl (see
    // InjectionBinder::ReBind): a request through this context gets it.
    template <class Key, class Impl = Key>
    void LocalRebind() {
        Record(injection_.ReBind<Key>().template To<Impl>().ToSingleton().binding(), RowKind::Singleton, OwnHome());
    }
    // Re-binds Key as a singleton of Impl seen by both contexts: an existing
    // binding of Key is removed first (see InjectionBinder::ReBind).
    template <class Key, class Impl = Key>
    void SharedRebind() {
        Record(injection_.ReBind<Key>().template To<Impl>().ToSingleton().CrossContext().binding(),
               RowKind::Singleton, RowHome::Shared);
    }
    // The commands of signal S in this context's command binder.
    template <class S>
    CommandRow Commands() {
        RowRecord& record = RecordCommands(typeid(S));
        record.resolveSignal = [](ioc::InjectionBinder& binder) {
            return std::static_pointer_cast<ioc::SignalBase>(binder.GetInstance<S>());
        };
        return CommandRow(commands_.Bind<S>(), record);
    }
    // A row whose type does not exist yet: recorded, binds nothing.
    void NotYet(std::string key);

    ioc::Context& context() { return context_; }
    ioc::InjectionBinder& injection() { return injection_; }
    ioc::CommandBinder& commands() { return commands_; }

    // Every row so far, in binding order.
    const std::deque<RowRecord>& Rows() const { return rows_; }

    // "Zintar::SceneManager::ISceneManager" -> "ISceneManager".
    static std::string ShortName(const std::type_index& key);

private:
    RowHome OwnHome() const;
    void Record(const ioc::Binding& binding, RowKind kind, RowHome home);
    RowRecord& RecordCommands(std::type_index signal);
    void ReportMissingValue(std::string_view what) const;
    std::string Id(const std::string& key) const;

    ioc::Context& context_;
    ioc::InjectionBinder& injection_;
    ioc::CommandBinder& commands_;
    std::string contextName_;
    std::string group_;
    // Stable addresses: a CommandRow keeps a pointer into it while commands are added.
    std::deque<RowRecord> rows_;
};

}  // namespace Zintar

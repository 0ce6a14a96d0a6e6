#pragma once
// Base of the models whose data is a table of many rows, each with its own id
// and sync flag. Saves write one record (marked Outdated) and reload the table.
//
// Wiring: construct with the database and the signal (or default-construct and
// let an injector fill them through Inject), then call Init() once.
#include <algorithm>
#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/db/IGameDB.h"
#include "data/db/TypeName.h"
#include "data/models/ISharedData.h"
#include "data/models/StateModel.h"
#include "data/models/SyncSignals.h"
#include "devtools/core/Debugger.h"

namespace Zintar {

template <class T>
concept SharedRecordType = std::derived_from<T, ISharedData> && TableRecord<T> && std::copy_constructible<T>;

template <SharedRecordType T>
class SharedStateModel {
public:
    SharedStateModel() = default;
    SharedStateModel(std::shared_ptr<IGameDB> gameDB, std::shared_ptr<SyncSharedStateSignal> syncSharedStateSignal)
        : _gameDB(std::move(gameDB)), syncSharedStateSignal(std::move(syncSharedStateSignal)) {}
    SharedStateModel(const SharedStateModel&) = delete;
    SharedStateModel& operator=(const SharedStateModel&) = delete;
    virtual ~SharedStateModel() {
        if (syncSharedStateSignal && listenerId_ != 0) syncSharedStateSignal->RemoveListener(listenerId_);
    }

    template <class Injector>
    void Inject(Injector& in) {
        in.Into(_gameDB);
        in.Into(syncSharedStateSignal);
    }
    void PostConstruct() { Init(); }

    void Init() {
        Debugger::Assert(_gameDB != nullptr && syncSharedStateSignal != nullptr,
                         PlainTypeName(typeid(*this)) + ".Init() - the game database and the sync signal are required");
        Debugger::Assert(listenerId_ == 0, PlainTypeName(typeid(*this)) + ".Init() - already initialised");
        _class = PlainTypeName(typeid(*this));
        _gameDB->RegisterAndInitSharedState(T{}.GetTableName());
        Load();
        ValidateInit();
        listenerId_ =
            syncSharedStateSignal->AddListener([this](const NamesSignal::Names& names) { OnSharedStateSync(names); });
    }

    const std::string& Tag() const { return _class; }

    bool Load() {
        _sharedStateItems.clear();
        _sharedStateItems = _gameDB->LoadSharedState<T>();
        std::string text = "LOAD SHAREDSTATE (" + _class + ") got " + std::to_string(_sharedStateItems.size()) +
                           " sharedStates:";
        for (const auto& item : _sharedStateItems) text += "\n" + item.ToLogString();
        logger.Log(_class, text);
        return true;
    }

    virtual bool ValidateInit() { return true; }
    virtual bool ValidateAfterSync() { return true; }

    bool Save(const T& shared) {
        const bool saved = _gameDB->UpdateSharedState(shared);
        if (saved) Load();
        return saved;
    }

    bool DeleteSharedState(const T& shared) {
        const std::string id = shared.GetId();
        std::erase_if(_sharedStateItems, [&](const T& item) { return item.GetId() == id; });
        return _gameDB->DeleteSharedState(shared);
    }

    void OnClearSharedState() {
        _sharedStateItems.clear();
        _gameDB->template ClearSharedStateData<T>();
    }

    void OnSharedStateSync(const std::vector<std::string>& affectedTables) {
        const std::string table = T{}.GetTableName();
        if (std::find(affectedTables.begin(), affectedTables.end(), table) == affectedTables.end()) return;
        Load();
        ValidateAfterSync();
    }

    std::vector<T> GetAllSharedState() const { return _sharedStateItems; }

    virtual std::optional<T> GetSharedStateItem(const std::string& id) const {
        for (const auto& item : _sharedStateItems)
            if (item.GetId() == id) return item;
        return std::nullopt;
    }

protected:
    std::shared_ptr<IGameDB> _gameDB;
    std::shared_ptr<SyncSharedStateSignal> syncSharedStateSignal;
    std::string _class;
    std::vector<T> _sharedStateItems;
    ModelLogger logger;

private:
    int listenerId_ = 0;
};

}  // namespace Zintar

#pragma once
// Base of the models whose data is a table of many rows, each with its own id
// and sync flag. A save writes one record (marked Outdated) and puts that
// record, as a reload would read it back, in place of the cached rows with its
// id (a new id goes last, where the table puts a new row): a save costs one
// row whatever the size of the table. Init and a sync naming the table reload
// all rows in one read.
//
// Wiring: construct with the database and the signal (or default-construct and
// let an injector fill them through Inject), then call Init() once.
//
// The record's reader is registered by table name before main (StateRowReaders),
// so the model sync refuses a downloaded row this model could not load.
#include <algorithm>
#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/db/IGameDB.h"
#include "data/db/TypeName.h"
#include "data/models/ISharedData.h"
#include "data/models/StateModel.h"
#include "data/models/StateRowReaders.h"
#include "data/models/SyncSignals.h"
#include "foundation/debug/Debugger.h"
#include "platform/engine/OutsideJson.h"

namespace Zintar {

template <class T>
concept SharedRecordType = std::derived_from<T, ISharedData> && TableRecord<T> && std::copy_constructible<T>;

template <SharedRecordType T>
class SharedStateModel {
public:
    SharedStateModel() = default;
    SharedStateModel(std::shared_ptr<IGameDB> gameDB, std::shared_ptr<SyncSharedStateSignal> syncSharedStateSignal)
        : gameDB_(std::move(gameDB)), syncSharedStateSignal(std::move(syncSharedStateSignal)) {}
    SharedStateModel(const SharedStateModel&) = delete;
    SharedStateModel& operator=(const SharedStateModel&) = delete;
    virtual ~SharedStateModel() {
        (void)readerRegistered_;
        if (syncSharedStateSignal && listenerId_ != 0) syncSharedStateSignal->RemoveListener(listenerId_);
    }

    // A class template keeps Inject in its header (a template over the injector, so this
    // header needs no IoC include); other injectable classes define Inject in their .cpp.
    template <class Injector>
    void Inject(Injector& in) {
        in.Into(gameDB_);
        in.Into(syncSharedStateSignal);
    }
    void PostConstruct() { Init(); }

    void Init() {
        Debugger::Assert(gameDB_ != nullptr && syncSharedStateSignal != nullptr,
                         PlainTypeName(typeid(*this)) + ".Init() - the game database and the sync signal are required");
        Debugger::Assert(listenerId_ == 0, PlainTypeName(typeid(*this)) + ".Init() - already initialised");
        class_ = PlainTypeName(typeid(*this));
        gameDB_->RegisterAndInitSharedState(T{}.GetTableName());
        Load();
        ValidateInit();
        listenerId_ =
            syncSharedStateSignal->AddListener([this](const NamesSignal::Names& names) { OnSharedStateSync(names); });
    }

    const std::string& Tag() const { return class_; }

    bool Load() {
        sharedStateItems_.clear();
        sharedStateItems_ = gameDB_->LoadSharedState<T>();
        Index();
        if (!logger.Logs()) return true;
        // Appended piece by piece, as in ConfigModel::LogLoaded (GCC 12's
        // -Wrestrict on a literal put in front of a temporary string).
        std::string text = "LOAD SHAREDSTATE (";
        text.append(class_).append(") got ").append(std::to_string(sharedStateItems_.size())).append(" sharedStates:");
        for (const auto& item : sharedStateItems_) text.append("\n").append(item.ToLogString());
        logger.Log(class_, text);
        return true;
    }

    virtual bool ValidateInit() { return true; }
    virtual bool ValidateAfterSync() { return true; }

    bool Save(const T& shared) {
        const bool saved = gameDB_->UpdateSharedState(shared);
        if (saved) Remember(shared);
        return saved;
    }

    bool DeleteSharedState(const T& shared) {
        const std::string id = shared.GetId();
        std::erase_if(sharedStateItems_, [&](const T& item) { return item.GetId() == id; });
        Index();
        return gameDB_->DeleteSharedState(shared);
    }

    void OnClearSharedState() {
        sharedStateItems_.clear();
        Index();
        gameDB_->template ClearSharedStateData<T>();
    }

    void OnSharedStateSync(const std::vector<std::string>& affectedTables) {
        const std::string table = T{}.GetTableName();
        if (std::find(affectedTables.begin(), affectedTables.end(), table) == affectedTables.end()) return;
        Load();
        ValidateAfterSync();
    }

    std::vector<T> GetAllSharedState() const { return sharedStateItems_; }

    virtual std::optional<T> GetSharedStateItem(const std::string& id) const {
        for (const auto& item : sharedStateItems_)
            if (item.GetId() == id) return item;
        return std::nullopt;
    }

protected:
    std::shared_ptr<IGameDB> gameDB_;
    std::shared_ptr<SyncSharedStateSignal> syncSharedStateSignal;
    std::string class_;
    std::vector<T> sharedStateItems_;
    ModelLogger logger;

private:
    using Positions = std::unordered_map<std::string, std::vector<std::size_t>>;

    // The saved record as its row reads back (its stored text mapped again, as a
    // reload maps it), in place of every cached row with its id.
    void Remember(const T& shared) {
        T stored;
        try {
            stored = engine::OutsideJson::Parse(RecordText(shared)).template get<T>();
        } catch (const std::exception&) {
            // A record whose own text does not map back is skipped by a reload: the
            // reload says so in the log and leaves it out.
            Load();
            return;
        }
        const std::string id = stored.GetId();
        auto found = positions_.find(id);
        if (!IndexHolds(found, id)) {
            Index();
            found = positions_.find(id);
        }
        if (found == positions_.end()) {
            positions_[id].push_back(sharedStateItems_.size());
            sharedStateItems_.push_back(std::move(stored));
            indexedRows_ = sharedStateItems_.size();
            return;
        }
        for (const std::size_t at : found->second) sharedStateItems_[at] = stored;
    }

    // Where each id sits in the cache. Subclasses read and change rows in place
    // (never their ids); a cache of another length than the index was built on
    // is indexed again.
    void Index() {
        positions_.clear();
        for (std::size_t at = 0; at < sharedStateItems_.size(); ++at)
            positions_[sharedStateItems_[at].GetId()].push_back(at);
        indexedRows_ = sharedStateItems_.size();
    }
    bool IndexHolds(typename Positions::const_iterator found, const std::string& id) const {
        if (indexedRows_ != sharedStateItems_.size()) return false;
        if (found == positions_.end()) return true;
        return std::all_of(found->second.begin(), found->second.end(), [&](std::size_t at) {
            return at < sharedStateItems_.size() && sharedStateItems_[at].GetId() == id;
        });
    }

    Positions positions_;
    std::size_t indexedRows_ = 0;

    int listenerId_ = 0;
    // The model's reader of a row, for the rows a download brings (StateRowReaders).
    static inline const bool readerRegistered_ = StateRowReaders::Register(
        [] { return T{}.GetTableName(); }, [](const nlohmann::json& row) { (void)row.template get<T>(); });
};

}  // namespace Zintar

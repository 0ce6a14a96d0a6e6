#pragma once
// Base of every player-state model: owns one row of `state` and keeps its
// record in memory. Subclasses change `data_` in place and call Save, which
// writes the whole record and marks the row Outdated for the next upload.
//
// Wiring: construct with the database and the signal (or default-construct and
// let an injector fill them through Inject), then call Init() once.
//
// The record's reader is registered by state name before main (StateRowReaders),
// so the model sync refuses a downloaded row this model could not load.
#include <algorithm>
#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/db/IGameDB.h"
#include "data/db/TypeName.h"
#include "data/models/IStateData.h"
#include "data/models/StateRowReaders.h"
#include "data/models/SyncSignals.h"
#include "foundation/debug/Debugger.h"
#include "platform/engine/Debug.h"

namespace Zintar {

template <class T>
concept StateRecordType = std::derived_from<T, IStateData> && StateRecord<T> && std::copy_constructible<T>;

// The engine's default logger as models use it: each line tagged "<tag>: ".
// A line the engine log drops is not joined; callers whose message is costly
// to build (a whole record's text) ask Logs first.
struct ModelLogger {
    static bool Logs(engine::LogChannel channel = engine::LogChannel::Message) {
        return engine::Debug::IsLogged(channel);
    }
    void Log(std::string_view tag, std::string_view message) const {
        Write(engine::LogChannel::Message, tag, message);
    }
    void LogWarning(std::string_view tag, std::string_view message) const {
        Write(engine::LogChannel::Warning, tag, message);
    }
    void LogError(std::string_view tag, std::string_view message) const {
        Write(engine::LogChannel::Error, tag, message);
    }

private:
    static void Write(engine::LogChannel channel, std::string_view tag, std::string_view message) {
        if (!Logs(channel)) return;
        std::string line;
        line.reserve(tag.size() + 2 + message.size());
        line.append(tag).append(": ").append(message);
        engine::Debug::Write(channel, line);
    }
};

template <StateRecordType T>
class StateModel {
public:
    StateModel() = default;
    StateModel(std::shared_ptr<IGameDB> gameDB, std::shared_ptr<SyncStatesSignal> syncStateSignal)
        : gameDB_(std::move(gameDB)), syncStateSignal(std::move(syncStateSignal)) {}
    StateModel(const StateModel&) = delete;
    StateModel& operator=(const StateModel&) = delete;
    virtual ~StateModel() {
        if (syncStateSignal && listenerId_ != 0) syncStateSignal->RemoveListener(listenerId_);
    }

    // A class template keeps Inject in its header (a template over the injector, so this
    // header needs no IoC include); other injectable classes define Inject in their .cpp.
    template <class Injector>
    void Inject(Injector& in) {
        in.Into(gameDB_);
        in.Into(syncStateSignal);
    }
    void PostConstruct() { Init(); }

    virtual void Init() {
        (void)readerRegistered_;
        Debugger::Assert(gameDB_ != nullptr && syncStateSignal != nullptr,
                         PlainTypeName(typeid(*this)) + ".Init() - the game database and the sync signal are required");
        Debugger::Assert(listenerId_ == 0, PlainTypeName(typeid(*this)) + ".Init() - already initialised");
        class_ = PlainTypeName(typeid(*this));
        if (logger.Logs()) logger.Log(class_, "Name is " + class_);
        Load();
        ValidateInit();
        listenerId_ = syncStateSignal->AddListener([this](const NamesSignal::Names& names) { OnStateSync(names); });
    }

    bool Load() {
        try {
            RowRead read = RowRead::Failed;
            data_ = gameDB_->LoadState<T>(&read);
            rowMissing_ = read == RowRead::Missing;
            if (rowMissing_) {
                // The shipped file has a row for every state name; one that is gone
                // starts from the defaults, and the next save puts the row back.
                logger.LogError(class_, "state row \"" + T{}.GetStateName() +
                                            "\" is missing; using default values until the next save inserts it");
                data_ = T{};
            }
            if (logger.Logs())
                logger.Log(class_, data_ ? "LOAD STATE (" + class_ + ") " + data_->ToLogString()
                                         : "Loaded empty data for : " + class_);
            return true;
        } catch (const std::exception& e) {
            logger.LogError(class_, "Error in " + class_ + ".Load: - " + e.what());
            return false;
        }
    }

    virtual bool ValidateInit() { return true; }

    // Writes the whole record; false when there is no record or the write failed
    // (the record in memory keeps the change either way).
    bool Save() {
        if (!data_) return false;
        const std::string name = data_->GetStateName();
        const std::string text = RecordText(*data_);
        bool saved = false;
        if (rowMissing_) saved = gameDB_->InsertState(name, text) || gameDB_->UpdateState(name, text);
        else
            saved = gameDB_->UpdateState(name, text);
        if (saved) rowMissing_ = false;
        return saved;
    }

    void OnStateSync(const std::vector<std::string>& affectedStateIds) {
        const std::string name = T{}.GetStateName();
        if (std::find(affectedStateIds.begin(), affectedStateIds.end(), name) == affectedStateIds.end()) return;
        Load();
        PerformAfterSync();
    }

    virtual void PerformAfterSync() {}

    // A copy of the record; none when the model has no record.
    std::optional<T> GetState() const { return data_; }

protected:
    std::shared_ptr<IGameDB> gameDB_;
    std::shared_ptr<SyncStatesSignal> syncStateSignal;
    std::string class_;
    std::optional<T> data_;
    ModelLogger logger;

private:
    bool rowMissing_ = false;
    int listenerId_ = 0;
    // The model's reader of its row, for the rows a download brings (StateRowReaders).
    static inline const bool readerRegistered_ = StateRowReaders::Register(
        [] { return T{}.GetStateName(); }, [](const nlohmann::json& row) { (void)row.template get<T>(); });
};

}  // namespace Zintar

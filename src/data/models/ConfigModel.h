#pragma once
// Base of every config model: a read-only cache of one config table's rows.
// Lookups hand out copies; the cache reloads when the model sync names the table.
//
// Wiring: construct with the database and the signal (or default-construct and
// let an injector fill them through Inject), then call Init() once.
#include <algorithm>
#include <concepts>
#include <memory>
#include <string>
#include <vector>

#include "data/db/IGameDB.h"
#include "data/db/TypeName.h"
#include "data/models/IConfigData.h"
#include "data/models/SyncSignals.h"
#include "foundation/debug/Debugger.h"
#include "foundation/logging/CoreLogger.h"

namespace Zintar {

// A config model seen without its record type (the config upload walks these).
class IConfigModel {
public:
    virtual ~IConfigModel() = default;
    virtual std::string GetTableName() const = 0;
    // A copy of every cached row, in table order.
    virtual std::vector<std::shared_ptr<const IConfigData>> GetAllConfigData() const = 0;
};

template <class T>
concept ConfigRecordType = std::derived_from<T, IConfigData> && TableRecord<T> && std::copy_constructible<T>;

template <ConfigRecordType T>
class ConfigModel : public IConfigModel {
public:
    static constexpr int maxLogItems_ = 25;

    ConfigModel() = default;
    ConfigModel(std::shared_ptr<IGameDB> gameDB, std::shared_ptr<SyncConfigsSignal> syncConfigsSignal)
        : gameDB_(std::move(gameDB)), syncConfigsSignal(std::move(syncConfigsSignal)) {}
    ConfigModel(const ConfigModel&) = delete;
    ConfigModel& operator=(const ConfigModel&) = delete;
    ~ConfigModel() override {
        if (syncConfigsSignal && listenerId_ != 0) syncConfigsSignal->RemoveListener(listenerId_);
    }

    // A class template keeps Inject in its header (a template over the injector, so this
    // header needs no IoC include); other injectable classes define Inject in their .cpp.
    template <class Injector>
    void Inject(Injector& in) {
        in.Into(gameDB_);
        in.Into(syncConfigsSignal);
    }
    void PostConstruct() { Init(); }

    // Once, after the dependencies are in place.
    void Init() {
        Debugger::Assert(gameDB_ != nullptr && syncConfigsSignal != nullptr,
                         PlainTypeName(typeid(*this)) + ".Init() - the game database and the sync signal are required");
        Debugger::Assert(listenerId_ == 0, PlainTypeName(typeid(*this)) + ".Init() - already initialised");
        class_ = PlainTypeName(typeid(*this));
        loggerModule_ = CoreLogger::RegisterModule(class_);
        Load();
        listenerId_ = syncConfigsSignal->AddListener([this](const NamesSignal::Names& names) { OnConfigSync(names); });
    }

    bool Load() {
        configs_.clear();
        configs_ = gameDB_->LoadConfig<T>();
        LogLoaded();
        return true;
    }

    void OnConfigSync(const std::vector<std::string>& affectedTables) {
        const std::string table = T{}.GetTableName();
        if (std::find(affectedTables.begin(), affectedTables.end(), table) != affectedTables.end()) Load();
    }

    std::vector<T> GetAllConfigs() const { return configs_; }

    // A copy of the first row with exactly this id; an id no row has fails the
    // assertion (logged as an error and thrown to the caller).
    T GetConfig(const std::string& id) const {
        for (const auto& config : configs_)
            if (config.GetId() == id) return config;
        Debugger::Assert(false, class_ + ".GetConfig(id) - Request for config data with illegal id: " + id);
        return T{};
    }

    std::string GetTableName() const override { return T{}.GetTableName(); }
    std::vector<std::shared_ptr<const IConfigData>> GetAllConfigData() const override {
        std::vector<std::shared_ptr<const IConfigData>> rows;
        rows.reserve(configs_.size());
        for (const auto& config : configs_) rows.push_back(std::make_shared<T>(config));
        return rows;
    }

protected:
    std::shared_ptr<IGameDB> gameDB_;
    std::shared_ptr<SyncConfigsSignal> syncConfigsSignal;
    std::string class_;
    int loggerModule_ = 0;
    std::vector<T> configs_;

private:
    void LogLoaded() const {
        // Built only when the line would be written: tables can be large.
        if (!CoreLogger::IsLogged(CoreLogger::Severity::Debug, loggerModule_)) return;
        const std::size_t count = configs_.size();
        // Appended piece by piece: a literal put in front of a temporary
        // string (literal + string&&) inserts at its start, which GCC 12
        // reports as a possible overlapping copy (-Wrestrict) once inlined.
        std::string text = "LOAD CONFIG (";
        text.append(class_).append(") got ").append(std::to_string(count)).append(" configs:");
        for (std::size_t i = 0; i < count && i < static_cast<std::size_t>(maxLogItems_); ++i)
            text.append("\n").append(configs_[i].ToLogString());
        if (count > static_cast<std::size_t>(maxLogItems_))
            text.append("\n.... (Reached maximum items to display. Displayed ")
                .append(std::to_string(maxLogItems_))
                .append(" items out of ")
                .append(std::to_string(count))
                .append(")");
        CoreLogger::LogDebug(loggerModule_, text);
    }

    int listenerId_ = 0;
};

}  // namespace Zintar

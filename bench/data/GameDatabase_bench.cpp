// The models' overhead over plain SQLite, as a ratio: each pair does the same
// work, once through the model and once with raw C API calls (a connection
// per operation in both, as the game database opens one per operation).
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "data/db/GameDB.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "data/models/StateModel.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/StreamingAssets.h"

namespace {

namespace fs = std::filesystem;

class SilentSink final : public engine::ILogSink {
public:
    void Write(engine::LogChannel, std::string_view) override {}
};

struct WalletData : Zintar::StateData<WalletData> {
    std::map<std::string, int> balances{{"SOFT", 100}, {"HARD", 5}, {"energy", 3}};
    std::string GetStateName() const override { return "currencyState"; }
    std::string ToLogString() const override { return "wallet"; }
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(WalletData, balances)
};

class WalletModel final : public Zintar::StateModel<WalletData> {
public:
    using StateModel::StateModel;
    bool Add(int amount) {
        data_->balances["SOFT"] += amount;
        return Save();
    }
};

// A fresh data folder with the shipped database installed.
class Workspace {
public:
    explicit Workspace(int configRows) {
        engine::Debug::SetSink(std::make_shared<SilentSink>());
        folder_ = fs::temp_directory_path() / ("zintar-bench-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        engine::Application::SetPersistentDataPath(folder_);
        db = std::make_shared<Zintar::GameDB>();
        if (!db->InitDB()) throw std::runtime_error("no shipped database under " + engine::StreamingAssets::Path().string());
        for (int i = 0; i < configRows; ++i) {
            Zintar::GeneralParameterConfigData row("param" + std::to_string(i), "int", std::to_string(i), "bench row");
            db->SaveConfig("general_parameter_config", row.id, Zintar::RecordText(row));
        }
    }
    ~Workspace() {
        db.reset();
        std::error_code ec;
        fs::remove_all(folder_, ec);
        engine::Debug::ResetForTests();
    }
    std::string DbPath() const { return db->DbPath(); }

    std::shared_ptr<Zintar::GameDB> db;

private:
    fs::path folder_;
};

sqlite3* Open(const std::string& path) {
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("open failed");
    sqlite3_busy_timeout(handle, 1000);
    return handle;
}

void BM_StateModelSave(benchmark::State& state) {
    Workspace workspace(0);
    WalletModel model(workspace.db, std::make_shared<Zintar::SyncStatesSignal>());
    model.Init();
    for (auto _ : state) {
        if (!model.Add(1)) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_StateModelSave);

void BM_RawStateSave(benchmark::State& state) {
    Workspace workspace(0);
    const std::string path = workspace.DbPath();
    WalletData data;
    for (auto _ : state) {
        data.balances["SOFT"] += 1;
        const std::string text = nlohmann::json(data).dump();
        sqlite3* handle = Open(path);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle, "UPDATE state SET state_data = ?, state_sync = ? WHERE state_id = ?", -1, &stmt,
                           nullptr);
        sqlite3_bind_text(stmt, 1, text.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(stmt, 2, 1);
        sqlite3_bind_text(stmt, 3, "currencyState", -1, SQLITE_STATIC);
        if (sqlite3_step(stmt) != SQLITE_DONE || sqlite3_changes(handle) != 1) state.SkipWithError("update failed");
        sqlite3_finalize(stmt);
        sqlite3_close(handle);
    }
}
BENCHMARK(BM_RawStateSave);

void BM_ConfigModelLoad1000(benchmark::State& state) {
    Workspace workspace(1000);
    Zintar::GeneralParameterConfigModel model(workspace.db, std::make_shared<Zintar::SyncConfigsSignal>());
    model.Init();
    for (auto _ : state) {
        model.Load();
        if (model.GetAllConfigs().size() != 1000) state.SkipWithError("rows missing");
    }
}
BENCHMARK(BM_ConfigModelLoad1000);

void BM_RawConfigLoad1000(benchmark::State& state) {
    Workspace workspace(1000);
    const std::string path = workspace.DbPath();
    for (auto _ : state) {
        std::vector<Zintar::GeneralParameterConfigData> rows;
        sqlite3* handle = Open(path);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle, "SELECT general_parameter_config_data FROM general_parameter_config", -1, &stmt,
                           nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            rows.push_back(nlohmann::json::parse(text).get<Zintar::GeneralParameterConfigData>());
        }
        sqlite3_finalize(stmt);
        sqlite3_close(handle);
        if (rows.size() != 1000) state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_RawConfigLoad1000);

}  // namespace

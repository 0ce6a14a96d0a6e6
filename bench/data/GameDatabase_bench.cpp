// The models' overhead over plain SQLite, as a ratio: each benchmark does the
// same work through the model and with raw C API calls (a connection per
// operation in both, as the game database opens one per operation). The two
// forms take turns round by round on the same file, so drift of the machine
// and of the file touches both alike; every round prints its ratio. The save
// of one row of a shared-state table runs at 10 to 10,000 rows: its ratio
// stays flat when the save costs one row whatever the table holds. Beside
// them, the time of a large config download saved through the game database.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "data/db/GameDB.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "data/models/SharedStateModel.h"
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

struct LevelResult : Zintar::SharedData<LevelResult> {
    std::string id;
    int score = 0;
    std::vector<int> stars{3, 2, 1};
    std::string GetTableName() const override { return "level_state"; }
    std::string GetId() const override { return id; }
    std::string ToLogString() const override { return id; }
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(LevelResult, id, score, stars)
};

class LevelResultModel final : public Zintar::SharedStateModel<LevelResult> {
public:
    using SharedStateModel::SharedStateModel;
};

// A fresh data folder with the shipped database installed.
class Workspace {
public:
    // The general parameter table holds configRows rows in all (the shipped ones included).
    explicit Workspace(int configRows) {
        engine::Debug::SetSink(std::make_shared<SilentSink>());
        folder_ = fs::temp_directory_path() / ("zintar-bench-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        engine::Application::SetPersistentDataPath(folder_);
        db = std::make_shared<Zintar::GameDB>();
        if (!db->InitDB()) throw std::runtime_error("no shipped database under " + engine::StreamingAssets::Path().string());
        const auto shipped = db->LoadConfig<Zintar::GeneralParameterConfigData>().size();
        for (int i = static_cast<int>(shipped); i < configRows; ++i) {
            Zintar::GeneralParameterConfigData row("bench_param" + std::to_string(i), "int", std::to_string(i),
                                                   "bench row");
            if (!db->SaveConfig("general_parameter_config", row.id, Zintar::RecordText(row)))
                throw std::runtime_error("cannot add config row " + row.id);
        }
        if (configRows > 0 && db->LoadConfig<Zintar::GeneralParameterConfigData>().size() != std::size_t(configRows))
            throw std::runtime_error("the config table does not hold " + std::to_string(configRows) + " rows");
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

using Clock = std::chrono::steady_clock;

// Runs `model` then `raw`, each `batch` times, per round (one benchmark
// iteration); prints each round's ratio and reports the totals' ratio.
template <class Model, class Raw>
void Interleaved(benchmark::State& state, const char* what, int batch, Model&& model, Raw&& raw) {
    double modelSeconds = 0, rawSeconds = 0;
    int round = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < batch; ++i)
            if (!model()) return state.SkipWithError("the model's operation failed");
        const auto t1 = Clock::now();
        for (int i = 0; i < batch; ++i)
            if (!raw()) return state.SkipWithError("the raw operation failed");
        const auto t2 = Clock::now();
        const double m = std::chrono::duration<double>(t1 - t0).count();
        const double r = std::chrono::duration<double>(t2 - t1).count();
        modelSeconds += m;
        rawSeconds += r;
        state.SetIterationTime(m + r);
        std::printf("%s round %d: model %.1f us, raw %.1f us, ratio %.3f\n", what, ++round, m / batch * 1e6,
                    r / batch * 1e6, m / r);
    }
    const double operations = static_cast<double>(round) * batch;
    state.counters["model_us"] = modelSeconds / operations * 1e6;
    state.counters["raw_us"] = rawSeconds / operations * 1e6;
    state.counters["ratio"] = modelSeconds / rawSeconds;
}

void BM_StateSave_ModelOverRaw(benchmark::State& state) {
    Workspace workspace(0);
    WalletModel model(workspace.db, std::make_shared<Zintar::SyncStatesSignal>());
    model.Init();
    const std::string path = workspace.DbPath();
    WalletData data;
    Interleaved(
        state, "state save", 200, [&] { return model.Add(1); },
        [&] {
            data.balances["SOFT"] += 1;
            const std::string text = nlohmann::json(data).dump();
            sqlite3* handle = Open(path);
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(handle, "UPDATE state SET state_data = ?, state_sync = ? WHERE state_id = ?", -1, &stmt,
                               nullptr);
            sqlite3_bind_text(stmt, 1, text.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(stmt, 2, 1);
            sqlite3_bind_text(stmt, 3, "currencyState", -1, SQLITE_STATIC);
            const bool done = sqlite3_step(stmt) == SQLITE_DONE && sqlite3_changes(handle) == 1;
            sqlite3_finalize(stmt);
            sqlite3_close(handle);
            return done;
        });
}
BENCHMARK(BM_StateSave_ModelOverRaw)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

// One row of a table of state.range(0) rows saved through the model, against the
// same row's bound UPDATE by hand.
void BM_SharedStateSave_ModelOverRaw(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Workspace workspace(0);
    const bool filled = workspace.db->RunInTransaction([&] {
        for (int i = 0; i < rows; ++i) {
            LevelResult row;
            row.id = "level" + std::to_string(i);
            if (!workspace.db->SaveSharedState("level_state", row.id, Zintar::RecordText(row))) return false;
        }
        return true;
    });
    if (!filled) return state.SkipWithError("the table was not filled");
    LevelResultModel model(workspace.db, std::make_shared<Zintar::SyncSharedStateSignal>());
    model.Init();
    if (model.GetAllSharedState().size() != std::size_t(rows)) return state.SkipWithError("rows missing");
    const std::string path = workspace.DbPath();
    LevelResult saved = *model.GetSharedStateItem("level" + std::to_string(rows / 2));
    LevelResult raw = saved;
    Interleaved(
        state, ("shared state save (" + std::to_string(rows) + " rows)").c_str(), 50,
        [&] {
            ++saved.score;
            return model.Save(saved);
        },
        [&] {
            ++raw.score;
            const std::string text = nlohmann::json(raw).dump();
            sqlite3* handle = Open(path);
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(handle,
                               "UPDATE level_state SET level_state_data = ?, level_state_sync = ? WHERE level_state_id = ?",
                               -1, &stmt, nullptr);
            sqlite3_bind_text(stmt, 1, text.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(stmt, 2, 1);
            sqlite3_bind_text(stmt, 3, raw.id.c_str(), -1, SQLITE_TRANSIENT);
            const bool done = sqlite3_step(stmt) == SQLITE_DONE && sqlite3_changes(handle) == 1;
            sqlite3_finalize(stmt);
            sqlite3_close(handle);
            return done;
        });
    if (model.GetSharedStateItem(saved.id)->score != saved.score) state.SkipWithError("the cache missed the save");
}
BENCHMARK(BM_SharedStateSave_ModelOverRaw)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ConfigLoad1000_ModelOverRaw(benchmark::State& state) {
    constexpr std::size_t rows = 1000;
    Workspace workspace(static_cast<int>(rows));
    Zintar::GeneralParameterConfigModel model(workspace.db, std::make_shared<Zintar::SyncConfigsSignal>());
    model.Init();
    const std::string path = workspace.DbPath();
    Interleaved(
        state, "config load (1000 rows)", 10,
        [&] {
            model.Load();
            return model.GetAllConfigs().size() == rows;
        },
        [&] {
            std::vector<Zintar::GeneralParameterConfigData> loaded;
            sqlite3* handle = Open(path);
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(handle, "SELECT general_parameter_config_data FROM general_parameter_config", -1,
                               &stmt, nullptr);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                loaded.push_back(nlohmann::json::parse(text).get<Zintar::GeneralParameterConfigData>());
            }
            sqlite3_finalize(stmt);
            sqlite3_close(handle);
            benchmark::DoNotOptimize(loaded);
            return loaded.size() == rows;
        });
}
BENCHMARK(BM_ConfigLoad1000_ModelOverRaw)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

// A download of 22,286 config rows that are all on file already, saved in one transaction as
// the model sync saves one: every save is an update by id, found through the table's id index.
void BM_ConfigDownload22286(benchmark::State& state) {
    constexpr int rows = 22286;
    Workspace workspace(0);
    auto download = [&](const std::string& data) {
        return workspace.db->RunInTransaction([&] {
            for (int i = 0; i < rows; ++i)
                if (!workspace.db->SaveConfig("level_config", "bench_level" + std::to_string(i), data)) return false;
            return true;
        });
    };
    if (!download("{}")) state.SkipWithError("the first download was not saved");
    int round = 0;
    for (auto _ : state)
        if (!download("{\"round\":" + std::to_string(++round) + "}")) state.SkipWithError("a row was not saved");
}
BENCHMARK(BM_ConfigDownload22286)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

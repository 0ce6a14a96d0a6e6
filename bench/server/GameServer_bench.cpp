// The local game server under load: 32 clients on loopback, each logging in
// once and then, round after round, downloading its data (with the stamps of
// its previous download) and uploading a changed state row. Reports upload
// round trips per second and the 50th / 99th percentile latency of both
// requests, then checks in the server's SQLite file that every acknowledged
// upload is there (the run fails when one is missing). A second benchmark
// sends one upload of many small rows (the form a hostile client would use to
// hold the server up) and reports how long its round trip takes.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game-server/server/GameServer.h"

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

// Sets both the thread count of the round-trip benchmark and the size of the results array, which
// is indexed by thread number. The two must stay equal: a thread number past the array would write
// outside it, and the final summary walks all 32 slots.
constexpr int kClients = 32;
// Iterations are counted per thread, so a full run makes 32 * 400 = 12800 downloads and as many
// uploads.
constexpr int kRounds = 400;

struct Shared {
    std::once_flag started;
    std::filesystem::path folder;
    std::unique_ptr<zintar::gameserver::GameServer> server;
};

// Starts the server on the first call and hands the same one to every later caller. The 32
// benchmark threads arrive here together; call_once holds the others back until Start() has
// returned, so none of them asks for the port too early.
Shared& Server() {
    static Shared shared;
    std::call_once(shared.started, [] {
        // The process id keeps two runs at the same time in separate folders; the remove_all below
        // clears what an earlier process with the same id may have left.
        shared.folder = std::filesystem::temp_directory_path() / ("zintar-server-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(shared.folder);
        std::filesystem::create_directories(shared.folder);
        zintar::gameserver::GameServerOptions options;
        options.databasePath = (shared.folder / "server.db").string();
        options.contentDir = ZINTAR_SOURCE_CONTENT_DIR;
        options.workers = 8;
        shared.server = std::make_unique<zintar::gameserver::GameServer>(options);
        shared.server->Start();
        // A plain function pointer is needed here, so the lambda captures nothing and reaches the
        // object through Server() again. It is registered after the static was constructed and
        // therefore runs before its destructor. The server goes first because its database lies in
        // the folder removed next.
        std::atexit([] {
            Server().server.reset();
            std::filesystem::remove_all(Server().folder);
        });
    });
    return shared;
}

// One client's results, written only by its own thread inside the timed loop.
struct ClientResult {
    int64_t player = 0;
    // Round number of the last upload the server confirmed; -1 stands for none yet, the same value
    // used when a download or the file holds no row.
    int64_t lastAcknowledged = -1;
    int64_t acknowledged = 0;
    int64_t staleDownloads = 0;
    int64_t failures = 0;
    std::vector<double> uploadMs;
    std::vector<double> downloadMs;
    // The default time point marks a loop that has not begun; the first round replaces it.
    Clock::time_point first{};
    Clock::time_point last{};
};

// One slot per thread, so the timed loop needs no lock. Thread 0 reads the other slots only after
// the loop has ended for all threads.
ClientResult results[kClients];

// Takes its own copy to sort and picks an existing sample, rounding the position down without
// interpolation. With 12800 values, 0.99 * 12799 = 12671.01 selects index 12671. An empty list
// gives 0.
double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    std::size_t at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[at];
}

double Ms(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// The "n" of each player's "progressState" row as the server's file holds it.
std::vector<int64_t> StoredRounds(const std::string& path) {
    // A player without a row keeps -1, which equals the lastAcknowledged of a client that had no
    // upload confirmed, so such a client is not counted as lost.
    std::vector<int64_t> stored(kClients, -1);
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT body FROM player_states WHERE player_id = ? AND name = 'progressState'", -1,
                       &statement, nullptr);
    for (int i = 0; i < kClients; ++i) {
        // The statement is prepared once and run for each player; it has to be reset before a new
        // id can be bound.
        sqlite3_reset(statement);
        sqlite3_bind_int64(statement, 1, results[i].player);
        if (sqlite3_step(statement) == SQLITE_ROW)
            stored[i] = Json::parse(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))).at("n");
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return stored;
}

void BM_DownloadAndUploadRoundTrips(benchmark::State& state) {
    Shared& shared = Server();
    ClientResult& mine = results[state.thread_index()];
    // Clears what an earlier run of the benchmark left in this slot.
    mine = ClientResult{};
    mine.uploadMs.reserve(kRounds);
    mine.downloadMs.reserve(kRounds);

    httplib::Client client("127.0.0.1", shared.server->Port());
    // Login and all rounds can share one connection, which keeps connection set-up out of the
    // measured latencies. With TCP_NODELAY small writes leave at once instead of waiting for an
    // acknowledgement.
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_url_encode(false);
    client.set_read_timeout(30, 0);
    auto login = client.Post("/players/login?playerId=0&platform=Android", " ", "application/json");
    if (!login || login->status != 200) {
        state.SkipWithError("login failed");
        return;
    }
    Json identity = Json::parse(login->body);
    mine.player = identity.at("playerId");
    const std::string id = std::to_string(mine.player);
    const httplib::Headers headers{{"token", identity.at("token").get<std::string>()},
                                   {"clientVersion", "1.0"},
                                   {"clientConfigVersion", "1.0"}};
    std::string lastConfig;  // the first download brings the config tables, later ones only changes
    const std::string padding(200, 'x');

    int64_t round = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        if (mine.first == Clock::time_point{}) mine.first = start;
        auto download = client.Get(("/players/" + id + "?lastStateUpdate=2015-01-01T12:00:00Z&lastConfigUpdate=" +
                                    lastConfig + "&lastSharedUpdate=2015-01-01T12:00:00Z&maxProgress=1")
                                       .c_str(),
                                   headers);
        Clock::time_point downloaded = Clock::now();
        if (!download || download->status != 200) {
            ++mine.failures;
        } else {
            Json data = Json::parse(download->body);
            lastConfig = data.at("lastConfigUpdate");
            const Json& states = data.at("playerData");
            // The download must show exactly the round confirmed last: after round 6 was
            // acknowledged, "n" has to be 6 in round 7. On the first download a missing row gives
            // -1 and matches the initial value.
            int64_t seen = states.contains("progressState") ? states["progressState"]["n"].get<int64_t>() : -1;
            if (seen != mine.lastAcknowledged) ++mine.staleDownloads;
        }
        // The round number makes each upload differ from the one before, which lets the later
        // checks tell which one was stored.
        Json upload = {{"playerData", {{"progressState", {{"n", round}, {"maxLevel", round % 50}, {"pad", padding}}}}}};
        auto uploaded = client.Post(("/players/" + id + "?lastStateUpdate=&lastSharedUpdate=&maxProgress=1").c_str(),
                                    headers, upload.dump(), "application/json");
        Clock::time_point done = Clock::now();
        // An upload counts as acknowledged only when both the HTTP status and the server's own
        // ZRSTATUS header say 200.
        if (uploaded && uploaded->status == 200 && uploaded->get_header_value("ZRSTATUS") == "200") {
            mine.lastAcknowledged = round;
            ++mine.acknowledged;
        } else {
            ++mine.failures;
        }
        mine.downloadMs.push_back(Ms(downloaded - start));
        mine.uploadMs.push_back(Ms(done - downloaded));
        mine.last = done;
        ++round;
    }

    // The library adds up the counters of all threads, so a single thread sets the totals.
    if (state.thread_index() != 0) return;
    // Every client's loop has ended here (the loop's end waits for all threads).
    std::vector<double> uploads, downloads;
    // Starting values that any real time replaces: the span runs from the earliest client's start
    // to the latest client's end.
    Clock::time_point first = Clock::time_point::max(), last{};
    int64_t acknowledged = 0, failures = 0, stale = 0, lost = 0;
    std::vector<int64_t> stored = StoredRounds((shared.folder / "server.db").string());
    for (int i = 0; i < kClients; ++i) {
        const ClientResult& r = results[i];
        uploads.insert(uploads.end(), r.uploadMs.begin(), r.uploadMs.end());
        downloads.insert(downloads.end(), r.downloadMs.begin(), r.downloadMs.end());
        first = std::min(first, r.first);
        last = std::max(last, r.last);
        failures += r.failures;
        stale += r.staleDownloads;
        acknowledged += r.acknowledged;
        // Each upload replaces the row, so the file must hold the last acknowledged round.
        if (stored[i] != r.lastAcknowledged) ++lost;
    }
    const double seconds = std::chrono::duration<double>(last - first).count();
    state.counters["uploads_per_s"] = static_cast<double>(uploads.size()) / seconds;
    state.counters["upload_p50_ms"] = Percentile(uploads, 0.50);
    state.counters["upload_p99_ms"] = Percentile(uploads, 0.99);
    state.counters["download_p50_ms"] = Percentile(downloads, 0.50);
    state.counters["download_p99_ms"] = Percentile(downloads, 0.99);
    state.counters["acknowledged"] = static_cast<double>(acknowledged);
    state.counters["failed"] = static_cast<double>(failures);
    state.counters["stale_downloads"] = static_cast<double>(stale);
    state.counters["lost"] = static_cast<double>(lost);
    // Lost data is reported ahead of failed requests when both occur.
    if (lost > 0) {
        state.SkipWithError("acknowledged uploads missing from the server's file");
    } else if (failures > 0) {
        state.SkipWithError("requests failed");
    }
}
void BM_OneUploadOfManySmallRows(benchmark::State& state) {
    Shared& shared = Server();
    const int64_t count = state.range(0);
    // The body is built once, outside the timing. Two rows give [{"id":0,"s":1},{"id":1,"s":1}];
    // 200000 rows come to about 3.7 MiB.
    std::string body = R"({"playerData":{},"listStateData":{"level_state":[)";
    for (int64_t i = 0; i < count; ++i) {
        if (i > 0) body += ',';
        body.append(R"({"id":)").append(std::to_string(i)).append(R"(,"s":1})");
    }
    body += "]}}";
    httplib::Client client("127.0.0.1", shared.server->Port());
    // An hour for each direction, so that a slow answer is measured rather than cut off by the
    // client.
    client.set_read_timeout(3600, 0);
    client.set_write_timeout(3600, 0);
    for (auto _ : state) {
        // Login and the preparation of headers and path stay out of the measured time; only the
        // upload's round trip is counted.
        state.PauseTiming();
        auto login = client.Post("/players/login?playerId=0&platform=Android", " ", "application/json");
        if (!login || login->status != 200) {
            state.SkipWithError("login failed");
            return;
        }
        Json identity = Json::parse(login->body);
        const httplib::Headers headers{{"token", identity.at("token").get<std::string>()}};
        const std::string path = "/players/" + std::to_string(identity.at("playerId").get<int64_t>()) +
                                 "?lastStateUpdate=&lastSharedUpdate=&maxProgress=1";
        state.ResumeTiming();
        auto uploaded = client.Post(path.c_str(), headers, body, "application/json");
        if (!uploaded || uploaded->status != 200) {
            state.SkipWithError("the upload failed");
            return;
        }
    }
    state.counters["rows"] = static_cast<double>(count);
    state.counters["body_MiB"] = static_cast<double>(body.size()) / (1 << 20);
}
// Real time is used because the work happens on the server's threads, which the CPU time of the
// waiting client thread would not show.
BENCHMARK(BM_OneUploadOfManySmallRows)->Arg(200000)->Arg(1000000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The fixed iteration count keeps the library from repeating the run to find one, and matches the
// space reserved for the samples.
BENCHMARK(BM_DownloadAndUploadRoundTrips)
    ->Threads(kClients)
    ->Iterations(kRounds)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

// Exec to the opening scene of a headless game, timed from outside: from just
// before the exec to the runner's "start-up took" line on its output, the
// loader and everything before main included. Beside it, in turns round by
// round, the floor: a bare process's exec to its first line. A warm start: the
// data folder is installed by a first run, and each round runs both once before
// it counts. The game talks to a local game server on loopback, as scripts/play
// starts it (without a server that answers the start-up stops at its dialog).
// The machine may be shared: the medians of the single runs are the figures to
// quote (a run that lost the processor moves a mean, not a median), beside the
// load average the benchmark's context prints.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Run {
    double seconds = 0;     // exec to the awaited line
    std::string line;       // that line
};

// Starts `argv`, reads its output until a line holding `awaited`, then drains
// it and reaps the process. Throws when the line never comes.
Run TimeToLine(const std::vector<std::string>& argv, const std::string& awaited) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const auto start = Clock::now();
    const int spawned = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        throw std::runtime_error("cannot start " + argv[0]);
    }
    Run run;
    std::string pending;
    char buffer[4096];
    bool seen = false;
    for (;;) {
        const ssize_t got = ::read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        if (seen) continue;
        pending.append(buffer, static_cast<std::size_t>(got));
        std::size_t end;
        while (!seen && (end = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line.find(awaited) != std::string::npos) {
                run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
                run.line = line;
                seen = true;
            }
        }
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!seen) throw std::runtime_error(argv[0] + " never printed \"" + awaited + "\"");
    return run;
}

// The local game server on a free loopback port; stopped with the object.
class LocalServer {
public:
    explicit LocalServer(const fs::path& folder) {
        fs::create_directories(folder);
        // Its output goes to a file: a pipe closed after the first line would stop it.
        const std::string output = (folder / "server.out").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string db = (folder / "server.db").string();
        std::vector<std::string> argv = {ZINTAR_SERVER_PROGRAM, "--db", db, "--port", "0"};
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        const int spawned = ::posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) throw std::runtime_error("cannot start the local game server");
        std::string first;
        for (int wait = 0; wait < 200 && first.empty(); ++wait) {
            std::ifstream file(output);
            if (!std::getline(file, first) || file.eof()) first.clear();  // a whole line only
            if (first.empty()) ::usleep(50'000);
        }
        const std::string prefix = "zintar_game_server: listening on ";
        if (first.rfind(prefix, 0) != 0) {
            Stop();
            throw std::runtime_error("the local game server did not start: " + first);
        }
        url = first.substr(prefix.size()) + "/";
    }
    ~LocalServer() { Stop(); }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    std::string url;

private:
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    pid_t pid_ = 0;
};

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The runner's own figure in its line, in seconds ("start-up took 0.043 s ...").
double RunnerFigure(const std::string& line) {
    const std::string key = "start-up took ";
    const auto at = line.find(key);
    return at == std::string::npos ? 0 : std::strtod(line.c_str() + at + key.size(), nullptr);
}

void BM_HeadlessExecToOpeningScene_OverBare(benchmark::State& state) {
    const fs::path data = fs::temp_directory_path() / ("zintar-startup-bench-" + std::to_string(::getpid()));
    fs::remove_all(data);
    constexpr int batch = 5;
    double gameSeconds = 0, bareSeconds = 0, runnerSeconds = 0;
    std::vector<double> games, bares, runners;
    int round = 0;
    try {
        const LocalServer server(data / "server");
        const std::vector<std::string> game = {ZINTAR_GAME_PROGRAM, "--headless", "--frames", "1", "--data-dir",
                                               (data / "player").string(), "--content-dir", ZINTAR_CONTENT,
                                               "--server", server.url};
        const std::vector<std::string> bare = {ZINTAR_BARE_PROGRAM};
        TimeToLine(game, "start-up took");  // installs the data folder: later runs start warm
        for (auto _ : state) {
            TimeToLine(game, "start-up took");
            TimeToLine(bare, "bare: up");
            double g = 0, b = 0, r = 0;
            for (int i = 0; i < batch; ++i) {
                const Run run = TimeToLine(game, "start-up took");
                const double floor = TimeToLine(bare, "bare: up").seconds;
                games.push_back(run.seconds);
                runners.push_back(RunnerFigure(run.line));
                bares.push_back(floor);
                g += run.seconds;
                r += runners.back();
                b += floor;
            }
            gameSeconds += g;
            bareSeconds += b;
            runnerSeconds += r;
            state.SetIterationTime(g / batch);
            std::printf("exec to opening scene round %d: game %.1f ms (its own figure %.1f ms), bare %.2f ms, "
                        "ratio %.1f\n",
                        ++round, g / batch * 1e3, r / batch * 1e3, b / batch * 1e3, g / b);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    fs::remove_all(data);
    if (round == 0) return;
    const double runs = static_cast<double>(round) * batch;
    state.counters["game_ms"] = gameSeconds / runs * 1e3;
    state.counters["runner_figure_ms"] = runnerSeconds / runs * 1e3;
    state.counters["bare_ms"] = bareSeconds / runs * 1e3;
    state.counters["ratio"] = gameSeconds / bareSeconds;
    state.counters["game_median_ms"] = Median(games) * 1e3;
    state.counters["runner_figure_median_ms"] = Median(runners) * 1e3;
    state.counters["bare_median_ms"] = Median(bares) * 1e3;
}
BENCHMARK(BM_HeadlessExecToOpeningScene_OverBare)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// Cost of one log line: dropped by the filters (with and without a message to
// format), passed through the real console provider into a sink that keeps
// nothing, and written by the console sink itself (into /dev/null), with and
// without its flush.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "foundation/logging/CoreLogger.h"
#include "platform/engine/BuildInfo.h"
#include "platform/engine/Debug.h"

namespace {

using Zintar::CoreLogger;

class NoOpProvider final : public CoreLogger::ILoggerProvider {
public:
    Zintar::LogAction LogTrace() override { return Output(); }
    Zintar::LogAction LogInfo() override { return Output(); }
    Zintar::LogAction LogDebug() override { return Output(); }
    Zintar::LogAction LogNotice() override { return Output(); }
    Zintar::LogAction LogWarning() override { return Output(); }
    Zintar::LogAction LogError() override { return Output(); }
    Zintar::LogAction LogCritical() override { return Output(); }

private:
    static Zintar::LogAction Output() {
        return [](std::string_view moduleName, std::string_view message) {
            benchmark::DoNotOptimize(moduleName.data());
            benchmark::DoNotOptimize(message.data());
        };
    }
};

// A logger with a few dozen modules, as a running game has, and the no-op provider.
int SetUpLogger(int threshold) {
    CoreLogger::ResetForTests();
    CoreLogger::SetProvider(std::make_shared<NoOpProvider>());
    Zintar::LoggerModules::Register();
    for (int i = 0; i < 40; ++i) CoreLogger::RegisterModule("Model" + std::to_string(i));
    const int module = CoreLogger::RegisterModule("Bench");
    CoreLogger::SetThreshold(module, threshold);
    return module;
}

void BM_FilteredLineByIndex(benchmark::State& state) {
    const int module = SetUpLogger(CoreLogger::Severity::Error);
    for (auto _ : state) CoreLogger::LogWarning(module, "a warning the module's threshold drops");
}
BENCHMARK(BM_FilteredLineByIndex);

void BM_FilteredLineByName(benchmark::State& state) {
    SetUpLogger(CoreLogger::Severity::Error);
    for (auto _ : state) CoreLogger::LogWarning("Bench", "a warning the module's threshold drops");
}
BENCHMARK(BM_FilteredLineByName);

void BM_FilteredLineBySwitch(benchmark::State& state) {
    const int module = SetUpLogger(0);
    CoreLogger::Enabled = false;
    for (auto _ : state) CoreLogger::LogDebug(module, "a debug line the global switch drops");
}
BENCHMARK(BM_FilteredLineBySwitch);

// The line of a task queue the global switch drops: its format is never applied.
void BM_FilteredFormattedLineBySwitch(benchmark::State& state) {
    const int module = SetUpLogger(0);
    CoreLogger::Enabled = false;
    const std::string task = "LoadBindingsCommand";
    for (auto _ : state) CoreLogger::LogInfo(module, "done with task {}, result: {}, time: {}", task, "Done", 0.25f);
}
BENCHMARK(BM_FilteredFormattedLineBySwitch);

// The same line built first, as callers did before the formatting forms.
void BM_FilteredPrebuiltLineBySwitch(benchmark::State& state) {
    const int module = SetUpLogger(0);
    CoreLogger::Enabled = false;
    const std::string task = "LoadBindingsCommand";
    for (auto _ : state)
        CoreLogger::LogInfo(module, fmt::format("done with task {}, result: {}, time: {}", task, "Done", 0.25f));
}
BENCHMARK(BM_FilteredPrebuiltLineBySwitch);

void BM_PassedLineByIndex(benchmark::State& state) {
    const int module = SetUpLogger(0);
    for (auto _ : state) CoreLogger::LogWarning(module, "a warning that reaches the provider");
}
BENCHMARK(BM_PassedLineByIndex);

void BM_PassedLineByName(benchmark::State& state) {
    SetUpLogger(0);
    for (auto _ : state) CoreLogger::LogWarning("Bench", "a warning that reaches the provider");
}
BENCHMARK(BM_PassedLineByName);

class NullSink final : public engine::ILogSink {
public:
    void Write(engine::LogChannel, std::string_view text) override { benchmark::DoNotOptimize(text.data()); }
};

// What a passed line costs the game: the console provider builds the line and
// hands it to the engine log, here a sink that keeps nothing.
void BM_PassedLineThroughConsoleProvider(benchmark::State& state) {
    CoreLogger::ResetForTests();  // the console provider
    Zintar::LoggerModules::Register();
    const int module = CoreLogger::RegisterModule("Bench");
    auto previous = engine::Debug::SetSink(std::make_shared<NullSink>());
    for (auto _ : state) CoreLogger::LogWarning(module, "a warning that reaches the provider");
    engine::Debug::SetSink(previous);
}
BENCHMARK(BM_PassedLineThroughConsoleProvider);

// A Notice line in a release build: the console filter drops plain messages,
// so the provider does not build the line.
void BM_NoticeThroughConsoleProviderIntoReleaseFilter(benchmark::State& state) {
    CoreLogger::ResetForTests();
    const int module = CoreLogger::RegisterModule("Bench");
    auto previous = engine::Debug::SetSink(std::make_shared<engine::ReleaseConsoleFilter>(std::make_shared<NullSink>()));
    for (auto _ : state) CoreLogger::LogNotice(module, "a notice the release console drops");
    engine::Debug::SetSink(previous);
}
BENCHMARK(BM_NoticeThroughConsoleProviderIntoReleaseFilter);

// Standard output and error sent to /dev/null while alive.
class Silenced {
public:
    Silenced() {
        std::fflush(stdout);
        std::fflush(stderr);
        out_ = ::dup(STDOUT_FILENO);
        err_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::close(null);
    }
    ~Silenced() {
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(out_, STDOUT_FILENO);
        ::dup2(err_, STDERR_FILENO);
        ::close(out_);
        ::close(err_);
    }

private:
    int out_, err_;
};

// The console sink: a message line stays in the stream's buffer until the
// frame's flush; a warning is flushed at once.
void BM_ConsoleSinkLine(benchmark::State& state) {
    const auto channel = static_cast<engine::LogChannel>(state.range(0));
    engine::ConsoleLogSink sink;
    Silenced silenced;
    for (auto _ : state) sink.Write(channel, "0.5:Notice:                  Bench:a line of a typical length for the console");
    sink.Flush();
}
BENCHMARK(BM_ConsoleSinkLine)
    ->ArgName("channel")
    ->Arg(static_cast<int>(engine::LogChannel::Message))
    ->Arg(static_cast<int>(engine::LogChannel::Warning));

}  // namespace

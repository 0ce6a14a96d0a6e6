// Cost of one log line: dropped by the filters, and passed to a provider that does nothing.
#include <benchmark/benchmark.h>

#include <memory>

#include "foundation/logging/CoreLogger.h"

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

}  // namespace

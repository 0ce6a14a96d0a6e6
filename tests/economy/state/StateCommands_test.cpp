// The commands of the player's state run from a signal binding: the currency
// commands take the amount and report nothing, the progress command stores
// the level it is given in a real game database.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../data/db/GameDbFixture.h"
#include "contracts/economy/CurrencySignals.h"
#include "economy/state/CurrencyDecreasingCommand.h"
#include "economy/state/CurrencyIncreasingCommand.h"
#include "economy/state/ReportMaxProgressCommand.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Logger.h"
#include "platform/ioc/Context.h"
#include "server/sync/ModelSyncService.h"

namespace Zintar::testing {
namespace {

// A level number for the progress command; no game signal carries it to it.
struct LevelReachedForTests final : ioc::Signal<int> {};

// Stands in for the real analytics service. Only Targets with a value and the LogEvent overload
// that starts with a number raise calls; the other members do nothing, so a call to them leaves no
// trace.
class RecordingAnalytics final : public IAnalyticsService {
public:
    std::int64_t Targets() const override { return 0; }
    void Targets(std::int64_t) override { ++calls; }
    void LogEvent(std::int64_t, const std::string&, const AnalyticsParameters&, bool) override { ++calls; }
    void LogEvent(const std::string&, const AnalyticsParameters&, bool) override {}
    void EndLogEvent(const std::string&, const AnalyticsParameters&) override {}
    void ReportPurchase(const std::string&, const std::string&, const std::string&) override {}
    void ReviveReport(const std::string&, bool, bool, bool, bool, bool, std::int32_t, std::int32_t) override {}
    void LevelReport(const std::string&, bool, bool, bool, std::int32_t) override {}
    void CinemaReport(const std::string&, const std::string&, const std::string&, std::int32_t,
                      const std::string&) override {}
    void CustomReport(const std::string&, const std::string&) override {}
    int calls = 0;
};

class StateCommandsTest : public zintar::testing::GameDbTest {
protected:
    // The static reset comes before the new context, so bindings or state kept from an earlier
    // test cannot reach this one. The logger is bound here for the commands that the binder
    // creates.
    void SetUp() override {
        GameDbTest::SetUp();
        ioc::Context::ResetForTests();
        context = std::make_unique<ioc::Context>();
        context->injectionBinder().Bind<engine::ILogger>().ToValue(engine::Logger::Default());
    }
    // Takes things down in the reverse of SetUp: the context goes before the static reset, and
    // both before the base fixture closes its part.
    void TearDown() override {
        context.reset();
        ioc::Context::ResetForTests();
        GameDbTest::TearDown();
    }
    std::unique_ptr<ioc::Context> context;
};

TEST_F(StateCommandsTest, CurrencyCommandsRunWithOrWithoutAnAnalyticsSinkAndReportNothing) {
    auto& commands = context->commandBinder();
    commands.Bind<CurrencyIncreasingSignal>().To<CurrencyIncreasingCommand>();
    commands.Bind<CurrencyDecreasingSignal>().To<CurrencyDecreasingCommand>();
    // The signals come from the same context whose command binder holds the bindings, so
    // dispatching them runs the bound commands.
    auto increasing = context->injectionBinder().GetInstance<CurrencyIncreasingSignal>();
    auto decreasing = context->injectionBinder().GetInstance<CurrencyDecreasingSignal>();

    // Before the start-up binds a sink.
    engine::LogCapture log;
    // No IAnalyticsService is bound yet, so a command that insisted on one would throw here.
    EXPECT_NO_THROW(increasing->Dispatch(GameElementData::CreateCurrency(Currency::SOFT, 5)));
    EXPECT_NO_THROW(decreasing->Dispatch(GameElementData::CreateCurrency(Currency::SOFT, 5)));

    auto analytics = std::make_shared<RecordingAnalytics>();
    // Bound after the commands have already run once, so the second pair of dispatches covers the
    // case with a sink.
    context->injectionBinder().Bind<IAnalyticsService>().ToValue(analytics);
    increasing->Dispatch(GameElementData::CreateCurrency(Currency::HARD, 1));
    decreasing->Dispatch(GameElementData::CreateCurrency(Currency::HARD, 1));
    EXPECT_EQ(analytics->calls, 0);
    // The log capture began before the first dispatch, so this covers the runs with and without a
    // sink.
    EXPECT_TRUE(log.Lines(engine::LogChannel::Error).empty());
}

TEST_F(StateCommandsTest, ReportMaxProgressLogsAndStoresTheLevelThroughTheSyncService) {
    auto db = std::shared_ptr<GameDB>(Start());
    auto sync = std::make_shared<ModelSyncService>();
    // The service is made by hand and not by the binder, so its database has to be assigned before
    // the command uses it.
    sync->gameDB_ = db;
    context->injectionBinder().Bind<ISyncService>().ToValue(std::shared_ptr<ISyncService>(sync));
    context->commandBinder().Bind<LevelReachedForTests>().To<ReportMaxProgressCommand>();
    auto signal = context->injectionBinder().GetInstance<LevelReachedForTests>();

    engine::LogCapture log;
    // The signal carries the level as a plain int, which the binding passes on to the command.
    signal->Dispatch(17);

    EXPECT_EQ(log.Count("ReportMaxProgressCommand.Execute : reporting max progress for new level reached - 17"), 1u);
    // The level is kept as text under its own key in sync_info, separate from the player's
    // progress row.
    EXPECT_EQ(Scalar(Local(), "SELECT sync_info_value FROM sync_info WHERE sync_info_key = 'maxProgress'"), "17");
}

}  // namespace
}  // namespace Zintar::testing

// The energy system and the ticker made by an injection context, as the main
// table binds them: every member injected, the post-construction step run,
// and the ticker's countdown loops able to reach the singleton.
#include <gtest/gtest.h>

#include "EnergyFixture.h"
#include "economy/rewards/RewardConfigModel.h"
#include "economy/rewards/RewardStateModel.h"
#include "contracts/economy/CurrencySignals.h"
#include "economy/ticker/TickerService.h"
#include "core/tasks/RoutineRunner.h"
#include "platform/engine/Engine.h"
#include "platform/ioc/Context.h"
#include "server/reachability/NetworkCheck.h"

namespace zintar::testing {
namespace {

using namespace Zintar;

// Binds the energy system, the ticker and what they depend on in a real injection container,
// resolves both, and checks them against stored lives and a stepped clock. The database, the sync
// signals and the server time come from the fixture as ready values, so the rows written first are
// the ones the injected models read; most other bindings are singletons the container makes. The
// lookups follow the last binding, and the context and the resolved services go out of scope
// before the scene object bound for them is destroyed.
TEST_F(EnergyTest, TheContextMakesTheEnergySystemAndTheTickerWithEverythingInjected) {
    NotFirstRun();
    StoreLives(2);
    // 650 seconds hold two whole periods of 300 with 50 left over. Lives go from 2 to 4, still
    // under the maximum of 5, and the time left reads 5:00 rather than 4:10, so the leftover is
    // not carried into the next period.
    StoreLastCharge(LocalTextAgo(650));
    auto* contextObject = engine::SceneObject::Create("Context");
    {
        ioc::Context context;
        auto& in = context.injectionBinder();
        in.Bind<IGameDB>().ToValue(std::static_pointer_cast<IGameDB>(db));
        in.Bind<SyncStatesSignal>().ToValue(statesSignal);
        in.Bind<SyncConfigsSignal>().ToValue(configsSignal);
        in.Bind<ServerTime>().ToValue(serverTime);
        in.Bind<engine::ILogger>().ToValue(engine::Logger::Default());
        in.Bind<ContextViewObject>().ToValue(std::make_shared<ContextViewObject>(ContextViewObject{contextObject}));
        in.Bind<IRoutineRunner>().To<RoutineRunner>().ToSingleton();
        in.Bind<NetworkCheck>().ToSingleton();
        in.Bind<GeneralParameterConfigModel>().ToSingleton();
        in.Bind<CurrencyStateModel>().ToSingleton();
        in.Bind<CurrencyIncreasingSignal>().ToSingleton();
        in.Bind<CurrencyDecreasingSignal>().ToSingleton();
        in.Bind<UpdateCurrencySignal>().ToSingleton();
        in.Bind<InsufficientCurrencySignal>().ToSingleton();
        in.Bind<EnergyChargeCompleteSignal>().ToSingleton();
        in.Bind<EnergyConsumedCompleteSignal>().ToSingleton();
        in.Bind<EnergyStateModel>().ToSingleton();
        in.Bind<EnergySystemService>().ToSingleton();
        in.Bind<TimerLoopCompleteSignal>().ToSingleton();
        in.Bind<RewardConfigModel>().ToSingleton();
        in.Bind<RewardItemConfigModel>().ToSingleton();
        in.Bind<RewardStateModel>().ToSingleton();
        in.Bind<TickerService>().ToSingleton();

        auto energy = in.GetInstance<EnergySystemService>();
        ASSERT_NE(energy, nullptr);
        EXPECT_EQ(energy->MaxEnergy(), 5);
        EXPECT_EQ(energy->TimeLeftUntilNextCharge(), "5:00");
        EXPECT_EQ(energy->EnergyAmount(), 4) << "two periods had passed";
        // Asks the singleton model itself, to show that the charge landed in the shared instance.
        EXPECT_EQ(in.GetInstance<CurrencyStateModel>()->GetCurrencyAmount(CurrenciesType::energy), 4);

        auto ticker = in.GetInstance<TickerService>();
        ASSERT_NE(ticker, nullptr);
        EXPECT_EQ(ticker->eventSystemService, nullptr) << "the events are optional";
        ticker->StartTimer(3, "t", false);
        EXPECT_EQ(ticker->TimerCounter("t"), "0:03");
        in.GetInstance<NetworkCheck>()->OnProbeResult(true);
        // The clock moves two seconds while a single one-second frame runs, so the drop from 0:03
        // to 0:01 follows the clock and not the length of the frame.
        Advance(2);
        engine::Engine::Instance().Tick(1.0f);
        EXPECT_EQ(ticker->TimerCounter("t"), "0:01");
    }
    engine::DestroyImmediate(contextObject);
}

}  // namespace
}  // namespace zintar::testing

// The reward models and the game clock made by an injection context, as the binding tables make them.
#include <gtest/gtest.h>

#include "../../data/models/ModelFixture.h"
#include "economy/rewards/RewardStateModel.h"
#include "platform/ioc/Context.h"
#include "server/preferences/ZRPreferences.h"

namespace Zintar::testing {
namespace {

class RewardInjection : public ::zintar::testing::ModelTest {};

TEST_F(RewardInjection, TheContextWiresTheModelsAndTheClock) {
    ioc::Context context;
    auto& binder = context.injectionBinder();
    binder.Bind<IGameDB>().ToValue(std::static_pointer_cast<IGameDB>(db));
    binder.Bind<SyncConfigsSignal>().ToValue(configsSignal);
    binder.Bind<SyncStatesSignal>().ToValue(statesSignal);
    binder.Bind<GamePausedSignal>().ToSingleton();
    binder.Bind<GameQuitSignal>().ToSingleton();
    binder.Bind<ServerTime>().ToSingleton();
    binder.Bind<RewardConfigModel>().ToSingleton();
    binder.Bind<RewardItemConfigModel>().ToSingleton();
    binder.Bind<RewardStateModel>().ToSingleton();

    auto model = binder.GetInstance<RewardStateModel>();
    auto clock = binder.GetInstance<ServerTime>();
    EXPECT_EQ(model->serverTime, clock);
    EXPECT_EQ(model->rewardConfigModel, binder.GetInstance<RewardConfigModel>());
    EXPECT_FALSE(clock->syncService);  // optional until the model sync is bound
    clock->SetClockSource(std::make_shared<ManualClockSource>(Data::DateTime(2026, 5, 1, 8, 0, 0)));

    const auto next = model->NextReward("dailyReward");  // a shipped schedule
    ASSERT_TRUE(next);
    EXPECT_TRUE(model->ClaimReward("dailyReward", next->id));
    EXPECT_EQ(model->GetLastRewardedDate("dailyReward"), "2026-05-01T08:00:00Z");

    // The clock's post-construction step listens to the pause.
    binder.GetInstance<GamePausedSignal>()->Dispatch();
    EXPECT_TRUE(ZRPreferences::HasKey(ServerTime::Tag));
}

}  // namespace
}  // namespace Zintar::testing

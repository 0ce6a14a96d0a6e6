// The leftover pulse view: joins the game context like every view and only writes debug lines.
#include <gtest/gtest.h>

#include "IocFixture.h"
#include "presentation/widgets/PulseOnce.h"
#include "platform/engine/Debug.h"

namespace Zintar::testing {
namespace {

class PulseOnceTest : public IocTest {
protected:
    void SetUp() override {
        IocTest::SetUp();
        GameContextBindings::Install([](GameContext& context) { StartupBindings::BindGame(context); });
    }
};

TEST_F(PulseOnceTest, ItIsInjectedAndMarksEveryFrame) {
    RunStartUp();
    auto* pulse = engine::SceneObject::Create("FeedBar")->AddComponent<PulseOnce>();
    EXPECT_EQ(pulse->feedingEnded, GameBinder().GetInstance<FeedingEnded>());

    engine::LogCapture log;
    Frame();
    Frame();
    EXPECT_EQ(log.Count("<color=yellow>*</color>"), 2u);
    pulse->StartPulsing();
    EXPECT_EQ(log.Count("<color=yellow>START PULSING</color>"), 1u);
    EXPECT_FALSE(pulse->pulsing);
}

}  // namespace
}  // namespace Zintar::testing

// The mystery-box popup commands: the opened box shown over the current popup
// with its data, and the doubled prize granted once more through the collect signal.
#include <gtest/gtest.h>

#include "RecordingModalityManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Logger.h"
#include "platform/ioc/Context.h"
#include "popups/mysterybox/DoubleUpMysteryBoxCommand.h"
#include "popups/mysterybox/ShowMysteryBoxModalCommand.h"
#include "contracts/economy/RewardSignals.h"
#include "presentation/modality/AppModalHandle.h"

namespace Zintar {
namespace {

// Binds each mystery-box signal to its command in a bare context, then dispatches the signal with
// a box and looks at what the command left behind. The showing command is seen through the calls
// kept by the recording modality manager, the doubling one through a listener on the collect
// signal, and both through the captured log. Commands run inside Dispatch, so the checks follow
// directly.
struct MysteryBoxCommands : ::testing::Test {
    MysteryBoxCommands() {
        auto& binder = context.injectionBinder();
        binder.Bind<IModalityManager>().ToValue(manager);
        binder.Bind<engine::ILogger>().ToValue(engine::Logger::Default());
        binder.Bind<MysteryBoxOpenedSignal>().ToSingleton();
        binder.Bind<DoubleUpMysteryBoxSignal>().ToSingleton();
        binder.Bind<CollectGameElementsSignal>().ToSingleton();
        context.commandBinder().Bind<MysteryBoxOpenedSignal>().To<ShowMysteryBoxModalCommand>();
        context.commandBinder().Bind<DoubleUpMysteryBoxSignal>().To<DoubleUpMysteryBoxCommand>();
    }
    static std::shared_ptr<MysteryBoxData> Box() {
        // Two kinds of reward, a currency amount and an item, so that a copy has to keep both the
        // key and the value of mixed elements.
        return std::make_shared<MysteryBoxData>(
            GameElementList{GameElementData::CreateCurrency(Currency::SOFT, 40), GameElementData::CreateItem("Gem", 1)},
            "prize2");
    }
    // The members are built before the constructor's body runs, so the manager already exists when
    // it is bound there.
    std::shared_ptr<RecordingModalityManager> manager = std::make_shared<RecordingModalityManager>();
    ioc::Context context;
    engine::LogCapture log;
};

TEST_F(MysteryBoxCommands, AnOpenedBoxOpensTheRewardPopupOverridingAndStackingWithItsData) {
    const auto box = Box();
    context.injectionBinder().GetInstance<MysteryBoxOpenedSignal>()->Dispatch(box);

    ASSERT_EQ(manager->calls.size(), 1u);
    EXPECT_TRUE(manager->calls[0].isOverriding);
    EXPECT_TRUE(manager->calls[0].isStacking);
    // The manager records a handle of a general type. The cast gives null if the command opened
    // the popup with another kind of data, hence the assert before it is used.
    auto handle = std::dynamic_pointer_cast<AppModalHandle<std::shared_ptr<MysteryBoxData>>>(manager->calls[0].handle);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->TemplatePath(), "Prefabs/MysteryBox/MysteryBoxRewardView");
    EXPECT_EQ(handle->Data, box);
    EXPECT_TRUE(log.Contains("ShowMysteryBoxModalCommand: Attempting to display mystery box modal"));
}

TEST_F(MysteryBoxCommands, DoublingGrantsCopiesOfTheSameRewardsThroughTheCollectSignal) {
    const auto box = Box();
    GameElementList collected;
    // Listening must begin before the doubling signal is sent, because the command passes the
    // rewards on during that dispatch.
    context.injectionBinder().GetInstance<CollectGameElementsSignal>()->AddListener(
        [&](GameElementList list) { collected = std::move(list); });

    context.injectionBinder().GetInstance<DoubleUpMysteryBoxSignal>()->Dispatch(box);

    ASSERT_EQ(collected.size(), 2u);
    EXPECT_EQ(collected[0]->key, "SOFT");
    // Still 40 and not 80: doubling means granting the same amounts a second time.
    EXPECT_EQ(collected[0]->value, 40);
    EXPECT_EQ(collected[1]->key, "Gem");
    EXPECT_NE(collected[0], box->rewards[0]) << "the popup's own elements are not handed on";
    EXPECT_TRUE(log.Contains("DoubleUpMysteryBoxCommand: Doubling up mystery box prizes"));
}

}  // namespace
}  // namespace Zintar

// The map and level state made by an injection context, as the binding tables make them.
#include <gtest/gtest.h>

#include "../../data/models/ModelFixture.h"
#include "economy/levels/MapStateModel.h"
#include "platform/ioc/Context.h"

namespace Zintar::testing {
namespace {

// Binds the database and the three sync signals as ready values and the four models as singletons,
// then asks the binder for the map state. The map state must answer from the same level state that
// the test changes.
class MapStateInjection : public ::zintar::testing::ModelTest {};

TEST_F(MapStateInjection, TheContextWiresTheMapStateToItsSources) {
    ioc::Context context;
    auto& binder = context.injectionBinder();
    binder.Bind<IGameDB>().ToValue(std::static_pointer_cast<IGameDB>(db));
    binder.Bind<SyncConfigsSignal>().ToValue(configsSignal);
    binder.Bind<SyncStatesSignal>().ToValue(statesSignal);
    binder.Bind<SyncSharedStateSignal>().ToValue(sharedSignal);
    binder.Bind<GeneralParameterConfigModel>().ToSingleton();
    binder.Bind<MapConfigModel>().ToSingleton();
    binder.Bind<LevelStateModel>().ToSingleton();
    binder.Bind<MapStateModel>().ToSingleton();

    // Asking for the map state also makes the models it depends on.
    auto model = binder.GetInstance<MapStateModel>();
    auto levels = binder.GetInstance<LevelStateModel>();
    // Compares pointers: a second level state would miss the stars saved below.
    EXPECT_EQ(model->levelStateModel, levels);
    auto first = levels->GetLevel("1");  // the shipped default map starts with "1"
    first.progress.push_back(GameElementData::CreateState("LEVEL_STARS", 1));
    ASSERT_TRUE(levels->SetLevel(first));
    // One default-map level has a star, so the count is 1.
    EXPECT_EQ(model->IndexOfLastLevelFinish(), 1);
    model->AddToUnlocked("DuskoCostumes");
    EXPECT_TRUE(model->ItemIsUnlocked("DuskoCostumes"));
}

}  // namespace
}  // namespace Zintar::testing

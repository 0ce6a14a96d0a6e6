// The general services and the game context's store made by a context, as
// the tables bind them: every member they list is bound, and they answer.
#include <gtest/gtest.h>

#include "GeneralFixture.h"
#include "economy/catalogue/CollectibleConfigModel.h"
#include "economy/storeviews/Store.h"
#include "platform/ioc/Context.h"

namespace Zintar::testing {
namespace {

// The catalogue row and the inventory state are written before the first GetInstance, so the data
// is in place whenever the models made by the binder come to read it. The same id is used in both,
// since the door has to be a known item as well as an owned one.
TEST_F(GeneralServicesTest, AContextMakesTheGeneralServicesAndTheStoreFromTheBoundModels) {
    Rows("item_config", nlohmann::json::array({{{"id", "CorridorDoor_Biology"}}}));
    ASSERT_TRUE(db->SyncState("inventoryState", R"({"items":[{"itemConfigId":"CorridorDoor_Biology","quantity":1}]})"));
    ioc::Context::ResetForTests();
    auto context = std::make_unique<ioc::Context>();
    auto& in = context->injectionBinder();
    // The database, the signals and the login go in as ready values, so the services work on the
    // very objects the fixture holds. Each is cast to the interface it is bound under, while the
    // test keeps the concrete pointer.
    in.Bind<IGameDB>().ToValue(std::static_pointer_cast<IGameDB>(db));
    in.Bind<SyncConfigsSignal>().ToValue(configsSignal);
    in.Bind<SyncStatesSignal>().ToValue(statesSignal);
    in.Bind<SyncSharedStateSignal>().ToValue(sharedSignal);
    in.Bind<ISocialNetworkService>().ToValue(std::static_pointer_cast<ISocialNetworkService>(login));
    (in.Bind<CurrencyStateChanged>().ToSingleton(), in.Bind<CurrencyDecreasingSignal>().ToSingleton(),
     in.Bind<CurrencyIncreasingSignal>().ToSingleton(), in.Bind<UpdateCurrencySignal>().ToSingleton(),
     in.Bind<InsufficientCurrencySignal>().ToSingleton());
    (in.Bind<IAPConfigModel>().ToSingleton(), in.Bind<ItemConfigModel>().ToSingleton(),
     in.Bind<ItemGroupConfigModel>().ToSingleton(), in.Bind<CollectibleConfigModel>().ToSingleton(),
     in.Bind<RewardItemConfigModel>().ToSingleton(), in.Bind<GeneralParameterConfigModel>().ToSingleton(),
     in.Bind<MapConfigModel>().ToSingleton(), in.Bind<CurrencyStateModel>().ToSingleton(),
     in.Bind<InventoryStateModel>().ToSingleton(), in.Bind<SocialStateModel>().ToSingleton(),
     in.Bind<LevelStateModel>().ToSingleton(), in.Bind<MapStateModel>().ToSingleton(),
     in.Bind<ItemServices>().ToSingleton(), in.Bind<GeneralServices>().ToSingleton(), in.Bind<Store>().ToSingleton());

    // The first request makes the services together with the models they depend on. The second
    // must give the same pointer back, which is what ToSingleton promises.
    auto services = in.GetInstance<GeneralServices>();
    EXPECT_EQ(services, in.GetInstance<GeneralServices>());
    // The flag is set after the services exist, so the answer has to come from the shared login
    // object at the time of the call.
    login->loggedIn = true;
    EXPECT_TRUE(services->FacebookIsLogged());
    services->RefreshCorridorDoors();
    EXPECT_EQ(StoredOpenDoors(), (std::vector<std::string>{"CorridorDoor_Biology"}));

    auto store = in.GetInstance<Store>();
    EXPECT_EQ(store->itemServices, services->itemServices) << "one item services for both";
    EXPECT_FALSE(store->GetRewardVideo("CorridorDoor_Biology")) << "a door has no costs to credit";
    context.reset();
    ioc::Context::ResetForTests();
}

}  // namespace
}  // namespace Zintar::testing

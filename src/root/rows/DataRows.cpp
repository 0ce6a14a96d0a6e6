// The rows of the game's models that every subsystem reads: the configuration and player-state models.
#include "root/rows/Rows.h"

#include <string>
#include "data/gamestate/GameStateModel.h"
#include "data/models/ConfigurationService.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "data/texts/TextConfigModel.h"
#include "economy/catalogue/CategoryConfigModel.h"
#include "economy/catalogue/CollectibleConfigModel.h"
#include "economy/catalogue/IAPConfigModel.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "economy/catalogue/RankConfigModel.h"
#include "economy/groups/ItemGroupConfigModel.h"
#include "data/models/SyncSignals.h"
#include "economy/levels/LevelStateModel.h"
#include "economy/rewards/RewardConfigModel.h"
#include "economy/rewards/RewardStateModel.h"
#include "economy/mysterybox/CollectMysteryBoxCommand.h"
#include "economy/rewardservice/RewardService.h"
#include "economy/energy/EnergyStateModel.h"
#include "economy/energy/EnergySystemService.h"
#include "contracts/economy/CurrencySignals.h"
#include "contracts/economy/EnergySignals.h"
#include "contracts/economy/ItemSignals.h"
#include "contracts/economy/ProgressSignals.h"
#include "contracts/economy/RewardSignals.h"
#include "contracts/economy/StoreSignals.h"
#include "economy/store/CollectGameElementsCommand.h"
#include "economy/store/IAPPurchasedCommand.h"
#include "economy/store/PurchaseInAppItemCommand.h"
#include "economy/store/PurchasesRestoredCommand.h"
#include "economy/store/RequestRestoreCommand.h"
#include "economy/store/RestrictionVerifier.h"
#include "economy/store/StoreManager.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "economy/state/PurchaseStateModel.h"
#include "social/state/SocialStateModel.h"
#include "economy/state/ProgressStateModel.h"
#include "economy/state/CurrencyDecreasingCommand.h"
#include "economy/state/CurrencyIncreasingCommand.h"
#include "economy/ticker/TickerService.h"
#include "core/services/AppLauncherService.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "root/startup/ApplicationPauseCommand.h"
#include "root/startup/FirstSceneLoadedCommand.h"
#include "root/startup/InitCommand.h"
#include "root/startup/InitDoneCommand.h"
#include "root/startup/LoadBindingsCommand.h"
#include "root/startup/SetupVexaCommand.h"
#include "root/startup/StartCommand.h"
#include "root/startup/StartSceneCommand.h"
#include "core/tasks/RoutineRunner.h"
#include "contracts/levelflow/MatchSignals.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Logger.h"
#include "platform/ioc/IInjector.h"
#include "popups/mysterybox/DoubleUpMysteryBoxCommand.h"
#include "presentation/sceneevents/SceneManagerEvents.h"
#include "contracts/presentation/ExampleSignals.h"
#include "contracts/presentation/ModalSignals.h"
#include "contracts/presentation/SceneSignals.h"
#include "presentation/settings/OpenSettingCommand.h"
#include "presentation/views/ShopCommands.h"
#include "presentation/settings/SettingsStateModel.h"
#include "contracts/presentation/SoundSignals.h"
#include "presentation/sound/PauseGameMusicCommand.h"
#include "presentation/sound/SoundManager.h"
#include "server/connection/ConnectionHandler.h"
#include "server/reachability/NetworkCheck.h"
#include "contracts/server/NetworkSignals.h"
#include "contracts/server/SyncSignals.h"
#include "server/time/ServerTime.h"
#include "contracts/social/EventSignals.h"
#include "presentation/sdkpopup/PopupHandle.h"
#include "contracts/social/SocialNetworkSignals.h"
#include "contracts/social/SocialSignals.h"
#include "vexa/config/WelkConfigModel.h"
#include "contracts/vexa/BillingSignals.h"
#include "contracts/vexa/PublishingSignals.h"


namespace Zintar::Rows::Data {

void ConfigModels(RowTable& table) {
    table.Group("BindConfigsModels");
    table.Shared<GeneralParameterConfigModel, WelkConfigModel, ItemConfigModel>();
    table.NotYet("AchievementsConfigModel");
    table.NotYet("LeaderboardConfigModel");
    table.Shared<IAPConfigModel, CategoryConfigModel, ItemGroupConfigModel, TextConfigModel, RankConfigModel,
                 CollectibleConfigModel>();
    table.NotYet("EventConfigModel");
}

void StateModels(RowTable& table) {
    table.Group("BindStateModels");
    table.Shared<GameStateModel, CurrencyStateModel>();
    // The settings row also answers the texts' question of the chosen language.
    table.SharedAs<SettingsStateModel, SettingsStateModel, ILanguageSource>();
    table.Shared<InventoryStateModel, SocialStateModel, ProgressStateModel, LevelStateModel>();
    // The granted transaction ids of in-app purchases.
    table.Shared<PurchaseStateModel>();
    table.NotYet("RelationshipStateModel");
    table.NotYet("RelationshipScoreStateModel");
    table.NotYet("RequestStateModel");
    table.NotYet("EventStateModel");
}

}  // namespace Zintar::Rows::Data

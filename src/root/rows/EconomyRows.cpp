// The economy's rows: rewards, mystery boxes, billing commands, the store, restrictions, lives, the ticker, and the game context's store and item services.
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

#include "economy/levels/MapStateModel.h"
#include "map/config/MapConfigModel.h"
#include "economy/general/GeneralServices.h"
#include "economy/items/ItemServices.h"
#include "economy/storeviews/Store.h"
#include "economy/outfits/OutfitConfigModel.h"
#include "economy/outfits/OutfitService.h"
#include "foundation/signals/WidgetSignals.h"
#include "contracts/gameplay/ActorSignals.h"
#include "contracts/gameplay/LevelSignals.h"
#include "contracts/gameplay/PowerUpSignals.h"
#include "contracts/gameplay/ScoreSignals.h"
#include "contracts/gameplay/TutorialSignals.h"
#include "contracts/gameplay/WatcherSignals.h"
#include "contracts/levelflow/LevelPopupSignals.h"
#include "contracts/levelflow/LoaderSignals.h"
#include "contracts/map/CorridorSignals.h"
#include "contracts/map/MapSignals.h"
#include "contracts/popups/EventPopupSignals.h"
#include "contracts/popups/MenuPopupSignals.h"
#include "popups/mysterybox/ShowMysteryBoxModalCommand.h"
#include "contracts/popups/RewardPopupSignals.h"
#include "contracts/popups/ShopSignals.h"

namespace Zintar::Rows::Economy {

void RewardService(RowTable& table) {
    table.Group("BindRewardService");
    table.Shared<RewardConfigModel, RewardItemConfigModel, RewardStateModel, Zintar::RewardService>();
}

void MysteryBox(RowTable& table) {
    table.Group("BindMysteryBox");
    table.Shared<OpenMysteryBoxSignal, MysteryBoxOpenedSignal, DoubleUpMysteryBoxSignal>();
    table.Commands<OpenMysteryBoxSignal>().To<CollectMysteryBoxCommand>();
    table.Commands<DoubleUpMysteryBoxSignal>().To<DoubleUpMysteryBoxCommand>();
}

void BillingService(RowTable& table) {
    table.Group("BindBillingService");
    table.Shared<BillerInitDoneSignal, PurchasedIAPSignal, RequestRestoreSignal, PurchasesRestoredSignal>();
    // The purchase analytics command follows IAPPurchasedCommand in this sequence once it exists;
    // a failed IAPPurchasedCommand keeps it from running.
    table.Commands<PurchasedIAPSignal>().To<IAPPurchasedCommand>().InSequence();
    table.NotYet("PurchasedIAPSignal commands IAPPurchasedAnalyticsCommand");
    table.Commands<RequestRestoreSignal>().To<RequestRestoreCommand>();
    table.Commands<PurchasesRestoredSignal>().To<PurchasesRestoredCommand>();
}

void Store(RowTable& table) {
    table.Group("BindStore");
    table.Shared<RequestPurchaseInAppItemSignal, RewardItemBoughtSignal, IAPPurchaseDoneSignal>();
    table.Commands<RequestPurchaseInAppItemSignal>().To<PurchaseInAppItemCommand>();
    table.SharedAs<StoreManager, IStoreManager, StoreManager>();
}

void Restrictions(RowTable& table) {
    table.Group("BindRestrictions");
    table.Shared<RestrictionVerifier>();
}

void EnergySystem(RowTable& table) {
    table.Group("BindEnergySystem");
    table.Shared<EnergyChargeCompleteSignal, EnergyConsumedCompleteSignal, EnergySystemService, EnergyStateModel>();
}

void TickerService(RowTable& table) {
    table.Group("BindTickerService");
    table.Shared<TimerLoopCompleteSignal, Zintar::TickerService, SoundManagerReadySignal>();
}

void GameServices(RowTable& table) {
    table.Group("BindServices");
    table.NotYet("DeltaDNAEventsService");
    table.NotYet("AchievementStateModel");
    table.NotYet("AchievementsConfigModel");
    table.NotYet("AchievementTracker");
    table.NotYet("AchievementManager");
    table.NotYet("IRateUsService");
    table.NotYet("PictureLoadingManager");
    table.Shared<Zintar::Store, ItemServices, GeneralServices, OutfitService>();
    table.NotYet("InterstitialChecker");
    table.NotYet("IAnalyticsService");
    table.NotYet("ICrashTools");
}

void GameCommands(RowTable& table) {
    table.Group("BindCommands");
    table.Commands<MysteryBoxOpenedSignal>().To<ShowMysteryBoxModalCommand>();
    // The main context's instance keeps its command binding but is never
    // dispatched again: every later request, through either context, gets the
    // instance bound here, so only the listeners grant an ad's reward.
    table.injection().CrossContextBinder().Unbind<RewardedAdResultSignal>();
    table.Shared<RewardedAdResultSignal>();
    table.NotYet("IAudience");
    // A pack bought in-app is granted whole by IAPPurchasedCommand in the main context.
}

void GameStateModels(RowTable& table) {
    table.Group("BindStateModels");
    table.Shared<MapStateModel>();
}

}  // namespace Zintar::Rows::Economy

// The economy's rows: rewards, mystery boxes, billing commands, the store, restrictions, lives, the ticker, and the game context's store and item services.
#include "root/rows/Rows.h"

#include <string>

#include "analytics/catalogue/DeltaDNAEventsService.h"
#include "analytics/purchase/IAPPurchasedAnalyticsCommand.h"
#include "analytics/service/AnalyticsService.h"
#include "economy/rewards/RewardConfigModel.h"
#include "economy/rewards/RewardStateModel.h"
#include "economy/mysterybox/CollectMysteryBoxCommand.h"
#include "economy/rewardservice/RewardService.h"
#include "economy/energy/EnergyStateModel.h"
#include "economy/energy/EnergySystemService.h"
#include "contracts/economy/EnergySignals.h"
#include "contracts/economy/RewardSignals.h"
#include "contracts/economy/StoreSignals.h"
#include "economy/store/IAPPurchasedCommand.h"
#include "economy/store/PurchaseInAppItemCommand.h"
#include "economy/store/PurchasesRestoredCommand.h"
#include "economy/store/RequestRestoreCommand.h"
#include "economy/store/RestrictionVerifier.h"
#include "economy/store/StoreManager.h"
#include "economy/ticker/TickerService.h"
#include "popups/mysterybox/DoubleUpMysteryBoxCommand.h"
#include "contracts/presentation/SoundSignals.h"
#include "contracts/vexa/BillingSignals.h"
#include "contracts/vexa/PublishingSignals.h"

#include "economy/levels/MapStateModel.h"
#include "economy/general/GeneralServices.h"
#include "economy/items/ItemServices.h"
#include "economy/storeviews/Store.h"
#include "economy/outfits/OutfitService.h"
#include "popups/mysterybox/ShowMysteryBoxModalCommand.h"
#include "social/achievements/AchievementManager.h"
#include "social/pictures/RemotePictures.h"
#include "contracts/levelflow/IInterstitialChecker.h"
#include "vexa/ads/InterstitialChecker.h"
#include "vexa/crash/VexaCrashTools.h"
#include "vexa/privacy/VexaAudienceProvider.h"
// The friends' pictures for the friends' lists.
#include "social/views/PictureLoadingManager.h"
#include "popups/rateus/RateUsService.h"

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
    // A failed IAPPurchasedCommand keeps the purchase analytics command from running.
    table.Commands<PurchasedIAPSignal>().To<IAPPurchasedCommand>().To<IAPPurchasedAnalyticsCommand>().InSequence();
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
    table.SharedAs<DeltaDNAEventsService, DeltaDNAEventsService, IClassEvents>();
    // The achievements live in the game context; its own config model hides the main context's.
    table.Local<AchievementStateModel, AchievementsConfigModel>();
    table.NewPerRequest<AchievementTracker, AchievementTracker>(false);
    table.Local<AchievementManager>();
    table.SharedAs<RateUsService, IRateUsService>();
    table.Shared<PictureLoadingManager>();
    // The end screen's cross-promotion picture, through the contract.
    table.SharedAs<RemotePictures, IRemotePictures>();
    table.Shared<Zintar::Store, ItemServices, GeneralServices, OutfitService>();
    // One checker for the ads and for the level loader, which reads it through the contract.
    table.SharedAs<InterstitialChecker, InterstitialChecker, IInterstitialChecker>();
    // Its own instance, apart from the one under the class: the catalogue sets its targets.
    table.SharedRebind<IAnalyticsService, AnalyticsService>();
    table.SharedAs<VexaCrashTools, ICrashTools>();
}

void GameCommands(RowTable& table) {
    table.Group("BindCommands");
    table.Commands<MysteryBoxOpenedSignal>().To<ShowMysteryBoxModalCommand>();
    // The main context's instance keeps its command binding but is never
    // dispatched again: every later request, through either context, gets the
    // instance bound here, so only the listeners grant an ad's reward.
    table.injection().CrossContextBinder().Unbind<RewardedAdResultSignal>();
    table.Shared<RewardedAdResultSignal>();
    // The game context answers with its own provider.
    table.LocalAs<VexaAudienceProvider, IAudience>();
    // A pack bought in-app is granted whole by IAPPurchasedCommand in the main context.
}

void GameStateModels(RowTable& table) {
    table.Group("BindStateModels");
    table.Shared<MapStateModel>();
}

}  // namespace Zintar::Rows::Economy

// The level's rows in the game context: its configuration models, the level notices, the level UI notices, its managers.
#include "root/rows/Rows.h"

#include "contracts/economy/CurrencySignals.h"
#include "contracts/economy/ItemSignals.h"
#include "contracts/economy/RewardSignals.h"
#include "contracts/economy/StoreSignals.h"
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
#include "contracts/popups/RewardPopupSignals.h"
#include "contracts/popups/ShopSignals.h"
#include "contracts/vexa/PublishingSignals.h"
#include "economy/outfits/OutfitConfigModel.h"
#include "foundation/signals/WidgetSignals.h"
#include "gameplay/config/LayoutConfigModel.h"
#include "gameplay/config/LevelConfigModel.h"
#include "gameplay/config/PatronConfigModel.h"
#include "gameplay/config/VisualStyleConfigModel.h"
#include "gameplay/config/WatcherBeamConfigModel.h"
#include "gameplay/config/WatcherConfigModel.h"
#include "gameplay/difficulty/InterventionManager.h"
#include "gameplay/powerups/PowerupConfigModel.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "map/config/MapConfigModel.h"

namespace Zintar::Rows::Gameplay {

// Gives each configuration model one row under its own class. Shared rows are seen from the main
// context as well, so a type listed here must not silently compete with one bound there: none of
// these nine appears among the main context's configuration models. A model that has to differ
// between the contexts takes a Local row instead, as AchievementsConfigModel does in the economy's
// GameServices.
void GameConfigModels(RowTable& table) {
    // The label differs by one letter from "BindConfigsModels", the group of the main context's
    // configuration models.
    table.Group("BindConfigModels");
    table.Shared<LevelConfigModel>();
    table.Shared<PatronConfigModel>();
    table.Shared<VisualStyleConfigModel>();
    table.Shared<LayoutConfigModel>();
    table.Shared<MapConfigModel>();
    table.Shared<WatcherConfigModel>();
    table.Shared<WatcherBeamConfigModel>();
    table.Shared<PowerupConfigModel>();
    table.Shared<OutfitConfigModel>();
}

// Binds the signals of a running level as plain instances. No command is attached here, so
// dispatching one of them has an effect only through its listeners or through a command row bound
// elsewhere, the way LevelMissionReported gets its command in the analytics rows.
void GameEvents(RowTable& table) {
    table.Group("BindEvents");
    // Sender and listener have to receive the same object, or a dispatch would reach nobody. One
    // shared instance per type ensures that; a row that makes a new instance per request would
    // break it.
    table.Shared<SceneObjectReferencesValid, LevelInitialized, BriefingStarted, BriefingFinished,
               FeedingStarted, FeedingUpdate, FeedingEnded, HeroLeftPatron, HungerChanged, FoodLaunched,
               IncreaseBonusScore, IncreaseScore, ScoreChanged, Caught, LevelTimerUpdated,
               ReviveAnimationInFinished, ReviveAnimationOutFinished, ReviveStart, ReviveSuccess,
               ReviveFailed, AlertWatcher, PatronAngered, PatronStartedBlinking, PatronLeft,
               HeroSavedFromBeam, LevelTimeDroppedBelowTutorialLimit, AngryPatronsNewCount, GoToLevel>();
    // Local keeps this signal's instance inside the game context, unlike GoToLevel just above,
    // which is shared. A listener that gets its signals through the main context is not attached
    // to this instance.
    table.Local<GoToMap>();
    // Continues the shared list; the call is split only because GoToMap needs the other scope.
    table.Shared<StarEarned, GameplayStarted, LevelWon, LevelFailed, LevelEndAnimationsStarted,
               LevelEndAnimationsEnded, LevelRestart, LevelRetry, LevelTogglePause, PickedCurrency,
               PickedMisteryBox, PowerUpStarted, PowerUpBlink, PowerUpFinished, PowerUpTimerUpdated,
               PibboArrived, DuskoPowerupPicked, DuskoRunStarted, DuskoDanceStarted, DuskoDanceUpdate,
               DuskoDanceEnded, PatronSwitchMood, PatronBlockingStarted, PatronBlockingEnded,
               TeleportationSucceeded, CostumeWorn, CostumeRemoved, NewStuffUnlocked,
               TutorialPowerupActivated, CurrencyStateChanged, LevelDropSoftCurrency, SuppressedWatcherAlert,
               TutorialInvisibilityPowerupSpawned, TutorialPibboPowerupSpawned, WatcherSpreadingNormalBeam,
               WatcherSpreadingAlertBeam, SingleUseItemQuantuityChanged, LastAdditiveSceneLoaded,
               StartScenesSequenceLoading, UnlockDoorModalPopupAnimOutFinished>();
}

// Splits the level's UI signals by scope: the first call binds those private to the game context,
// the second those shared between contexts. Names don't reveal the scope. PausePanelModalStarted
// is local while PausePanelModalOpen is shared, and the pause panel's animation signals are local
// while the quit panel's are shared. Check both lists before adding or moving a signal.
void LevelUIEvents(RowTable& table) {
    table.Group("BindLevelUIEvents");
    table.Local<ObjectiveSlideInFinished, EndScreenAnimationInFinished, EndScreenAnimationOutFinished,
              BigCountdownModalStarted, PausePanelModalStarted, PausePanelAnimationInFinished,
              PausePanelAnimationOutFinished, GatePanelModalStarted, GatePanelAnimationInFinished,
              GatePanelAnimationOutFinished, GateUnlockWithCurrencySignal>();
    // Moving a type up to the local list would cut off listeners that obtain it through the main
    // context, while the game context's own views would still work.
    table.Shared<ShowEndScreen, EndScreenModalStarted, QuitAppModalOpen, QuitAppModalStarted,
               QuitPanelAnimationInFinished, QuitPanelAnimationOutFinished, PausePanelModalOpen,
               ReviveModalStarted, StoryIntroModalStarted, StoryIntroAnimationInFinished,
               StoryIntroAnimationOutFinished, ModalMysteryBoxOpen, ModalMysteryBoxRewardStarted,
               ModalMysteryBoxRewardInFinished, ModalMysteryBoxRewardOutFinished,
               ModalMysteryBoxPrizeListStarted, ModalMysteryBoxPrizeListInFinished,
               ModalMysteryBoxPrizeListOutFinished, ModalFacebookPermissionPopupStarted,
               ModalFacebookPermissionPopupInFinished, ModalFacebookPermissionPopupOutFinished,
               MysteryBoxIsOpenFinished, MysteryBoxTutorialBought, PowerupUpgradedFirstTimeInShop,
               SetupTutorialInLevel, TutorialStepStarted, TutorialStepFinished, ModalYearBookStarted,
               ModalYearBookOutFinished, ModalPrelevelBoosterStarted, PrelevelBoosterAnimationInFinished,
               PrelevelBoosterAnimationOutFinished, BoosterNotificationAnimStarted,
               BoosterNotificationAnimOutFinished, CheckNextDoorTutorialInCorridorStart,
               TutorialClickOnFirstDoorInCorridorStart, CheckNextDoorTutorialInCorridorFinished>();
}

void GameManagers(RowTable& table) {
    table.Group("BindManagers");
    // The first type is the class to build and the second is the key it is requested by. The class
    // itself is not a key here, so users must ask for IInterventionManager; StoreManager's row
    // shows how a class is listed as a key too.
    table.SharedAs<InterventionManager, IInterventionManager>();
}

}  // namespace Zintar::Rows::Gameplay

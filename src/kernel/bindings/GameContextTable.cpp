/*
 * Fills the game context's injection and command binders. Each group binds its keys as singletons,
 * either shared across contexts or private to this one. The main context's table has to run first,
 * since BindCommands attaches commands to signals bound there and swaps one of its shared rows for
 * a new one. For a signal the scope decides who hears it: sender and listener meet only when both
 * were given the same instance, so moving a key between BindShared and BindLocal changes behaviour
 * even though the code still compiles.
 */
#include "kernel/bindings/GameContextTable.h"

#include "economy/signals/StoreSignals.h"
#include "economy/store/PurchaseItemGroupCommand.h"
#include "economy/levels/MapStateModel.h"
#include "map/interfaces/MapConfigModel.h"
#include "economy/general/GeneralServices.h"
#include "economy/items/ItemServices.h"
#include "economy/storeviews/Store.h"
#include "economy/outfits/OutfitConfigModel.h"
#include "economy/outfits/OutfitService.h"
#include "economy/signals/CurrencySignals.h"
#include "economy/signals/ItemSignals.h"
#include "foundation/signals/WidgetSignals.h"
#include "gameplay/signals/ActorSignals.h"
#include "gameplay/signals/LevelSignals.h"
#include "gameplay/signals/PowerUpSignals.h"
#include "gameplay/signals/ScoreSignals.h"
#include "gameplay/signals/TutorialSignals.h"
#include "gameplay/signals/WatcherSignals.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "levelflow/signals/LevelPopupSignals.h"
#include "levelflow/signals/LoaderSignals.h"
#include "map/signals/CorridorSignals.h"
#include "map/signals/MapSignals.h"
#include "popups/signals/EventPopupSignals.h"
#include "popups/signals/MenuPopupSignals.h"
#include "economy/signals/RewardSignals.h"
#include "popups/mysterybox/ShowMysteryBoxModalCommand.h"
#include "popups/signals/RewardPopupSignals.h"
#include "popups/signals/ShopSignals.h"
#include "presentation/savegame/SaveGameCheckerBindings.h"
#include "vexa/signals/PublishingSignals.h"

namespace Zintar {

// Only references to the binders are kept, so the context has to outlive the table. The table
// itself is a temporary in BindingTables; its rows stay in the context's binders after it is gone.
GameContextTable::GameContextTable(ioc::Context& context)
    : injectionBinder_(context.injectionBinder()), commandBinder_(context.commandBinder()) {}

// The checker's rows are defined by its own header but land in the same injection binder, so they
// share one set of keys with the groups before them.
void GameContextTable::StartIoc() {
    BindLifecycle();
    BindConfigModels();
    BindServices();
    BindCommands();
    BindEvents();
    BindLevelUIEvents();
    BindMapUIEvents();
    BindStateModels();
    BindManagers();
    BindSaveGameChecker(injectionBinder_);
}

void GameContextTable::BindLifecycle() {
    // They hide the main context's: views of this context get instances of their own.
    BindLocal<StartSignal, OnDestroySignal>();
}

// Shared, so both contexts read the same config model objects and data loaded into one is seen by
// users on either side.
void GameContextTable::BindConfigModels() {
    BindShared<MapConfigModel>();
    BindShared<OutfitConfigModel>();
}

void GameContextTable::BindServices() {
    // The classes are bound without a To, so each is its own key and its own implementation; a
    // request has to name the class itself.
    BindShared<Store, ItemServices, GeneralServices, OutfitService>();
}

void GameContextTable::BindCommands() {
    // The main table shares this signal but gives it no command. The command is attached here, in
    // the game context's binder, and relies on the shared row being there already: a command
    // binding for a signal without a row would create an instance local to this context.
    commandBinder_.Bind<MysteryBoxOpenedSignal>().To<ShowMysteryBoxModalCommand>();
    // The main context's instance keeps its command binding but is never
    // dispatched again: every later request, through either context, gets the
    // instance bound here, so only the listeners grant an ad's reward.
    injectionBinder_.CrossContextBinder().Unbind<RewardedAdResultSignal>();
    // Has to follow the Unbind, which clears the main table's shared row for this key. The new row
    // is shared again, so the main context also resolves to this instance from now on.
    BindShared<RewardedAdResultSignal>();
    // The main table has already bound IAPPurchasedCommand to this signal. The signal's row is
    // shared, so this adds a second command in another binder and leaves the first in place.
    commandBinder_.Bind<PurchasedIAPSignal>().To<PurchaseItemGroupCommand>();
}

void GameContextTable::BindEvents() {
    // BindShared folds over the list from left to right and makes a separate singleton row of each
    // type. The type is the only key, so two events need two types even when they carry the same
    // arguments, and a new name here needs its header included above.
    BindShared<SceneObjectReferencesValid, LevelInitialized, BriefingStarted, BriefingFinished,
               FeedingStarted, FeedingUpdate, FeedingEnded, HeroLeftPatron, HungerChanged, FoodLaunched,
               IncreaseBonusScore, IncreaseScore, ScoreChanged, Caught, LevelTimerUpdated,
               ReviveAnimationInFinished, ReviveAnimationOutFinished, ReviveStart, ReviveSuccess,
               ReviveFailed, AlertWatcher, PatronAngered, PatronStartedBlinking, PatronLeft,
               HeroSavedFromBeam, LevelTimeDroppedBelowTutorialLimit, AngryPatronsNewCount, GoToLevel>();
    // Kept out of the shared lists around it: the instance belongs to the game context, and the
    // main table has no row for it. GoToLevel, in the list above, is shared, so the two signals
    // differ in reach.
    BindLocal<GoToMap>();
    BindShared<StarEarned, GameplayStarted, LevelWon, LevelFailed, LevelEndAnimationsStarted,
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

void GameContextTable::BindLevelUIEvents() {
    // Signals of one panel can differ in scope. PausePanelModalStarted and the pause panel's
    // animation signals are local, while PausePanelModalOpen is in the shared list below; likewise
    // the end screen's animation signals are local, but ShowEndScreen and EndScreenModalStarted
    // are shared. Check both lists before adding or moving a key.
    BindLocal<ObjectiveSlideInFinished, EndScreenAnimationInFinished, EndScreenAnimationOutFinished,
              BigCountdownModalStarted, PausePanelModalStarted, PausePanelAnimationInFinished,
              PausePanelAnimationOutFinished, GatePanelModalStarted, GatePanelAnimationInFinished,
              GatePanelAnimationOutFinished, GateUnlockWithCurrencySignal>();
    BindShared<ShowEndScreen, EndScreenModalStarted, QuitAppModalOpen, QuitAppModalStarted,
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

void GameContextTable::BindMapUIEvents() {
    // Unlike the level group, this one has no local list: either context gets the same instance of
    // these signals. As singletons they also keep their identity when a popup closes and opens
    // again, so a listener that is not removed stays attached to the instance the next popup uses.
    BindShared<
        PreLevelPopupModalStarted, PreLevelPopupAnimationInFinished, PreLevelPopupAnimationOutFinished,
        OutOfLivesPopupModalStarted, OutOfLivesPopupAnimationOutFinished, GetMoreLivesPopupModalStarted,
        GetMoreLivesPopupAnimationOutFinished, AskForLivesPopupModalStarted,
        AskForLivesPopupAnimationOutFinished, RewardNotificationPopupModalStarted,
        RewardNotificationPopupAnimationOutFinished, EnergyRestoredPopupModalStarted,
        EnergyRestoredPopupAnimationOutFinished, RestoringPurchasesPopupModalStarted,
        RestoringPurchasesCloseModal, RestorePurchaseClicked, ModalSelectHeroPopupStarted,
        ModalSelectHeroPopupAnimationOutFinished, EventNotConnectedPopupModalStarted,
        EventNotConnectedPopupAnimationOutFinished, EventNoEventsPopupModalStarted,
        EventNoEventsPopupAnimationOutFinished, EventAvailableEventsPopupModalStarted,
        EventAvailableEventsPopupAnimationOutFinished, EventEnterNamePopupModalStarted,
        EventEnterNamePopupAnimationOutFinished, MessagesPopupModalStarted, MessagesPopupAnimationInFinished,
        MessagesPopupAnimationOutFinished, RefreshMessagesUI, ReadMessagePopupModalStarted,
        ReadMessagePopupAnimationOutFinished, CurrentEventPopupModalStarted,
        EventLeaderboardPopupModalStarted, SettingsPopupModalStarted, SettingsPopupAnimationInFinished,
        SettingsPopupAnimationOutFinished, ShopModalStarted, ShopPopupAnimationInFinished,
        ShopPopupAnimationOutFinished, LeftCorridorArrowButtonClick, RightCorridorArrowButtonClick,
        LeftCorridorArrowButtonChanged, RightCorridorArrowButtonChanged, CharacterSelectionModalStarted,
        UnlockDoorModalPopupStarted, CorridorDoorUnlocked, CharacterSelectionPopupAnimationInFinished,
        CharacterSelectionPopupAnimationOutFinished, RateUsModalStarted, RateUsAnimationOutFinished,
        DailyRewardModalStarted, DailyRewardAnimationOutFinished, UnlockPopupModalStarted,
        UnlockPopupAnimationOutFinished, OpenPreLevelPopup, PromptModalStarted, PromptAnimationOutFinished,
        ShowRateUsPanel, ShowPromptPanel, CharacterSelectionShowBig, BuyNotificationPopupStarted,
        BuyNotificationPopupAnimationInFinished, BuyNotificationPopupAnimationOutFinished,
        UnlocGiftBoxAnimOpenFinished, ShopOpenedSignal, ShopClosedSignal, CharacterSelectionOpenedSignal,
        CharacterSelectionClosedSignal, CharacterSelectionNewElementInCenter, PlaySoundInAnimation,
        ModalCreditsAnimationIN, ModalCreditsAnimationOUT, LevelChosen, EventModalRequested,
        TutorialMapAnimInFinised, TutorialMapAnimOutFinised, TutorialLevelAnimInFinised,
        TutorialLevelAnimOutFinised, FinishTutorialMapStep, WatcherWarningShown,
        PatronVisuallyAngeredAtTheBeginningLevel, OutroIn>();
}

void GameContextTable::BindStateModels() {
    // Shared like the config models, so a change to the map state made through one context is
    // visible through the other.
    BindShared<MapStateModel>();
}

void GameContextTable::BindManagers() {}

}  // namespace Zintar

// The map's and corridor's rows in the game context: the notices of their popups and views.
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
#include "foundation/signals/WidgetSignals.h"
#include "kernel/ioc/FrameworkSignals.h"

namespace Zintar::Rows::Map {

// Binds the notices that the map, corridor, popup and tutorial screens exchange, so that code in
// either context can ask for a notice by its type and reach the same object. Control is a single
// pass: the group name is set, then one call expands its type list into a separate singleton row
// for each type. The table writes each binding and records it straight away, so the list below is
// also the order in which these rows appear in the record. No command is attached here; the
// function only makes the notices available to whoever injects them.
void MapUIEvents(RowTable& table) {
    // The group has to be set before the first row, because the table builds each id from the
    // group current at that moment. Without this call the rows would carry the name of whichever
    // group was written before them.
    table.Group("BindMapUIEvents");
    // Each type is both the key and the class of its own object, so two notices never share an
    // instance. In a table made for "game", OpenPreLevelPopup gets the id
    // "game.BindMapUIEvents.OpenPreLevelPopup", while its home is recorded as Shared because the
    // binding crosses contexts. Adding, removing or moving a type here changes the recorded rows
    // too.
    table.Shared<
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
        CharacterSelectionClosedSignal, CharacterSelectionHeroSwitched, CharacterSelectionNewElementInCenter, PlaySoundInAnimation,
        ModalCreditsAnimationIN, ModalCreditsAnimationOUT, LevelChosen, EventModalRequested,
        TutorialMapAnimInFinised, TutorialMapAnimOutFinised, TutorialLevelAnimInFinised,
        TutorialLevelAnimOutFinised, FinishTutorialMapStep, WatcherWarningShown,
        PatronVisuallyAngeredAtTheBeginningLevel, OutroIn>();
}

}  // namespace Zintar::Rows::Map

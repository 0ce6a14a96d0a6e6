/*
 * Fills the relay's signal pointers from the injector and lists its operations by name, so that an
 * event in a popup's clip can reach the matching signal. A clip event names an operation, the
 * table from Messages leads to the method, and the method dispatches the pointer that Inject
 * stored. Inject therefore has to run before the first clip event arrives. The closing relay of
 * the buy notice does more than forward: it first reads a result from a component on its own scene
 * object. A new relay needs a field, a line in Inject, an operation and a table entry, and these
 * four must agree.
 */
#include "map/relays/MapUIAnimEvents.h"

#include "contracts/popups/IBuyNotificationResult.h"
#include "foundation/scene/SceneObjectExtensions.h"

namespace Zintar {

// Runs the base view's injection first, then asks for each signal with the required form, Into.
// The operations dispatch through these pointers without testing them, so a signal field left out
// here would still be null when its clip ends.
void MapUIAnimEvents::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(preLevelPopupAnimationInFinished);
    in.Into(preLevelPopupAnimationOutFinished);
    in.Into(messagesPopupAnimationInFinished);
    in.Into(messagesPopupAnimationOutFinished);
    in.Into(readMessagePopupAnimationOutFinished);
    in.Into(settingsPopupAnimationInFinished);
    in.Into(settingsPopupAnimationOutFinished);
    in.Into(shopPopupAnimationInFinished);
    in.Into(shopPopupAnimationOutFinished);
    in.Into(characterSelectionPopupAnimationInFinished);
    in.Into(characterSelectionPopupAnimationOutFinished);
    in.Into(rateUsAnimationOutFinished);
    in.Into(dailyRewardAnimationOutFinished);
    in.Into(unlockPopupAnimationOutFinished);
    in.Into(promptAnimationOutFinished);
    in.Into(outOfLivesPopupAnimationOutFinished);
    in.Into(getMoreLivesPopupAnimationOutFinished);
    in.Into(askForLivesPopupAnimationOutFinished);
    in.Into(rewardNotificationPopupAnimationOutFinished);
    in.Into(energyRestoredPopupAnimationOutFinished);
    in.Into(gatePanelAnimationInFinished);
    in.Into(gatePanelAnimationOutFinished);
    // The operations that dispatch this pair are named after the shop notification, not the buy
    // notification. Search for both words when following the path from a clip to its listeners.
    in.Into(buyNotificationPopupAnimationInFinished);
    in.Into(buyNotificationPopupAnimationOutFinished);
    in.Into(eventNotConnectedPopupAnimationOutFinished);
    in.Into(eventNoEventsPopupAnimationOutFinished);
    in.Into(eventAvailableEventsPopupAnimationOutFinished);
    in.Into(eventEnterNamePopupAnimationOutFinished);
    in.Into(modalFacebookPermissionPopupOutFinished);
    in.Into(modalCreditsAnimationOUT);
    in.Into(tutorialMapAnimInFinised);
    in.Into(tutorialMapAnimOutFinised);
    in.Into(unlockDoorModalPopupAnimOutFinished);
    in.Into(modalYearBookOutFinished);
    in.Into(modalSelectHeroPopupAnimationOutFinished);
}

// Opening carries no result, so nothing is read from the notice here. Only the closing counterpart
// looks at it.
void MapUIAnimEvents::AnimEventShopNotificationAnimationInFinished() { buyNotificationPopupAnimationInFinished->Dispatch(); }

// Finds the notice by its interface on this component's own scene object, so the relay doesn't
// depend on a concrete view class. Code and currency are held in locals that are filled before the
// dispatch, so listeners get values that don't hang on what they do to the popup.
void MapUIAnimEvents::AnimEventShopNotificationAnimationOutFinished() {
    // These starting values are what listeners get when no component offers the interface: Error
    // with an empty currency. The signal goes out in that case too, so a listener waiting for the
    // notice to close isn't left hanging.
    auto code = BuyItemResultCode::Error;
    std::string currency;
    if (auto* notice = SceneObjectExtensions::GetComponentOrInterface<IBuyNotificationResult>(sceneObject())) {
        code = notice->ResultCode();
        currency = notice->InsufficientCurrencyType();
    }
    // Stands outside the if so that exactly one dispatch happens on both paths. For example, a
    // notice on the object gives its own ResultCode and currency, while an object without one
    // gives Error and an empty string.
    buyNotificationPopupAnimationOutFinished->Dispatch(code, currency);
}

// Returns the address of a table shared by all instances, which is why the entries are member
// function pointers and not bound to one object.
const engine::MessageTable* MapUIAnimEvents::Messages() const {
    using R = MapUIAnimEvents;
    // Built once, on the first call, from a copy of the base view's table, so messages handled by
    // GameView stay reachable through this class. Being a static local, it lives on after the
    // call, which makes the returned pointer valid later. The strings are matched against scene
    // data, so renaming a method must leave its string unchanged.
    static const engine::MessageTable table = engine::MessageTable(GameView::Messages())
        .Add("AnimEventPreLevelAnimationInFinished", &R::AnimEventPreLevelAnimationInFinished)
        .Add("AnimEventPreLevelAnimationOutFinished", &R::AnimEventPreLevelAnimationOutFinished)
        .Add("AnimEventMessagesPopupAnimationInFinished", &R::AnimEventMessagesPopupAnimationInFinished)
        .Add("AnimEventMessagesPopupAnimationOutFinished", &R::AnimEventMessagesPopupAnimationOutFinished)
        .Add("AnimEventReadMessagePopupAnimationOutFinished", &R::AnimEventReadMessagePopupAnimationOutFinished)
        .Add("AnimEventSettingsPopupAnimationInFinished", &R::AnimEventSettingsPopupAnimationInFinished)
        .Add("AnimEventSettingsPopupAnimationOutFinished", &R::AnimEventSettingsPopupAnimationOutFinished)
        .Add("AnimEventShopAnimationInFinished", &R::AnimEventShopAnimationInFinished)
        .Add("AnimEventShopAnimationOutFinished", &R::AnimEventShopAnimationOutFinished)
        .Add("AnimEventCharacterAnimationInFinished", &R::AnimEventCharacterAnimationInFinished)
        .Add("AnimEventCharacterAnimationOutFinished", &R::AnimEventCharacterAnimationOutFinished)
        .Add("AnimEventRateUsAnimationOutFinished", &R::AnimEventRateUsAnimationOutFinished)
        .Add("AnimEventDailyRewardAnimationOutFinished", &R::AnimEventDailyRewardAnimationOutFinished)
        .Add("AnimEventUnlockPopupAnimationOutFinished", &R::AnimEventUnlockPopupAnimationOutFinished)
        .Add("AnimEventPromptPopupAnimationOutFinished", &R::AnimEventPromptPopupAnimationOutFinished)
        .Add("AnimEventOutOfLivesAnimationOutFinished", &R::AnimEventOutOfLivesAnimationOutFinished)
        .Add("AnimEventGetMoreLivesAnimationOutFinished", &R::AnimEventGetMoreLivesAnimationOutFinished)
        .Add("AnimEventAskForLivesAnimationOutFinished", &R::AnimEventAskForLivesAnimationOutFinished)
        .Add("AnimEventRewardNotificationAnimationOutFinished", &R::AnimEventRewardNotificationAnimationOutFinished)
        .Add("AnimEventEnergyRestoredNotificationAnimationOutFinished", &R::AnimEventEnergyRestoredNotificationAnimationOutFinished)
        .Add("AnimEventGatePanelAnimationInFinished", &R::AnimEventGatePanelAnimationInFinished)
        .Add("AnimEventGatePanelAnimationOutFinished", &R::AnimEventGatePanelAnimationOutFinished)
        .Add("AnimEventShopNotificationAnimationInFinished", &R::AnimEventShopNotificationAnimationInFinished)
        .Add("AnimEventShopNotificationAnimationOutFinished", &R::AnimEventShopNotificationAnimationOutFinished)
        .Add("AnimEventEventNotConnectedAnimationOutFinished", &R::AnimEventEventNotConnectedAnimationOutFinished)
        .Add("AnimEventEventNoEventsAnimationOutFinished", &R::AnimEventEventNoEventsAnimationOutFinished)
        .Add("AnimEventEventAvailableEventsAnimationOutFinished", &R::AnimEventEventAvailableEventsAnimationOutFinished)
        .Add("AnimEventEnterNameAnimationOutFinished", &R::AnimEventEnterNameAnimationOutFinished)
        .Add("AnimFacebookPermissionPopupOutFinished", &R::AnimFacebookPermissionPopupOutFinished)
        .Add("AnimCreditsPanelOutFinished", &R::AnimCreditsPanelOutFinished)
        .Add("AnimTutorialMapFadeInFinished", &R::AnimTutorialMapFadeInFinished)
        .Add("AnimTutorialMapFadeOutFinished", &R::AnimTutorialMapFadeOutFinished)
        .Add("AnimModalUnlockDoorAnimOutFinished", &R::AnimModalUnlockDoorAnimOutFinished)
        .Add("AnimModalYearBookFadeOutFinished", &R::AnimModalYearBookFadeOutFinished)
        .Add("AnimModalSelectHeroPopupFinished", &R::AnimModalSelectHeroPopupFinished);
    return &table;
}

}  // namespace Zintar

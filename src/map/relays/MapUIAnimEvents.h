/*
 * Declares a component that turns clip events into typed signals, letting code elsewhere react to
 * the end of an animation without knowing the animator. Inject fills one shared pointer for each
 * operation, Messages publishes the operations under their scene names, and each operation
 * dispatches its own pointer. The object keeps no other state, so operations don't depend on each
 * other or on the order in which clips finish. What they do depend on is injection having taken
 * place, since none of them tests its pointer.
 */
#pragma once
// The animation-event relay of the map's and the corridor's popups and of the
// map tutorial layer: the event at the end of a popup's in or out clip calls
// one of these operations by name on the popup's own object, and the
// operation dispatches its finished signal at once (listeners run inside the
// animator's step). The names are scene data and stay letter for letter.
// Every operation dispatches exactly one signal and does nothing else; the
// buy notice's out relay carries the result and lacking currency read from
// the notice's view on the same object (Error and empty when there is none).
#include <memory>

#include "contracts/levelflow/LevelPopupSignals.h"
#include "contracts/map/CorridorSignals.h"
#include "contracts/map/MapSignals.h"
#include "contracts/popups/EventPopupSignals.h"
#include "contracts/popups/MenuPopupSignals.h"
#include "contracts/popups/RewardPopupSignals.h"
#include "contracts/popups/ShopSignals.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/MessageTable.h"

namespace Zintar {

// Deriving through CopyableComponent with GameView as base gives the class both cloning with a
// popup template and the view's injection. Because all of its data comes from Inject, the class
// has no references of its own to remap after a clone.
class MapUIAnimEvents final : public engine::CopyableComponent<MapUIAnimEvents, GameView> {
public:
    // Leaves each signal pointer null until Inject runs.
    MapUIAnimEvents() = default;
    // A copy (a popup's template instantiated) is a new view: nothing injected.
    MapUIAnimEvents(const MapUIAnimEvents& other) : CopyableComponent(other) {}

    // Injected, one per operation below.
    std::shared_ptr<PreLevelPopupAnimationInFinished> preLevelPopupAnimationInFinished;
    // Pre-level, messages, settings, shop, character selection, gate panel, buy notice and
    // tutorial map have both an in and an out signal. The remaining popups have only an out
    // signal, so code can't wait here for them to finish opening.
    std::shared_ptr<PreLevelPopupAnimationOutFinished> preLevelPopupAnimationOutFinished;
    std::shared_ptr<MessagesPopupAnimationInFinished> messagesPopupAnimationInFinished;
    std::shared_ptr<MessagesPopupAnimationOutFinished> messagesPopupAnimationOutFinished;
    // Out only: this view offers nothing to tell listeners that the read-message popup has
    // finished opening.
    std::shared_ptr<ReadMessagePopupAnimationOutFinished> readMessagePopupAnimationOutFinished;
    std::shared_ptr<SettingsPopupAnimationInFinished> settingsPopupAnimationInFinished;
    std::shared_ptr<SettingsPopupAnimationOutFinished> settingsPopupAnimationOutFinished;
    std::shared_ptr<ShopPopupAnimationInFinished> shopPopupAnimationInFinished;
    std::shared_ptr<ShopPopupAnimationOutFinished> shopPopupAnimationOutFinished;
    std::shared_ptr<CharacterSelectionPopupAnimationInFinished> characterSelectionPopupAnimationInFinished;
    std::shared_ptr<CharacterSelectionPopupAnimationOutFinished> characterSelectionPopupAnimationOutFinished;
    std::shared_ptr<RateUsAnimationOutFinished> rateUsAnimationOutFinished;
    std::shared_ptr<DailyRewardAnimationOutFinished> dailyRewardAnimationOutFinished;
    std::shared_ptr<UnlockPopupAnimationOutFinished> unlockPopupAnimationOutFinished;
    std::shared_ptr<PromptAnimationOutFinished> promptAnimationOutFinished;
    std::shared_ptr<OutOfLivesPopupAnimationOutFinished> outOfLivesPopupAnimationOutFinished;
    std::shared_ptr<GetMoreLivesPopupAnimationOutFinished> getMoreLivesPopupAnimationOutFinished;
    std::shared_ptr<AskForLivesPopupAnimationOutFinished> askForLivesPopupAnimationOutFinished;
    std::shared_ptr<RewardNotificationPopupAnimationOutFinished> rewardNotificationPopupAnimationOutFinished;
    std::shared_ptr<EnergyRestoredPopupAnimationOutFinished> energyRestoredPopupAnimationOutFinished;
    std::shared_ptr<GatePanelAnimationInFinished> gatePanelAnimationInFinished;
    std::shared_ptr<GatePanelAnimationOutFinished> gatePanelAnimationOutFinished;
    std::shared_ptr<BuyNotificationPopupAnimationInFinished> buyNotificationPopupAnimationInFinished;
    // The one signal here whose Dispatch takes arguments, a result code and a currency name. That
    // is why its operation can't be a plain one-line forward like the others.
    std::shared_ptr<BuyNotificationPopupAnimationOutFinished> buyNotificationPopupAnimationOutFinished;
    std::shared_ptr<EventNotConnectedPopupAnimationOutFinished> eventNotConnectedPopupAnimationOutFinished;
    std::shared_ptr<EventNoEventsPopupAnimationOutFinished> eventNoEventsPopupAnimationOutFinished;
    std::shared_ptr<EventAvailableEventsPopupAnimationOutFinished> eventAvailableEventsPopupAnimationOutFinished;
    std::shared_ptr<EventEnterNamePopupAnimationOutFinished> eventEnterNamePopupAnimationOutFinished;
    std::shared_ptr<ModalFacebookPermissionPopupOutFinished> modalFacebookPermissionPopupOutFinished;
    // The capital letters at the end belong to the signal's type name, and the field follows it.
    std::shared_ptr<ModalCreditsAnimationOUT> modalCreditsAnimationOUT;
    // TutorialMapUI listens to this signal to make its close button respond to taps. If it isn't
    // dispatched, the button stays visible but can't be pressed.
    std::shared_ptr<TutorialMapAnimInFinised> tutorialMapAnimInFinised;
    // TutorialMapUI listens to this signal to let the next tutorial message appear. If it isn't
    // dispatched, later messages are dropped because the earlier popup still counts as showing.
    std::shared_ptr<TutorialMapAnimOutFinised> tutorialMapAnimOutFinised;
    std::shared_ptr<UnlockDoorModalPopupAnimOutFinished> unlockDoorModalPopupAnimOutFinished;
    std::shared_ptr<ModalYearBookOutFinished> modalYearBookOutFinished;
    std::shared_ptr<ModalSelectHeroPopupAnimationOutFinished> modalSelectHeroPopupAnimationOutFinished;

    // Must have run before any operation below is called, because they dereference the pointers
    // directly.
    void Inject(ioc::Injector& in) override;
    // Makes the operations callable by name. An operation declared below but absent from this
    // table can still be called from C++, but a clip event can't find it.
    const engine::MessageTable* Messages() const override;

    // The bodies stay inline because each is a single dispatch. Dispatch is a direct call, so slow
    // work in a listener holds up the frame in which the clip ended.
    void AnimEventPreLevelAnimationInFinished() { preLevelPopupAnimationInFinished->Dispatch(); }
    void AnimEventPreLevelAnimationOutFinished() { preLevelPopupAnimationOutFinished->Dispatch(); }
    void AnimEventMessagesPopupAnimationInFinished() { messagesPopupAnimationInFinished->Dispatch(); }
    void AnimEventMessagesPopupAnimationOutFinished() { messagesPopupAnimationOutFinished->Dispatch(); }
    void AnimEventReadMessagePopupAnimationOutFinished() { readMessagePopupAnimationOutFinished->Dispatch(); }
    void AnimEventSettingsPopupAnimationInFinished() { settingsPopupAnimationInFinished->Dispatch(); }
    void AnimEventSettingsPopupAnimationOutFinished() { settingsPopupAnimationOutFinished->Dispatch(); }
    void AnimEventShopAnimationInFinished() { shopPopupAnimationInFinished->Dispatch(); }
    void AnimEventShopAnimationOutFinished() { shopPopupAnimationOutFinished->Dispatch(); }
    // The scene name says only Character, while the signal belongs to the character selection
    // popup. The same holds for the out operation.
    void AnimEventCharacterAnimationInFinished() { characterSelectionPopupAnimationInFinished->Dispatch(); }
    void AnimEventCharacterAnimationOutFinished() { characterSelectionPopupAnimationOutFinished->Dispatch(); }
    void AnimEventRateUsAnimationOutFinished() { rateUsAnimationOutFinished->Dispatch(); }
    void AnimEventDailyRewardAnimationOutFinished() { dailyRewardAnimationOutFinished->Dispatch(); }
    void AnimEventUnlockPopupAnimationOutFinished() { unlockPopupAnimationOutFinished->Dispatch(); }
    void AnimEventPromptPopupAnimationOutFinished() { promptAnimationOutFinished->Dispatch(); }
    void AnimEventOutOfLivesAnimationOutFinished() { outOfLivesPopupAnimationOutFinished->Dispatch(); }
    void AnimEventGetMoreLivesAnimationOutFinished() { getMoreLivesPopupAnimationOutFinished->Dispatch(); }
    void AnimEventAskForLivesAnimationOutFinished() { askForLivesPopupAnimationOutFinished->Dispatch(); }
    void AnimEventRewardNotificationAnimationOutFinished() { rewardNotificationPopupAnimationOutFinished->Dispatch(); }
    void AnimEventEnergyRestoredNotificationAnimationOutFinished() { energyRestoredPopupAnimationOutFinished->Dispatch(); }
    void AnimEventGatePanelAnimationInFinished() { gatePanelAnimationInFinished->Dispatch(); }
    void AnimEventGatePanelAnimationOutFinished() { gatePanelAnimationOutFinished->Dispatch(); }
    // Kept in the source file beside its out counterpart, so both halves of the buy notice relay
    // can be read together.
    void AnimEventShopNotificationAnimationInFinished();
    // Needs the full definition of the notice's result interface, which the source file includes,
    // so users of this header don't have to pull it in.
    void AnimEventShopNotificationAnimationOutFinished();
    void AnimEventEventNotConnectedAnimationOutFinished() { eventNotConnectedPopupAnimationOutFinished->Dispatch(); }
    void AnimEventEventNoEventsAnimationOutFinished() { eventNoEventsPopupAnimationOutFinished->Dispatch(); }
    void AnimEventEventAvailableEventsAnimationOutFinished() { eventAvailableEventsPopupAnimationOutFinished->Dispatch(); }
    void AnimEventEnterNameAnimationOutFinished() { eventEnterNamePopupAnimationOutFinished->Dispatch(); }
    void AnimFacebookPermissionPopupOutFinished() { modalFacebookPermissionPopupOutFinished->Dispatch(); }
    void AnimCreditsPanelOutFinished() { modalCreditsAnimationOUT->Dispatch(); }
    // The scene names speak of a fade where the signals speak of an animation. This one ends the
    // opening phase of a tutorial message and the next one ends its closing phase.
    void AnimTutorialMapFadeInFinished() { tutorialMapAnimInFinised->Dispatch(); }
    void AnimTutorialMapFadeOutFinished() { tutorialMapAnimOutFinised->Dispatch(); }
    void AnimModalUnlockDoorAnimOutFinished() { unlockDoorModalPopupAnimOutFinished->Dispatch(); }
    void AnimModalYearBookFadeOutFinished() { modalYearBookOutFinished->Dispatch(); }
    // Its name lacks the word Out, but it dispatches the out signal of the hero selection popup.
    void AnimModalSelectHeroPopupFinished() { modalSelectHeroPopupAnimationOutFinished->Dispatch(); }
};

}  // namespace Zintar

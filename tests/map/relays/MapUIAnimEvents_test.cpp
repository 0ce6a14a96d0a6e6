// The map's animation relay: each event name an animation calls dispatches
// its own finished signal once and no other, and the buy notice's out relay
// carries the result read from the notice on the same object.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../popups/frame/MetaPopupWorld.h"
#include "contracts/popups/IBuyNotificationResult.h"
#include "map/relays/MapUIAnimEvents.h"

namespace Zintar::testing {
namespace {

// Plays the buy notice on the popup object. It is both a component and an IBuyNotificationResult,
// so the relay can find it beside itself through the interface. Left alone it reports Success with
// no currency; a test sets the two public fields before the event is sent.
class FakeNotice final : public engine::CopyableComponent<FakeNotice>, public IBuyNotificationResult {
public:
    BuyItemResultCode code = BuyItemResultCode::Success;
    std::string currency;
    BuyItemResultCode ResultCode() const override { return code; }
    std::string InsufficientCurrencyType() const override { return currency; }
};

// Builds the relay on a bare object and pairs event names with signal counters, so the tests need
// neither a real popup nor an animation.
struct MapUIAnimEventsTest : MetaPopupWorld {
    // Holds the method name with the shared counter of its signal. The signal's type is gone at
    // this point, which lets one vector hold rows for different signals.
    struct Relay {
        std::string method;
        std::shared_ptr<int> count;
    };
    // The counter is set up here through Count, so rows must be built before the first message is
    // sent, or dispatches would go uncounted.
    template <class S>
    Relay Row(const char* method) {
        return {method, Count<S>()};
    }
    // Hands back the relay and, through the reference, its object. The context holder is added
    // first, so the context is already on the object when the relay joins it.
    MapUIAnimEvents* Make(engine::SceneObject*& object) {
        object = engine::SceneObject::Create("Popup");
        object->AddComponent<TestContextHolder>()->held = &context;
        return object->AddComponent<MapUIAnimEvents>();
    }
};

// Sends the 35 events one after another and compares the whole set of counters after each, so a
// relay that dispatches the wrong signal fails as surely as one that dispatches none.
TEST_F(MapUIAnimEventsTest, EachEventNameDispatchesItsOwnSignalOnce) {
    // The names are plain text that SendMessage looks up at run time, so the compiler does not
    // notice when a relay method is renamed; this table does. They cannot be derived from the
    // signal types: the BuyNotificationPopup signals, for example, belong to methods named after
    // ShopNotification. A new relay needs a row of its own here.
    std::vector<Relay> rows = {
        Row<PreLevelPopupAnimationInFinished>("AnimEventPreLevelAnimationInFinished"),
        Row<PreLevelPopupAnimationOutFinished>("AnimEventPreLevelAnimationOutFinished"),
        Row<MessagesPopupAnimationInFinished>("AnimEventMessagesPopupAnimationInFinished"),
        Row<MessagesPopupAnimationOutFinished>("AnimEventMessagesPopupAnimationOutFinished"),
        Row<ReadMessagePopupAnimationOutFinished>("AnimEventReadMessagePopupAnimationOutFinished"),
        Row<SettingsPopupAnimationInFinished>("AnimEventSettingsPopupAnimationInFinished"),
        Row<SettingsPopupAnimationOutFinished>("AnimEventSettingsPopupAnimationOutFinished"),
        Row<ShopPopupAnimationInFinished>("AnimEventShopAnimationInFinished"),
        Row<ShopPopupAnimationOutFinished>("AnimEventShopAnimationOutFinished"),
        Row<CharacterSelectionPopupAnimationInFinished>("AnimEventCharacterAnimationInFinished"),
        Row<CharacterSelectionPopupAnimationOutFinished>("AnimEventCharacterAnimationOutFinished"),
        Row<RateUsAnimationOutFinished>("AnimEventRateUsAnimationOutFinished"),
        Row<DailyRewardAnimationOutFinished>("AnimEventDailyRewardAnimationOutFinished"),
        Row<UnlockPopupAnimationOutFinished>("AnimEventUnlockPopupAnimationOutFinished"),
        Row<PromptAnimationOutFinished>("AnimEventPromptPopupAnimationOutFinished"),
        Row<OutOfLivesPopupAnimationOutFinished>("AnimEventOutOfLivesAnimationOutFinished"),
        Row<GetMoreLivesPopupAnimationOutFinished>("AnimEventGetMoreLivesAnimationOutFinished"),
        Row<AskForLivesPopupAnimationOutFinished>("AnimEventAskForLivesAnimationOutFinished"),
        Row<RewardNotificationPopupAnimationOutFinished>("AnimEventRewardNotificationAnimationOutFinished"),
        Row<EnergyRestoredPopupAnimationOutFinished>("AnimEventEnergyRestoredNotificationAnimationOutFinished"),
        Row<GatePanelAnimationInFinished>("AnimEventGatePanelAnimationInFinished"),
        Row<GatePanelAnimationOutFinished>("AnimEventGatePanelAnimationOutFinished"),
        Row<BuyNotificationPopupAnimationInFinished>("AnimEventShopNotificationAnimationInFinished"),
        Row<BuyNotificationPopupAnimationOutFinished>("AnimEventShopNotificationAnimationOutFinished"),
        Row<EventNotConnectedPopupAnimationOutFinished>("AnimEventEventNotConnectedAnimationOutFinished"),
        Row<EventNoEventsPopupAnimationOutFinished>("AnimEventEventNoEventsAnimationOutFinished"),
        Row<EventAvailableEventsPopupAnimationOutFinished>("AnimEventEventAvailableEventsAnimationOutFinished"),
        Row<EventEnterNamePopupAnimationOutFinished>("AnimEventEnterNameAnimationOutFinished"),
        Row<ModalFacebookPermissionPopupOutFinished>("AnimFacebookPermissionPopupOutFinished"),
        Row<ModalCreditsAnimationOUT>("AnimCreditsPanelOutFinished"),
        Row<TutorialMapAnimInFinised>("AnimTutorialMapFadeInFinished"),
        Row<TutorialMapAnimOutFinised>("AnimTutorialMapFadeOutFinished"),
        Row<UnlockDoorModalPopupAnimOutFinished>("AnimModalUnlockDoorAnimOutFinished"),
        Row<ModalYearBookOutFinished>("AnimModalYearBookFadeOutFinished"),
        Row<ModalSelectHeroPopupAnimationOutFinished>("AnimModalSelectHeroPopupFinished"),
    };
    engine::SceneObject* object = nullptr;
    Make(object);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        object->SendMessage(rows[i].method);
        // Counters are not reset between events. After the event at i = 2, counters 0 to 2 must
        // read 1 and the rest 0. A double dispatch shows as a 2, and a stray signal shows either
        // as an early 1 or later as a 2.
        for (std::size_t j = 0; j < rows.size(); ++j)
            EXPECT_EQ(*rows[j].count, j <= i ? 1 : 0) << "after " << rows[i].method << ", counting " << rows[j].method;
    }
}

TEST_F(MapUIAnimEventsTest, TheNoticeOutRelayCarriesTheNoticesResult) {
    std::vector<std::string> heard;
    // Writes both arguments as one string, the numeric code and then the currency, so a single
    // comparison covers values, order and the number of dispatches.
    Signal<BuyNotificationPopupAnimationOutFinished>()->AddListener([&](BuyItemResultCode code, std::string currency) {
        heard.push_back(std::to_string(static_cast<int>(code)) + " " + currency);
    });
    engine::SceneObject* object = nullptr;
    auto* relay = Make(object);
    // The signal still goes out without a notice, with code 4 and an empty currency, so listeners
    // waiting for the popup to close are not left hanging.
    relay->AnimEventShopNotificationAnimationOutFinished();  // no notice on the object
    // The notice joins after the relay was created and has already dispatched once. The relay must
    // therefore look for it at the time of the event; a result remembered from creation would
    // repeat the first answer.
    auto* notice = object->AddComponent<FakeNotice>();
    notice->code = BuyItemResultCode::InsufficientCurrency;
    notice->currency = "HARD";
    relay->AnimEventShopNotificationAnimationOutFinished();
    // The numbers are the enum's own values, InsufficientCurrency being 2, so renumbering
    // BuyItemResultCode breaks this line. The space at the end of "4 " is the separator before an
    // empty currency.
    EXPECT_EQ(heard, (std::vector<std::string>{"4 ", "2 HARD"}));
}

}  // namespace
}  // namespace Zintar::testing

#pragma once
// The unlock-door popup of the corridor: a locked door's class name, the
// graduation caps held against what the door costs, and its in-app price.
// The door opens with caps (play, enabled only with enough caps) or is
// bought; the popup spends nothing and records nothing itself: after its out
// animation it hands the door to the corridor with CorridorDoorUnlocked.
//
// Rules: the action that started the close decides what the end of the out
// animation does; close, escape and back never hand the door on, even on a
// pooled popup whose earlier opening ended with a purchase. A purchase that
// does not succeed leaves the popup open and unchanged; one that succeeds is
// reported as a transaction of the door's first cost.
#include <memory>

#include "analytics/catalogue/DeltaDNAEventsService.h"
#include "contracts/map/CorridorSignals.h"
#include "contracts/vexa/IBillingService.h"
#include "economy/catalogue/ItemConfigData.h"
#include "economy/items/ItemServices.h"
#include "economy/levels/MapStateModel.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/store/IStoreManager.h"
#include "foundation/scene/Pulsar.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Button.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "presentation/modals/BaseModalView.h"
#include "presentation/sound/SoundManager.h"
#include "server/reachability/NetworkCheck.h"

namespace Zintar {

class ModalPopupUnlockDoor final : public engine::CopyableComponent<ModalPopupUnlockDoor, BaseModalView> {
public:
    enum class ActionAfterAnimOutFinished { NONE = 0, CLOSE = 1, OPEN = 2, BUY = 3 };

    ActionAfterAnimOutFinished action_ = ActionAfterAnimOutFinished::NONE;
    std::shared_ptr<ItemConfigData> currentDoorConfigData_, lastUnlockedDoorConfigData_;

    engine::Ref<engine::Text> LevelName, UnlockCounterText, PriceText, DescriptionText;
    engine::Ref<engine::Button> PlayButton;
    engine::Ref<engine::SceneObject> TutorialHand, doorImageHolder;
    engine::Ref<engine::Animator> animator_;

    std::shared_ptr<ItemServices> itemServices;
    std::shared_ptr<MapStateModel> mapStateModel;
    std::shared_ptr<CurrencyStateModel> currencyStateModel;
    std::shared_ptr<IStoreManager> storeManager;
    std::shared_ptr<NetworkCheck> networkCheck;
    std::shared_ptr<IBillingService> billingService;
    std::shared_ptr<SoundManager> soundManager;                    // optional
    std::shared_ptr<DeltaDNAEventsService> deltaDNAEventsService;  // optional
    std::shared_ptr<UnlockDoorModalPopupStarted> unlockDoorModalPopupStarted;
    std::shared_ptr<UnlockDoorModalPopupAnimOutFinished> unlockDoorModalPopupAnimOutFinished;
    std::shared_ptr<CorridorDoorUnlocked> corridorDoorUnlocked;

    ModalPopupUnlockDoor() = default;
    ModalPopupUnlockDoor(const ModalPopupUnlockDoor& other)
        : CopyableComponent(other),
          LevelName(other.LevelName),
          UnlockCounterText(other.UnlockCounterText),
          PriceText(other.PriceText),
          DescriptionText(other.DescriptionText),
          PlayButton(other.PlayButton),
          TutorialHand(other.TutorialHand),
          doorImageHolder(other.doorImageHolder),
          animator_(other.animator_) {}

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnUnlockDoorModalPopupStarted(std::shared_ptr<ItemConfigData> door, std::shared_ptr<ItemConfigData> last);
    void OnClickHandlerPlay();
    void OnClickHandlerBuy();
    void OnClickHandlerClose();
    bool HandleBackButtonPress() override;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void Closing();
    void AnalyticsTransactionReport(const ItemConfigData& door);
    void OnAnimOutFinished();
    bool frameListeners_ = false;
    bool placePicture_ = false;
};

}  // namespace Zintar

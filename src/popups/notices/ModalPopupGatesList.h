#pragma once
// The gates list: a gate's semester, a small ranking of schools by stars in
// which the player's school is one row, and a button that buys the gate open
// for 10000 coins. Opened by the map for a tapped gate; created anew for
// every opening.
//
// Rules: the button is disabled while the actual level is below the level
// before the gate (equal enables it). A buy spends exactly 10000 SOFT and
// records the gate only when the balance covers it and the gate was not
// bought before; every attempt then shows the buy notice (StackOfCoins, SOFT)
// over this popup. The back button closes it at once (the base's).
#include <memory>

#include "contracts/map/MapSignals.h"
#include "contracts/popups/RewardPopupSignals.h"
#include "contracts/popups/ShopSignals.h"
#include "contracts/presentation/IModalityManager.h"
#include "economy/levels/MapStateModel.h"
#include "economy/state/CurrencyStateModel.h"
#include "map/board/GateListElement.h"
#include "map/board/LevelStation.h"
#include "map/board/MapScrollRect.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Button.h"
#include "platform/engine/Text.h"
#include "presentation/modals/BaseModalView.h"

namespace Zintar {

class ModalPopupGatesList final : public engine::CopyableComponent<ModalPopupGatesList, BaseModalView> {
public:
    static constexpr int UnlockPrice = 10000;

    std::shared_ptr<LevelStation> levelStation;
    bool unlockDisabled = false;

    engine::Ref<engine::Button> unlockButton;
    engine::Ref<engine::Text> unlockText;
    engine::Ref<engine::Text> semestarText;
    engine::Ref<engine::SceneObject> listParent;
    engine::Ref<engine::SceneObject> listPrefab;
    engine::Ref<MapScrollRect> listScroll;
    engine::Ref<engine::Animator> animator;

    std::shared_ptr<CurrencyStateModel> currencyStateModel;
    std::shared_ptr<IModalityManager> modalityManager;
    std::shared_ptr<MapStateModel> mapStateModel;
    std::shared_ptr<BuyNotificationPopupStarted> buyNotificationPopupStarted;
    std::shared_ptr<GateUnlockWithCurrencySignal> gateUnlockWithCurrencySignal;
    std::shared_ptr<GatePanelModalStarted> gatePanelModalStarted;
    std::shared_ptr<GatePanelAnimationInFinished> gatePanelAnimationInFinished;
    std::shared_ptr<GatePanelAnimationOutFinished> gatePanelAnimationOutFinished;

    ModalPopupGatesList() = default;
    ModalPopupGatesList(const ModalPopupGatesList& other);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnGatePanelModalStarted(std::shared_ptr<LevelStation> gate, int actualLevel, int beforeGateLevel);
    void OnClickHandlerClose();
    void OnClickHandlerUnlock();
    GateListElement* CreateListElement(bool isPlayer, int stars, int i);

protected:
    void OnStart() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void OnInFinished() {}
    void OnOutFinished();
    bool frameListeners_ = false;
};

}  // namespace Zintar

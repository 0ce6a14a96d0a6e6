#pragma once
// The notice after a purchase attempt: one line saying how it ended, an OK
// button, and a close about two seconds after it has appeared. Opened over
// the popup that made the purchase; its out relay carries the result and the
// lacking currency back to that popup (IBuyNotificationResult).
//
// Rules: the group id "FreeVideo" shows "Coins reward!" whatever the code;
// any other start shows the code's text (an unknown code leaves the text as
// it was). The countdown starts at the start (not for "FreeVideo") and again
// at the end of the in animation; OK, the back button or the countdown set
// "AnimationOut"; the out relay closes the popup.
#include <memory>
#include <string>

#include "contracts/popups/IBuyNotificationResult.h"
#include "contracts/popups/ShopSignals.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Text.h"
#include "presentation/modals/BaseModalView.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

class ModalBuyNotificationPopup final : public engine::CopyableComponent<ModalBuyNotificationPopup, BaseModalView>,
                                        public IBuyNotificationResult {
public:
    // Shared by every instance.
    static constexpr float countdownDuration = 2;

    BuyItemResultCode resultCode = BuyItemResultCode::Error;
    std::string groupID;
    std::string insufficientCurrencyType;
    float countdownTimer = -1;
    engine::Ref<engine::Text> buyStatus;
    engine::Ref<engine::Animator> animator;

    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<BuyNotificationPopupStarted> buyNotificationPopupStarted;
    std::shared_ptr<BuyNotificationPopupAnimationInFinished> buyNotificationPopupAnimationInFinished;
    std::shared_ptr<BuyNotificationPopupAnimationOutFinished> buyNotificationPopupAnimationOutFinished;

    ModalBuyNotificationPopup() = default;
    ModalBuyNotificationPopup(const ModalBuyNotificationPopup& other)
        : CopyableComponent(other), buyStatus(other.buyStatus), animator(other.animator) {}

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    BuyItemResultCode ResultCode() const override { return resultCode; }
    std::string InsufficientCurrencyType() const override { return insufficientCurrencyType; }

    void OnShopNotificationPopupStarted(BuyItemResultCode code, std::string groupId, std::string currencyType);
    void OnClickHandlerOkButton();
    bool HandleBackButtonPress() override;
    void ClosePopup();

protected:
    void OnStart() override;
    void OnUpdate() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void OnAnimationInFinished() { countdownTimer = countdownDuration; }
    void OnAnimationOutFinished(BuyItemResultCode, std::string);
    bool frameListeners_ = false;
};

}  // namespace Zintar

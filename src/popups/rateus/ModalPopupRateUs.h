#pragma once
// The rate-us popup: Rate (online only; offline the no-connection dialog and
// nothing else), Later and Close each store the toggle as "NeverShow", pass
// the answer to the rate-us service and play the out animation; the
// out-finished signal records the offered level index in the map state and
// closes the view. A plain view: it does not answer the back button.
#include <memory>

#include "analytics/catalogue/DeltaDNAEventsService.h"
#include "contracts/popups/IRateUsService.h"
#include "contracts/popups/MenuPopupSignals.h"
#include "economy/levels/MapStateModel.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Toggle.h"
#include "presentation/sound/SoundManager.h"
#include "server/reachability/NetworkCheck.h"

namespace Zintar {

class ModalPopupRateUs final : public engine::CopyableComponent<ModalPopupRateUs, GameView> {
public:
    engine::Ref<engine::Toggle> NeverShowToggle;
    engine::Ref<engine::Animator> animator;

    std::shared_ptr<IRateUsService> rateUsService;
    std::shared_ptr<MapStateModel> mapStateModel;
    std::shared_ptr<NetworkCheck> networkCheck;
    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<RateUsModalStarted> rateUsModalStarted;
    std::shared_ptr<RateUsAnimationOutFinished> rateUsAnimationOutFinished;
    // Optional.
    std::shared_ptr<DeltaDNAEventsService> analytics;

    ModalPopupRateUs() = default;
    ModalPopupRateUs(const ModalPopupRateUs& other)
        : CopyableComponent(other), NeverShowToggle(other.NeverShowToggle), animator(other.animator) {}

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnRateUsClicked();
    void OnLaterClicked();
    void OnClickHandlerClose();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    bool Toggle() const;
    void StoreNeverShow(bool neverShow);
    void OnStarted();
    void OnOutFinished();
    bool started_ = false, out_ = false;
};

}  // namespace Zintar

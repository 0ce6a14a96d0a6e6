#pragma once
// The game's rate-us service: forwards the player's answer and the offer
// questions to the SDK's rate-us service. Rate opens the store page first;
// a set never-show flag then stops the SDK's offers for good. While inactive
// (SetActive(false)) it never offers the prompt. Without an SDK service (the
// SDK not set up) the questions answer false and the answers do nothing.
#include <memory>

#include "contracts/popups/IRateUsService.h"
#include "vexa/core/IVexaService.h"

namespace Zintar {

class RateUsService final : public IRateUsService {
public:
    bool serviceActive = true;
    std::shared_ptr<Plugins::Vexa::IVexaRateUs> vexaRateUs;

    void PostConstruct() { Init(); }
    // Takes the SDK's service from the SDK manager, when one exists.
    void Init();

    bool SmallSatisfactionPointReached() override;
    bool LargeSatisfactionPointReached() override;
    bool ShouldShowRateUs() override;
    void Show() override;
    void DialogResultEvent(RateUsDialogResult result, bool neverShow) override;
    void SetActive(bool active) override { serviceActive = active; }
};

}  // namespace Zintar

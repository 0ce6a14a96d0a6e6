#pragma once
// Rate-us where no service is configured: never offers the prompt; each call is named in the engine log.
#include "contracts/popups/IRateUsService.h"

namespace Zintar {

class NullRateUsService final : public IRateUsService {
public:
    bool SmallSatisfactionPointReached() override;
    bool LargeSatisfactionPointReached() override;
    bool ShouldShowRateUs() override;
    void Show() override;
    void DialogResultEvent(RateUsDialogResult result, bool neverShow) override;
    void SetActive(bool active) override;
};

}  // namespace Zintar

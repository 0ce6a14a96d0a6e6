#pragma once
// Rate-us where no service is configured: never offers the prompt; each call is named in the engine log.
#include "contracts/popups/IRateUsService.h"

namespace Zintar {

class NullRateUsService final : public IRateUsService {
public:
    bool ShouldShowRateUs() override;
    void Show() override;
};

}  // namespace Zintar

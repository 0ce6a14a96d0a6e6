#pragma once
// The game's IAudience over the SDK's audience service, taken from the SDK
// manager after injection (or at the first use after the SDK's set-up). Without the manager or its audience service the
// birth year goes nowhere, the age is -1 and the mode NON_CHILDREN.
#include <memory>

#include "contracts/vexa/IAudience.h"
#include "vexa/core/IVexaService.h"

namespace Zintar {

class VexaAudienceProvider final : public IAudience {
public:
    void PostConstruct();
    void SetBirthYear(int birthYear) override;
    int GetAge() override;
    Plugins::Vexa::VexaAudienceMode GetAudienceMode() override;

private:
    Plugins::Vexa::IVexaAudience* Audience();
    std::shared_ptr<Plugins::Vexa::IVexaAudience> audience_;
};

}  // namespace Zintar

#pragma once
// The player's audience as the game sees it: the age gate sets the birth
// year; the age and the audience mode come from the SDK.
#include "contracts/vexa/VexaAudienceMode.h"

namespace Zintar {

class IAudience {
public:
    virtual ~IAudience() = default;
    virtual void SetBirthYear(int birthYear) = 0;
    virtual int GetAge() = 0;
    virtual Plugins::Vexa::VexaAudienceMode GetAudienceMode() = 0;
};

}  // namespace Zintar

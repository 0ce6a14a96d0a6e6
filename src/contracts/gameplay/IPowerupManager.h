#pragma once
// The level's power-up manager as the level controller reaches it: the kind of
// the power-up now active and the forced end of the power-ups that must not
// outlive a failure. A component implementing it sits on the controller's own
// object; a level without one has no power-ups (NullPowerupManager's answers).
#include <string>

#include "contracts/gameplay/PowerupConfigData.h"

namespace Zintar {

class IPowerupManager {
public:
    virtual ~IPowerupManager() = default;
    // NONE while no power-up is active.
    virtual PowerupConfigData::Type activePowerType() const = 0;
    // The active power-up's item group id, counted as used when the end
    // screen opens while it is still active; empty when none is active.
    virtual std::string activePowerGroupId() const = 0;
    // Ends the summoned friend's dance and an active dog before a failure is announced.
    virtual void ForcePowerupQuitOnReviveStart() = 0;
};

class NullPowerupManager final : public IPowerupManager {
public:
    PowerupConfigData::Type activePowerType() const override { return PowerupConfigData::Type::NONE; }
    std::string activePowerGroupId() const override { return {}; }
    void ForcePowerupQuitOnReviveStart() override {}
};

}  // namespace Zintar

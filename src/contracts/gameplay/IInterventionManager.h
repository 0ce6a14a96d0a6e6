#pragma once
// The dynamic-difficulty intervention as the level controller reaches it: set
// up anew for every level during its initialisation, it steps itself from the
// controller's per-frame list once it finds a level that uses it.
#include <string>

namespace Zintar {

class IInterventionManager {
public:
    virtual ~IInterventionManager() = default;
    // After the controller has set its three intervention texts to "NONE".
    virtual void Init() = 0;
    // Whether the current point acts now; also decides the direction.
    virtual bool ShouldBeIntervene() = 0;
    virtual void MakeInterventionOnBeam() = 0;
    virtual void MakeInterventionOnPowerupsSpawning() = 0;
    // The developer console's text of the last intervention.
    virtual std::string GetLogString() = 0;
    virtual void Update() = 0;
};

}  // namespace Zintar
